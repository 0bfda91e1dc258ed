// The eight parameters of each of the 16 parts on the multi page, their value texts and the
// values stored for every part.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

inline constexpr int kParts = 16;
inline constexpr int kKinds = 8;

// One parameter kind: the caption of its radio button and the range and start value of its bar.
struct PartParamKind {
  std::string_view caption;
  int min;
  int max;
  int defaultValue;
};

// In the order of the rows on the page and of the instrument's parameter numbers.
inline constexpr std::array<PartParamKind, kKinds> kPartParamKinds{{
    {"Tone", 0, 236, 101},
    {"Level", 0, 127, 127},
    {"Panpot", -1, 31, 15},
    {"Send C", 0, 10, 2},
    {"Send D", 0, 10, 2},
    {"TransPose", -24, 24, 0},
    {"Detune", -50, 50, 0},
    {"Bend Range", -12, 12, 2},
}};

// The rows by name, in the order of kPartParamKinds.
inline constexpr int kTone = 0;
inline constexpr int kLevel = 1;
inline constexpr int kPanpot = 2;
inline constexpr int kSendC = 3;
inline constexpr int kSendD = 4;
inline constexpr int kTransPose = 5;
inline constexpr int kDetune = 6;
inline constexpr int kBendRange = 7;

// A part's eight values, in the order of the rows: a type of its own, which the contracts between
// the window and its pages name without this header.
struct PartValues : std::array<int, kKinds> {};

// The instrument numbers the multi parameters kind by kind, 16 parts each.
constexpr int partParam(int kind, int curPart)
{
  return 16 * kind + curPart;
}

// The kind of the last parameter sent for curPart, from the parameter-number byte of the last
// message. The quotient truncates toward zero, so a byte below curPart gives Tone (0).
constexpr int lastKind(std::uint8_t paramLowByte, int curPart)
{
  return (paramLowByte - curPart) / 16;
}

// Text of the value label of kinds 1..7 (Level to Bend Range) for a value in the kind's range;
// the Tone row's text comes from toneLabel.
std::string valueLabel(int kind, int v);

// The channel of a part 0..15 as two digits: "01".."16".
std::string channelText(int curPart);

// The values of all 16 parts, one byte each, as the bars stood when the part was last edited.
// The Tone column reads back unsigned (0..236), the other kinds signed (-50..127), so get
// returns exactly what set stored. Every part starts at the defaults.
class PartPara {
 public:
  PartPara();

  int get(int part, int kind) const;
  void set(int part, int kind, int v);

  bool operator==(const PartPara&) const = default;

 private:
  static std::size_t index(int part, int kind);

  // Part after part, eight kinds each.
  std::array<std::uint8_t, kParts * kKinds> entries_;
};

// One value that a change of several parts' values makes, in the order it is sent.
struct PartChange {
  int part;
  int kind;
  int before;
  int after;
};

// The values of `parts` (in the order given) that differ between now and values, part after
// part, each in kind order: what setting those parts to `values` sends.
std::vector<PartChange> partChanges(const PartPara& now, const std::vector<int>& parts,
                                    const PartPara& values);

}  // namespace qm
