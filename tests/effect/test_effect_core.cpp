/*
 * Checks the effect model without a window: parameter numbers and their bytes, the effect a number
 * belongs to, the texts shown, and the lists of changes built for selecting an effect, showing the
 * page and recording it. Most tests walk a table of rows and use EXPECT checks, so one bad row
 * does not hide the next. The message tests share one edited setting and one helper that runs a
 * builder over four cases: each effect, at its start values and edited.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ParamChange.h"
#include "effect/EffectModel.h"
#include "midi/Messages.h"

namespace qm {
namespace {

// Numbers from 144 to 176 need more than 7 bits, so they go out low 7 bits first: 144 is 1 * 128 +
// 16, hence 0x10 in the low byte and 0x01 in the high one.
TEST(EffectParamTest, NumbersAndWireBytes)
{
  struct Row {
    const char* what;
    int param;
    int number;
    std::uint8_t low;
  };
  const Row rows[] = {
      {"FX1 type", typeParam(0), 144, 0x10},     {"FX2 type", typeParam(1), 145, 0x11},
      {"placement", kPlaceParam, 154, 0x1A},     {"FX1 source", sourceParam(0), 155, 0x1B},
      {"FX1 amount", amountParam(0), 156, 0x1C}, {"FX1 Bal1", bal1Param(0), 164, 0x24},
      {"FX1 Bal2", bal2Param(0), 165, 0x25},     {"FX2 source", sourceParam(1), 166, 0x26},
      {"FX2 amount", amountParam(1), 167, 0x27}, {"FX2 Bal1", bal1Param(1), 175, 0x2F},
      {"FX2 Bal2", bal2Param(1), 176, 0x30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.param, row.number);
    const ParaMsgBytes msg = test::paraMsg(row.param, 0);
    EXPECT_EQ(msg[kParamLow], row.low);
    EXPECT_EQ(msg[kParamHigh], 0x01);
  }
}

// Every number of the instrument's effect block, and a few around it: the type, source, amount
// and balances are one effect's own, the placement is shared.
TEST(EffectParamTest, EachNumberBelongsToItsEffect)
{
  // Numbers missing from this map must give no effect: the shared placement 154, the gap from 157
  // to 163, and whatever lies below 144 or above 176.
  const std::map<int, int> own{{144, 0}, {155, 0}, {156, 0}, {164, 0}, {165, 0},
                               {145, 1}, {166, 1}, {167, 1}, {175, 1}, {176, 1}};
  for (int param = 0; param < 200; ++param) {
    SCOPED_TRACE(param);
    const auto found = own.find(param);
    EXPECT_EQ(effectOfParam(param),
              found == own.end() ? std::nullopt : std::optional<int>(found->second));
  }
}

TEST(EffectTextTest, TypeNames)
{
  struct Row {
    std::size_t type;
    std::string_view name;
  };
  const Row rows[] = {
      {0, "00:No Effect"},
      {1, "01:Hall"},
      {10, "10:Early Reflection 1"},
      {19, "19:Stereo Chorus 1"},
      {27, "27:Cross Over Flanger"},
      {36, "36:Tremoro"},
      {38, "38:Chorus-Delay"},
      {40, "40:Delay/Hall"},
      {47, "47:Delay/Rotary Speaker"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(kEffectTypeNames[row.type], row.name);
  }
  // Every entry starts with its own index in two digits, which keeps the list in order.
  for (std::size_t i = 0; i < kEffectTypeNames.size(); ++i) {
    // Single digits get a leading zero: entry 7 gives "07:", entry 19 gives "19:".
    const std::string prefix = (i < 10 ? "0" : "") + std::to_string(i) + ":";
    EXPECT_EQ(kEffectTypeNames[i].substr(0, 3), prefix);
  }
}

// Whole arrays are compared because the position of a name is the value sent: "After Touch" at
// index 3 is source 3.
TEST(EffectTextTest, PlacementsAndSources)
{
  EXPECT_EQ(kPlacementNames,
            (std::array<std::string_view, 4>{"Serial", "Parallel", "Parallel2", "Parallel3"}));
  EXPECT_EQ(kSourceNames,
            (std::array<std::string_view, 7>{"NONE", "JS(+Y) CC#01", "JS(-Y) CC#02", "After Touch",
                                             "Pedal1 CC#12", "Pedal2 CC#13", "VDA EG"}));
}

// Between the ends the label is p and 100 - p, so 30 reads "30:70". The ends have words of their
// own, and the rows 1 and 99 check that these begin no earlier than 0 and 100.
TEST(EffectTextTest, BalanceLabel)
{
  struct Row {
    int p;
    std::string text;
  };
  const Row rows[] = {{0, "DRY"},    {1, "1:99"},  {30, "30:70"},
                      {50, "50:50"}, {99, "99:1"}, {100, "EFF"}};
  for (const Row& row : rows) {
    EXPECT_EQ(balanceLabel(row.p), row.text) << "p = " << row.p;
  }
}

TEST(EffectTextTest, AmountLabel)
{
  struct Row {
    int v;
    std::string text;
  };
  const Row rows[] = {{-12, "-12"}, {-1, "-1"}, {0, "0"}, {7, "7"}, {12, "12"}};
  for (const Row& row : rows) {
    EXPECT_EQ(amountLabel(row.v), row.text);
  }
}

// The effect is counted from 0 in code and from 1 in the text: effect 1 with type 19 reads
// "FX2:19:Stereo Chorus 1".
TEST(EffectTextTest, EffectNameAndSelectText)
{
  EXPECT_EQ(effectNameLabel(0, 1), "FX1:01:Hall");
  EXPECT_EQ(effectNameLabel(1, 19), "FX2:19:Stereo Chorus 1");
  EXPECT_EQ(effectNameLabel(1, 40), "FX2:40:Delay/Hall");
  EXPECT_EQ(effectNameLabel(1, 0), "FX2:00:No Effect");
  EXPECT_EQ(effectNameLabel(0, 47), "FX1:47:Delay/Rotary Speaker");
  EXPECT_EQ(selectText(0), "Effect-1");
  EXPECT_EQ(selectText(1), "Effect-2");
}

// All eleven slots hold different values, none its start value, so a list that reads the wrong
// slot or the other effect shows up.
const FxPara kEdited{{40, -12, 3, 7, 5, 6, 0, 30, 70, 80, 100}};

struct ListCase {
  const char* what;
  FxPara fx;
  int e;
  ParamChanges expected;
};

// The array is taken by reference with its size, so a table with other than four cases does not
// compile.
void expectLists(const ListCase (&cases)[4], ParamChanges (*build)(const FxPara&, int))
{
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(build(c.fx, c.e), c.expected);
  }
}

// Source, amount, then type, and no balances. In kEdited, FX2 has its source 6 in slot 5, its
// amount 5 in slot 4 and its type 7 in slot 3.
TEST(EffectMessagesTest, SelectingAnEffect)
{
  const ListCase cases[] = {
      {"FX1 at start", FxPara{}, 0, {{155, 0}, {156, 0}, {144, 1}}},
      {"FX2 at start", FxPara{}, 1, {{166, 0}, {167, 0}, {145, 19}}},
      {"FX1 edited", kEdited, 0, {{155, 3}, {156, -12}, {144, 40}}},
      {"FX2 edited", kEdited, 1, {{166, 6}, {167, 5}, {145, 7}}},
  };
  expectLists(cases, selectMessages);
}

// The list for selecting the effect, with the shared placement in front.
TEST(EffectMessagesTest, ShowingThePage)
{
  const ListCase cases[] = {
      {"FX1 at start", FxPara{}, 0, {{154, 3}, {155, 0}, {156, 0}, {144, 1}}},
      {"FX2 at start", FxPara{}, 1, {{154, 3}, {166, 0}, {167, 0}, {145, 19}}},
      {"FX1 edited", kEdited, 0, {{154, 0}, {155, 3}, {156, -12}, {144, 40}}},
      {"FX2 edited", kEdited, 1, {{154, 0}, {166, 6}, {167, 5}, {145, 7}}},
  };
  expectLists(cases, showPageMessages);
}

// Here both balances of the chosen effect stand between the placement and the source. For FX2 in
// kEdited they come from slots 8 and 10, which gives 70 and 100.
TEST(EffectMessagesTest, RecordingThePage)
{
  const ListCase cases[] = {
      {"FX1 at start", FxPara{}, 0, {{154, 3}, {164, 50}, {165, 50}, {155, 0}, {156, 0}, {144, 1}}},
      {"FX2 at start",
       FxPara{},
       1,
       {{154, 3}, {175, 50}, {176, 50}, {166, 0}, {167, 0}, {145, 19}}},
      {"FX1 edited", kEdited, 0, {{154, 0}, {164, 30}, {165, 80}, {155, 3}, {156, -12}, {144, 40}}},
      {"FX2 edited", kEdited, 1, {{154, 0}, {175, 70}, {176, 100}, {166, 6}, {167, 5}, {145, 7}}},
  };
  expectLists(cases, recordMessages);
}

}  // namespace
}  // namespace qm
