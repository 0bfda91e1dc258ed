// What the MIDI input takes in, how much of a flood waits for the window, and what MIDI Thru
// passes on where.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "midi/Inbound.h"
#include "midi/ThruRouter.h"

namespace qm {
namespace {

using Msg = std::vector<std::uint8_t>;

// Builds a SysEx of exactly the given number of bytes, F0 and F7 included. The size must be at
// least 2: front() needs a byte to write to, and at 1 the F7 would overwrite the F0.
Msg sysEx(std::size_t size)
{
  // The filler has to stay below 0x80, otherwise it would count as a status byte inside the SysEx.
  Msg message(size, 0x10);
  message.front() = 0xF0;
  message.back() = 0xF7;
  return message;
}

TEST(Inbound, OnlyWholeMessagesAreTaken)
{
  struct Row {
    const char* what;
    Msg bytes;
    bool whole;
  };
  // A status fixes the length: C3 takes one data byte, 92 takes two, and neither a byte fewer nor
  // one more will do. SysEx is measured by its F7 instead, with kMaxInboundSysEx as the last size
  // accepted, so the rows stand on both sides of that limit.
  const Row rows[] = {
      {"Note On", {0x92, 0x3C, 0x64}, true},
      {"Note Off", {0x82, 0x3C, 0x40}, true},
      {"control change", {0xB0, 0x07, 0x64}, true},
      {"program change", {0xC3, 0x05}, true},
      {"channel pressure", {0xD0, 0x40}, true},
      {"pitch bend", {0xE0, 0x00, 0x40}, true},
      {"a parameter change", {0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7}, true},
      {"the shortest SysEx", {0xF0, 0xF7}, true},
      {"64 KiB of SysEx", sysEx(kMaxInboundSysEx), true},
      {"clock", {0xF8}, true},
      {"active sensing", {0xFE}, true},
      {"song position", {0xF2, 0x10, 0x20}, true},
      {"nothing", {}, false},
      {"running status", {0x3C, 0x64}, false},
      {"a Note On a byte short", {0x92, 0x3C}, false},
      {"a Note On a byte long", {0x92, 0x3C, 0x64, 0x00}, false},
      {"a status byte as data", {0x92, 0x90, 0x64}, false},
      {"a SysEx without its F7", {0xF0, 0x42, 0x30, 0x36}, false},
      {"a real-time byte inside a SysEx", {0xF0, 0x42, 0xF8, 0x30, 0xF7}, false},
      {"a SysEx with a status inside", {0xF0, 0x42, 0x90, 0x3C, 0x64, 0xF7}, false},
      {"an end of exclusive alone", {0xF7}, false},
      {"a byte over 64 KiB of SysEx", sysEx(kMaxInboundSysEx + 1), false},
      {"clock with data", {0xF8, 0x00}, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(isWholeMessage(row.bytes), row.whole) << row.what;
  }
}

// Copies what splitJoined yields into plain vectors, so that a row can compare the whole result,
// boundaries and order included, with one ==.
std::vector<Msg> pieces(const Msg& joined)
{
  std::vector<Msg> split;
  for (const Bytes piece : splitJoined(joined)) {
    split.emplace_back(piece.begin(), piece.end());
  }
  return split;
}

TEST(Inbound, AStatusByteEndsASysExAndWhatFollowsIsReadAgain)
{
  struct Row {
    const char* what;
    Msg joined;
    std::vector<Msg> pieces;
  };
  // In F0 42 90 3C 64 F7 the 90 ends the SysEx, the note takes its two data bytes, and the F7 is
  // left as a piece of its own. Splitting doesn't judge the pieces: the unfinished F0 42 comes out
  // too, as does 3E 64 without a status, and it is isWholeMessage that refuses such bytes. Empty
  // input gives one empty piece, not none.
  const Row rows[] = {
      {"a whole SysEx", {0xF0, 0x42, 0x30, 0xF7}, {{0xF0, 0x42, 0x30, 0xF7}}},
      {"a SysEx without its F7", {0xF0, 0x42, 0x30}, {{0xF0, 0x42, 0x30}}},
      {"a Note On, then the F7 that let RtMidi go",
       {0xF0, 0x42, 0x90, 0x3C, 0x64, 0xF7},
       {{0xF0, 0x42}, {0x90, 0x3C, 0x64}, {0xF7}}},
      {"notes, a program change and a whole SysEx",
       {0xF0, 0x42, 0x30, 0x90, 0x3C, 0x64, 0xC1, 0x05, 0x80, 0x3C, 0x40, 0xF0, 0x42, 0xF7},
       {{0xF0, 0x42, 0x30},
        {0x90, 0x3C, 0x64},
        {0xC1, 0x05},
        {0x80, 0x3C, 0x40},
        {0xF0, 0x42, 0xF7}}},
      {"a real-time byte stays inside",
       {0xF0, 0x42, 0xF8, 0x30, 0xF7},
       {{0xF0, 0x42, 0xF8, 0x30, 0xF7}}},
      {"a clock between the pieces",
       {0xF0, 0x42, 0xF8, 0x90, 0x3C, 0x64, 0xF8, 0xF0, 0xF7},
       {{0xF0, 0x42, 0xF8}, {0x90, 0x3C, 0x64}, {0xF8}, {0xF0, 0xF7}}},
      {"running status and a short message",
       {0xF0, 0x90, 0x3C, 0x64, 0x3E, 0x64, 0xB0, 0x07, 0xF7},
       {{0xF0}, {0x90, 0x3C, 0x64}, {0x3E, 0x64}, {0xB0, 0x07}, {0xF7}}},
      {"nothing", {}, {{}}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(pieces(row.joined), row.pieces) << row.what;
  }
}

// RtMidi's JACK input reads an empty event's stale first byte and joins what follows to it, so
// a joined message may start with any byte.
TEST(Inbound, AnyJoinedMessageIsSplitAtEachStatusByteThatCannotContinueIt)
{
  struct Row {
    const char* what;
    Msg joined;
    std::vector<Msg> pieces;
  };
  // A stray data byte is cut off only when a status follows later: 06 becomes its own piece in C1
  // 05 06 B0 07 64, while 90 3C 64 00 has no later status and stays in one piece. A clock splits
  // off after a finished message but not in the middle of a note.
  const Row rows[] = {
      {"two notes, then the SysEx that let RtMidi go",
       {0x90, 0x3C, 0x64, 0x80, 0x3C, 0x40, 0xF0, 0x01, 0xF7},
       {{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x40}, {0xF0, 0x01, 0xF7}}},
      {"a Note On and a status alone", {0x90, 0x3C, 0x64, 0x90}, {{0x90, 0x3C, 0x64}, {0x90}}},
      {"a program change, a stray data byte, a control change",
       {0xC1, 0x05, 0x06, 0xB0, 0x07, 0x64},
       {{0xC1, 0x05}, {0x06}, {0xB0, 0x07, 0x64}}},
      {"an end of exclusive cannot continue a note",
       {0x90, 0x3C, 0x64, 0xF7},
       {{0x90, 0x3C, 0x64}, {0xF7}}},
      {"an end of exclusive alone first", {0xF7, 0x90, 0x3C, 0x64}, {{0xF7}, {0x90, 0x3C, 0x64}}},
      {"data first", {0x3C, 0x64, 0x90, 0x3E, 0x64}, {{0x3C, 0x64}, {0x90, 0x3E, 0x64}}},
      {"a clock first", {0xF8, 0xB0, 0x40, 0x7F}, {{0xF8}, {0xB0, 0x40, 0x7F}}},
      {"a clock inside a note continues it: as it came",
       {0x90, 0x3C, 0xF8, 0x64},
       {{0x90, 0x3C, 0xF8, 0x64}}},
      {"no status inside: as it came", {0x90, 0x3C, 0x64, 0x00}, {{0x90, 0x3C, 0x64, 0x00}}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(pieces(row.joined), row.pieces) << row.what;
  }
}

TEST(InboundQueue, AFloodIsBoundedAndCountedAndPassedNotesStillEnd)
{
  InboundQueue queue;
  // This note takes the first place, which is why the loop below starts at 1 and leaves the queue
  // exactly full.
  EXPECT_TRUE(queue.push({{0x90, 0x3C, 0x64}, true}));
  for (std::size_t i = 1; i < InboundQueue::kMaxWaiting; ++i) {
    EXPECT_TRUE(queue.push({{0xB0, 0x07, 0x64}, false}));
  }
  EXPECT_FALSE(queue.push({{0xB0, 0x07, 0x65}, false}));
  // Being passed on isn't enough to get in past the bound; the message must also end a note.
  EXPECT_FALSE(queue.push({{0x90, 0x3D, 0x64}, true}));
  // The end of the passed note is kept, one not passed is not.
  EXPECT_TRUE(queue.push({{0x80, 0x3C, 0x40}, true}));
  // A Note On with velocity 0 ends a note as well, so it gets the same extra room as a Note Off.
  EXPECT_TRUE(queue.push({{0x90, 0x3C, 0x00}, true}));
  EXPECT_FALSE(queue.push({{0x80, 0x3E, 0x40}, false}));
  // The three are the control change, the Note On for 3D and the Note Off that was not passed.
  // Reading the count sets it back to zero.
  EXPECT_EQ(queue.takeDropped(), 3u);
  EXPECT_EQ(queue.takeDropped(), 0u);
  const auto taken = queue.takeAll();
  ASSERT_EQ(taken.size(), InboundQueue::kMaxWaiting + 2);
  EXPECT_EQ(taken.front().bytes, (Msg{0x90, 0x3C, 0x64}));
  // Index kMaxWaiting is the first place past the bound, so the extra note ends come after the
  // waiting messages, in order of arrival.
  EXPECT_EQ(taken[InboundQueue::kMaxWaiting].bytes, (Msg{0x80, 0x3C, 0x40}));
  EXPECT_EQ(taken.back().bytes, (Msg{0x90, 0x3C, 0x00}));
  // Taken, it is empty and takes again.
  EXPECT_TRUE(queue.takeAll().empty());
  EXPECT_TRUE(queue.push({{0xB0, 0x07, 0x64}, false}));
}

TEST(InboundQueue, LargeSysExIsBoundedByItsBytesAndNoteOffsByTheirRoom)
{
  InboundQueue queue;
  std::size_t kept = 0;
  // The 100 pushes must exceed what the byte bound holds, or kept would only show the number of
  // pushes.
  for (int i = 0; i < 100; ++i) {
    queue.push({sysEx(kMaxInboundSysEx), false});
  }
  kept = queue.takeAll().size();
  EXPECT_EQ(kept, InboundQueue::kMaxWaitingBytes / kMaxInboundSysEx);
  // Reading the count here also clears it, so the last check sees only the drops of the second
  // half.
  EXPECT_EQ(queue.takeDropped(), 100 - kept);

  // Past the bound, passed Note Offs have room for every key on every channel, no more.
  for (std::size_t i = 0; i < InboundQueue::kMaxWaiting; ++i) {
    queue.push({{0xB0, 0x07, 0x64}, false});
  }
  for (std::size_t i = 0; i < InboundQueue::kNoteOffRoom + 10; ++i) {
    // The same key is sent each time: the room is used up by messages, not by different keys.
    queue.push({{0x80, 0x3C, 0x40}, true});
  }
  EXPECT_EQ(queue.takeAll().size(), InboundQueue::kMaxWaiting + InboundQueue::kNoteOffRoom);
  EXPECT_EQ(queue.takeDropped(), 10u);
}

// Gives the routed message as spaced hex text, or "-" when the router passes nothing on. The
// router comes in by reference because the notes it remembers must last from one call to the next.
std::string routed(ThruRouter& router, Msg in, std::optional<int> to, std::uint64_t session = 1)
{
  const auto out = router.route(in, to, session);
  if (!out) {
    return "-";
  }
  std::string text;
  for (std::uint8_t b : *out) {
    static const char* const kHex = "0123456789ABCDEF";
    // Starting from a std::string makes each + append a character; with a bare literal it would be
    // pointer arithmetic.
    text += std::string(text.empty() ? "" : " ") + kHex[b >> 4] + kHex[b & 0x0F];
  }
  return text;
}

TEST(ThruRouter, ChannelMessagesPassOnTheShownPartsChannelSystemMessagesNever)
{
  struct Row {
    Msg in;
    std::optional<int> to;
    const char* out;
  };
  // Channels count from 0, so 2 turns 90 into 92: the upper half of the status is kept and the
  // lower half replaced. With no channel given, 9F goes out unchanged.
  const Row rows[] = {
      {{0x90, 0x3C, 0x64}, 2, "92 3C 64"},
      {{0x9F, 0x3C, 0x64}, std::nullopt, "9F 3C 64"},
      {{0xB5, 0x07, 0x64}, 0, "B0 07 64"},
      {{0xC0, 0x05}, 15, "CF 05"},
      {{0xD1, 0x40}, 3, "D3 40"},
      {{0xE0, 0x00, 0x40}, 9, "E9 00 40"},
      {{0xA0, 0x3C, 0x20}, 4, "A4 3C 20"},
      {{0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x64, 0x00, 0xF7}, 2, "-"},
      {{0xF8}, 2, "-"},
      {{0xFE}, 2, "-"},
      {{0xF2, 0x10, 0x20}, 2, "-"},
  };
  for (const Row& row : rows) {
    // A new router for each row keeps a note started by one row from steering a later one.
    ThruRouter router;
    EXPECT_EQ(routed(router, row.in, row.to), row.out);
  }
}

TEST(ThruRouter, ANoteEndsWhereItWentWhateverThePartIsNow)
{
  ThruRouter router;
  EXPECT_EQ(routed(router, {0x90, 0x3C, 0x64}, 2), "92 3C 64");
  EXPECT_EQ(routed(router, {0x90, 0x3E, 0x64}, 2), "92 3E 64");
  // The user shows part 6 now.
  EXPECT_EQ(routed(router, {0x80, 0x3C, 0x40}, 5), "82 3C 40");
  EXPECT_EQ(routed(router, {0x90, 0x3E, 0x00}, 5), "92 3E 00");
  // Ended, the key's next Note Off goes to the part shown.
  EXPECT_EQ(routed(router, {0x80, 0x3C, 0x40}, 5), "85 3C 40");
  // Another received channel with the same key is another note.
  EXPECT_EQ(routed(router, {0x91, 0x3C, 0x64}, 7), "97 3C 64");
  // Key 3C on received channel 0 has already ended, so its Note Off follows the part shown, 1. The
  // same key on received channel 1 is still held and ends on 7, where it was sent.
  EXPECT_EQ(routed(router, {0x80, 0x3C, 0x40}, 1), "81 3C 40");
  EXPECT_EQ(routed(router, {0x81, 0x3C, 0x40}, 1), "87 3C 40");
}

TEST(ThruRouter, AfterTheOutputsResetANoteOffGoesToThePartShown)
{
  ThruRouter router;
  EXPECT_EQ(routed(router, {0x90, 0x3C, 0x64}, 2, 1), "92 3C 64");
  // The session went from 1 to 2, so the note sent on channel 2 is no longer remembered and its
  // Note Off goes to 5.
  EXPECT_EQ(routed(router, {0x80, 0x3C, 0x40}, 5, 2), "85 3C 40");
}

}  // namespace
}  // namespace qm
