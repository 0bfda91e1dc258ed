// What comes in on the MIDI input: checked on the MIDI thread, then held in a bounded queue for
// the window's thread, so that a flood neither blocks the window nor grows memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "midi/Messages.h"

namespace qm {

// The longest System Exclusive message taken whole; a longer one is dropped.
inline constexpr std::size_t kMaxInboundSysEx = 64 * 1024;

// Whether `message` is one complete MIDI message: a channel message of its length with data
// bytes below 80, a System Exclusive message from F0 to F7 with seven-bit data and at most
// kMaxInboundSysEx bytes, or a system common or real-time message of its length. Running status
// (no status byte), a SysEx without its F7 and status bytes inside a message are not.
bool isWholeMessage(Bytes message);

// The messages of `joined` when a status byte that cannot continue it cut it short, whatever its
// first byte: the message up to that byte, then each message after it, as a cable's receiver
// reads them (each by its status byte's length, a SysEx up to its F7 or the next such status;
// data with no status before it a piece of its own). RtMidi joins every event after a SysEx
// without its F7 to it, up to an event that ends with F7; its JACK input reads an empty event's
// first byte from what an earlier event left there, may take it for such a SysEx, and then
// hands over what follows without it. Real-time bytes stay where they are. Anything else is one
// piece, as it came.
std::vector<Bytes> splitJoined(Bytes joined);

// Whether it is a channel message (note on and off, control change, program change, pitch bend,
// both aftertouches).
inline bool isChannelMessage(Bytes message)
{
  return !message.empty() && message[0] >= 0x80 && message[0] < 0xF0;
}

// A Note Off, or a Note On of velocity 0, which ends a note as a Note Off does.
inline bool isNoteOff(Bytes message)
{
  return message.size() == 3 &&
         ((message[0] & 0xF0) == 0x80 || ((message[0] & 0xF0) == 0x90 && message[2] == 0));
}

// One message as it came in, and what became of it on the MIDI thread.
struct InboundMessage {
  std::vector<std::uint8_t> bytes;
  bool passed = false;    // sent on by MIDI Thru
  bool followed = false;  // a change the window shows (MidiInPort::setFollowRule)
};

// Messages taken on the MIDI thread, waiting for the window's thread. Past kMaxWaiting messages
// or kMaxWaitingBytes bytes a new message is dropped and counted, except a Note Off of a note that
// MIDI Thru passed on (up to kNoteOffRoom more), so that the monitor shows every passed note end.
class InboundQueue {
 public:
  static constexpr std::size_t kMaxWaiting = 10'000;
  static constexpr std::size_t kMaxWaitingBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kNoteOffRoom = 16 * 128;

  // Any thread. Returns whether the message was taken (false: dropped and counted).
  bool push(InboundMessage message);

  // The window's thread: everything waiting, in order.
  std::deque<InboundMessage> takeAll();

  // Counted since the last call: messages dropped because the queue was full.
  std::size_t takeDropped();

 private:
  std::mutex lock_;
  std::deque<InboundMessage> waiting_;
  std::size_t bytes_ = 0;
  std::size_t dropped_ = 0;
};

}  // namespace qm
