#include "record/PrtWriter.h"

#include <array>

namespace qm {

namespace {

// The file starts with the tag "RCPPR" and the format byte 01, then the length field.
constexpr std::array<std::uint8_t, 5> kTag{'R', 'C', 'P', 'P', 'R'};
constexpr std::uint8_t kFormat = 0x01;

// Each entry is one 24-byte record of six 4-byte events: a 98 event, then F7 events that carry
// the parameter-change message two bytes at a time (42 30, 36 41, pl ph, vl vh) and one that
// closes it with F7 F7.
constexpr std::size_t kRecordSize = 24;
constexpr std::array<std::uint8_t, 4> kOpenEvent{0x98, 0x00, 0x60, 0x00};
constexpr std::uint8_t kDataEvent = 0xF7;
constexpr std::uint8_t kEndOfExclusive = 0xF7;

}  // namespace

std::vector<std::uint8_t> encodePrt(const RecList& list, int channel)
{
  // The length field holds one more than the number of record bytes that follow it.
  const std::size_t length = list.entries().size() * kRecordSize + 1;

  std::vector<std::uint8_t> file(kTag.begin(), kTag.end());
  file.reserve(kTag.size() + 3 + list.entries().size() * kRecordSize);
  file.insert(file.end(),
              {kFormat, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)});
  for (const RecEntry& e : list.entries()) {
    file.insert(file.end(), kOpenEvent.begin(), kOpenEvent.end());
    // clang-format off
    file.insert(file.end(), {kDataEvent, 0x00, 0x42, globalChannelByte(channel),
                             kDataEvent, 0x00, 0x36, 0x41,
                             kDataEvent, 0x00, e.paramLow, e.paramHigh,
                             kDataEvent, 0x00, e.valueLow, e.valueHigh,
                             kDataEvent, 0x00, kEndOfExclusive, kEndOfExclusive});
    // clang-format on
  }
  return file;
}

}  // namespace qm
