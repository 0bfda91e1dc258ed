// Building Standard MIDI Files and SysEx files byte by byte for the reader's tests, without the
// program's own writers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace qm::build {

using ByteVector = std::vector<std::uint8_t>;

inline ByteVector cat(std::initializer_list<ByteVector> parts)
{
  ByteVector all;
  for (const ByteVector& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

inline ByteVector text(std::string_view s)
{
  return ByteVector(s.begin(), s.end());
}

inline ByteVector be32(std::uint32_t v)
{
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// MThd with length 6, then format, number of tracks and 48 ticks per quarter note.
inline ByteVector header(std::uint8_t format, std::uint8_t tracks)
{
  return {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, format, 0x00, tracks, 0x00, 0x30};
}

// MTrk, the length of events, the events.
inline ByteVector track(const ByteVector& events)
{
  return cat({text("MTrk"), be32(static_cast<std::uint32_t>(events.size())), events});
}

inline const ByteVector kEndOfTrack{0x00, 0xFF, 0x2F, 0x00};

// A parameter change, F0 to F7.
inline ByteVector para(std::uint8_t pl, std::uint8_t ph, std::uint8_t vl, std::uint8_t vh)
{
  return {0xF0, 0x42, 0x30, 0x36, 0x41, pl, ph, vl, vh, 0xF7};
}

// A SysEx event with a one-byte delta time and a one-byte count.
inline ByteVector sysexEvent(std::uint8_t delta, const ByteVector& message)
{
  ByteVector event{delta, 0xF0, static_cast<std::uint8_t>(message.size() - 1)};
  event.insert(event.end(), message.begin() + 1, message.end());
  return event;
}

}  // namespace qm::build
