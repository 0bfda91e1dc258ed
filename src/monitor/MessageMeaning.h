// What a message handed to the MIDI output means, as the MIDI monitor shows it.
#pragma once

#include <string>

#include "midi/Messages.h"

namespace qm {

// One message, complete as it goes to the output, in the instrument's and MIDI's own terms.
// The texts are the same in both languages of the program, like the value labels they reuse.
//
// - Parameter changes read as the page's labels: "CH03 Level 100", "CH01 Panpot OFF",
//   "CH16 Tone A04:Spruce Gtr" (names from the 05R/W map, or the X5DR map when mapX5 is set,
//   without the trailing spaces of the instrument's display), "FX2 Type 40:Delay/Hall",
//   "Place Parallel3", "FX1 Source After Touch", "FX1 Amount -12", "FX1 Balance 1 30:70".
//   A value outside the page's range shows as a number, "CH03 Level 200 (out of range)"; a
//   parameter the editor does not edit as "Parameter 200 = 5".
// - "GM System On", "Mode change", "SysEx, 12 bytes" for any other System Exclusive message.
// - Channel messages: "Note On CH03 C4 100", "Note Off CH03 C4" (also for a Note On with
//   velocity 0, which means exactly that), "All Notes Off CH01", "Sustain off CH01",
//   "Control Change CH01 CC#07 100", "Program Change CH01 5", "Pitch Bend CH01 -8192", ...
// - A message shorter than its kind needs: "Note On CH03, 2 bytes (truncated)",
//   "SysEx, 7 bytes (truncated)"; one longer or with a stray status byte: "(malformed)".
std::string messageMeaning(Bytes message, bool mapX5);

// The name a parameter change starts with, the same in both languages: "CH03 Level", "Place",
// "FX1 Type", "FX2 Balance 1"; "Parameter 200" for one the editor does not edit. The undo
// history names its steps by it, so that Edit > Undo reads as the monitor does.
std::string parameterName(int param);

}  // namespace qm
