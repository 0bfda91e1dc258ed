// Which parameter changes may merge while they wait, for the queues that merge them.
#pragma once

#include <optional>

#include "midi/Messages.h"

namespace qm {

// One key for the parameter of a parameter change on its global channel (ParaMsgRead): two
// waiting changes merge only when their keys are equal. Nothing for any other message, which
// never merges.
std::optional<int> mergeKey(Bytes message);

}  // namespace qm
