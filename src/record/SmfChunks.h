// The pieces of a Standard MIDI File that the program's writers build and its setup reader
// checks: chunk names, header fields, event status bytes and variable-length numbers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "midi/Messages.h"

namespace qm {

inline constexpr std::array<std::uint8_t, 4> kSmfHeaderChunk{'M', 'T', 'h', 'd'};
inline constexpr std::array<std::uint8_t, 4> kSmfTrackChunk{'M', 'T', 'r', 'k'};
// A chunk's name, then its length in four bytes, most significant first.
inline constexpr std::size_t kSmfChunkPrefix = 8;

// The header's own fields: format, number of tracks, division; two bytes each.
inline constexpr std::uint32_t kSmfHeaderLength = 6;
inline constexpr std::uint16_t kSmfFormat0 = 0;
inline constexpr std::uint16_t kSmfFormat1 = 1;
// Ticks per quarter note in every file the program writes.
inline constexpr std::uint16_t kSmfDivision = 48;

// Status bytes of the events that are not channel messages.
inline constexpr std::uint8_t kSmfSysEx = 0xF0;
inline constexpr std::uint8_t kSmfEscape = 0xF7;
inline constexpr std::uint8_t kSmfMeta = 0xFF;
inline constexpr std::uint8_t kSmfMetaEndOfTrack = 0x2F;

// A variable-length number has at most four bytes of seven bits.
inline constexpr std::size_t kSmfMaxVarLenBytes = 4;

inline void appendSmfVarLen(std::vector<std::uint8_t>& out, std::uint32_t value)
{
  // Seven bits a byte, most significant first; every byte but the last has bit 7 set.
  int shift = 21;
  while (shift > 0 && (value >> shift) == 0) {
    shift -= 7;
  }
  for (; shift > 0; shift -= 7) {
    out.push_back(static_cast<std::uint8_t>(0x80 | ((value >> shift) & 0x7F)));
  }
  out.push_back(static_cast<std::uint8_t>(value & 0x7F));
}

// A System Exclusive event for message (F0 ... F7): the delta time, F0, the count of the bytes
// after the count, then those bytes, F7 included.
inline void appendSmfSysEx(std::vector<std::uint8_t>& track, std::uint32_t delta, Bytes message)
{
  appendSmfVarLen(track, delta);
  track.push_back(kSmfSysEx);
  const Bytes afterF0 = message.subspan(1);
  appendSmfVarLen(track, static_cast<std::uint32_t>(afterF0.size()));
  track.insert(track.end(), afterF0.begin(), afterF0.end());
}

// A format 0 file of one track holding events, with the end of track one quarter note after the
// last of them. The track length stands before the events, so they come assembled.
inline std::vector<std::uint8_t> smfFormat0File(const std::vector<std::uint8_t>& events)
{
  static_assert(kSmfDivision < 0x80, "the end of track's delta time is one byte");
  constexpr std::array<std::uint8_t, 4> kEndOfTrack{kSmfDivision, kSmfMeta, kSmfMetaEndOfTrack,
                                                    0x00};
  constexpr std::uint16_t kTracks = 1;
  std::vector<std::uint8_t> file;
  file.reserve(2 * kSmfChunkPrefix + kSmfHeaderLength + events.size() + kEndOfTrack.size());
  const auto put16 = [&file](std::uint16_t v) {
    file.insert(file.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
  };
  const auto put32 = [&file](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      file.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  };
  file.insert(file.end(), kSmfHeaderChunk.begin(), kSmfHeaderChunk.end());
  put32(kSmfHeaderLength);
  put16(kSmfFormat0);
  put16(kTracks);
  put16(kSmfDivision);
  file.insert(file.end(), kSmfTrackChunk.begin(), kSmfTrackChunk.end());
  put32(static_cast<std::uint32_t>(events.size() + kEndOfTrack.size()));
  file.insert(file.end(), events.begin(), events.end());
  file.insert(file.end(), kEndOfTrack.begin(), kEndOfTrack.end());
  return file;
}

}  // namespace qm
