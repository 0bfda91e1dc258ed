// RCM98 ver2.0 PRT export of the record list.
#pragma once

#include <cstdint>
#include <vector>

#include "record/RecList.h"

namespace qm {

// The whole file: "RCPPR", 01, a two-byte length (low byte first) and one 24-byte record per
// entry, carrying the entry's parameter and value bytes on that global channel. Ticks are not
// written.
std::vector<std::uint8_t> encodePrt(const RecList& list, int channel = 1);

}  // namespace qm
