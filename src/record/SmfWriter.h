// Standard MIDI File export of the record list.
#pragma once

#include <cstdint>
#include <vector>

#include "record/RecList.h"

namespace qm {

// The whole file: format 0, 48 ticks per quarter note, one track holding one System Exclusive
// event per recorded parameter change, each the entry's tick after the one before, and the end
// of track one quarter note after the last event. No tempo event: players use 120 BPM. The
// changes are written on that global channel.
std::vector<std::uint8_t> encodeSmf(const RecList& list, int channel = 1);

}  // namespace qm
