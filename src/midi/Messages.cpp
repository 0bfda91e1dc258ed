#include "midi/Messages.h"

namespace qm {

void fillParaMsg(ParaMsgBytes& msg, int param, int value)
{
  // Shifting a negative int right is arithmetic in C++20, so the high byte keeps the sign bits.
  msg[kParamLow] = static_cast<std::uint8_t>(param & 0x7F);
  msg[kParamHigh] = static_cast<std::uint8_t>((param >> 7) & 0x7F);
  msg[kValueLow] = static_cast<std::uint8_t>(value & 0x7F);
  msg[kValueHigh] = static_cast<std::uint8_t>((value >> 7) & 0x7F);
}

}  // namespace qm
