/*
 * Checks how a Backlog queues outgoing MIDI messages and what it merges once it is full. Each test
 * pushes byte messages, then compares what leaves from the front, in order, with the expected
 * list. Below the limit everything is kept; from there on a parameter change overwrites the newest
 * waiting change of the same parameter and channel, unless another kind of message stands between
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "midi/Backlog.h"
#include "midi/Messages.h"

namespace qm {
namespace {

using Msg = std::vector<std::uint8_t>;

// Builds on a copy of the start bytes with the channel set, then fills in parameter and value. Two
// results with equal parameter and channel differ only in value, which is what makes them
// mergeable.
Msg P(int param, int value, int channel = 1)
{
  ParaMsgBytes msg = onGlobalChannel(kParaMsgStart, channel);
  fillParaMsg(msg, param, value);
  return {msg.begin(), msg.end()};
}

const Msg GM(GmOnMsg.begin(), GmOnMsg.end());
const Msg MODE(ModeChangeMsg.begin(), ModeChangeMsg.end());
const Msg NOTES_OFF{0xB0, 0x7B, 0x00};
// Looks like a parameter change of parameter 0 but lacks its F7.
const Msg TRUNCATED{0xF0, 0x42, 0x30, 0x36, 0x41, 0x00, 0x00, 0x01, 0x00};

// Empties the backlog, so its size has to be checked before this is called. Each message is copied
// out before pop() removes it.
std::vector<Msg> takeAll(Backlog& backlog)
{
  std::vector<Msg> taken;
  while (!backlog.empty()) {
    const Bytes front = backlog.front();
    taken.emplace_back(front.begin(), front.end());
    backlog.pop();
  }
  return taken;
}

struct Case {
  std::string what;
  std::vector<Msg> pushed;
  std::vector<Msg> waiting;  // in the order they leave
};

// With a limit of three messages.
TEST(Backlog, KeepsEverythingInOrderUpToItsLimitThenOnlyTheNewestValueOfEachParameter)
{
  // Merging depends on how many wait at the moment of the push. In the MODE case the first three
  // messages fill the backlog; P(0, 2) may not replace P(0, 1) across MODE and becomes a fourth
  // entry, which P(0, 3) then overwrites in place.
  const Case cases[] = {
      {"below the limit nothing merges, not even one parameter's changes",
       {P(0, 1), P(0, 2), P(0, 3)},
       {P(0, 1), P(0, 2), P(0, 3)}},
      {"past it a change takes the place of the newest waiting change of its parameter",
       {P(0, 1), P(16, 1), P(0, 2), P(16, 2), P(0, 3)},
       {P(0, 1), P(16, 2), P(0, 3)}},
      {"the same parameter on another global channel is another parameter",
       {P(0, 1), P(0, 2), P(0, 3), P(0, 4, 2), P(0, 5, 2), P(0, 6)},
       {P(0, 1), P(0, 2), P(0, 6), P(0, 5, 2)}},
      {"a parameter not waiting yet is added past the limit",
       {P(0, 1), P(16, 1), P(32, 1), P(48, 1), P(48, 2)},
       {P(0, 1), P(16, 1), P(32, 1), P(48, 2)}},
      {"fixed messages and channel messages are never dropped",
       {P(0, 1), P(0, 2), P(0, 3), GM, MODE, NOTES_OFF, GM},
       {P(0, 1), P(0, 2), P(0, 3), GM, MODE, NOTES_OFF, GM}},
      {"no change merges with one waiting before a fixed message",
       {P(0, 1), P(16, 1), MODE, P(0, 2), P(0, 3)},
       {P(0, 1), P(16, 1), MODE, P(0, 3)}},
      {"nor across a channel message",
       {P(0, 1), P(0, 2), NOTES_OFF, P(0, 3), P(0, 4)},
       {P(0, 1), P(0, 2), NOTES_OFF, P(0, 4)}},
      {"a message that is not a whole parameter change never merges",
       {P(0, 1), P(0, 2), P(0, 3), TRUNCATED, TRUNCATED},
       {P(0, 1), P(0, 2), P(0, 3), TRUNCATED, TRUNCATED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Backlog backlog(3);
    for (const Msg& message : c.pushed) {
      backlog.push(message);
    }
    EXPECT_EQ(backlog.size(), c.waiting.size());
    EXPECT_EQ(takeAll(backlog), c.waiting);
  }
}

TEST(Backlog, ADragThroughAStallWaitsAsItsLastValuesOnceFull)
{
  Backlog backlog;
  backlog.push(MODE);
  // MODE holds index 0, so change i lands at index i + 1 until 10,000 messages wait, the last
  // being i = 9,998. Later even values overwrite index 9,999 and odd ones index 9,998, which is
  // why 29,999 leaves before 29,998.
  for (int i = 0; i < 30'000; ++i) {
    backlog.push(P(i % 2 == 0 ? 96 : 97, i));
  }
  ASSERT_EQ(backlog.size(), Backlog::kLimit);
  const std::vector<Msg> waiting = takeAll(backlog);
  EXPECT_EQ(waiting.front(), MODE);
  // Everything up to the limit as sent, then the two last values where their parameters waited.
  EXPECT_EQ(waiting[9'997], P(96, 9'996));
  EXPECT_EQ(waiting[9'998], P(97, 29'999));
  EXPECT_EQ(waiting[9'999], P(96, 29'998));
}

TEST(Backlog, ClearSaysHowManyWaited)
{
  Backlog backlog;
  backlog.push(GM);
  backlog.push(P(0, 1));
  EXPECT_EQ(backlog.clear(), 2U);
  EXPECT_TRUE(backlog.empty());
}

}  // namespace
}  // namespace qm
