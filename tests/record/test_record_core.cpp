/*
 * Checks the list of recorded parameter changes and the two file formats it is exported to, byte
 * for byte. A change starts as a ten-byte message made by paraMsg from a parameter number and a
 * value; record keeps its tick and four data bytes, and paraMsgOf builds the message again from an
 * entry. encodeSmf and encodePrt turn the entries into a file in the order they were recorded, the
 * first with their ticks and the second without. Both exports and paraMsgOf take the global
 * channel as an optional argument, so an entry does not depend on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "ParamChange.h"
#include "midi/Messages.h"
#include "record/PrtWriter.h"
#include "record/RecList.h"
#include "record/SmfWriter.h"

namespace qm {
namespace {

using test::paraMsg;

using ByteVector = std::vector<std::uint8_t>;

// n presses of "Rec" after "Level" of the part shown as channel 03 went to 100.
RecList levelEntries(int n)
{
  // With n = 0 the list stays empty. Above 99 the further calls are refused and their result is
  // ignored here, so levelEntries(119) also holds 99 entries.
  RecList list;
  for (int i = 0; i < n; ++i) {
    list.record(16, paraMsg(18, 100));
  }
  return list;
}

// Level of channel 03 to 100 at tick 1, FX1 modulation amount -12 at tick 127, effect
// placement 3 at tick 24.
RecList threeEntries()
{
  // The ticks 1, 127, 24 are not in rising order on purpose: an export that sorted its entries
  // would fail. Parameter and value are each split into 7-bit halves, low half first: 156 = 128 +
  // 28 gives 1C 01, and -12 is 16384 - 12 = 16372, which gives 74 7F.
  RecList list;
  list.record(1, paraMsg(18, 100));
  list.record(127, paraMsg(156, -12));
  list.record(24, paraMsg(154, 3));
  return list;
}

// The range must lie within bytes, as nothing is checked here. The callers assert the file size
// before they cut from it.
ByteVector slice(const ByteVector& bytes, std::size_t offset, std::size_t size)
{
  return ByteVector(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

TEST(RecList, StartsEmptyWithEveryEntryFree)
{
  const RecList list;
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.rest(), 99);
  EXPECT_TRUE(list.entries().empty());
}

TEST(RecList, RecordKeepsTickAndDataBytesInOrder)
{
  RecList list;
  // Of the ten bytes only those at positions 5 to 8 reach the entry, here 12 00 64 00. The others
  // are the same in all three messages.
  EXPECT_TRUE(list.record(24, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7}));
  EXPECT_TRUE(list.record(16, kParaMsgStart));
  EXPECT_TRUE(list.record(127, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x1C, 0x01, 0x74, 0x7F, 0xF7}));

  ASSERT_EQ(list.entries().size(), 3u);
  EXPECT_EQ(list.entries()[0], (RecEntry{0xF6, 24, 0x12, 0x00, 0x64, 0x00}));
  EXPECT_EQ(list.entries()[1], (RecEntry{0xF6, 16, 0x00, 0x00, 0x65, 0x00}));
  EXPECT_EQ(list.entries()[2], (RecEntry{0xF6, 127, 0x1C, 0x01, 0x74, 0x7F}));
}

TEST(RecList, StoresAtMost99Entries)
{
  struct Row {
    int presses;
    bool lastStored;
    int count;
    int rest;
  };
  // The rows lie on both sides of the limit. Count and rest add up to 99 in each, and a refused
  // press changes neither.
  const Row rows[] = {
      {1, true, 1, 98},    {98, true, 98, 1},   {99, true, 99, 0},
      {100, false, 99, 0}, {120, false, 99, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.presses);
    // All presses but the last are made here, so that the result of the last can be checked by
    // itself. For 120 presses, 20 of these 119 are already refused.
    RecList list = levelEntries(row.presses - 1);
    EXPECT_EQ(list.record(16, paraMsg(18, 100)), row.lastStored);
    EXPECT_EQ(list.count(), row.count);
    EXPECT_EQ(list.rest(), row.rest);
    EXPECT_EQ(list.entries().size(), static_cast<std::size_t>(row.count));
  }
}

TEST(RecList, FullListKeepsItsLastEntry)
{
  // The 99th entry differs from the 98 before it and from the refused one, so overwriting the last
  // place would be noticed.
  RecList list = levelEntries(98);
  list.record(24, paraMsg(154, 3));
  EXPECT_FALSE(list.record(1, paraMsg(145, 47)));
  EXPECT_EQ(list.entries().back(), (RecEntry{0xF6, 24, 0x1A, 0x01, 0x03, 0x00}));
}

TEST(RecList, ClearFreesEveryEntryAndRecordsAgain)
{
  RecList list = levelEntries(99);
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.rest(), 99);
  EXPECT_TRUE(list.entries().empty());

  // The new entry must land at index 0, which shows that clear also resets the place where the
  // next one goes.
  EXPECT_TRUE(list.record(5, paraMsg(154, 3)));
  EXPECT_EQ(list.rest(), 98);
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.entries()[0], (RecEntry{0xF6, 5, 0x1A, 0x01, 0x03, 0x00}));
}

TEST(RecList, RemoveLastTakesOnlyTheNewestEntry)
{
  struct Row {
    int before;
    bool removed;
    int count;
    int rest;
  };
  const Row rows[] = {
      {0, false, 0, 99},
      {1, true, 0, 99},
      {2, true, 1, 98},
      {99, true, 98, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.before);
    RecList list;
    for (int i = 0; i < row.before; ++i) {
      // Tick i + 1 and value i make each entry different, so a removal at the wrong end cannot go
      // unnoticed. The largest value is 98, which fits the low 7 bits and leaves the high byte 0.
      list.record(static_cast<std::uint8_t>(i + 1), paraMsg(18, i));
    }
    EXPECT_EQ(list.removeLast(), row.removed);
    EXPECT_EQ(list.count(), row.count);
    EXPECT_EQ(list.rest(), row.rest);
    ASSERT_EQ(list.entries().size(), static_cast<std::size_t>(row.count));
    // The older entries stay as they were, in order.
    for (int i = 0; i < row.count; ++i) {
      EXPECT_EQ(list.entries()[static_cast<std::size_t>(i)],
                (RecEntry{0xF6, static_cast<std::uint8_t>(i + 1), 0x12, 0x00,
                          static_cast<std::uint8_t>(i), 0x00}));
    }
  }
}

TEST(RecList, RemovingUntilEmptyThenRecordingStartsAfresh)
{
  RecList list = threeEntries();
  EXPECT_TRUE(list.removeLast());
  EXPECT_TRUE(list.removeLast());
  EXPECT_TRUE(list.removeLast());
  // On an empty list removeLast returns false, and the count must not fall below 0, or rest would
  // no longer be 99.
  EXPECT_FALSE(list.removeLast());
  EXPECT_EQ(list.rest(), 99);
  EXPECT_TRUE(list.record(24, paraMsg(154, 3)));
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.entries()[0], (RecEntry{0xF6, 24, 0x1A, 0x01, 0x03, 0x00}));
}

TEST(RecList, AFullListTakesAnEntryAgainAfterARemoval)
{
  RecList list = levelEntries(99);
  EXPECT_FALSE(list.record(1, paraMsg(154, 3)));
  EXPECT_TRUE(list.removeLast());
  EXPECT_TRUE(list.record(1, paraMsg(154, 3)));
  EXPECT_EQ(list.count(), 99);
  EXPECT_EQ(list.entries().back(), (RecEntry{0xF6, 1, 0x1A, 0x01, 0x03, 0x00}));
  // Index 97 holds the last of the 98 older entries, still unchanged; the new one follows it at
  // index 98.
  EXPECT_EQ(list.entries()[97], (RecEntry{0xF6, 16, 0x12, 0x00, 0x64, 0x00}));
}

TEST(RecList, AnEntryGivesBackTheMessageItWasRecordedFrom)
{
  // Negative values travel as 14-bit two's complement and come back as they went.
  for (const auto& [param, value] : {std::pair{0, 101}, {18, 100}, {156, -12}, {176, 127}}) {
    SCOPED_TRACE(param);
    RecList list;
    list.record(16, paraMsg(param, value));
    // paraMsgOf is called without a channel and uses the same default as paraMsg, so all ten bytes
    // must agree.
    EXPECT_EQ(paraMsgOf(list.entries()[0]), paraMsg(param, value));
  }
}

TEST(SmfWriter, OneEntryGivesTheWholeFile)
{
  RecList list;
  list.record(16, paraMsg(154, 3));
  // The track length 00 00 00 10 is 16: 12 bytes for the event and 4 for the end of the track. The
  // event starts with its tick, 10 for 16, and the 09 after F0 counts the nine bytes that follow,
  // F7 included.
  const ByteVector expected{0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00,
                            0x00, 0x01, 0x00, 0x30, 0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00,
                            0x00, 0x10, 0x10, 0xF0, 0x09, 0x42, 0x30, 0x36, 0x41, 0x1A,
                            0x01, 0x03, 0x00, 0xF7, 0x30, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(encodeSmf(list), expected);
}

// Each tick is written as the wait before its event, so 18 (24) may follow 7F (127) without
// running backwards. Ticks up to 127 fit into one byte. The track length 28 is 40 = 3 * 12 + 4.
TEST(SmfWriter, EventsCarryTheirTicksAndBytesInOrder)
{
  // clang-format off
  const ByteVector expected{
      0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x30,
      0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x28,
      0x01, 0xF0, 0x09, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7,
      0x7F, 0xF0, 0x09, 0x42, 0x30, 0x36, 0x41, 0x1C, 0x01, 0x74, 0x7F, 0xF7,
      0x18, 0xF0, 0x09, 0x42, 0x30, 0x36, 0x41, 0x1A, 0x01, 0x03, 0x00, 0xF7,
      0x30, 0xFF, 0x2F, 0x00};
  // clang-format on
  EXPECT_EQ(encodeSmf(threeEntries()), expected);
}

TEST(SmfWriter, TrackLengthAndFileSizeFollowTheEntryCount)
{
  struct Row {
    int entries;
    ByteVector trackLength;
    std::size_t fileSize;
  };
  // The track takes 12 bytes per entry and 4 for its end, and the file 22 more in front. 11
  // entries give 136 = 88, which must be written as a plain byte although it is above 127; 99 give
  // 1192 = 04 A8, high byte first.
  const Row rows[] = {
      {1, {0x00, 0x00, 0x00, 0x10}, 38},
      {11, {0x00, 0x00, 0x00, 0x88}, 158},
      {99, {0x00, 0x00, 0x04, 0xA8}, 1214},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entries);
    const ByteVector file = encodeSmf(levelEntries(row.entries));
    ASSERT_EQ(file.size(), row.fileSize);
    // The length field follows the 14 bytes of the file header and the 4 of the track's name.
    EXPECT_EQ(slice(file, 18, 4), row.trackLength);
    EXPECT_EQ(slice(file, row.fileSize - 16, 16),
              (ByteVector{0x10, 0xF0, 0x09, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7,
                          0x30, 0xFF, 0x2F, 0x00}));
  }
}

TEST(PrtWriter, OneEntryGivesTheWholeFile)
{
  RecList list;
  list.record(16, paraMsg(154, 3));
  // Eight bytes stand in front of the 24-byte record. The last two of them are a length, low byte
  // first, that is one more than the size of the records: 19 00 is 25.
  const ByteVector expected{0x52, 0x43, 0x50, 0x50, 0x52, 0x01, 0x19, 0x00, 0x98, 0x00, 0x60,
                            0x00, 0xF7, 0x00, 0x42, 0x30, 0xF7, 0x00, 0x36, 0x41, 0xF7, 0x00,
                            0x1A, 0x01, 0xF7, 0x00, 0x03, 0x00, 0xF7, 0x00, 0xF7, 0xF7};
  EXPECT_EQ(encodePrt(list), expected);
}

TEST(PrtWriter, RecordsCarryTheDataBytesInOrder)
{
  // clang-format off
  const ByteVector expected{
      0x52, 0x43, 0x50, 0x50, 0x52, 0x01, 0x49, 0x00,
      0x98, 0x00, 0x60, 0x00, 0xF7, 0x00, 0x42, 0x30, 0xF7, 0x00, 0x36, 0x41,
      0xF7, 0x00, 0x12, 0x00, 0xF7, 0x00, 0x64, 0x00, 0xF7, 0x00, 0xF7, 0xF7,
      0x98, 0x00, 0x60, 0x00, 0xF7, 0x00, 0x42, 0x30, 0xF7, 0x00, 0x36, 0x41,
      0xF7, 0x00, 0x1C, 0x01, 0xF7, 0x00, 0x74, 0x7F, 0xF7, 0x00, 0xF7, 0xF7,
      0x98, 0x00, 0x60, 0x00, 0xF7, 0x00, 0x42, 0x30, 0xF7, 0x00, 0x36, 0x41,
      0xF7, 0x00, 0x1A, 0x01, 0xF7, 0x00, 0x03, 0x00, 0xF7, 0x00, 0xF7, 0xF7};
  // clang-format on
  EXPECT_EQ(encodePrt(threeEntries()), expected);
}

TEST(PrtWriter, LengthFieldAndFileSizeFollowTheEntryCount)
{
  struct Row {
    int entries;
    ByteVector lengthField;
    std::size_t fileSize;
  };
  // The length is 24 per entry plus 1. Eleven entries give 265 = 0x109, written 09 01, and are the
  // first to need the second byte, since ten give 241. 99 give 2377 = 0x949 and a file of 8 + 2376
  // bytes.
  const Row rows[] = {
      {1, {0x19, 0x00}, 32},
      {6, {0x91, 0x00}, 152},
      {11, {0x09, 0x01}, 272},
      {99, {0x49, 0x09}, 2384},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entries);
    const ByteVector file = encodePrt(levelEntries(row.entries));
    ASSERT_EQ(file.size(), row.fileSize);
    EXPECT_EQ(slice(file, 6, 2), row.lengthField);
    EXPECT_EQ(slice(file, row.fileSize - 24, 24),
              (ByteVector{0x98, 0x00, 0x60, 0x00, 0xF7, 0x00, 0x42, 0x30, 0xF7, 0x00, 0x36, 0x41,
                          0xF7, 0x00, 0x12, 0x00, 0xF7, 0x00, 0x64, 0x00, 0xF7, 0x00, 0xF7, 0xF7}));
  }
}

TEST(RecordExports, AnExportCarriesTheGlobalChannelInUseWhenItIsMade)
{
  RecList list;
  list.record(16, paraMsg(154, 3));
  // On channel 12: 3B where the first channel has 30.
  ByteVector prt = encodePrt(list);
  // Position 15 is the eighth byte of the first record, after the 8 bytes in front. The check
  // makes sure that the patch below hits the channel byte.
  ASSERT_EQ(prt[15], 0x30);
  prt[15] = 0x3B;
  EXPECT_EQ(encodePrt(list, 12), prt);
  // The entry itself holds no channel, so the same entry gives 30 + 11 = 3B for channel 12.
  const ParaMsgBytes sent = paraMsgOf(list.entries()[0], 12);
  EXPECT_EQ(sent[kGlobalChannelByte], 0x3B);
  ByteVector smf = encodeSmf(list);
  // The search finds the byte before the channel, and + 1 moves on to the channel itself. With one
  // entry there is just one place to patch.
  const auto at = std::ranges::search(smf, ByteVector{0x42, 0x30, 0x36}).begin() - smf.begin() + 1;
  smf[static_cast<std::size_t>(at)] = 0x3B;
  EXPECT_EQ(encodeSmf(list, 12), smf);
}

TEST(PrtWriter, TicksAreNotWritten)
{
  // Both lists hold the same changes in the same order and differ only in their ticks, so equal
  // files prove that no tick is written.
  RecList slow;
  slow.record(1, paraMsg(154, 3));
  slow.record(127, paraMsg(156, -12));
  RecList fast;
  fast.record(16, paraMsg(154, 3));
  fast.record(2, paraMsg(156, -12));
  EXPECT_EQ(encodePrt(slow), encodePrt(fast));
}

}  // namespace
}  // namespace qm
