// The System Exclusive messages Quillmere sends to a KORG 05R/W or X5/X5DR.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qm {

using Bytes = std::span<const std::uint8_t>;

// F0 42 3n 36 41 pl ph vl vh F7: KORG (42), the global channel (3n), 05R/W family (36),
// parameter change (41), then the parameter number and the value, each as 14 bits, low 7 bits
// first. The constants below are on global channel 1 (30).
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

// The module's global channel, 1..16, which its own messages carry in their third byte as 3n
// (n = channel - 1): a module set to another channel ignores the messages of this one.
inline constexpr std::size_t kGlobalChannelByte = 2;
inline constexpr int kGlobalChannels = 16;

constexpr std::uint8_t globalChannelByte(int channel)
{
  return static_cast<std::uint8_t>(0x30 | ((channel - 1) & 0x0F));
}

// The global channel a third byte names; nothing when it is not of the form 3n.
constexpr std::optional<int> globalChannelOf(std::uint8_t byte)
{
  return (byte & 0xF0) == 0x30 ? std::optional<int>((byte & 0x0F) + 1) : std::nullopt;
}

// One of the instrument's own messages above (not GmOnMsg) on another global channel.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> onGlobalChannel(std::array<std::uint8_t, N> message,
                                                      int channel)
{
  message[kGlobalChannelByte] = globalChannelByte(channel);
  return message;
}

// A three-byte channel message.
using ChannelMsg = std::array<std::uint8_t, 3>;

// What a port's reset sends: All Notes Off (CC 123) then Sustain off (CC 64), each value 0, on
// every channel from 1 to 16.
constexpr std::array<ChannelMsg, 32> resetMessages()
{
  std::array<ChannelMsg, 32> messages{};
  for (std::uint8_t channel = 0; channel < 16; ++channel) {
    messages[2 * channel] = {static_cast<std::uint8_t>(0xB0 | channel), 123, 0};
    messages[2 * channel + 1] = {static_cast<std::uint8_t>(0xB0 | channel), 64, 0};
  }
  return messages;
}

// The test note: key 60 (C4) at velocity 100 on channel 0-15, and its Note Off, an explicit
// Note Off with the release velocity 64 that instruments without release sensing expect.
inline constexpr std::uint8_t kTestNoteKey = 60;
constexpr ChannelMsg testNoteOn(int channel)
{
  return {static_cast<std::uint8_t>(0x90 | (channel & 0x0F)), kTestNoteKey, 100};
}
constexpr ChannelMsg testNoteOff(int channel)
{
  return {static_cast<std::uint8_t>(0x80 | (channel & 0x0F)), kTestNoteKey, 64};
}

// Writes param and value into bytes 5-8. Negative values go out as 14-bit two's complement;
// bits above 13 are dropped.
void fillParaMsg(ParaMsgBytes& msg, int param, int value);

}  // namespace qm
