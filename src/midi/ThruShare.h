// How much of MIDI Thru's traffic may wait for the output, and which of it is never dropped: a
// source faster than the cable, or playing while the port opens, must neither grow a queue
// without bound nor leave the instrument with a note sounding or a pedal held.
#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "midi/Messages.h"
#include "midi/PacingQueue.h"

namespace qm {

// Whether a channel message brings back to rest what an earlier one moved: a Note Off (or a Note
// On of velocity 0), a pedal released (Control Change 64, 66 or 67 below 64), the pitch bend
// centred (0x2000), the modulation wheel (Control Change 1) at 0.
bool isThruEnd(Bytes message);

// Thru's copies that wait for the output, and whether one more may. They keep at most one second
// of the cable's time waiting (kShareBytes: 3,125 bytes, 1,041 three-byte messages). Past it
// only an end may wait, unless the last waiting copy of its note, pedal, bend or wheel (on its
// channel) is an end already, which it would only repeat. The copies that wait in the order they
// came leave in that order (sent, or dropped unsent), so past the share at most one end of each
// of those on every channel waits: kEndRoomBytes. Not locked: one owner (MidiOutPort) guards it.
class ThruShare {
 public:
  static constexpr std::size_t kShareBytes = std::chrono::seconds(1) / kByteTime;
  static constexpr std::size_t kEndRoomBytes = 16 * (128 + 5) * 3;

  // Whether `message` may wait behind the copies that wait; counted among them when it may.
  bool admit(Bytes message);
  // A copy that waited has gone (sent, or dropped unsent).
  void left(Bytes message);

 private:
  static constexpr std::size_t kMoved = 16 * (128 + 5);

  std::size_t bytes_ = 0;
  // By the note, pedal, bend or wheel a copy moves or brings back: how many waiting copies do,
  // and whether the last of them is an end.
  std::array<std::uint16_t, kMoved> waiting_{};
  std::bitset<kMoved> lastIsEnd_;
};

// Thru's copies that wait, in order, while the window's thread changes the output or holds its
// backend: a ring of fixed size, so that the driver's thread never allocates for it. Not locked:
// one owner (MidiOutPort) guards it.
class ThruQueue {
 public:
  // Enough for the share and the ends' room in messages of two bytes.
  static constexpr std::size_t kCapacity =
      (ThruShare::kShareBytes + ThruShare::kEndRoomBytes) / 2 + 1;

  struct Copy {
    std::array<std::uint8_t, 3> bytes{};
    std::uint8_t size = 0;
    Bytes view() const { return {bytes.data(), size}; }
  };

  // Queues a copy; false when it is full or the message is not a channel message.
  bool push(Bytes message);
  // The first waiting copy, taken out; nothing while none waits.
  std::optional<Copy> take();

  bool empty() const { return count_ == 0; }

 private:
  std::array<Copy, kCapacity> copies_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace qm
