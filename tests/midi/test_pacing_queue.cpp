/*
 * Checks the order, spacing and merging of a queue that holds messages back until the MIDI cable
 * is free, without threads or real waiting. Most tests are tables of scripts: small helper
 * functions build the steps, and one runner plays them against a fresh queue whose clock is a
 * local variable set by the steps. Expected times are therefore exact, to the microsecond. The
 * last two tests drive the queue directly, because they need the messages taken in bulk or the
 * Thru mark, which the steps don't carry.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ParamChange.h"
#include "midi/Messages.h"
#include "midi/PacingQueue.h"

namespace qm {
namespace {

using test::paraBytes;

using Msg = std::vector<std::uint8_t>;
using std::chrono::microseconds;

// Lengths matter here, since the scripts' times are worked out from them at 320 us a byte: GM has
// 6 bytes (1920 us), MODE 8 (2560 us), the two controller messages 3 each (960 us) and OTHER_SYSEX
// 12 (3840 us). A parameter change has 10 (3200 us).
const Msg GM(GmOnMsg.begin(), GmOnMsg.end());
const Msg MODE(ModeChangeMsg.begin(), ModeChangeMsg.end());
const Msg NOTES_OFF{0xB0, 0x7B, 0x00};
const Msg SUSTAIN_OFF{0xB0, 0x40, 0x00};
const Msg OTHER_SYSEX{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0x01, 0xF7};
// Looks like a parameter change of parameter 0 but lacks its F7.
const Msg TRUNCATED{0xF0, 0x42, 0x30, 0x36, 0x41, 0x00, 0x00, 0x01, 0x00};

// One step of a script run on a fake clock, with times in microseconds.
struct Op {
  // Push, Pop and Occupy set the clock before they act. Due and Idle only look at the queue and
  // leave the clock where the previous step put it.
  enum Kind { Push, Pop, Due, Idle, Occupy } kind;
  // Counted from the start of the script, not from the previous step. For Due it is the expected
  // answer, not a time to move to; Idle ignores it.
  int at;
  // Push: the message pushed; Pop: the message expected to leave (empty: none may leave);
  // Occupy: as many bytes as went out past the queue.
  Msg bytes;
  // Push: the waiting message it must replace (empty: none).
  Msg replaced;
};

// Leaving out `replaced` is itself a check: the step then fails if the push replaces a waiting
// message.
Op push(int at, Msg bytes, Msg replaced = {})
{
  return {Op::Push, at, std::move(bytes), std::move(replaced)};
}
Op pop(int at, Msg leaves)
{
  return {Op::Pop, at, std::move(leaves), {}};
}
Op due(int at)
{
  return {Op::Due, at, {}, {}};
}
Op idle()
{
  return {Op::Idle, 0, {}, {}};
}
Op occupy(int at, std::size_t bytes)
{
  // The parentheses make a vector of that many zero bytes; braces would ask for a list holding one
  // element. Just the size is used, the content never reaches the queue.
  return {Op::Occupy, at, Msg(bytes), {}};
}

struct Script {
  std::string what;
  std::vector<Op> ops;
};

// Each script gets its own queue and a clock starting at zero, so no cable time carries over from
// one script to the next.
void run(const Script& script)
{
  SCOPED_TRACE(script.what);
  const PaceTime zero{};
  PaceTime now = zero;
  // The queue reads `now` by reference, so assigning to it in a step moves the queue's clock.
  // `now` is declared first so that it outlives the queue.
  PacingQueue queue([&now] { return now; });
  for (std::size_t i = 0; i < script.ops.size(); ++i) {
    const Op& op = script.ops[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    switch (op.kind) {
      case Op::Push: {
        now = zero + microseconds(op.at);
        const auto replaced = queue.push(op.bytes);
        // No replacement and an empty message compare equal here, which lets a step write "none"
        // as an empty Msg. The same holds for a Pop that expects nothing.
        EXPECT_EQ(replaced.value_or(Msg{}), op.replaced);
        break;
      }
      case Op::Pop: {
        now = zero + microseconds(op.at);
        const auto left = queue.popDue();
        EXPECT_EQ(left ? left->bytes : Msg{}, op.bytes);
        if (left) {
          // The departure time reported must be the moment of the pop, not the earlier moment at
          // which the message became due.
          EXPECT_EQ(left->left, now);
        }
        break;
      }
      case Op::Due:
        EXPECT_EQ(queue.nextDue(), zero + microseconds(op.at));
        break;
      case Op::Idle:
        // Idle means nothing waits, not that the cable is free: in the first spacing script it
        // holds at 6400, though the message that just left occupies the cable until 9600.
        EXPECT_FALSE(queue.nextDue());
        EXPECT_TRUE(queue.empty());
        break;
      case Op::Occupy:
        now = zero + microseconds(op.at);
        queue.occupy(op.bytes.size());
        break;
    }
  }
}

// Pops come in pairs around a limit, such as 3199 (nothing) and 3200 (leaves), to fix the exact
// microsecond. Cable time runs from the real departure: a message due at 3200 but popped at 5000
// puts the next at 5000 + 3200 = 8200, not 6400. Bytes sent past the queue add to what is still on
// the cable: 3200 + 96 * 320 = 33920.
TEST(PacingQueue, SpacingFollowsTheCable)
{
  const Script scripts[] = {
      {"a ten-byte change holds the cable for 3.2 ms",
       {push(0, paraBytes(0, 1)), push(0, paraBytes(16, 1)), push(0, paraBytes(32, 1)),
        pop(0, paraBytes(0, 1)), due(3200), pop(3199, {}), pop(3200, paraBytes(16, 1)), due(6400),
        pop(6400, paraBytes(32, 1)), idle(), pop(9600, {})}},
      {"each message holds the cable 320 us a byte",
       {push(0, GM), push(0, NOTES_OFF), push(0, MODE), push(0, paraBytes(0, 1)),
        push(0, OTHER_SYSEX), pop(0, GM), due(1920), pop(1920, NOTES_OFF), due(2880),
        pop(2880, MODE), due(5440), pop(5440, paraBytes(0, 1)), due(8640), pop(8640, OTHER_SYSEX),
        push(8640, paraBytes(0, 2)), due(12480)}},
      {"a late sender starts the next cable time when the message really left",
       {push(0, paraBytes(0, 1)), push(0, paraBytes(16, 1)), pop(0, paraBytes(0, 1)),
        pop(5000, paraBytes(16, 1)), push(5000, paraBytes(32, 1)), due(8200), pop(8199, {}),
        pop(8200, paraBytes(32, 1))}},
      {"a message pushed after the cable cleared leaves at once",
       {push(0, paraBytes(0, 1)), pop(0, paraBytes(0, 1)), idle(), push(10000, paraBytes(16, 1)),
        pop(10000, paraBytes(16, 1)), push(10000, paraBytes(32, 1)), due(13200)}},
      {"nothing leaves an empty queue", {idle(), pop(0, {}), idle()}},
      {"a port's reset sent past the queue (32 three-byte messages) holds the cable 30.72 ms",
       {occupy(0, 96), push(0, GM), due(30720), pop(30719, {}), pop(30720, GM)}},
      {"bytes sent past the queue follow the message still on the cable",
       {push(0, paraBytes(0, 1)), pop(0, paraBytes(0, 1)), occupy(1000, 96), push(1000, MODE),
        due(33920), pop(33919, {}), pop(33920, MODE)}},
  };
  for (const Script& script : scripts) {
    run(script);
  }
}

// A replaced change gives its successor its place in the order, and push returns the old bytes.
// What counts as the same parameter is the whole number plus the global channel: 16 and 144 (128 +
// 16) share their low seven bits yet must both leave.
TEST(PacingQueue, WaitingChangesOfOneParameterMergeInPlace)
{
  const Script scripts[] = {
      {"a newer change takes the waiting one's place",
       {push(0, paraBytes(0, 1)), push(0, paraBytes(16, 1)),
        push(0, paraBytes(0, 2), paraBytes(0, 1)), pop(0, paraBytes(0, 2)),
        pop(3200, paraBytes(16, 1)), idle()}},
      {"a fast drag leaves only the last value waiting",
       {push(0, paraBytes(0, 1)), pop(0, paraBytes(0, 1)), push(100, paraBytes(0, 2)),
        push(200, paraBytes(0, 3), paraBytes(0, 2)), push(300, paraBytes(0, 4), paraBytes(0, 3)),
        pop(3200, paraBytes(0, 4)), idle()}},
      {"a change that has left is not replaced",
       {push(0, paraBytes(0, 1)), pop(0, paraBytes(0, 1)), push(1000, paraBytes(0, 2)),
        pop(3200, paraBytes(0, 2))}},
      {"negative values merge like any other",
       {push(0, paraBytes(156, -12)), push(0, paraBytes(156, 5), paraBytes(156, -12)),
        push(0, paraBytes(156, -1), paraBytes(156, 5)), pop(0, paraBytes(156, -1)), idle()}},
      {"the same low byte of another parameter is another parameter",
       {push(0, paraBytes(16, 1)), push(0, paraBytes(144, 1)),
        push(0, paraBytes(16, 2), paraBytes(16, 1)), pop(0, paraBytes(16, 2)),
        pop(3200, paraBytes(144, 1)), idle()}},
      {"different parameters keep their order while they merge",
       {push(0, paraBytes(0, 1)), push(0, paraBytes(16, 1)), push(0, paraBytes(32, 1)),
        push(0, paraBytes(16, 2), paraBytes(16, 1)), push(0, paraBytes(0, 2), paraBytes(0, 1)),
        pop(0, paraBytes(0, 2)), pop(3200, paraBytes(16, 2)), pop(6400, paraBytes(32, 1)), idle()}},
      {"changes on global channel 5 merge as on the first",
       {push(0, paraBytes(16, 1, 5)), push(0, paraBytes(16, 2, 5), paraBytes(16, 1, 5)),
        pop(0, paraBytes(16, 2, 5)), idle()}},
      {"the same parameter on another global channel is another parameter",
       {push(0, paraBytes(16, 1, 5)), push(0, paraBytes(16, 1)),
        push(0, paraBytes(16, 2, 5), paraBytes(16, 1, 5)), pop(0, paraBytes(16, 2, 5)),
        pop(3200, paraBytes(16, 1)), idle()}},
  };
  for (const Script& script : scripts) {
    run(script);
  }
}

// Any message that is not a whole parameter change is a barrier. With value 1, GM, value 2 and
// value 3 pushed for one parameter, 3 replaces 2 but not 1, because merging across GM would move a
// value to the other side of it. The truncated message has 9 bytes, hence the steps of 2880 us.
TEST(PacingQueue, OtherMessagesAreNeverMergedNorOvertaken)
{
  const Script scripts[] = {
      {"fixed messages, resets and other SysEx all leave, in order",
       {push(0, GM),
        push(0, GM),
        push(0, MODE),
        push(0, MODE),
        push(0, NOTES_OFF),
        push(0, NOTES_OFF),
        push(0, SUSTAIN_OFF),
        push(0, SUSTAIN_OFF),
        push(0, OTHER_SYSEX),
        push(0, OTHER_SYSEX),
        pop(0, GM),
        pop(1920, GM),
        pop(3840, MODE),
        pop(6400, MODE),
        pop(8960, NOTES_OFF),
        pop(9920, NOTES_OFF),
        pop(10880, SUSTAIN_OFF),
        pop(11840, SUSTAIN_OFF),
        pop(12800, OTHER_SYSEX),
        pop(16640, OTHER_SYSEX),
        idle()}},
      {"a change after GM System On does not merge with one before it",
       {push(0, paraBytes(0, 1)), push(0, GM), push(0, paraBytes(0, 2)),
        push(0, paraBytes(0, 3), paraBytes(0, 2)), pop(0, paraBytes(0, 1)), pop(3200, GM),
        pop(5120, paraBytes(0, 3)), idle()}},
      {"nor across a mode change, a reset or other SysEx",
       {push(0, paraBytes(16, 1)), push(0, MODE), push(0, paraBytes(16, 2)), push(0, NOTES_OFF),
        push(0, paraBytes(16, 3)), push(0, OTHER_SYSEX), push(0, paraBytes(16, 4)),
        pop(0, paraBytes(16, 1)), pop(3200, MODE), pop(5760, paraBytes(16, 2)),
        pop(8960, NOTES_OFF), pop(9920, paraBytes(16, 3)), pop(13120, OTHER_SYSEX),
        pop(16960, paraBytes(16, 4)), idle()}},
      {"a message that is not a whole parameter change is never merged",
       {push(0, TRUNCATED), push(0, TRUNCATED), push(0, paraBytes(0, 1)), pop(0, TRUNCATED),
        pop(2880, TRUNCATED), pop(5760, paraBytes(0, 1)), idle()}},
  };
  for (const Script& script : scripts) {
    run(script);
  }
}

TEST(PacingQueue, TakeAllEmptiesTheQueueInOrder)
{
  // The clock stands still at zero: takeAll must hand over everything without waiting for cable
  // time.
  PacingQueue queue([] { return PaceTime{}; });
  queue.push(paraBytes(0, 1));
  queue.push(GM);
  queue.push(paraBytes(16, 1));
  queue.push(paraBytes(16, 2));
  std::vector<Msg> taken;
  for (PacedMessage& message : queue.takeAll()) {
    taken.push_back(std::move(message.bytes));
  }
  // Four pushes give three messages, as the second change of parameter 16 replaced the first while
  // it waited.
  EXPECT_EQ(taken, (std::vector<Msg>{paraBytes(0, 1), GM, paraBytes(16, 2)}));
  EXPECT_TRUE(queue.empty());
  // Nothing has been popped, so no cable time is running and an empty result can only come from an
  // empty queue.
  EXPECT_FALSE(queue.popDue());
}

// MIDI Thru's copies are told apart from the rest as they leave or are taken.
TEST(PacingQueue, ThruCopiesAreMarkedWhenTheyLeave)
{
  PaceTime now{};
  PacingQueue queue([&now] { return now; });
  // The second argument marks a Thru copy; the push without it must come out unmarked, even
  // between two marked ones.
  queue.push(NOTES_OFF, true);
  queue.push(paraBytes(0, 1));
  queue.push(SUSTAIN_OFF, true);
  const auto first = queue.popDue();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->thru);
  // The first message's three bytes still hold the cable; without this step the next popDue would
  // return nothing.
  now += cableTime(3);
  const auto second = queue.popDue();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->thru);
  // The clock has not moved since the ten-byte change left, so the last copy is not due yet;
  // takeAll returns it regardless, with its mark kept.
  const std::vector<PacedMessage> rest = queue.takeAll();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].bytes, SUSTAIN_OFF);
  EXPECT_TRUE(rest[0].thru);
}

}  // namespace
}  // namespace qm
