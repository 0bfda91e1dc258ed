// The System Exclusive messages Quillmere sends to a KORG 05R/W or X5/X5DR.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qm {

using Bytes = std::span<const std::uint8_t>;

// F0 42 30 36 41 pl ph vl vh F7: KORG (42), channel 0 (30), 05R/W family (36), parameter
// change (41), then the parameter number and the value, each as 14 bits, low 7 bits first.
using ParaMsgBytes = std::array<std::uint8_t, 10>;

inline constexpr std::size_t kParamLow = 5;
inline constexpr std::size_t kParamHigh = 6;
inline constexpr std::size_t kValueLow = 7;
inline constexpr std::size_t kValueHigh = 8;

// Before the first edit the buffer holds parameter 0 (Tone of part 1) with value 101.
inline constexpr ParaMsgBytes kParaMsgStart{0xF0, 0x42, 0x30, 0x36, 0x41,
                                            0x00, 0x00, 0x65, 0x00, 0xF7};

// General MIDI System On, to every device.
inline constexpr std::array<std::uint8_t, 6> GmOnMsg{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// KORG mode change, sent after every (re)open of the port.
inline constexpr std::array<std::uint8_t, 8> ModeChangeMsg{0xF0, 0x42, 0x30, 0x36,
                                                           0x4E, 0x04, 0x00, 0xF7};

// Writes param and value into bytes 5-8. Negative values go out as 14-bit two's complement;
// bits above 13 are dropped.
void fillParaMsg(ParaMsgBytes& msg, int param, int value);

}  // namespace qm
