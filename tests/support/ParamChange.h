// The instrument's parameter change as the window builds it, for the core tests: the message
// that sets param to value, on a global channel (1 unless named).
#pragma once

#include <cstdint>
#include <vector>

#include "midi/Messages.h"

namespace qm::test {

inline ParaMsgBytes paraMsg(int param, int value, int channel = 1)
{
  ParaMsgBytes msg = onGlobalChannel(kParaMsgStart, channel);
  fillParaMsg(msg, param, value);
  return msg;
}

// The same message as the bytes a sender or a decoder takes.
inline std::vector<std::uint8_t> paraBytes(int param, int value, int channel = 1)
{
  const ParaMsgBytes msg = paraMsg(param, value, channel);
  return {msg.begin(), msg.end()};
}

}  // namespace qm::test
