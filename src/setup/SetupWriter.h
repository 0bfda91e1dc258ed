// The two setup files: .syx, the setup's messages back to back, and .mid, a Standard MIDI File
// that a sequencer plays to put the setup back.
#pragma once

#include <cstdint>
#include <vector>

#include "setup/Setup.h"

namespace qm {

// The 140 messages of setup order (setupMessages) on that global channel back to back: 1,398
// bytes.
std::vector<std::uint8_t> encodeSetupSyx(const Setup& setup, int curPart, int channel = 1);

// Format 0, 48 ticks per quarter note, one System Exclusive event per message of setup order:
// the first at tick 0, each next one tick later, so that the instrument's MIDI input keeps up,
// and the end of track one quarter note after the last.
std::vector<std::uint8_t> encodeSetupSmf(const Setup& setup, int curPart, int channel = 1);

}  // namespace qm
