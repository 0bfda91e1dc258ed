// Program names of the 05R/W and the X5DR, and the Tone row's label built from them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm {

// Tone values 0..236: 0 is "Timbre OFF", 1..100 bank A (A00..A99), 101..236 bank G (G01..G136).
inline constexpr int kToneCount = 237;

// Names exactly as the instruments show them, trailing spaces included. The two maps differ
// only in bank A (entries 1..100).
extern const std::array<std::string_view, kToneCount> ToneMap05;
extern const std::array<std::string_view, kToneCount> ToneMapX5;

// "***:Timbre OFF", "A00:name".."A99:name", "G01:name".."G99:name", "100:name".."136:name",
// with the name taken from the X5DR map when mapX5 is set. tone must lie in 0..236.
std::string toneLabel(int tone, bool mapX5);

}  // namespace qm
