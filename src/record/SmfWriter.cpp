#include "record/SmfWriter.h"

#include <array>

namespace qm {

namespace {

// Header chunk (length 6, format 0, one track, division 48) and the track chunk's name; the
// track length follows, most significant byte first.
constexpr std::array<std::uint8_t, 18> kHeader{0x4D, 0x54, 0x68, 0x64, 0x00, 0x00,
                                               0x00, 0x06, 0x00, 0x00, 0x00, 0x01,
                                               0x00, 0x30, 0x4D, 0x54, 0x72, 0x6B};

// Delta time 48, then the end-of-track meta event.
constexpr std::array<std::uint8_t, 4> kEndOfTrack{0x30, 0xFF, 0x2F, 0x00};

}  // namespace

std::vector<std::uint8_t> encodeSmf(const RecList& list)
{
  // The track length stands before the events, so the events are assembled first.
  std::vector<std::uint8_t> events;
  for (const RecEntry& e : list.entries()) {
    if (e.kind != kRecKindParaChange) {
      continue;
    }
    // A tick of 1..127 is a one-byte delta time; 09 counts the bytes after it, F7 included.
    // F0 42 30 36 41 pl ph vl vh F7 is the parameter-change message as it was sent.
    events.insert(events.end(), {e.tick, 0xF0, 0x09, 0x42, 0x30, 0x36, 0x41, e.paramLow,
                                 e.paramHigh, e.valueLow, e.valueHigh, 0xF7});
  }

  const auto trackLength = static_cast<std::uint32_t>(events.size() + kEndOfTrack.size());
  std::vector<std::uint8_t> file(kHeader.begin(), kHeader.end());
  for (int shift = 24; shift >= 0; shift -= 8) {
    file.push_back(static_cast<std::uint8_t>(trackLength >> shift));
  }
  file.insert(file.end(), events.begin(), events.end());
  file.insert(file.end(), kEndOfTrack.begin(), kEndOfTrack.end());
  return file;
}

}  // namespace qm
