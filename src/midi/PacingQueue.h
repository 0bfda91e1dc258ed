// Messages waiting to go out no faster than a 31,250-baud MIDI cable carries them, with waiting
// parameter changes merged so that a fast drag sends only what the cable can carry.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "midi/Messages.h"

namespace qm {

using PaceTime = std::chrono::steady_clock::time_point;
using PaceClock = std::function<PaceTime()>;

// Ten bits a byte (start, eight data, stop) at 31,250 baud.
inline constexpr std::chrono::microseconds kByteTime{320};

// How long a message of n bytes occupies the cable.
constexpr std::chrono::microseconds cableTime(std::size_t bytes)
{
  return kByteTime * static_cast<std::int64_t>(bytes);
}

// A message as it left, and when (the default time for one that never left); whether it is one of
// MIDI Thru's copies.
struct PacedMessage {
  std::vector<std::uint8_t> bytes;
  PaceTime left;
  bool thru = false;
};

// The rules, without a thread: a message leaves only when the cable is free of the one before,
// and then holds the cable for cableTime of its length from the moment it left. While a
// parameter change (F0 42 3n 36 41 pl ph vl vh F7) waits, a newer change of the same parameter
// number on the same global channel takes its place in the queue, unless a message that is not a
// parameter change waits between them: GmOnMsg, ModeChangeMsg, channel messages and any other SysEx
// are never merged, dropped or overtaken. Different parameters keep their order.
//
// Not locked: one owner (PacedSender) guards it. The clock is asked only by popDue and occupy.
class PacingQueue {
 public:
  explicit PacingQueue(PaceClock clock);

  // Queues a copy of message. When it replaced a waiting parameter change, returns the bytes of
  // the replaced one, which will never leave. `thru` marks one of MIDI Thru's copies (a channel
  // message: never merged), as it leaves.
  std::optional<std::vector<std::uint8_t>> push(Bytes message, bool thru = false);

  // When the first waiting message may leave (possibly already past); nothing when none waits.
  std::optional<PaceTime> nextDue() const;

  // Takes the first waiting message when the cable is free now: it leaves now.
  std::optional<PacedMessage> popDue();

  // Bytes that went out past the queue (a port's reset) hold the cable from now, or from when it
  // is free of the last message: the next message waits for them.
  void occupy(std::size_t bytes);

  // When the last message that left has cleared the cable (the distant past before the first).
  PaceTime cableFree() const { return cableFree_; }

  bool empty() const { return waiting_.empty(); }

  // Empties the queue, returning what waited, in order, unsent.
  std::vector<PacedMessage> takeAll();

 private:
  struct Waiting {
    std::vector<std::uint8_t> bytes;
    // The parameter number and global channel of a parameter change, as one key; nothing for a
    // message never merged.
    std::optional<int> param;
    bool thru;
  };

  PaceClock clock_;
  std::deque<Waiting> waiting_;
  PaceTime cableFree_ = PaceTime::min();
};

}  // namespace qm
