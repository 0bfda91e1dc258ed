#include "record/PrtWriter.h"

namespace qm {

std::vector<std::uint8_t> encodePrt(const RecList& list)
{
  constexpr std::size_t kRecordSize = 24;
  // The length field holds one more than the number of record bytes that follow it.
  const std::size_t length = list.entries().size() * kRecordSize + 1;

  std::vector<std::uint8_t> file;
  file.reserve(8 + list.entries().size() * kRecordSize);
  // "RCPPR", 01, then the length, low byte first.
  file.insert(file.end(), {0x52, 0x43, 0x50, 0x50, 0x52, 0x01, static_cast<std::uint8_t>(length),
                           static_cast<std::uint8_t>(length >> 8)});
  for (const RecEntry& e : list.entries()) {
    // A 98 event, then F7 events that carry the parameter-change message two bytes at a time
    // (42 30, 36 41, pl ph, vl vh) and close it with F7 F7. Only pl ph vl vh vary.
    // clang-format off
    file.insert(file.end(), {0x98, 0x00, 0x60, 0x00,
                             0xF7, 0x00, 0x42, 0x30,
                             0xF7, 0x00, 0x36, 0x41,
                             0xF7, 0x00, e.paramLow, e.paramHigh,
                             0xF7, 0x00, e.valueLow, e.valueHigh,
                             0xF7, 0x00, 0xF7, 0xF7});
    // clang-format on
  }
  return file;
}

}  // namespace qm
