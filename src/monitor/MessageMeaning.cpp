/*
 * Turns the bytes of one MIDI message into a line of text. messageMeaning first takes the kind and
 * expected length from the status byte, then checks the data for stray status bytes and for
 * length, so the decoders it calls can index a complete message. A SysEx is tried as a parameter
 * change, then as GM System On, then as a mode change, and is otherwise shown by its size.
 * Parameter numbers split into part parameters, effect parameters and the rest, and parameterName
 * gives the leading name for all three. Nothing here keeps state between calls.
 */
#include "monitor/MessageMeaning.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "effect/EffectModel.h"
#include "midi/ParaMsgRead.h"
#include "multi/PartParams.h"
#include "multi/ToneMaps.h"

namespace qm {

namespace {

constexpr std::uint8_t kSysEx = 0xF0;

// "CH03" for a channel message on the third channel.
std::string channelOf(std::uint8_t status)
{
  return "CH" + channelText(status & 0x0F);
}

std::string outOfRange(const std::string& head, int v)
{
  return head + std::to_string(v) + " (out of range)";
}

// "CH03 Level 100": the parameter's name and the row's value label.
std::string partParamText(int param, int raw, bool mapX5)
{
  // Part parameters are numbered kind by kind, with the parts running inside each kind, so the
  // division gives the kind here and the remainder gives the part in parameterName.
  const int kind = param / kParts;
  const PartParamKind& row = kPartParamKinds[static_cast<std::size_t>(kind)];
  const std::string head = parameterName(param) + " ";
  // Tone is the one kind read unsigned, as PartPara keeps it.
  const int v = kind == 0 ? raw : signed14(raw);
  if (v < row.min || v > row.max) {
    return outOfRange(head, v);
  }
  if (kind != 0) {
    return head + valueLabel(kind, v);
  }
  std::string tone = toneLabel(v, mapX5);
  // For a label of spaces alone find_last_not_of returns npos, npos + 1 wraps to 0 and the erase
  // empties the string.
  tone.erase(tone.find_last_not_of(' ') + 1);
  return head + tone;
}

template <std::size_t N>
std::string named(const std::string& head, const std::array<std::string_view, N>& names, int v)
{
  // Tested while v is still signed: a negative value cast to size_t would index far outside the
  // table.
  if (v < 0 || v >= static_cast<int>(N)) {
    return outOfRange(head, v);
  }
  return head + std::string(names[static_cast<std::size_t>(v)]);
}

std::string ranged(const std::string& head, int v, int min, int max, std::string (*label)(int))
{
  return v < min || v > max ? outOfRange(head, v) : head + label(v);
}

std::optional<std::string> effectParamText(int param, int v)
{
  const std::string head = parameterName(param) + " ";
  if (param == kPlaceParam) {
    return named(head, kPlacementNames, v);
  }
  for (int e = 0; e < 2; ++e) {
    if (param == typeParam(e)) {
      return named(head, kEffectTypeNames, v);
    }
    if (param == sourceParam(e)) {
      return named(head, kSourceNames, v);
    }
    if (param == amountParam(e)) {
      return ranged(head, v, kAmountMin, kAmountMax, amountLabel);
    }
    if (param == bal1Param(e) || param == bal2Param(e)) {
      return ranged(head, v, kBalanceMin, kBalanceMax, balanceLabel);
    }
  }
  // No value means the parameter is neither the placement nor one of an effect's, which sends
  // paraChangeText to its plain "= number" form.
  return std::nullopt;
}

std::string paraChangeText(ParaChange change, bool mapX5)
{
  if (change.param < kParts * kKinds) {
    return partParamText(change.param, change.raw, mapX5);
  }
  const int v = signed14(change.raw);
  if (auto text = effectParamText(change.param, v)) {
    return *text;
  }
  return parameterName(change.param) + " = " + std::to_string(v);
}

// The global channel of one of the instrument's own messages, shown when it is not the first:
// "[G5] ".
std::string onChannel(int channel)
{
  return channel == 1 ? std::string() : "[G" + std::to_string(channel) + "] ";
}

// A message's kind and the length a complete one has (0: up to its closing F7).
struct Kind {
  std::string name;
  std::size_t length;
};

Kind kindOf(std::uint8_t status)
{
  if (status < 0xF0) {
    static constexpr std::array<std::string_view, 7> kChannelKinds{
        "Note Off",       "Note On",          "Poly Pressure", "Control Change",
        "Program Change", "Channel Pressure", "Pitch Bend"};
    // The status must be 0x80 or more, as messageMeaning ensures, or the subtraction wraps; 0xE2
    // gives 14 - 8 = 6, Pitch Bend.
    const std::size_t type = (status >> 4) - 8u;
    const std::size_t length = status >= 0xC0 && status < 0xE0 ? 2 : 3;
    return {std::string(kChannelKinds[type]) + " " + channelOf(status), length};
  }
  switch (status) {
    case kSysEx:
      return {"SysEx", 0};
    case 0xF1:
      return {"MTC Quarter Frame", 2};
    case 0xF2:
      return {"Song Position", 3};
    case 0xF3:
      return {"Song Select", 2};
    case 0xF6:
      return {"Tune Request", 1};
    case 0xF7:
      return {"End of SysEx", 1};
    case 0xF8:
      return {"Timing Clock", 1};
    case 0xFA:
      return {"Start", 1};
    case 0xFB:
      return {"Continue", 1};
    case 0xFC:
      return {"Stop", 1};
    case 0xFE:
      return {"Active Sensing", 1};
    case 0xFF:
      return {"System Reset", 1};
    // F4, F5, F9 and FD end here; with length 1, any data after them makes the message malformed.
    default: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      return {std::string("Undefined F") + kHex[status & 0x0F], 1};
    }
  }
}

std::string byteCount(std::size_t n)
{
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// Expects a key from 0 to 127: 0 reads C-1 and 127 reads G9 (127 % 12 = 7, 127 / 12 - 1 = 9).
std::string noteName(int key)
{
  static constexpr std::array<std::string_view, 12> kNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                           "F#", "G",  "G#", "A",  "A#", "B"};
  // Key 60 is C4, as KORG counts octaves.
  return std::string(kNames[static_cast<std::size_t>(key % 12)]) + std::to_string(key / 12 - 1);
}

// A complete channel message; head is its kind and channel, "Note On CH03".
std::string channelMessageText(std::uint8_t status, Bytes data, const std::string& head)
{
  const std::string ch = channelOf(status);
  const int first = data[0];
  switch (status >> 4) {
    case 0x8:
      return "Note Off " + ch + " " + noteName(first);
    case 0x9:
      return data[1] == 0 ? "Note Off " + ch + " " + noteName(first)
                          : head + " " + noteName(first) + " " + std::to_string(data[1]);
    case 0xA:
      return head + " " + noteName(first) + " " + std::to_string(data[1]);
    case 0xB:
      if (first == 0x7B) {
        return "All Notes Off " + ch;
      }
      if (first == 0x40) {
        return std::string(data[1] < 64 ? "Sustain off " : "Sustain on ") + ch;
      }
      return head + " CC#" + (first < 10 ? "0" : "") + std::to_string(first) + " " +
             std::to_string(data[1]);
    case 0xE:
      // The low seven bits come first and 0x2000 is the centre: data 00 40 gives 8192 - 8192 = 0,
      // and 7F 7F gives 16383 - 8192 = 8191.
      return head + " " + std::to_string((first | (data[1] << 7)) - 0x2000);
    // Program Change and Channel Pressure: data holds one byte here, so data[1] must not be read.
    default:
      return head + " " + std::to_string(first);
  }
}

}  // namespace

std::string parameterName(int param)
{
  if (param >= 0 && param < kParts * kKinds) {
    return "CH" + channelText(param % kParts) + " " +
           std::string(kPartParamKinds[static_cast<std::size_t>(param / kParts)].caption);
  }
  if (param == kPlaceParam) {
    return "Place";
  }
  for (int e = 0; e < 2; ++e) {
    const std::string fx = "FX" + std::to_string(e + 1) + " ";
    if (param == typeParam(e)) {
      return fx + "Type";
    }
    if (param == sourceParam(e)) {
      return fx + "Source";
    }
    if (param == amountParam(e)) {
      return fx + "Amount";
    }
    if (param == bal1Param(e)) {
      return fx + "Balance 1";
    }
    if (param == bal2Param(e)) {
      return fx + "Balance 2";
    }
  }
  return "Parameter " + std::to_string(param);
}

std::string messageMeaning(Bytes message, bool mapX5)
{
  if (message.empty()) {
    return "Empty message";
  }
  const std::uint8_t status = message[0];
  if (status < 0x80) {
    return "Data without status, " + byteCount(message.size());
  }
  const Kind kind = kindOf(status);
  const std::size_t n = message.size();
  // The bytes between the status and the closing F7 of a SysEx, or all after the status.
  const bool closed = kind.length == 0 && n >= 2 && message.back() == 0xF7;
  // n is at least 1 here and at least 2 when closed, so neither count can wrap below zero; a lone
  // F0 gives empty data.
  const auto data = message.subspan(1, closed ? n - 2 : n - 1);
  const bool clean =
      std::none_of(data.begin(), data.end(), [](std::uint8_t b) { return b > 0x7F; });
  const std::string size = kind.name + ", " + byteCount(n);
  if (kind.length == 0) {
    // Malformed is reported before truncated, so an unclosed SysEx with a status byte inside reads
    // as malformed. Even a real-time byte such as F8 counts as stray.
    if (!clean) {
      return size + " (malformed)";
    }
    if (!closed) {
      return size + " (truncated)";
    }
    if (const auto change = readParaMsg(message)) {
      return onChannel(change->channel) + paraChangeText(*change, mapX5);
    }
    if (std::ranges::equal(message, GmOnMsg)) {
      return "GM System On";
    }
    if (n == ModeChangeMsg.size()) {
      // The length already matches, which keeps the channel byte's index inside the message. The
      // template is then rebuilt for the channel found and compared whole, so one pattern serves
      // whichever global channel was used.
      if (const auto channel = globalChannelOf(message[kGlobalChannelByte]);
          channel && std::ranges::equal(message, onGlobalChannel(ModeChangeMsg, *channel))) {
        return onChannel(*channel) + "Mode change";
      }
    }
    return size;
  }
  if (!clean || n > kind.length) {
    return size + " (malformed)";
  }
  if (n < kind.length) {
    return size + " (truncated)";
  }
  // System messages show their name alone; a Song Position's data bytes are checked but not shown.
  return status < kSysEx ? channelMessageText(status, data, kind.name) : kind.name;
}

}  // namespace qm
