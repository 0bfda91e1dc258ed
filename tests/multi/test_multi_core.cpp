/*
 * Checks the functions that turn a part's numbers into texts and parameter numbers, and the store
 * that keeps those numbers, without opening a window. Most tests walk a table of inputs and
 * expected results, and each failure message names the row. A kind from 0 to 7 and a part from 0
 * to 15 select an entry throughout, and the same pair forms the parameter number. PartPara is
 * built anew in each test, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "multi/PartParams.h"
#include "multi/ToneMaps.h"

namespace qm {
namespace {

struct ToneCase {
  int tone;
  bool mapX5;
  std::string text;
};

// The number in front of the name restarts per bank: tone 1 is A00 and 100 is A99 (tone - 1), 101
// is G01 and 199 is G99 (tone - 100), and from 200 on the same difference is written without a
// letter, so 236 gives 136. Tone 0 has no number. Trailing spaces belong to the expected text.
TEST(MultiToneLabel, BankNumberAndNameWithTrailingSpaces)
{
  const ToneCase cases[] = {
      {0, false, "***:Timbre OFF"},   {0, true, "***:Timbre OFF"},
      {1, false, "A00:Sunrise   "},   {1, true, "A00:PipeDreams"},
      {4, false, "A03:TinyDancer "},  {9, false, "A08:PowerSynth"},
      {9, true, "A08:Xanalog   "},    {10, false, "A09:Total Kit  "},
      {10, true, "A09:[KrazyKit]"},   {11, false, "A10:MachineAge"},
      {11, true, "A10:Transforms"},   {31, true, "A30:Sputnik"},
      {51, true, "A50:Vortex"},       {71, true, "A70:SynTronic"},
      {92, true, "A91:Big Organ"},    {100, false, "A99:HarpPluck  "},
      {100, true, "A99:[Jet Star]"},  {101, false, "G01:Piano     "},
      {101, true, "G01:Piano     "},  {109, false, "G09:Celesta   "},
      {110, true, "G10:Glocken   "},  {133, false, "G33:Jass Bass  "},
      {139, true, "G39:SyhthBass1"},  {199, false, "G99:Crystal   "},
      {200, false, "100:Atmosphere"}, {200, true, "100:Atmosphere"},
      {236, false, "136:Orch Kit  "}, {236, true, "136:Orch Kit  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toneLabel(c.tone, c.mapX5), c.text) << "tone " << c.tone << " X5 map " << c.mapX5;
  }
}

// Entry 0 and those from 101 up must be equal in both maps, while each of 1 to 100 must differ, so
// copying a single bank A name from one map to the other fails here.
TEST(MultiToneMaps, MapsDifferOnlyInBankA)
{
  EXPECT_EQ(ToneMapX5[0], ToneMap05[0]);
  for (int tone = 1; tone <= 100; ++tone) {
    EXPECT_NE(ToneMapX5[static_cast<std::size_t>(tone)], ToneMap05[static_cast<std::size_t>(tone)])
        << tone;
  }
  for (int tone = 101; tone < kToneCount; ++tone) {
    EXPECT_EQ(ToneMapX5[static_cast<std::size_t>(tone)], ToneMap05[static_cast<std::size_t>(tone)])
        << tone;
  }
}

struct ValueCase {
  int kind;
  int v;
  std::string text;
};

// Kind 2 counts away from the centre at 15: 14 is A1, 0 is A15, 16 is B1 and 30 is B15, with -1
// and 31 as the two named ends. Kinds 5 to 7 carry a sign and two digits, also for zero.
TEST(MultiValueLabel, TextsOfLevelToBendRange)
{
  const ValueCase cases[] = {
      {1, 0, "0"},        {1, 9, "9"},     {1, 100, "100"},    {1, 127, "127"},   {2, -1, "OFF"},
      {2, 0, "A15"},      {2, 1, "A14"},   {2, 14, "A1"},      {2, 15, "Center"}, {2, 16, "B1"},
      {2, 29, "B14"},     {2, 30, "B15"},  {2, 31, "Program"}, {3, 0, "0"},       {3, 9, "9"},
      {3, 10, "Program"}, {4, 2, "2"},     {4, 10, "Program"}, {5, -24, "-24"},   {5, -10, "-10"},
      {5, -9, "-09"},     {5, -1, "-01"},  {5, 0, "+00"},      {5, 9, "+09"},     {5, 10, "+10"},
      {5, 24, "+24"},     {6, -50, "-50"}, {6, -5, "-05"},     {6, 0, "+00"},     {6, 5, "+05"},
      {6, 50, "+50"},     {7, -12, "-12"}, {7, -7, "-07"},     {7, 2, "+02"},     {7, 12, "+12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valueLabel(c.kind, c.v), c.text) << "kind " << c.kind << " value " << c.v;
  }
}

// The expected numbers follow kind * 16 + part: kind 6 of part 4 is 6 * 16 + 4 = 100.
TEST(MultiPartParams, ParameterNumberOfKindAndPart)
{
  const struct {
    int kind;
    int part;
    int param;
  } cases[] = {
      {0, 0, 0}, {0, 15, 15}, {1, 2, 18}, {2, 0, 32}, {5, 15, 95}, {6, 4, 100}, {7, 15, 127},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(partParam(c.kind, c.part), c.param) << "kind " << c.kind << " part " << c.part;
  }
}

// The expected kind is (byte - part) / 16 with C++ integer division. Byte 0 seen from part 15
// gives -15 / 16 = 0, where rounding down would give -1, which is no kind.
TEST(MultiPartParams, LastKindTruncatesTowardZero)
{
  const struct {
    int paramByte;
    int curPart;
    int kind;
  } cases[] = {
      {0, 0, 0},     // start: Tone of part 0
      {0, 15, 0},    // difference -15
      {14, 15, 0},   // difference -1
      {3, 4, 0},     // difference -1
      {15, 0, 0},    // Tone of part 15 seen from part 0
      {16, 15, 0},   // difference 1
      {16, 0, 1},    // Level of part 0
      {18, 2, 1},    // Level of part 2
      {47, 0, 2},    // difference 47
      {95, 15, 5},   // TransPose of part 15
      {100, 4, 6},   // Detune of part 4
      {112, 0, 7},   // Bend Range of part 0
      {127, 15, 7},  // Bend Range of part 15
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lastKind(static_cast<std::uint8_t>(c.paramByte), c.curPart), c.kind)
        << "byte " << c.paramByte << " part " << c.curPart;
  }
}

TEST(MultiPartParams, ChannelTextHasTwoDigits)
{
  const struct {
    int curPart;
    std::string text;
  } cases[] = {{0, "01"}, {1, "02"}, {8, "09"}, {9, "10"}, {15, "16"}};
  for (const auto& c : cases) {
    EXPECT_EQ(channelText(c.curPart), c.text) << c.curPart;
  }
}

TEST(MultiPartPara, ValuesReadBackAsStored)
{
  // The values reach from -50 to 236, more than one 8-bit type can hold, signed or unsigned.
  const struct {
    int part;
    int kind;
    int v;
  } cases[] = {
      {0, 0, 236}, {15, 0, 200}, {3, 0, 128}, {7, 0, 0},    {2, 1, 127},  {0, 1, 0},
      {0, 2, -1},  {9, 2, 31},   {1, 3, 10},  {14, 4, 0},   {15, 5, -24}, {5, 5, 24},
      {4, 6, -50}, {4, 6, -7},   {6, 6, 50},  {15, 7, -12}, {8, 7, 12},
  };
  for (const auto& c : cases) {
    PartPara para;
    para.set(c.part, c.kind, c.v);
    EXPECT_EQ(para.get(c.part, c.kind), c.v) << "part " << c.part << " kind " << c.kind;
  }
}

// Every part starts at the defaults, and a value set stays with its own part and kind.
TEST(MultiPartPara, SetTouchesOnlyItsOwnEntry)
{
  PartPara para;
  para.set(4, 6, -7);
  para.set(4, 0, 236);
  // In kind order, as the bars SC1 to SC8 of the page start.
  const int defaults[kKinds] = {101, 127, 15, 2, 2, 0, 0, 2};
  for (int part = 0; part < kParts; ++part) {
    for (int kind = 0; kind < kKinds; ++kind) {
      int expected = defaults[kind];
      if (part == 4 && kind == 6) {
        expected = -7;
      } else if (part == 4 && kind == 0) {
        expected = 236;
      }
      EXPECT_EQ(para.get(part, kind), expected) << "part " << part << " kind " << kind;
    }
  }
}

}  // namespace
}  // namespace qm
