// Reading a parameter-change message back: the inverse of fillParaMsg, for the pacing queue and
// the MIDI monitor.
#pragma once

#include <optional>

#include "midi/Messages.h"

namespace qm {

// The parameter number and the 14-bit value as they travel, before any sign is applied, and the
// global channel the message was on.
struct ParaChange {
  int param;
  int raw;
  int channel = 1;
};

// The parameter and value of F0 42 3n 36 41 pl ph vl vh F7 on any global channel, the exact ten
// bytes with seven-bit data; nothing for any other message, a truncated one included.
std::optional<ParaChange> readParaMsg(Bytes message);

// A 14-bit value as two's complement: 0..8191 stay, 8192..16383 become -8192..-1.
constexpr int signed14(int raw)
{
  return raw >= 0x2000 ? raw - 0x4000 : raw;
}

}  // namespace qm
