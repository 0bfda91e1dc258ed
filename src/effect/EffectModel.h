// The two effects of the 05R/W and X5/X5DR, FX1 and FX2: their settings, parameter numbers,
// names and label texts, and the ordered messages that re-send one effect's setting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// Throughout, e selects the effect: 0 for FX1, 1 for FX2.

// Slots of FxPara. Within an effect the amount comes before the source; the four balances are
// interleaved (FX1, FX2, FX1, FX2).
constexpr std::size_t typeSlot(int e)
{
  return static_cast<std::size_t>(3 * e);
}
constexpr std::size_t amountSlot(int e)
{
  return static_cast<std::size_t>(3 * e + 1);
}
constexpr std::size_t sourceSlot(int e)
{
  return static_cast<std::size_t>(3 * e + 2);
}
inline constexpr std::size_t kPlaceSlot = 6;
constexpr std::size_t bal1Slot(int e)
{
  return static_cast<std::size_t>(7 + e);
}
constexpr std::size_t bal2Slot(int e)
{
  return static_cast<std::size_t>(9 + e);
}

// The effect settings the page edits, kept for one run only. Each run starts with FX1
// "01:Hall", FX2 "19:Stereo Chorus 1", placement "Parallel3", no modulation, balances at 50.
struct FxPara {
  std::array<std::int32_t, 11> values{1, 0, 0, 19, 0, 0, 3, 50, 50, 50, 50};
};

// Parameter numbers. FX2's are FX1's plus 11, except the type, which is FX1's plus 1.
constexpr int typeParam(int e)
{
  return 144 + e;
}
constexpr int sourceParam(int e)
{
  return 155 + 11 * e;
}
constexpr int amountParam(int e)
{
  return 156 + 11 * e;
}
constexpr int bal1Param(int e)
{
  return 164 + 11 * e;
}
constexpr int bal2Param(int e)
{
  return 165 + 11 * e;
}
inline constexpr int kPlaceParam = 154;

// The effect whose control edits param (0 or 1); empty for the placement, which both share, and
// for any other number.
std::optional<int> effectOfParam(int param);

// The ranges of the modulation amount (the Amount arrows) and of the balances (the Bal1 and Bal2
// bars: 0 dry, 100 effect only).
inline constexpr int kAmountMin = -12;
inline constexpr int kAmountMax = 12;
inline constexpr int kBalanceMin = 0;
inline constexpr int kBalanceMax = 100;

// The effect types, indexed by the type value.
inline constexpr std::array<std::string_view, 48> kEffectTypeNames{
    "00:No Effect",
    "01:Hall",
    "02:Ensemble Hall",
    "03:Concert Hall",
    "04:Room",
    "05:Large Room",
    "06:Live Stage",
    "07:Wet Plate",
    "08:Dry Plate",
    "09:Spring Reverb",
    "10:Early Reflection 1",
    "11:Early Reflection 2",
    "12:Early Reflection 3",
    "13:Stereo Delay",
    "14:Cross Delay",
    "15:Dual Mono Delay",
    "16:Multi Tap Delay 1",
    "17:Multi Tap Delay 2",
    "18:Multi Tap Delay 3",
    "19:Stereo Chorus 1",
    "20:Stereo Chorus 2",
    "21:Quadrature Chorus",
    "22:Cross Over Chorus",
    "23:Harmonic Chorus",
    "24:Symphonic Ensemble",
    "25:Flanger 1",
    "26:Flanger 2",
    "27:Cross Over Flanger",
    "28:Exciter",
    "29:Enhancer",
    "30:Distortion",
    "31:Over Drive",
    "32:Stereo Phaser 1",
    "33:Stereo Phaser 2",
    "34:Rotary Speaker",
    "35:Auto Pan",
    "36:Tremoro",
    "37:Parametric EQ",
    "38:Chorus-Delay",
    "39:Flanger-Delay",
    "40:Delay/Hall",
    "41:Delay/Room",
    "42:Delay/Chorus",
    "43:Delay/Flanger",
    "44:Delay/Distortion",
    "45:Delay/Over Drive",
    "46:Delay/Phaser",
    "47:Delay/Rotary Speaker",
};

// How FX1 and FX2 are connected, indexed by the placement value.
inline constexpr std::array<std::string_view, 4> kPlacementNames{"Serial", "Parallel", "Parallel2",
                                                                 "Parallel3"};

// The modulation sources, indexed by the source value.
inline constexpr std::array<std::string_view, 7> kSourceNames{
    "NONE",         "JS(+Y) CC#01", "JS(-Y) CC#02", "After Touch",
    "Pedal1 CC#12", "Pedal2 CC#13", "VDA EG"};

// Balance p (0..100) as dry:effect, with the two ends named.
std::string balanceLabel(int p);

// Modulation amount in plain decimal.
std::string amountLabel(int v);

// "FX1:" or "FX2:" followed by the type's name.
std::string effectNameLabel(int e, int type);

// The name of the selected effect in the bottom panel.
std::string selectText(int e);

// (parameter number, value) in the order they go out.
using ParamChanges = std::vector<std::pair<int, int>>;

// Selecting effect e re-sends its source, amount and type; the balances follow only where the
// bars move, which the page decides.
ParamChanges selectMessages(const FxPara& fx, int e);

// Showing the effect page re-sends the placement, then what selecting e sends.
ParamChanges showPageMessages(const FxPara& fx, int e);

// "Rec" on the effect page sends and records the whole setting of effect e.
ParamChanges recordMessages(const FxPara& fx, int e);

}  // namespace qm
