/*
 * Checks the text that messageMeaning() gives for a MIDI message, from parameter changes to broken
 * input. Each test hands a table of bytes and expected texts to expectMeanings(), which tries both
 * Tone maps. A separate test ties the texts to parameterName(), so that the two agree on what a
 * parameter is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ParamChange.h"
#include "midi/Messages.h"
#include "monitor/MessageMeaning.h"

namespace qm {
namespace {

using test::paraBytes;

using Msg = std::vector<std::uint8_t>;

// Most rows build their bytes with paraBytes(parameter, value); some spell them out, which checks
// the reading against literal bytes.
struct Case {
  Msg bytes;
  std::string text;
  // The Tone names' map; rows without one must read the same with either map.
  std::optional<bool> mapX5 = std::nullopt;
};

// A row without a map is checked twice, so a text that came to depend on the map by mistake would
// fail in one of the passes.
void expectMeanings(const std::vector<Case>& cases)
{
  for (const Case& c : cases) {
    for (const bool mapX5 : {false, true}) {
      // Skips the pass for the other map when the row names its own.
      if (c.mapX5 && *c.mapX5 != mapX5) {
        continue;
      }
      EXPECT_EQ(messageMeaning(c.bytes, mapX5), c.text)
          << testing::PrintToString(c.bytes) << " X5 map " << mapX5;
    }
  }
}

// The parameter number is the channel less one, so 15 is CH16. Value 0 is the OFF entry and the
// names begin at 1, which puts value 5 at A04. From 101 on, the number shown is the value less
// 100: 101 is G01 and 236 is 136, the last one in range.
TEST(MessageMeaning, ToneInBothMapsWithoutTrailingSpaces)
{
  expectMeanings({
      {paraBytes(15, 5), "CH16 Tone A04:Spruce Gtr", false},
      {paraBytes(15, 5), "CH16 Tone A04:Rock On!!!", true},
      {paraBytes(0, 1), "CH01 Tone A00:Sunrise", false},
      {paraBytes(0, 1), "CH01 Tone A00:PipeDreams", true},
      {paraBytes(2, 10), "CH03 Tone A09:Total Kit", false},
      {paraBytes(2, 10), "CH03 Tone A09:[KrazyKit]", true},
      {paraBytes(0, 0), "CH01 Tone ***:Timbre OFF"},
      {paraBytes(0, 101), "CH01 Tone G01:Piano"},
      {paraBytes(0, 200), "CH01 Tone 100:Atmosphere"},
      {paraBytes(0, 236), "CH01 Tone 136:Orch Kit"},
      // Tone reads unsigned: the top of the 14 bits is a large number, not -1.
      {paraBytes(0, 237), "CH01 Tone 237 (out of range)"},
      {paraBytes(0, 0x3FFF), "CH01 Tone 16383 (out of range)"},
  });
}

// Each kind takes 16 numbers in a row, one per channel: Level starts at 16, so 18 is CH03. Panpot
// has its center at 15 and counts outwards, so 14 is A1, 0 is A15 and 16 is B1, with -1 for OFF
// and 31 for Program. A value out of range is shown as a bare number: TransPose 24 reads "+24" but
// 25 reads "25".
TEST(MessageMeaning, PartParametersAsTheirValueLabels)
{
  expectMeanings({
      {paraBytes(18, 100), "CH03 Level 100"},
      {paraBytes(16, 0), "CH01 Level 0"},
      {paraBytes(31, 127), "CH16 Level 127"},
      {paraBytes(16, 128), "CH01 Level 128 (out of range)"},
      {paraBytes(16, -1), "CH01 Level -1 (out of range)"},
      {paraBytes(32, -1), "CH01 Panpot OFF"},
      {paraBytes(32, 0), "CH01 Panpot A15"},
      {paraBytes(33, 14), "CH02 Panpot A1"},
      {paraBytes(34, 15), "CH03 Panpot Center"},
      {paraBytes(35, 16), "CH04 Panpot B1"},
      {paraBytes(36, 30), "CH05 Panpot B15"},
      {paraBytes(47, 31), "CH16 Panpot Program"},
      {paraBytes(32, -2), "CH01 Panpot -2 (out of range)"},
      {paraBytes(32, 32), "CH01 Panpot 32 (out of range)"},
      {paraBytes(48, 0), "CH01 Send C 0"},
      {paraBytes(49, 9), "CH02 Send C 9"},
      {paraBytes(63, 10), "CH16 Send C Program"},
      {paraBytes(64, 2), "CH01 Send D 2"},
      {paraBytes(79, 10), "CH16 Send D Program"},
      {paraBytes(64, 11), "CH01 Send D 11 (out of range)"},
      {paraBytes(80, 0), "CH01 TransPose +00"},
      {paraBytes(81, -24), "CH02 TransPose -24"},
      {paraBytes(82, 5), "CH03 TransPose +05"},
      {paraBytes(95, 24), "CH16 TransPose +24"},
      {paraBytes(80, 25), "CH01 TransPose 25 (out of range)"},
      {paraBytes(96, -50), "CH01 Detune -50"},
      {paraBytes(111, 50), "CH16 Detune +50"},
      {paraBytes(96, -51), "CH01 Detune -51 (out of range)"},
      {paraBytes(112, -12), "CH01 Bend Range -12"},
      {paraBytes(113, 2), "CH02 Bend Range +02"},
      {paraBytes(127, 12), "CH16 Bend Range +12"},
      {paraBytes(127, 13), "CH16 Bend Range 13 (out of range)"},
  });
}

// Amount and Balance rows with literal bytes show the 7-bit split, low part first: 1C 01 is 28 +
// 128 = 156, and 74 7F is 116 + 127 x 128 = 16372, which is -12 as a signed 14-bit number. Balance
// shows the value against its rest to 100, so 30 reads 30:70, while 0 and 100 have names of their
// own.
TEST(MessageMeaning, EffectParametersOfBothEffects)
{
  expectMeanings({
      {paraBytes(144, 0), "FX1 Type 00:No Effect"},
      {paraBytes(144, 1), "FX1 Type 01:Hall"},
      {paraBytes(145, 40), "FX2 Type 40:Delay/Hall"},
      {paraBytes(145, 47), "FX2 Type 47:Delay/Rotary Speaker"},
      {paraBytes(144, 48), "FX1 Type 48 (out of range)"},
      {paraBytes(154, 0), "Place Serial"},
      {paraBytes(154, 3), "Place Parallel3"},
      {paraBytes(154, 4), "Place 4 (out of range)"},
      {paraBytes(155, 3), "FX1 Source After Touch"},
      {paraBytes(166, 0), "FX2 Source NONE"},
      {paraBytes(166, 6), "FX2 Source VDA EG"},
      {paraBytes(155, 7), "FX1 Source 7 (out of range)"},
      {paraBytes(155, -1), "FX1 Source -1 (out of range)"},
      {{0xF0, 0x42, 0x30, 0x36, 0x41, 0x1C, 0x01, 0x74, 0x7F, 0xF7}, "FX1 Amount -12"},
      {paraBytes(156, 0), "FX1 Amount 0"},
      {paraBytes(167, 12), "FX2 Amount 12"},
      {paraBytes(167, 13), "FX2 Amount 13 (out of range)"},
      {paraBytes(156, -13), "FX1 Amount -13 (out of range)"},
      {{0xF0, 0x42, 0x30, 0x36, 0x41, 0x24, 0x01, 0x1E, 0x00, 0xF7}, "FX1 Balance 1 30:70"},
      {paraBytes(165, 0), "FX1 Balance 2 DRY"},
      {paraBytes(175, 100), "FX2 Balance 1 EFF"},
      {paraBytes(176, 50), "FX2 Balance 2 50:50"},
      {paraBytes(164, 1), "FX1 Balance 1 1:99"},
      {paraBytes(176, 101), "FX2 Balance 2 101 (out of range)"},
      {paraBytes(165, -1), "FX1 Balance 2 -1 (out of range)"},
  });
}

// The bytes 48 01 are 72 + 128 = 200. Such values are shown signed and over the full 14 bits, so
// there is no range to fall out of.
TEST(MessageMeaning, ParametersTheEditorDoesNotEditAsNumbers)
{
  expectMeanings({
      {{0xF0, 0x42, 0x30, 0x36, 0x41, 0x48, 0x01, 0x05, 0x00, 0xF7}, "Parameter 200 = 5"},
      {paraBytes(128, 0), "Parameter 128 = 0"},
      {paraBytes(146, -1), "Parameter 146 = -1"},
      {paraBytes(157, 8191), "Parameter 157 = 8191"},
      {paraBytes(174, -8192), "Parameter 174 = -8192"},
      {paraBytes(177, 1), "Parameter 177 = 1"},
      {paraBytes(0x3FFF, 0), "Parameter 16383 = 0"},
  });
}

// The names Edit > Undo gives its steps are the heads of the monitor's meanings, for every
// parameter number the instrument has.
TEST(MessageMeaning, ParameterNamesHeadTheMeanings)
{
  EXPECT_EQ(parameterName(18), "CH03 Level");
  EXPECT_EQ(parameterName(127), "CH16 Bend Range");
  EXPECT_EQ(parameterName(154), "Place");
  EXPECT_EQ(parameterName(145), "FX2 Type");
  EXPECT_EQ(parameterName(164), "FX1 Balance 1");
  EXPECT_EQ(parameterName(200), "Parameter 200");
  // Walks all 16384 numbers that two 7-bit bytes can hold, with and without a name of their own.
  for (int param = 0; param < 0x4000; ++param) {
    const std::string meaning = messageMeaning(paraBytes(param, 0), false);
    // rfind() from position 0 can match only at the start, so 0 means the meaning begins with the
    // name. The added space makes the name end there: "Parameter 20 " does not match "Parameter
    // 200 = 0".
    EXPECT_EQ(meaning.rfind(parameterName(param) + " ", 0), 0u) << param << ": " << meaning;
  }
}

TEST(MessageMeaning, FixedMessagesAndOtherSysEx)
{
  // The third byte gives the global channel as 0x30 plus the channel less one, so 0x34 is G5 and
  // 0x3F is G16; on the first channel no tag is shown. Only the exact layout is recognised: 4E 03
  // in place of 4E 04, or one byte too many, falls back to the plain SysEx text with its length.
  expectMeanings({
      {{GmOnMsg.begin(), GmOnMsg.end()}, "GM System On"},
      {{ModeChangeMsg.begin(), ModeChangeMsg.end()}, "Mode change"},
      {{0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7}, "SysEx, 6 bytes"},
      {{0xF0, 0x42, 0x30, 0x36, 0x4E, 0x03, 0x00, 0xF7}, "SysEx, 8 bytes"},
      {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0x01, 0xF7}, "SysEx, 12 bytes"},
      // The instrument's own messages on another global channel, a third byte that is no
      // channel, and a parameter change a byte too long.
      {{0xF0, 0x42, 0x34, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7}, "[G5] CH03 Level 100"},
      {{0xF0, 0x42, 0x3F, 0x36, 0x4E, 0x04, 0x00, 0xF7}, "[G16] Mode change"},
      {{0xF0, 0x42, 0x40, 0x36, 0x41, 0x10, 0x00, 0x05, 0x00, 0xF7}, "SysEx, 10 bytes"},
      {{0xF0, 0x42, 0x30, 0x36, 0x41, 0x10, 0x00, 0x05, 0x00, 0x00, 0xF7}, "SysEx, 11 bytes"},
      {{0xF0, 0xF7}, "SysEx, 2 bytes"},
  });
}

TEST(MessageMeaning, ResetsNotesAndOtherChannelMessages)
{
  // Octaves count from -1, so note 60 (0x3C) is C4 and 127 is G9. A Note On with velocity 0 means
  // Note Off in MIDI and reads as such. Controllers 0x7B and 0x40 have texts of their own. Pitch
  // Bend sends its low seven bits first and is shown around its center: 00 40 is 64 x 128 - 8192 =
  // 0.
  expectMeanings({
      {{0xB0, 0x7B, 0x00}, "All Notes Off CH01"},
      {{0xBF, 0x7B, 0x00}, "All Notes Off CH16"},
      {{0xB0, 0x40, 0x00}, "Sustain off CH01"},
      {{0xB2, 0x40, 0x7F}, "Sustain on CH03"},
      {{0x92, 0x3C, 0x64}, "Note On CH03 C4 100"},
      {{0x82, 0x3C, 0x40}, "Note Off CH03 C4"},
      {{0x92, 0x3C, 0x00}, "Note Off CH03 C4"},
      {{0x90, 0x00, 0x01}, "Note On CH01 C-1 1"},
      {{0x9F, 0x7F, 0x7F}, "Note On CH16 G9 127"},
      {{0x90, 0x3D, 0x40}, "Note On CH01 C#4 64"},
      {{0x80, 0x3B, 0x00}, "Note Off CH01 B3"},
      {{0xA1, 0x3C, 0x20}, "Poly Pressure CH02 C4 32"},
      {{0xB0, 0x07, 0x64}, "Control Change CH01 CC#07 100"},
      {{0xB0, 0x79, 0x00}, "Control Change CH01 CC#121 0"},
      {{0xC4, 0x05}, "Program Change CH05 5"},
      {{0xD0, 0x40}, "Channel Pressure CH01 64"},
      {{0xE0, 0x00, 0x40}, "Pitch Bend CH01 0"},
      {{0xE0, 0x00, 0x00}, "Pitch Bend CH01 -8192"},
      {{0xE0, 0x7F, 0x7F}, "Pitch Bend CH01 8191"},
  });
}

TEST(MessageMeaning, SystemMessagesByKind)
{
  // These are shown by name alone, without their data: Song Select does not give the number it
  // carries.
  expectMeanings({
      {{0xF8}, "Timing Clock"},
      {{0xFE}, "Active Sensing"},
      {{0xFF}, "System Reset"},
      {{0xF3, 0x01}, "Song Select"},
      {{0xF4}, "Undefined F4"},
  });
}

TEST(MessageMeaning, TruncatedAndMalformedMessages)
{
  // A message that ends too early is truncated, which for SysEx means no closing F7. One that is
  // too long, or has a byte above 0x7F where data belongs, is malformed. The status byte is still
  // named where there is one; a first byte below 0x80 is data without a status, and no bytes at
  // all have their own text.
  expectMeanings({
      {{0xF0, 0x42, 0x30, 0x36, 0x41, 0x05, 0x00}, "SysEx, 7 bytes (truncated)"},
      {{0xF0}, "SysEx, 1 byte (truncated)"},
      {{0x92, 0x3C}, "Note On CH03, 2 bytes (truncated)"},
      {{0xC0}, "Program Change CH01, 1 byte (truncated)"},
      {{0xF2, 0x00}, "Song Position, 2 bytes (truncated)"},
      {{0x92, 0x3C, 0x64, 0x00}, "Note On CH03, 4 bytes (malformed)"},
      {{0x90, 0x3C, 0x80}, "Note On CH01, 3 bytes (malformed)"},
      {{0xF0, 0x42, 0x30, 0x36, 0x41, 0x10, 0x00, 0x85, 0x00, 0xF7}, "SysEx, 10 bytes (malformed)"},
      {{0xF0, 0x42, 0xF0, 0xF7}, "SysEx, 4 bytes (malformed)"},
      {{0xF8, 0x00}, "Timing Clock, 2 bytes (malformed)"},
      {{}, "Empty message"},
      {{0x3C, 0x64}, "Data without status, 2 bytes"},
  });
}

}  // namespace
}  // namespace qm
