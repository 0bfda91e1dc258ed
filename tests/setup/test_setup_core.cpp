// The setup value, its messages in setup order, the .syx and .mid writers, and reading back what
// the program itself writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <variant>
#include <vector>

#include "SetupSamples.h"
#include "effect/EffectModel.h"
#include "midi/Messages.h"
#include "record/PrtWriter.h"
#include "record/RecList.h"
#include "record/SmfWriter.h"
#include "setup/Setup.h"
#include "setup/SetupReader.h"
#include "setup/SetupWriter.h"

namespace qm {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// Every parameter number of a setup: the parts', then the effects'.
std::vector<int> editedParams()
{
  // 128 part parameters and 11 effect parameters make 139. With the mode change in front, a whole
  // setup is therefore 140 messages. The numbers are written out here and not asked of
  // setupParamRange, so a parameter lost there makes the tests fail.
  std::vector<int> params;
  for (int param = 0; param < 128; ++param) {
    params.push_back(param);
  }
  for (int param : {144, 145, 154, 155, 156, 164, 165, 166, 167, 175, 176}) {
    params.push_back(param);
  }
  return params;
}

// Number and value are passed already split into 7-bit halves, low half first. FX1 amount -12 is
// parameter 156, so 0x1C 0x01, and its value is 16384 - 12 = 0x3FF4, so 0x74 0x7F.
ByteVector para(std::uint8_t pl, std::uint8_t ph, std::uint8_t vl, std::uint8_t vh)
{
  return {0xF0, 0x42, 0x30, 0x36, 0x41, pl, ph, vl, vh, 0xF7};
}

// The messages of samples::extremeSetup() with channel 06 shown, written out byte by byte.
std::vector<ByteVector> extremeMessages()
{
  // The mode change comes before the parameters. It is 8 bytes long, the parameter changes 10.
  std::vector<ByteVector> messages{{0xF0, 0x42, 0x30, 0x36, 0x4E, 0x04, 0x00, 0xF7}};
  for (const ByteVector& fx : {
           para(0x1A, 0x01, 0x00, 0x00),  // placement Serial
           para(0x10, 0x01, 0x2F, 0x00),  // FX1 type 47
           para(0x1B, 0x01, 0x06, 0x00),  // FX1 source 6
           para(0x1C, 0x01, 0x74, 0x7F),  // FX1 amount -12
           para(0x24, 0x01, 0x00, 0x00),  // FX1 balance 1 0
           para(0x25, 0x01, 0x64, 0x00),  // FX1 balance 2 100
           para(0x11, 0x01, 0x00, 0x00),  // FX2 type 0
           para(0x26, 0x01, 0x00, 0x00),  // FX2 source 0
           para(0x27, 0x01, 0x0C, 0x00),  // FX2 amount 12
           para(0x2F, 0x01, 0x64, 0x00),  // FX2 balance 1 100
           para(0x30, 0x01, 0x00, 0x00),  // FX2 balance 2 0
       }) {
    messages.push_back(fx);
  }
  using Values = std::array<std::array<std::uint8_t, 2>, 8>;
  // One pair per kind, low half first: 0x65 is tone 101, 0x7F is level 127, 0x0F is panpot 15.
  const Values defaults{{{0x65, 0}, {0x7F, 0}, {0x0F, 0}, {2, 0}, {2, 0}, {0, 0}, {0, 0}, {2, 0}}};
  // The low ends. Tone 236 is 0x6C + 0x01 * 128, and the negative values are two's complement in
  // 14 bits: -50 is 0x3FCE, so 0x4E 0x7F.
  const Values ch01{{{0x6C, 0x01},
                     {0x00, 0x00},
                     {0x7F, 0x7F},
                     {0x0A, 0x00},
                     {0x00, 0x00},
                     {0x68, 0x7F},
                     {0x4E, 0x7F},
                     {0x74, 0x7F}}};
  const Values ch16{
      {{0, 0}, {0x7F, 0}, {0x1F, 0}, {0, 0}, {0x0A, 0}, {0x18, 0}, {0x32, 0}, {0x0C, 0}}};
  const Values ch06{
      {{0x00, 0x01}, {0x7F, 0}, {0x0F, 0}, {2, 0}, {2, 0}, {0x7F, 0x7F}, {0x79, 0x7F}, {2, 0}}};
  // Part 5 is taken out of its place and put last, because channel 06 is the one shown.
  for (int part : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 5}) {
    const Values& values = part == 0 ? ch01 : part == 15 ? ch16 : part == 5 ? ch06 : defaults;
    for (int kind = 0; kind < 8; ++kind) {
      const auto& v = values[static_cast<std::size_t>(kind)];
      // A part parameter is 16 * kind + part, at most 16 * 7 + 15 = 127, so its high half is 0.
      messages.push_back(para(static_cast<std::uint8_t>(16 * kind + part), 0x00, v[0], v[1]));
    }
  }
  return messages;
}

// Joins the two 7-bit halves of the number again: 0x1C and 0x01 give 28 + 128 = 156. It must be
// given parameter changes only; the mode change has bytes at these places too and would pass for
// parameter 4.
int paramOf(const std::vector<std::uint8_t>& message)
{
  return message[5] | message[6] << 7;
}

// The rows take both ends of several kinds. For example, 47 is 16 * 2 + 15, the panpot of channel
// 16.
TEST(Setup, StartsWithTheValuesOfAFreshProgram)
{
  const qm::Setup s;
  struct Row {
    int param;
    int value;
  };
  // Tone 101, Level 127, Panpot 15 (centre), sends 2, no transpose or detune, bend range 2;
  // FX1 Hall, FX2 Stereo Chorus 1, placement Parallel3, no modulation, balances 50.
  const Row rows[] = {{0, 101},  {15, 101}, {16, 127}, {47, 15},  {48, 2},   {79, 2},  {80, 0},
                      {111, 0},  {127, 2},  {144, 1},  {145, 19}, {154, 3},  {155, 0}, {156, 0},
                      {164, 50}, {165, 50}, {166, 0},  {167, 0},  {175, 50}, {176, 50}};
  for (const Row& row : rows) {
    EXPECT_EQ(setupParam(s, row.param), row.value) << "parameter " << row.param;
  }
  EXPECT_EQ(s, qm::Setup{});
}

// Changes one parameter at a time and puts it back. A member left out of the comparison would make
// the changed setup still equal to a fresh one.
TEST(Setup, EqualityComparesEveryPartValueAndEffectSlot)
{
  for (int param : editedParams()) {
    SCOPED_TRACE(param);
    qm::Setup changed;
    const ParamRange range = *setupParamRange(param);
    const int original = setupParam(changed, param);
    // Picks a value that surely differs from the default: the minimum, or the maximum where the
    // default already is the minimum. FX1 source starts at 0 and becomes 6; placement starts at 3
    // and becomes 0.
    setSetupParam(changed, param, original == range.min ? range.max : range.min);
    EXPECT_NE(changed, qm::Setup{});
    setSetupParam(changed, param, original);
    EXPECT_EQ(changed, qm::Setup{});
  }
}

// Both ends matter because several minimums are negative and the tone's maximum, 236, does not fit
// a signed byte.
TEST(Setup, ParametersReadBackWhatWasStoredAtBothEnds)
{
  for (int param : editedParams()) {
    SCOPED_TRACE(param);
    const ParamRange range = *setupParamRange(param);
    for (int value : {range.min, range.max}) {
      // A fresh setup for each value, so that the second end cannot be affected by the first.
      qm::Setup s;
      setSetupParam(s, param, value);
      EXPECT_EQ(setupParam(s, param), value);
    }
  }
}

// The number of a part parameter gives its name: 105 is 16 * 6 + 9, kind 6 of the tenth channel,
// so "CH10 Detune".
TEST(Setup, RangesAndNamesOfTheEditedParameters)
{
  struct Row {
    int param;
    int min;
    int max;
    const char* name;
  };
  const Row rows[] = {
      {0, 0, 236, "CH01 Tone"},          {15, 0, 236, "CH16 Tone"},
      {21, 0, 127, "CH06 Level"},        {34, -1, 31, "CH03 Panpot"},
      {48, 0, 10, "CH01 Send C"},        {79, 0, 10, "CH16 Send D"},
      {80, -24, 24, "CH01 TransPose"},   {105, -50, 50, "CH10 Detune"},
      {127, -12, 12, "CH16 Bend Range"}, {144, 0, 47, "FX1 Type"},
      {145, 0, 47, "FX2 Type"},          {154, 0, 3, "Placement"},
      {155, 0, 6, "FX1 Source"},         {166, 0, 6, "FX2 Source"},
      {156, -12, 12, "FX1 Amount"},      {167, -12, 12, "FX2 Amount"},
      {164, 0, 100, "FX1 Balance 1"},    {165, 0, 100, "FX1 Balance 2"},
      {175, 0, 100, "FX2 Balance 1"},    {176, 0, 100, "FX2 Balance 2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.param);
    const std::optional<ParamRange> range = setupParamRange(row.param);
    // Has to be an assertion that ends the test, because the next lines dereference the range.
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->min, row.min);
    EXPECT_EQ(range->max, row.max);
    EXPECT_EQ(setupParamName(row.param), row.name);
  }
}

// The numbers lie just outside the blocks in use, such as 143 and 146 around 144 and 145, or far
// off. For these, writing changes nothing and reading gives 0 instead of failing, so callers must
// ask setupParamRange to tell them from a parameter that is 0.
TEST(Setup, OtherParameterNumbersAreNoPartOfIt)
{
  for (int param : {-1, 128, 143, 146, 153, 157, 163, 168, 174, 177, 255, 16383}) {
    SCOPED_TRACE(param);
    EXPECT_FALSE(setupParamRange(param).has_value());
    qm::Setup s;
    setSetupParam(s, param, 1);
    EXPECT_EQ(s, qm::Setup{});
    EXPECT_EQ(setupParam(s, param), 0);
  }
  // A name is still given for such a number, so a message can mention it.
  EXPECT_EQ(setupParamName(200), "Parameter 200");
}

// Compares with the table written by hand, so a mistake in order or encoding cannot cancel itself
// out.
TEST(SetupMessages, ExtremeSetupInSetupOrderByteForByte)
{
  const std::vector<std::vector<std::uint8_t>> messages =
      setupMessages(samples::extremeSetup(), samples::kExtremeCurPart);
  EXPECT_EQ(messages, extremeMessages());
}

TEST(SetupMessages, EveryParameterOnceWithTheShownPartLast)
{
  // The first, an early, a middle and the last part, so the shown part is moved from both ends and
  // from between.
  for (int curPart : {0, 1, 7, 15}) {
    SCOPED_TRACE(curPart);
    const auto messages = setupMessages(qm::Setup{}, curPart);
    // Mode change, 128 part values and 11 effect values. The checks below index into this list and
    // depend on it being complete.
    ASSERT_EQ(messages.size(), 140u);
    EXPECT_EQ(messages[0], ByteVector(ModeChangeMsg.begin(), ModeChangeMsg.end()));

    std::vector<int> params;
    // Starts at 1 to pass over the mode change, which carries no parameter number.
    for (std::size_t i = 1; i < messages.size(); ++i) {
      ASSERT_EQ(messages[i].size(), 10u);
      params.push_back(paramOf(messages[i]));
    }
    const std::vector<int> edited = editedParams();
    EXPECT_EQ(std::set<int>(params.begin(), params.end()),
              std::set<int>(edited.begin(), edited.end()));
    // Together with the equal sets this excludes duplicates: 139 entries with 139 different
    // numbers.
    EXPECT_EQ(params.size(), 139u);
    // The last eight: the shown part's kinds 0 to 7.
    for (int kind = 0; kind < 8; ++kind) {
      // The last eight of 139 begin at index 131. With part 7 shown, kind 2 is at 133 and must be
      // 16 * 2 + 7 = 39.
      EXPECT_EQ(params[131 + static_cast<std::size_t>(kind)], 16 * kind + curPart);
    }
  }
}

TEST(SetupMessages, ParamChangesAreTheMessagesAsParaOutBuildsThem)
{
  const qm::Setup setup = samples::extremeSetup();
  const ParamChanges changes = setupParamChanges(setup, 9);
  const auto messages = setupMessages(setup, 9);
  // The changes are the messages without the mode change, hence the + 1 here and the shifted index
  // below.
  ASSERT_EQ(changes.size() + 1, messages.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Starts again from the template each time; fillParaMsg then puts number and value into it.
    ParaMsgBytes msg = kParaMsgStart;
    fillParaMsg(msg, changes[i].first, changes[i].second);
    EXPECT_EQ(messages[i + 1], ByteVector(msg.begin(), msg.end())) << i;
  }
}

TEST(SetupWriter, SyxIsTheMessagesBackToBack)
{
  ByteVector expected;
  for (const ByteVector& message : extremeMessages()) {
    expected.insert(expected.end(), message.begin(), message.end());
  }
  const ByteVector file = encodeSetupSyx(samples::extremeSetup(), samples::kExtremeCurPart);
  // 8 bytes of mode change and 139 parameter changes of 10 bytes.
  EXPECT_EQ(file.size(), 1398u);
  EXPECT_EQ(file, expected);
}

TEST(SetupWriter, SmfHoldsOneSysExEventPerMessageOneTickApart)
{
  // Format 0, one track, 48 ticks per quarter note. The track length 0x0692 is 1682: the mode
  // change takes 10 bytes with its delta time and count, the 139 others 12 each, and End of Track
  // 4.
  ByteVector expected{0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,
                      0x01, 0x00, 0x30, 0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x06, 0x92};
  // The first event starts at tick 0; those after it follow one tick later each.
  std::uint8_t delta = 0x00;
  for (const ByteVector& message : extremeMessages()) {
    // The count leaves out the leading F0 but includes the closing F7, so a 10-byte message has a
    // count of 9.
    expected.insert(expected.end(), {delta, 0xF0, static_cast<std::uint8_t>(message.size() - 1)});
    expected.insert(expected.end(), message.begin() + 1, message.end());
    delta = 0x01;
  }
  // End of Track waits 0x30 = 48 ticks, one quarter note, after the last message.
  expected.insert(expected.end(), {0x30, 0xFF, 0x2F, 0x00});
  const ByteVector file = encodeSetupSmf(samples::extremeSetup(), samples::kExtremeCurPart);
  // 14 bytes of file header, 8 of track header and the 1682 of the track.
  EXPECT_EQ(file.size(), 1704u);
  EXPECT_EQ(file, expected);
}

// curPart changes just the order of the messages in the file. It is no part of what is read back,
// so the setups must be equal whichever part was shown.
struct RoundTripCase {
  const char* name;
  qm::Setup setup;
  int curPart;
};

TEST(SetupWriter, WrittenFilesReadBackToTheSameSetup)
{
  qm::Setup negative = samples::extremeSetup();
  // Gives parts 1 to 14 negative values that differ from part to part, so mixed-up parts would
  // show. They stay in range: detune goes down to -42, and the bend range follows -part % 13,
  // which is -12 for part 12, 0 for part 13 and -1 for part 14.
  for (int part = 1; part < 15; ++part) {
    negative.parts.set(part, 2, -1);
    negative.parts.set(part, 5, -part);
    negative.parts.set(part, 6, -3 * part);
    negative.parts.set(part, 7, -part % 13);
  }
  const RoundTripCase cases[] = {
      {"defaults", qm::Setup{}, 0},
      {"extreme", samples::extremeSetup(), samples::kExtremeCurPart},
      {"negative in every part", negative, 15},
  };
  using Encoder = ByteVector (*)(const qm::Setup&, int, int);
  // Default arguments are not part of a function pointer's type, so a call through the table has
  // to name the channel.
  const std::pair<Encoder, SetupFormat> writers[] = {{encodeSetupSyx, SetupFormat::Syx},
                                                     {encodeSetupSmf, SetupFormat::Mid}};
  // A file made on another global channel opens as on the first.
  for (const int channel : {1, 5}) {
    for (const RoundTripCase& c : cases) {
      for (const auto& [encode, format] : writers) {
        SCOPED_TRACE(std::string(c.name) + (format == SetupFormat::Syx ? " .syx" : " .mid") +
                     " channel " + std::to_string(channel));
        // Read over a base that differs everywhere, so that every value must come from the file.
        qm::Setup base;
        for (int param : editedParams()) {
          setSetupParam(base, param, setupParamRange(param)->max);
        }
        base.parts.set(0, 0, 7);
        const auto result = readSetup(encode(c.setup, c.curPart, channel), base);
        // Ends the test if the file was refused; std::get would otherwise throw on the wrong
        // alternative.
        ASSERT_TRUE(std::holds_alternative<SetupFileContent>(result));
        const auto& content = std::get<SetupFileContent>(result);
        EXPECT_EQ(content.setup, c.setup);
        EXPECT_EQ(content.format, format);
        // The mode change counts as a message but neither as applied nor as skipped, which
        // explains 140 against 139.
        EXPECT_EQ(content.messages, 140);
        EXPECT_EQ(content.applied, 139);
        EXPECT_EQ(content.distinctParams, 139);
        EXPECT_EQ(content.skipped, 0);
        EXPECT_TRUE(isWholeSetupFile(content));
      }
    }
  }
}

TEST(Setup, AReceivedChangeIsTakenOnlyForAnEditedParameterInsideItsRange)
{
  struct Row {
    int param;
    int bits;
    std::optional<std::pair<int, int>> taken;
  };
  // The bits are the 14-bit value as received, with the sign still to be worked out: 0x3FF4 is
  // 16372 - 16384 = -12. The same 0x3FFF is accepted for a panpot, whose range begins at -1, and
  // refused for a level, whose range begins at 0.
  const Row rows[] = {
      {0, 236, std::pair{0, 236}},      // CH01 Tone, the highest
      {0, 237, std::nullopt},           // past the last tone
      {18, 100, std::pair{18, 100}},    // CH03 Level
      {18, 0x3FFF, std::nullopt},       // Level -1
      {34, 0x3FFF, std::pair{34, -1}},  // CH03 Panpot OFF
      {156, 0x3FF4, std::pair{156, -12}},
      {200, 5, std::nullopt},  // not edited
      {0x3FFF, 0, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(editedChange(row.param, row.bits), row.taken) << row.param << " " << row.bits;
  }
}

TEST(SetupMessages, EveryMessageCarriesTheGlobalChannel)
{
  const auto messages = setupMessages(samples::extremeSetup(), 3, 5);
  ASSERT_EQ(messages.size(), 140u);
  // The mode change carries the channel as well, not just the parameter changes.
  const auto mode = onGlobalChannel(ModeChangeMsg, 5);
  EXPECT_EQ(messages.front(), ByteVector(mode.begin(), mode.end()));
  for (const ByteVector& message : messages) {
    // The low four bits count from 0, so channel 5 is 0x30 + 4.
    EXPECT_EQ(message[kGlobalChannelByte], 0x34);
  }
  // Only that byte differs from the same setup on the first channel.
  const auto first = setupMessages(samples::extremeSetup(), 3);
  // Puts the channel byte back and compares the rest, which shows that the channel changes neither
  // order nor content.
  for (std::size_t i = 0; i < messages.size(); ++i) {
    ByteVector same = messages[i];
    same[kGlobalChannelByte] = 0x30;
    EXPECT_EQ(same, first[i]);
  }
}

// Builds the message with the program's own functions, unlike para() above, which takes finished
// bytes.
ParaMsgBytes paraMsg(int param, int value)
{
  ParaMsgBytes msg = kParaMsgStart;
  fillParaMsg(msg, param, value);
  return msg;
}

// A record export holds some changes and no whole setup. What it does not mention must keep its
// default, and of two changes to one parameter the later one must win.
TEST(SetupReader, RecordExportsGiveTheRecordedChangesOnTheDefaults)
{
  RecList list;
  list.record(1, paraMsg(18, 100));     // CH03 Level
  list.record(127, paraMsg(156, -12));  // FX1 amount
  list.record(24, paraMsg(0, 236));     // CH01 Tone, the highest
  list.record(5, paraMsg(18, 64));      // CH03 Level again: the later one holds
  list.record(5, paraMsg(117, -12));    // CH06 Bend Range
  // "Rec" on the effect page with FX2 selected: its whole setting.
  FxPara fx;
  fx.values[kPlaceSlot] = 1;
  fx.values[typeSlot(1)] = 47;
  fx.values[bal2Slot(1)] = 0;
  fx.values[amountSlot(1)] = -3;
  // These are 6 messages: the placement and the five values of FX2. Source and first balance were
  // left at their defaults and are recorded too.
  for (const auto& [param, value] : recordMessages(fx, 1)) {
    list.record(16, paraMsg(param, value));
  }

  // Starts from the defaults and takes over the end result: channel 03 has level 64, not the
  // earlier 100. Parameter 117 is 16 * 7 + 5, so it goes to part 5, kind 7.
  qm::Setup expected;
  expected.parts.set(2, 1, 64);
  expected.fx.values[amountSlot(0)] = -12;
  expected.parts.set(0, 0, 236);
  expected.parts.set(5, 7, -12);
  expected.fx.values[kPlaceSlot] = 1;
  expected.fx.values[typeSlot(1)] = 47;
  expected.fx.values[bal2Slot(1)] = 0;
  expected.fx.values[amountSlot(1)] = -3;

  // Exported on global channel 7 too: they open as on the first.
  const std::pair<ByteVector, SetupFormat> files[] = {{encodeSmf(list), SetupFormat::Mid},
                                                      {encodePrt(list), SetupFormat::Prt},
                                                      {encodeSmf(list, 7), SetupFormat::Mid},
                                                      {encodePrt(list, 7), SetupFormat::Prt}};
  for (const auto& [file, format] : files) {
    SCOPED_TRACE(format == SetupFormat::Mid ? "SMF" : "PRT");
    const auto result = readSetup(file);
    ASSERT_TRUE(std::holds_alternative<SetupFileContent>(result));
    const auto& content = std::get<SetupFileContent>(result);
    EXPECT_EQ(content.setup, expected);
    EXPECT_EQ(content.format, format);
    // 5 single changes and 6 of the effect page. There is no mode change among them, so the same
    // number is applied. Parameter 18 occurs twice, which leaves 10 distinct ones.
    EXPECT_EQ(content.messages, 11);
    EXPECT_EQ(content.applied, 11);
    EXPECT_EQ(content.distinctParams, 10);
    EXPECT_EQ(content.skipped, 0);
    EXPECT_FALSE(isWholeSetupFile(content));
  }
}

// A PRT file of the whole setup, more records than the record list holds.
ByteVector wholeSetupPrt()
{
  // 139 changes: the first 99 go into one list, the other 40 into a second, and the two exports
  // are then joined.
  const ParamChanges changes = setupParamChanges(samples::extremeSetup(), 0);
  RecList first;
  RecList second;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    (i < 99 ? first : second).record(1, paraMsg(changes[i].first, changes[i].second));
  }
  ByteVector file = encodePrt(first);
  const ByteVector more = encodePrt(second);
  // The second export's first 8 bytes are its header and must not land among the records.
  file.insert(file.end(), more.begin() + 8, more.end());
  // The length in the header still describes the first list alone. It is worked out again for the
  // joined file and stored low byte first in bytes 6 and 7.
  const std::size_t length = file.size() - 8 + 1;
  file[6] = static_cast<std::uint8_t>(length);
  file[7] = static_cast<std::uint8_t>(length >> 8);
  return file;
}

TEST(SetupReader, OnlyAWholeSetupWithNothingElseIsOneToSaveOver)
{
  const qm::Setup setup = samples::extremeSetup();
  const ByteVector syx = encodeSetupSyx(setup, 3);
  // A parameter change is 10 bytes long, so this removes exactly the last one and leaves a
  // well-formed file.
  const ByteVector withoutLast(syx.begin(), syx.end() - 10);
  ByteVector withGmOn(GmOnMsg.begin(), GmOnMsg.end());
  withGmOn.insert(withGmOn.end(), syx.begin(), syx.end());
  ByteVector withOther = syx;
  withOther.insert(withOther.end(), {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7});
  // Repeats the last change with the same value. Counting distinct parameters keeps this file
  // whole, while a plain count of messages would be one too high.
  ByteVector twice = syx;
  twice.insert(twice.end(), syx.end() - 10, syx.end());

  struct Row {
    const char* name;
    ByteVector file;
    bool whole;
  };
  // A foreign message makes a file not whole, though it leaves the 139 parameters complete; GM
  // System On in front does not.
  const Row rows[] = {
      {".syx", syx, true},
      {".mid", encodeSetupSmf(setup, 3), true},
      {"one parameter missing", withoutLast, false},
      {"GM System On before", withGmOn, true},
      {"another maker's message after", withOther, false},
      {"the last parameter twice", twice, true},
      {"PRT of every parameter", wholeSetupPrt(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result = readSetup(row.file);
    ASSERT_TRUE(std::holds_alternative<SetupFileContent>(result));
    const auto& content = std::get<SetupFileContent>(result);
    EXPECT_EQ(isWholeSetupFile(content), row.whole);
    if (row.whole) {
      EXPECT_EQ(content.setup, setup);
    }
  }
  // Shows that the PRT file does give all 139 parameters with the right values, so its "not whole"
  // above does not come from a missing one.
  const auto prt = std::get<SetupFileContent>(readSetup(wholeSetupPrt()));
  EXPECT_EQ(prt.setup, setup);
  EXPECT_EQ(prt.distinctParams, 139);
}

}  // namespace
}  // namespace qm
