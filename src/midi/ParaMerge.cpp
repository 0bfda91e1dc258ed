/*
 * Derives the merge key from what readParaMsg accepts.
 */
#include "midi/ParaMerge.h"

#include "midi/ParaMsgRead.h"

namespace qm {

std::optional<int> mergeKey(Bytes message)
{
  if (const auto change = readParaMsg(message)) {
    // The parameter fills the low 14 bits: channel 2, parameter 5 gives 16389.
    return (change->channel - 1) << 14 | change->param;
  }
  return std::nullopt;
}

}  // namespace qm
