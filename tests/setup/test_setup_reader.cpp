// Reading setups: what is applied, what is skipped and counted, and every kind of damaged file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "SetupSamples.h"
#include "SmfBuild.h"
#include "midi/Messages.h"
#include "record/PrtWriter.h"
#include "record/RecList.h"
#include "record/SmfChunks.h"
#include "setup/Setup.h"
#include "setup/SetupReader.h"
#include "setup/SetupWriter.h"

namespace qm {
namespace {

using namespace build;
using Code = SetupReadError::Code;

// Vector copies, so that cat() can join the two fixed messages with other bytes. Offsets written
// out in the tests rest on their lengths: this one has 8 bytes and the other 6, so a message after
// both starts at offset 14.
const ByteVector kModeChange(ModeChangeMsg.begin(), ModeChangeMsg.end());
const ByteVector kGmOn(GmOnMsg.begin(), GmOnMsg.end());

// Reads a file that has to be accepted. A function that returns a value cannot use ASSERT, so a
// refusal is recorded with ADD_FAILURE and a default content goes back: the caller's checks still
// run and may fail as well, but the first failure names the cause.
SetupFileContent readOk(const ByteVector& file, const qm::Setup& base = qm::Setup{})
{
  const auto result = readSetup(file, base);
  if (const auto* error = std::get_if<SetupReadError>(&result)) {
    ADD_FAILURE() << "refused with code " << static_cast<int>(error->code) << " at offset "
                  << error->offset;
    return {};
  }
  return std::get<SetupFileContent>(result);
}

// A format 0 file around the events of one track. The header chunk takes 14 bytes and the track's
// name and length 8, so the first delta time stands at offset 22, from which the damaged cases
// count. The caller puts in End of Track itself, so that a case can leave it out.
ByteVector trackOf(const ByteVector& events)
{
  return cat({header(0, 1), track(events)});
}

TEST(SetupReader, SyxSkipsOtherMessagesAndCountsAllButTheFixedOnes)
{
  // para() takes the parameter number and then the value, both with the low seven bits first:
  // 0x48, 0x01 is 72 + 128 = 200. The first two messages are the fixed ones, which count as
  // messages but neither as skipped nor as applied; seven are skipped and three applied, and 2 + 7
  // + 3 gives the 12 expected below.
  const ByteVector file = cat({
      kGmOn,
      kModeChange,
      {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},  // another maker
      {0xF0, 0x42, 0x30, 0x35, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7},        // another model
      {0xF0, 0x42, 0x40, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7},        // no global channel
      para(0x48, 0x01, 0x05, 0x00),                                        // parameter 200
      para(0x31, 0x01, 0x00, 0x00),                                        // parameter 177
      {0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0x00, 0xF7},  // one byte too many
      {0xF0, 0xF7},                                                        // nothing in it
      para(0x12, 0x00, 0x64, 0x00),                                        // CH03 Level 100
      para(0x12, 0x00, 0x40, 0x00),  // CH03 Level 64, the later one holds
      para(0x11, 0x01, 0x2F, 0x00),  // FX2 type 47
  });
  const SetupFileContent content = readOk(file);
  qm::Setup expected;
  // Part parameters are numbered 16 * control + part: 0x12 is 18 = 16 * 1 + 2, so control 1
  // (Level) of the part with index 2, which is CH03.
  expected.parts.set(2, 1, 64);
  expected.fx.values[typeSlot(1)] = 47;
  EXPECT_EQ(content.setup, expected);
  EXPECT_EQ(content.format, SetupFormat::Syx);
  EXPECT_EQ(content.messages, 12);
  EXPECT_EQ(content.skipped, 7);
  EXPECT_EQ(content.applied, 3);
  // CH03 Level is applied twice but is one parameter, and FX2 type is the other.
  EXPECT_EQ(content.distinctParams, 2);
}

TEST(SetupReader, ChangesApplyOnTheBaseGiven)
{
  // Both base values differ from what the message sets, so they show whether the reader keeps what
  // a file does not mention.
  qm::Setup base;
  base.parts.set(4, 0, 200);
  base.fx.values[amountSlot(1)] = 5;
  const SetupFileContent content = readOk(para(0x14, 0x00, 0x0A, 0x00));  // CH05 Level 10
  EXPECT_EQ(content.setup.parts.get(4, 1), 10);
  const SetupFileContent onBase = readOk(para(0x14, 0x00, 0x0A, 0x00), base);
  // The whole setup is compared, not just the Level: a reader that started from defaults would
  // lose the Tone of 200 and the FX2 amount of 5.
  qm::Setup expected = base;
  expected.parts.set(4, 1, 10);
  EXPECT_EQ(onBase.setup, expected);
}

// Track 1 steps over every kind of channel message, running status (also after a meta event)
// and meta events; an unknown chunk stands between the tracks.
ByteVector formatOneFile()
{
  // The delta times add up within the track: 0x0A leads to tick 10, where everything stays until
  // 0x1E adds 30 and gives tick 40. A wrong data length for any status on the way would make the
  // reader take a data byte for a delta time and miss the SysEx events behind it.
  const ByteVector first = cat({
      {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},      // tempo
      {0x00, 0x90, 0x3C, 0x64},                        // note on
      {0x0A, 0x3C, 0x00},                              // running status, tick 10
      {0x00, 0xC0, 0x05},                              // program change, one data byte
      {0x00, 0xD0, 0x40},                              // channel pressure, one data byte
      {0x00, 0xE0, 0x00, 0x40},                        // pitch bend
      {0x00, 0xFF, 0x01, 0x01, 0x78},                  // text
      {0x00, 0x3C, 0x40},                              // pitch bend again, by running status
      sysexEvent(0x00, para(0x11, 0x01, 0x05, 0x00)),  // tick 10: FX2 type 5
      {0x00, 0xB0, 0x07, 0x64},                        // control change
      {0x00, 0xA0, 0x3C, 0x10},                        // poly pressure
      {0x00, 0x80, 0x3C, 0x00},                        // note off
      sysexEvent(0x1E, para(0x10, 0x00, 0x28, 0x00)),  // tick 40: CH01 Level 40
      kEndOfTrack,
  });
  // Ticks count from zero again in each track, so 0x0A is tick 10, level with the first track's
  // FX2 type, and 0x14 leads to tick 30, before that track's last event.
  const ByteVector second = cat({
      sysexEvent(0x0A, para(0x11, 0x01, 0x06, 0x00)),  // tick 10: FX2 type 6, after track 1's
      sysexEvent(0x14, para(0x10, 0x00, 0x1F, 0x00)),  // tick 30: CH01 Level 31
      kEndOfTrack,
  });
  // The alien chunk has an odd length and no padding after it: the reader has to step over exactly
  // the three bytes announced to find the second track.
  return cat({header(1, 2), track(first), text("XFIH"), be32(3), text("abc"), track(second)});
}

TEST(SetupReader, MidiFileOfTwoTracksIsReadInTimeOrder)
{
  const SetupFileContent content = readOk(formatOneFile());
  qm::Setup expected;
  // Merged by tick, Level 31 (tick 30) comes before Level 40 (tick 40), so 40 holds. Reading one
  // track after the other would leave 31.
  expected.parts.set(0, 1, 40);
  // Both FX2 types fall on tick 10. On equal ticks the earlier track goes first, so the second
  // track's 6 is the one that stays.
  expected.fx.values[typeSlot(1)] = 6;
  EXPECT_EQ(content.setup, expected);
  EXPECT_EQ(content.format, SetupFormat::Mid);
  EXPECT_EQ(content.messages, 4);
  EXPECT_EQ(content.applied, 4);
  EXPECT_EQ(content.skipped, 0);
}

TEST(SetupReader, ValueOutOfRangeNamesItsPlaceInTimeOrder)
{
  // The valid change stands first in the file but at tick 20; the bad one, in the second track, is
  // at tick 5. That makes the bad one message 1, while its offset still points to where it lies in
  // the file.
  const ByteVector first = cat({sysexEvent(0x14, para(0x10, 0x01, 0x01, 0x00)), kEndOfTrack});
  const ByteVector second = cat({sysexEvent(0x05, para(0x10, 0x01, 0x30, 0x00)), kEndOfTrack});
  const ByteVector file = cat({header(1, 2), track(first), track(second)});
  const auto result = readSetup(file);
  ASSERT_TRUE(std::holds_alternative<SetupReadError>(result));
  const auto& error = std::get<SetupReadError>(result);
  EXPECT_EQ(error.code, Code::ValueOutOfRange);
  EXPECT_EQ(error.message, 1);
  EXPECT_EQ(error.param, 144);
  EXPECT_EQ(error.value, 48);
  // Header chunk, first track with its name and length, then the second track's name and length.
  // The 3 steps over the delta time, F0 and the count, so the offset names the first byte after
  // the count: 14 + 8 + 16 + 8 + 3 = 49.
  EXPECT_EQ(error.offset, 14 + 8 + first.size() + 8 + 3);
}

TEST(SetupReader, EscapesAndDividedSysExAreSkippedAndCounted)
{
  // The first three packets joined would be a complete Level message, yet they are skipped and
  // count as one. An F7 event with no divided message open is an escape and counts by itself. The
  // unfinished message is given up when the next F0 event begins and counts once too: one divided,
  // one escape, one unfinished and one more escape make the 4 skipped.
  const ByteVector events = cat({
      {0x00, 0xF0, 0x03, 0x42, 0x30, 0x36},            // a divided CH01 Level 64: first packet,
      {0x00, 0xF7, 0x04, 0x41, 0x10, 0x00, 0x40},      // the next one
      {0x00, 0xF7, 0x02, 0x00, 0xF7},                  // and the last
      {0x00, 0xF7, 0x02, 0xF3, 0x01},                  // an escape: song select
      sysexEvent(0x00, para(0x12, 0x00, 0x64, 0x00)),  // CH03 Level 100
      {0x00, 0xF0, 0x03, 0x42, 0x30, 0x36},            // a divided message left unfinished
      sysexEvent(0x00, para(0x13, 0x00, 0x50, 0x00)),  // CH04 Level 80
      {0x00, 0xF7, 0x01, 0xF7},                        // an escape again
      kEndOfTrack,
  });
  const SetupFileContent content = readOk(cat({header(0, 1), track(events)}));
  qm::Setup expected;
  // CH01 is left out on purpose: its Level keeps the default, which shows that the divided message
  // was not put together and applied.
  expected.parts.set(2, 1, 100);
  expected.parts.set(3, 1, 80);
  EXPECT_EQ(content.setup, expected);
  EXPECT_EQ(content.messages, 6);
  EXPECT_EQ(content.skipped, 4);
  EXPECT_EQ(content.applied, 2);
}

TEST(SmfChunks, VariableLengthNumbersAsTheStandardGivesThem)
{
  // Seven bits go into each byte, the highest first, and bit 7 is set on all but the last: 0x80 is
  // 1 * 128 + 0, hence 81 00. The cases lie on both sides of each step in length, up to the
  // largest number that four bytes hold.
  const std::pair<std::uint32_t, ByteVector> cases[] = {
      {0x00, {0x00}},
      {0x40, {0x40}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {0x2000, {0xC0, 0x00}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x4000, {0x81, 0x80, 0x00}},
      {0x100000, {0xC0, 0x80, 0x00}},
      {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
      {0x200000, {0x81, 0x80, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [value, bytes] : cases) {
    ByteVector out;
    appendSmfVarLen(out, value);
    EXPECT_EQ(out, bytes) << value;
  }
}

TEST(SetupReader, LongEventsAndDeltaTimesOfSeveralBytesAreRead)
{
  ByteVector events;
  // The count stored in the file leaves out F0, so it is 299 = 2 * 128 + 43 and takes two bytes.
  // The filler 0x11 has bit 7 clear, as data inside a SysEx message must.
  ByteVector longMessage(300, 0x11);
  longMessage.front() = 0xF0;
  longMessage[1] = 0x7D;
  longMessage.back() = 0xF7;
  // The longest delta time there is, in four bytes; the next one takes three and carries the tick
  // past what a single delta time can hold.
  appendSmfSysEx(events, 0x0FFFFFFF, longMessage);
  appendSmfSysEx(events, 0x4000, para(0x12, 0x00, 0x64, 0x00));
  // A delta time of 128, then a text event whose length is 128 too, both written as 81 00. Its
  // bytes are added below.
  const ByteVector tail{0x81, 0x00, 0xFF, 0x01, 0x81, 0x00};
  events.insert(events.end(), tail.begin(), tail.end());
  events.insert(events.end(), 128, 0x61);  // a text of 128 bytes
  events.insert(events.end(), kEndOfTrack.begin(), kEndOfTrack.end());
  const SetupFileContent content = readOk(trackOf(events));
  EXPECT_EQ(content.messages, 2);
  EXPECT_EQ(content.skipped, 1);
  EXPECT_EQ(content.setup.parts.get(2, 1), 100);
}

TEST(SetupReader, BytesAfterTheLastTrackAreNotRead)
{
  // The header announces one track, so reading ends with it. The three bytes behind it would make
  // a damaged chunk if they were looked at.
  const ByteVector file = cat(
      {header(0, 1), track(cat({sysexEvent(0, kModeChange), kEndOfTrack})), {0x00, 0x00, 0xFF}});
  EXPECT_EQ(readOk(file).messages, 1);
}

TEST(SetupReader, FilesUpTo1MiBAreRead)
{
  EXPECT_TRUE(setupFileSizeAllowed(1024 * 1024));
  EXPECT_FALSE(setupFileSizeAllowed(1024 * 1024 + 1));

  // One long message of a maker without an ID of its own, exactly 1 MiB.
  ByteVector file(1024 * 1024, 0x00);
  file.front() = 0xF0;
  file[1] = 0x7D;
  file.back() = 0xF7;
  const SetupFileContent content = readOk(file);
  EXPECT_EQ(content.messages, 1);
  EXPECT_EQ(content.skipped, 1);

  // Moves the closing F7 one byte on. The file is still one well-formed message, so its size is
  // the only reason left to refuse it.
  file.back() = 0x00;
  file.push_back(0xF7);
  const auto result = readSetup(file);
  ASSERT_TRUE(std::holds_alternative<SetupReadError>(result));
  EXPECT_EQ(std::get<SetupReadError>(result).code, Code::TooLarge);
}

// A PRT file as the record export writes it: CH03 Level 100, FX1 amount -12, placement 3.
ByteVector prtFile()
{
  RecList list;
  // Each message starts from a fresh copy of the template, so nothing carries over between
  // records. The placement goes last and at the top of its range, 0 to 3: one patched byte in the
  // third record then makes it 4, out of range.
  for (const auto& [param, value] : ParamChanges{{18, 100}, {156, -12}, {154, 3}}) {
    ParaMsgBytes msg = kParaMsgStart;
    fillParaMsg(msg, param, value);
    list.record(1, msg);
  }
  return encodePrt(list);
}

// Overwrites bytes in a copy, as the vector is passed by value, so one sample serves many cases.
// The length never changes: offset plus patch has to stay within the bytes, or the copy would
// write past their end.
ByteVector with(ByteVector bytes, std::size_t offset, std::initializer_list<std::uint8_t> patch)
{
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

// One damaged file and the refusal expected for it. The offset counts from the start of the file,
// not of the chunk or record.
struct DamagedCase {
  const char* name;
  ByteVector file;
  Code code;
  std::size_t offset;
  int message = 0;  // checked where the code names one
};

TEST(SetupReader, DamagedFilesAreRefusedWithWhereAndWhy)
{
  const ByteVector level = para(0x12, 0x00, 0x64, 0x00);
  const ByteVector levelEvent = sysexEvent(0x00, level);
  // Offsets in this sample: track chunk at 14, its length of 16 at 18, the event's delta time at
  // 22, its count of 9 at 24, End of Track from 34 to 37. With the count patched to 10, the SysEx
  // swallows the 00 at 34, FF 2F is taken for a delta time, and the 00 at 37 is a data byte
  // without a status.
  const ByteVector smfLevel = trackOf(cat({levelEvent, kEndOfTrack}));
  // Offsets in this sample: name at 0, version at 5, length field at 6 with its low byte first,
  // then three records of 24 bytes at 8, 32 and 56. The length field holds 0x49, which is 73 = 3 *
  // 24 + 1; one record more would make it 97, or 0x61.
  const ByteVector prt = prtFile();
  // The offset follows the kind of damage: a chunk past the end is named by its start, an event
  // cut short by its delta time, a wrong byte by its own place. Framing goes before values: a
  // Level of -1 in message 1 is not reported when message 2 has no F7.
  const DamagedCase cases[] = {
      {"empty", {}, Code::Empty, 0},
      {"text", text("Hello"), Code::UnknownFormat, 0},
      {"a MIDI file's name cut short", text("MTh"), Code::UnknownFormat, 0},
      {"F7 first", {0xF7, 0xF0, 0xF7}, Code::UnknownFormat, 0},

      {".syx: last message without F7", cat({kModeChange, {0xF0, 0x42, 0x30, 0x36, 0x41}}),
       Code::SysExWithoutEnd, 8, 2},
      {".syx: a message ended by the next",
       cat({ByteVector(kModeChange.begin(), kModeChange.end() - 1), kModeChange}),
       Code::SysExWithoutEnd, 0, 1},
      {".syx: a message ended by a real-time byte", cat({kModeChange, {0xF0, 0x42, 0xF8, 0xF7}}),
       Code::SysExWithoutEnd, 8, 2},
      {".syx: a byte between messages", cat({kModeChange, {0x00}, kModeChange}),
       Code::SysExStrayData, 8},
      {".syx: F7 after a message", cat({kModeChange, {0xF7}}), Code::SysExStrayData, 8},

      {".mid: header chunk past the end",
       cat({text("MThd"), be32(7), {0x00, 0x00, 0x00, 0x01, 0x00, 0x30}}), Code::SmfChunkPastEnd,
       0},
      {".mid: header length cut", cat({text("MThd"), {0x00, 0x00}}), Code::SmfChunkPastEnd, 0},
      {".mid: header shorter than its fields",
       cat({text("MThd"), be32(4), {0x00, 0x00, 0x00, 0x01}, track(kEndOfTrack)}), Code::SmfDamaged,
       4},
      {".mid: track length one too many", with(smfLevel, 18, {0x00, 0x00, 0x00, 0x11}),
       Code::SmfChunkPastEnd, 14},
      {".mid: track length one too few", with(smfLevel, 18, {0x00, 0x00, 0x00, 0x0F}),
       Code::SmfDamaged, 37},
      {".mid: track length FFFFFFFF", with(smfLevel, 18, {0xFF, 0xFF, 0xFF, 0xFF}),
       Code::SmfChunkPastEnd, 14},
      {".mid: track name cut", cat({header(0, 1), text("MTr")}), Code::SmfChunkPastEnd, 14},
      {".mid: alien chunk past the end", cat({header(0, 1), text("XFIH"), be32(1)}),
       Code::SmfChunkPastEnd, 14},
      {".mid: delta time of five bytes", trackOf({0x81, 0x81, 0x81, 0x81, 0x00, 0xFF, 0x2F, 0x00}),
       Code::SmfVarLenTooLong, 22},
      {".mid: SysEx count of five bytes",
       trackOf(cat({{0x00, 0xF0, 0x81, 0x81, 0x81, 0x81, 0x00}, kEndOfTrack})),
       Code::SmfVarLenTooLong, 24},
      {".mid: meta length of five bytes",
       trackOf(cat({{0x00, 0xFF, 0x01, 0x8F, 0x8F, 0x8F, 0x8F, 0x00}, kEndOfTrack})),
       Code::SmfVarLenTooLong, 25},
      {".mid: format 2", cat({header(2, 1), track(kEndOfTrack)}), Code::SmfFormatUnsupported, 8},
      {".mid: format 0 of two tracks", cat({header(0, 2), track(kEndOfTrack), track(kEndOfTrack)}),
       Code::SmfDamaged, 10},
      {".mid: fewer tracks than announced", cat({header(1, 2), track(kEndOfTrack)}),
       Code::SmfDamaged, 26},
      {".mid: running status with no status", trackOf(cat({{0x00, 0x3C, 0x40}, kEndOfTrack})),
       Code::SmfDamaged, 23},
      {".mid: undefined status byte", trackOf(cat({{0x00, 0xF4}, kEndOfTrack})), Code::SmfDamaged,
       22},
      {".mid: data byte with bit 7", trackOf(cat({{0x00, 0x90, 0x3C, 0x80}, kEndOfTrack})),
       Code::SmfDamaged, 25},
      {".mid: channel message cut by the end of its track", trackOf({0x00, 0x90, 0x3C}),
       Code::SmfDamaged, 22},
      {".mid: SysEx past the end of its track",
       trackOf(cat({{0x00, 0xF0, 0x20, 0x42, 0x30}, kEndOfTrack})), Code::SmfDamaged, 22},
      {".mid: meta event past the end of its track", trackOf({0x00, 0xFF, 0x01, 0x10, 0x61}),
       Code::SmfDamaged, 22},
      {".mid: meta event without its type", trackOf({0x00, 0xFF}), Code::SmfDamaged, 22},
      {".mid: track without End of Track", trackOf({0x00, 0x90, 0x3C, 0x40}), Code::SmfDamaged, 26},
      {".mid: delta time cut by the end of its track", trackOf({0x81}), Code::SmfDamaged, 22},
      {".mid: SysEx count one too many in the last event", with(smfLevel, 24, {0x0A}),
       Code::SmfDamaged, 37},

      {"PRT: name only", text("RCPPR"), Code::PrtDamaged, 5},
      {"PRT: version 2", with(prt, 5, {0x02}), Code::PrtDamaged, 5},
      {"PRT: length field cut", cat({text("RCPPR"), {0x01, 0x49}}), Code::PrtDamaged, 6},
      {"PRT: length field one too many", with(prt, 6, {0x4A}), Code::PrtDamaged, 6},
      {"PRT: length field one too few", with(prt, 6, {0x48}), Code::PrtDamaged, 6},
      {"PRT: length field of a record more", with(prt, 6, {0x61}), Code::PrtDamaged, 6},
      {"PRT: length field zero", with(prt, 6, {0x00, 0x00}), Code::PrtDamaged, 6},
      {"PRT: part of a record after the last", with(cat({prt, {0x98}}), 6, {0x4A}),
       Code::PrtDamaged, 6},
      {"PRT: a fixed byte of the second record", with(prt, 32 + 2, {0x61}), Code::PrtDamaged, 34},
      {"PRT: the closing F7 F7 of the last record", with(prt, 78, {0xF7, 0x00}), Code::PrtDamaged,
       79},
      {"PRT: a data byte with bit 7", with(prt, 8 + 14, {0x92}), Code::PrtDamaged, 22},

      {".syx: Tone above 236", cat({kModeChange, para(0x00, 0x00, 0x6D, 0x01)}),
       Code::ValueOutOfRange, 8, 2},
      {".syx: value out of range before a message without F7",
       cat({para(0x12, 0x00, 0x7F, 0x7F), {0xF0, 0x00}}), Code::SysExWithoutEnd, 10, 2},
      {".mid: value out of range in the second event",
       trackOf(cat({levelEvent, sysexEvent(0x01, para(0x1C, 0x01, 0x0D, 0x00)), kEndOfTrack})),
       Code::ValueOutOfRange, 37, 2},
      {"PRT: value out of range in the third record", with(prt, 56 + 18, {0x04}),
       Code::ValueOutOfRange, 56, 3},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = readSetup(c.file);
    // Needed before std::get, which throws on the other alternative. It also ends the test, so the
    // cases after an accepted file are not run.
    ASSERT_TRUE(std::holds_alternative<SetupReadError>(result));
    const auto& error = std::get<SetupReadError>(result);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.offset, c.offset);
    if (c.code == Code::SysExWithoutEnd || c.code == Code::ValueOutOfRange) {
      EXPECT_EQ(error.message, c.message);
    }
  }
}

TEST(SetupReader, FormatUnsupportedNamesTheFormat)
{
  const auto result = readSetup(cat({header(2, 1), track(kEndOfTrack)}));
  ASSERT_TRUE(std::holds_alternative<SetupReadError>(result));
  // For this code, value carries the format number found in the header.
  EXPECT_EQ(std::get<SetupReadError>(result).value, 2);
}

// One message with a bad value, and the number, value and limits that the error has to report for
// it.
struct RangeCase {
  ByteVector message;
  int param;
  int value;
  int min;
  int max;
};

TEST(SetupReader, ValuesOutsideTheirControlsRangeAreRefused)
{
  // The 14 bits are read as a signed number, save for Tone: 0x67, 0x7F is 103 + 127 * 128 = 16359,
  // and less 16384 that is -25. But for the 16383, the values lie just one step outside a limit,
  // so a range that is off by one shows up.
  const RangeCase cases[] = {
      {para(0x00, 0x00, 0x6D, 0x01), 0, 237, 0, 236},     // Tone reads back unsigned
      {para(0x0F, 0x00, 0x7F, 0x7F), 15, 16383, 0, 236},  // so its 14 bits are no -1
      {para(0x12, 0x00, 0x7F, 0x7F), 18, -1, 0, 127},     // Level
      {para(0x12, 0x00, 0x00, 0x01), 18, 128, 0, 127},
      {para(0x2F, 0x00, 0x7E, 0x7F), 47, -2, -1, 31},  // Panpot
      {para(0x20, 0x00, 0x20, 0x00), 32, 32, -1, 31},
      {para(0x30, 0x00, 0x0B, 0x00), 48, 11, 0, 10},      // Send C
      {para(0x4F, 0x00, 0x7F, 0x7F), 79, -1, 0, 10},      // Send D
      {para(0x50, 0x00, 0x67, 0x7F), 80, -25, -24, 24},   // TransPose
      {para(0x60, 0x00, 0x33, 0x00), 96, 51, -50, 50},    // Detune
      {para(0x7F, 0x00, 0x73, 0x7F), 127, -13, -12, 12},  // Bend Range
      {para(0x10, 0x01, 0x30, 0x00), 144, 48, 0, 47},     // FX1 type
      {para(0x11, 0x01, 0x7F, 0x7F), 145, -1, 0, 47},     // FX2 type
      {para(0x1A, 0x01, 0x04, 0x00), 154, 4, 0, 3},       // placement
      {para(0x26, 0x01, 0x07, 0x00), 166, 7, 0, 6},       // FX2 source
      {para(0x1C, 0x01, 0x0D, 0x00), 156, 13, -12, 12},   // FX1 amount
      {para(0x27, 0x01, 0x73, 0x7F), 167, -13, -12, 12},  // FX2 amount
      {para(0x24, 0x01, 0x7F, 0x7F), 164, -1, 0, 100},    // FX1 balance 1
      {para(0x25, 0x01, 0x65, 0x00), 165, 101, 0, 100},   // FX1 balance 2
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(setupParamName(c.param));
    // The two fixed messages go ahead to show that they count: the bad one is message 3, at offset
    // 6 + 8 = 14.
    const auto result = readSetup(cat({kGmOn, kModeChange, c.message}));
    ASSERT_TRUE(std::holds_alternative<SetupReadError>(result));
    const auto& error = std::get<SetupReadError>(result);
    EXPECT_EQ(error.code, Code::ValueOutOfRange);
    EXPECT_EQ(error.message, 3);
    EXPECT_EQ(error.offset, 14u);
    EXPECT_EQ(error.param, c.param);
    EXPECT_EQ(error.value, c.value);
    EXPECT_EQ(error.range.min, c.min);
    EXPECT_EQ(error.range.max, c.max);
  }
}

// The code a file is refused with, or nothing when it is read. An empty optional equals no code,
// so a cut file that is wrongly accepted fails the comparison.
std::optional<Code> codeOf(const ByteVector& file)
{
  const auto result = readSetup(file);
  const auto* error = std::get_if<SetupReadError>(&result);
  return error != nullptr ? std::optional<Code>(error->code) : std::nullopt;
}

TEST(SetupReader, MidiAndPrtFilesCutShortAreRefusedAtEveryLength)
{
  const ByteVector mid = encodeSetupSmf(samples::extremeSetup(), 0);
  for (std::size_t n = 0; n < mid.size(); ++n) {
    SCOPED_TRACE(n);
    const ByteVector cut(mid.begin(), mid.begin() + static_cast<std::ptrdiff_t>(n));
    // Below 4 bytes the name MThd is not complete. A cut at 14 falls between the chunks, so no
    // chunk is broken but the announced track is missing; at other lengths the cut goes through
    // the header chunk or the track chunk.
    const Code expected = n == 0    ? Code::Empty
                          : n < 4   ? Code::UnknownFormat
                          : n == 14 ? Code::SmfDamaged  // the header, no track
                                    : Code::SmfChunkPastEnd;
    EXPECT_EQ(codeOf(cut), expected);
  }
  const ByteVector prt = prtFile();
  for (std::size_t n = 0; n < prt.size(); ++n) {
    SCOPED_TRACE(n);
    const ByteVector cut(prt.begin(), prt.begin() + static_cast<std::ptrdiff_t>(n));
    // The five letters of RCPPR are enough to know the format. From there on a cut leaves the
    // fixed fields incomplete or the length field at odds with the size.
    const Code expected = n == 0 ? Code::Empty : n < 5 ? Code::UnknownFormat : Code::PrtDamaged;
    EXPECT_EQ(codeOf(cut), expected);
  }
}

TEST(SetupReader, SyxCutShortKeepsTheWholeMessagesOnly)
{
  const qm::Setup setup = samples::extremeSetup();
  // A .syx file has no count or length of its own, so a cut between two messages leaves a valid,
  // shorter file. With messages ending at 8 and 18, say, 8 bytes are read as one message, and 9 to
  // 17 are refused at offset 8 as message 2.
  const ByteVector syx = encodeSetupSyx(setup, 0);
  // Where each message ends.
  std::vector<std::size_t> ends;
  std::size_t end = 0;
  for (const auto& message : setupMessages(setup, 0)) {
    end += message.size();
    ends.push_back(end);
  }
  std::size_t whole = 0;
  // Starts at 1, since an empty file is refused with a code of its own.
  for (std::size_t n = 1; n <= syx.size(); ++n) {
    SCOPED_TRACE(n);
    // Counts the messages that are complete within n bytes. One step is enough, because n grows by
    // one and no two messages end at the same place.
    if (whole < ends.size() && ends[whole] == n) {
      ++whole;
    }
    const auto result =
        readSetup(ByteVector(syx.begin(), syx.begin() + static_cast<std::ptrdiff_t>(n)));
    // The test for zero has to come first: whole is unsigned, and whole - 1 would wrap round to a
    // huge index.
    if (whole > 0 && ends[whole - 1] == n) {
      ASSERT_TRUE(std::holds_alternative<SetupFileContent>(result));
      EXPECT_EQ(std::get<SetupFileContent>(result).messages, static_cast<int>(whole));
    } else {
      ASSERT_TRUE(std::holds_alternative<SetupReadError>(result));
      const auto& error = std::get<SetupReadError>(result);
      EXPECT_EQ(error.code, Code::SysExWithoutEnd);
      EXPECT_EQ(error.message, static_cast<int>(whole) + 1);
      // The broken message starts where the last whole one ended, or at 0 when none is whole.
      EXPECT_EQ(error.offset, whole == 0 ? 0 : ends[whole - 1]);
    }
  }
}

}  // namespace
}  // namespace qm
