/*
 * Limits how many bytes of messages may wait at once, yet still lets ends through when the limit
 * is reached. admit() counts a message in and left() counts it out, so each admitted message needs
 * one left() with the same bytes. ThruQueue is a separate ring of fixed slots that hands short
 * channel messages back in order of arrival.
 */
#include "midi/ThruShare.h"

#include <algorithm>

#include "midi/Inbound.h"

namespace qm {

namespace {

// What a channel message moves or brings back to rest, as an index of 16 x 133: each note, then
// the three pedals, the modulation wheel and the pitch bend of its channel; nothing for the rest.
std::optional<std::size_t> moved(Bytes message)
{
  if (message.size() != 3) {
    return std::nullopt;
  }
  // Each channel takes 133 places: key 60 on channel nibble 1 is 133 + 60 = 193, its sustain pedal
  // 133 + 128 = 261.
  const std::size_t channel = (message[0] & 0x0Fu) * (128 + 5);
  switch (message[0] & 0xF0) {
    case 0x80:
    case 0x90:
      return channel + (message[1] & 0x7Fu);
    case 0xB0:
      switch (message[1]) {
        case 64:
          return channel + 128;
        case 66:
          return channel + 129;
        case 67:
          return channel + 130;
        case 1:
          return channel + 131;
        default:
          return std::nullopt;
      }
    case 0xE0:
      return channel + 132;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool isThruEnd(Bytes message)
{
  if (message.size() != 3) {
    return false;
  }
  const std::uint8_t data1 = message[1];
  const std::uint8_t data2 = message[2];
  switch (message[0] & 0xF0) {
    case 0x80:
      return true;
    case 0x90:
      return data2 == 0;
    case 0xB0:
      return ((data1 == 64 || data1 == 66 || data1 == 67) && data2 < 64) ||
             (data1 == 1 && data2 == 0);
    case 0xE0:
      return data1 == 0x00 && data2 == 0x40;
    default:
      return false;
  }
}

bool ThruShare::admit(Bytes message)
{
  const bool end = isThruEnd(message);
  const std::optional<std::size_t> what = moved(message);
  if (bytes_ + message.size() > kShareBytes) {
    // Over the limit, a Note Off gets in once; a second for the same key is refused while the
    // first still waits, as it would add nothing.
    const bool repeats = what && waiting_[*what] > 0 && lastIsEnd_[*what];
    if (!end || repeats) {
      return false;
    }
  }
  bytes_ += message.size();
  if (what) {
    ++waiting_[*what];
    lastIsEnd_[*what] = end;
  }
  return true;
}

void ThruShare::left(Bytes message)
{
  // The minimum stops the count at 0 instead of letting it wrap round.
  bytes_ -= std::min(bytes_, message.size());
  if (const std::optional<std::size_t> what = moved(message); what && waiting_[*what] > 0) {
    --waiting_[*what];
  }
}

bool ThruQueue::push(Bytes message)
{
  if (count_ == kCapacity || !isChannelMessage(message) || message.size() < 2 ||
      message.size() > 3) {
    return false;
  }
  // The modulo wraps past the last slot; a full ring was refused above, so no waiting message is
  // overwritten.
  Copy& copy = copies_[(first_ + count_) % kCapacity];
  std::copy(message.begin(), message.end(), copy.bytes.begin());
  copy.size = static_cast<std::uint8_t>(message.size());
  ++count_;
  return true;
}

std::optional<ThruQueue::Copy> ThruQueue::take()
{
  if (count_ == 0) {
    return std::nullopt;
  }
  const Copy copy = copies_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return copy;
}

}  // namespace qm
