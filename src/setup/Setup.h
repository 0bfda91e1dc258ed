// The whole editable state of the instrument as one value, a "setup": the 16 parts' values and
// the two effects' settings, and the messages that send it in setup order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "effect/EffectModel.h"
#include "multi/PartParams.h"

namespace qm {

// Default-constructed, it holds what a freshly started program holds.
struct Setup {
  PartPara parts;
  FxPara fx;
};

// Equal when every part's eight values and every effect slot are equal.
bool operator==(const Setup& a, const Setup& b);

// The messages of a setup: ModeChangeMsg, then every parameter.
inline constexpr int kSetupMessages = 140;

// The 139 parameter changes of setup order, as ParaOut takes them: the placement; FX1's type,
// source, amount, balance 1 and balance 2; the same for FX2; then the 16 parts in channel order,
// kinds 0 to 7 each, except that curPart comes last, so that the last change sent is one of
// the part the multi page shows.
ParamChanges setupParamChanges(const Setup& setup, int curPart);

// The 140 messages of setup order, each complete from F0 to F7: ModeChangeMsg, then each of
// setupParamChanges as ParaOut builds it, all on that global channel.
std::vector<std::vector<std::uint8_t>> setupMessages(const Setup& setup, int curPart,
                                                     int channel = 1);

// The range of the control that edits parameter param: 0..127 are the parts' (16 * kind +
// part), the rest the effects'. Empty for a parameter number the editor does not edit.
struct ParamRange {
  int min;
  int max;
};
std::optional<ParamRange> setupParamRange(int param);

// A parameter's value as its 14 bits travel, read as its control holds it: Tone (parameters
// 0..15) reaches 236 and reads unsigned, every other value is two's complement.
int setupValueOf(int param, int bits);

// A received parameter change as the setup would take it: the parameter and its value, when the
// editor edits that parameter and the value lies inside its control's range; nothing otherwise.
std::optional<std::pair<int, int>> editedChange(int param, int bits);

// The name of a parameter for messages: "CH03 Level", "FX2 Amount"; "Parameter 200" for one
// the editor does not edit.
std::string setupParamName(int param);

// The value of an edited parameter, and storing one (which the caller has checked against
// setupParamRange). A parameter the editor does not edit is no part of a setup: it reads as 0
// and storing it changes nothing.
int setupParam(const Setup& setup, int param);
void setSetupParam(Setup& setup, int param, int value);

}  // namespace qm
