#include "midi/Inbound.h"

#include <algorithm>
#include <utility>

namespace qm {

namespace {

// The length of a complete message of this status; 0 for a System Exclusive message.
std::size_t lengthOf(std::uint8_t status)
{
  if (status < 0xF0) {
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
  }
  switch (status) {
    case 0xF0:
      return 0;
    case 0xF1:  // MIDI time code quarter frame
    case 0xF3:  // song select
      return 2;
    case 0xF2:  // song position
      return 3;
    default:  // tune request, end of exclusive alone, real-time
      return 1;
  }
}

bool dataOnly(Bytes bytes)
{
  return std::ranges::none_of(bytes, [](std::uint8_t b) { return b >= 0x80; });
}

}  // namespace

bool isWholeMessage(Bytes message)
{
  if (message.empty() || message[0] < 0x80) {
    return false;
  }
  const std::uint8_t status = message[0];
  if (status == 0xF7) {
    return false;  // an end of exclusive without its start
  }
  if (status == 0xF0) {
    return message.size() >= 2 && message.size() <= kMaxInboundSysEx && message.back() == 0xF7 &&
           dataOnly(message.subspan(1, message.size() - 2));
  }
  return message.size() == lengthOf(status) && dataOnly(message.subspan(1));
}

namespace {

// A status byte that ends a System Exclusive message: any but its end and the real-time ones.
bool endsSysEx(std::uint8_t byte)
{
  return byte >= 0x80 && byte < 0xF7;
}

// A status byte that cannot continue a message that starts with `first`: any but the real-time
// ones, which may come anywhere, and but the end of exclusive after a SysEx's start.
bool cannotContinue(std::uint8_t first, std::uint8_t byte)
{
  return first == 0xF0 ? endsSysEx(byte) : byte >= 0x80 && byte < 0xF8;
}

}  // namespace

std::vector<Bytes> splitJoined(Bytes joined)
{
  if (joined.empty() || std::ranges::none_of(joined.subspan(1), [&](std::uint8_t b) {
        return cannotContinue(joined[0], b);
      })) {
    return {joined};
  }
  std::vector<Bytes> pieces;
  std::size_t at = 0;
  while (at < joined.size()) {
    const std::size_t start = at;
    const std::uint8_t first = joined[at++];
    if (first == 0xF0) {
      while (at < joined.size() && !endsSysEx(joined[at]) && joined[at] != 0xF7) {
        ++at;
      }
      if (at < joined.size() && joined[at] == 0xF7) {
        ++at;
      }
    } else if (first >= 0x80 && first != 0xF7) {
      const std::size_t length = lengthOf(first);
      while (at < joined.size() && at - start < length && joined[at] < 0x80) {
        ++at;
      }
    } else {
      while (at < joined.size() && joined[at] < 0x80) {
        ++at;
      }
    }
    pieces.push_back(joined.subspan(start, at - start));
  }
  return pieces;
}

bool InboundQueue::push(InboundMessage message)
{
  const std::lock_guard lock(lock_);
  const bool full =
      waiting_.size() >= kMaxWaiting || bytes_ + message.bytes.size() > kMaxWaitingBytes;
  // Room beyond the bound for one Note Off of every key on every channel, and no more.
  const bool ending =
      message.passed && isNoteOff(message.bytes) && waiting_.size() < kMaxWaiting + kNoteOffRoom;
  if (full && !ending) {
    ++dropped_;
    return false;
  }
  bytes_ += message.bytes.size();
  waiting_.push_back(std::move(message));
  return true;
}

std::deque<InboundMessage> InboundQueue::takeAll()
{
  const std::lock_guard lock(lock_);
  bytes_ = 0;
  return std::exchange(waiting_, {});
}

std::size_t InboundQueue::takeDropped()
{
  const std::lock_guard lock(lock_);
  return std::exchange(dropped_, 0);
}

}  // namespace qm
