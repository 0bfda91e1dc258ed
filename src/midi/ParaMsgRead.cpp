#include "midi/ParaMsgRead.h"

#include <algorithm>

namespace qm {

std::optional<ParaChange> readParaMsg(Bytes message)
{
  constexpr std::size_t kHeader = 5;
  if (message.size() != kParaMsgStart.size() ||
      !std::equal(message.begin(), message.begin() + kHeader, kParaMsgStart.begin()) ||
      message.back() != 0xF7) {
    return std::nullopt;
  }
  const auto data = message.subspan(kParamLow, 4);
  if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b > 0x7F; })) {
    return std::nullopt;
  }
  return ParaChange{message[kParamLow] | (message[kParamHigh] << 7),
                    message[kValueLow] | (message[kValueHigh] << 7)};
}

}  // namespace qm
