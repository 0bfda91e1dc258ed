// The sender's thread on the real clock: only what does not depend on timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "ParamChange.h"
#include "midi/Messages.h"
#include "midi/PacedSender.h"
#include "midi/ParaMsgRead.h"

namespace qm {
namespace {

using test::paraBytes;

using Msg = std::vector<std::uint8_t>;

const Msg GM(GmOnMsg.begin(), GmOnMsg.end());

// A distinct SysEx message that is not a parameter change.
Msg other(int n)
{
  return {0xF0, 0x7D, static_cast<std::uint8_t>(n), 0xF7};
}

// Everything the sender sent; read only after a flush, which waits for the sender's thread.
struct Wire {
  std::vector<Msg> sent;
  PacedSender sender{[this](const PacedMessage& m) { sent.push_back(m.bytes); }};
};

TEST(PacedSender, EveryChangeLeavesOrIsReplacedAndTheLastValueArrives)
{
  Wire wire;
  std::vector<Msg> pushed;
  std::vector<Msg> replaced;
  // A drag over three parameters, with GM System On now and then.
  for (int v = 0; v < 200; ++v) {
    for (const int param : {0, 16, 164}) {
      pushed.push_back(paraBytes(param, v));
      if (auto r = wire.sender.push(pushed.back())) {
        replaced.push_back(*r);
      }
    }
    if (v % 50 == 49) {
      pushed.push_back(GM);
      EXPECT_FALSE(wire.sender.push(GM));
    }
  }
  wire.sender.flush();

  std::vector<Msg> accounted = wire.sent;
  accounted.insert(accounted.end(), replaced.begin(), replaced.end());
  std::ranges::sort(accounted);
  std::vector<Msg> expected = pushed;
  std::ranges::sort(expected);
  EXPECT_EQ(accounted, expected);

  EXPECT_EQ(std::ranges::count(wire.sent, GM), 4);
  // Each parameter's values arrive rising and end on the last; none crosses a GM System On.
  std::map<int, int> last;
  int segment = 0;
  for (const Msg& m : wire.sent) {
    if (m == GM) {
      ++segment;
      continue;
    }
    const auto change = readParaMsg(m);
    ASSERT_TRUE(change);
    if (last.contains(change->param)) {
      EXPECT_GT(change->raw, last[change->param]);
    }
    last[change->param] = change->raw;
    const int pushedSegment = change->raw / 50;
    EXPECT_EQ(pushedSegment, segment) << "parameter " << change->param << " value " << change->raw;
  }
  EXPECT_EQ(last, (std::map<int, int>{{0, 199}, {16, 199}, {164, 199}}));
}

TEST(PacedSender, MessagesThatAreNotChangesLeaveInOrder)
{
  Wire wire;
  std::vector<Msg> pushed;
  for (int n = 0; n < 30; ++n) {
    pushed.push_back(n % 3 == 0 ? Msg{0xB0, 0x7B, 0x00} : other(n));
    EXPECT_FALSE(wire.sender.push(pushed.back()));
  }
  wire.sender.flush();
  EXPECT_EQ(wire.sent, pushed);
}

TEST(PacedSender, FlushWithinSendsOrDropsEverythingInOrder)
{
  Wire wire;
  std::vector<Msg> pushed;
  for (int n = 0; n < 40; ++n) {
    pushed.push_back(other(n));
    wire.sender.push(pushed.back());
  }
  std::vector<Msg> dropped;
  for (PacedMessage& message : wire.sender.flushWithin(std::chrono::milliseconds(0))) {
    dropped.push_back(std::move(message.bytes));
  }
  std::vector<Msg> both = wire.sent;
  both.insert(both.end(), dropped.begin(), dropped.end());
  EXPECT_EQ(both, pushed);

  // Nothing of the dropped leaves later; what comes next goes out as usual.
  wire.sender.push(other(100));
  wire.sender.flush();
  EXPECT_EQ(wire.sent.size() + dropped.size(), pushed.size() + 1);
  EXPECT_EQ(wire.sent.back(), other(100));
}

TEST(PacedSender, FlushOfAnIdleSenderReturns)
{
  Wire wire;
  wire.sender.flush();
  EXPECT_TRUE(wire.sender.flushWithin(std::chrono::milliseconds(1000)).empty());
  EXPECT_TRUE(wire.sent.empty());
}

TEST(PacedSender, AFailedSendIsReportedOnTheCallersThreadOnce)
{
  std::vector<Msg> sent;
  PacedSender sender([&sent](const PacedMessage& m) {
    if (m.bytes == GM) {
      throw std::runtime_error("port gone");
    }
    sent.push_back(m.bytes);
  });
  sender.push(GM);
  EXPECT_THROW(sender.flush(), std::runtime_error);
  // Reported once; the thread carries on with the next message.
  EXPECT_NO_THROW(sender.push(other(1)));
  EXPECT_NO_THROW(sender.flush());
  EXPECT_EQ(sent, std::vector<Msg>{other(1)});
}

}  // namespace
}  // namespace qm
