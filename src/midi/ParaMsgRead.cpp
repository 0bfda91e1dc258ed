/*
 * Checks length, end byte, channel, header and data bits in turn, and decodes only a message that
 * passes them all.
 */
#include "midi/ParaMsgRead.h"

#include <algorithm>
#include <ranges>

namespace qm {

std::optional<ParaChange> readParaMsg(Bytes message)
{
  // Size first: back() and the fixed indexes below rely on it.
  if (message.size() != kParaMsgStart.size() || message.back() != 0xF7) {
    return std::nullopt;
  }
  const std::optional<int> channel = globalChannelOf(message[kGlobalChannelByte]);
  if (!channel ||
      !std::ranges::equal(message.first(kParamLow),
                          onGlobalChannel(kParaMsgStart, *channel) | std::views::take(kParamLow))) {
    return std::nullopt;
  }
  const auto data = message.subspan(kParamLow, 4);
  if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b > 0x7F; })) {
    return std::nullopt;
  }
  // Low seven bits travel first: pl 05, ph 01 give 5 | 128 = 133.
  return ParaChange{message[kParamLow] | (message[kParamHigh] << 7),
                    message[kValueLow] | (message[kValueHigh] << 7), *channel};
}

}  // namespace qm
