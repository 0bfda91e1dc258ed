/*
 * Checks that readParaMsg() recovers the channel, parameter and value that fillParaMsg() put into
 * a message, and that it refuses whatever is not a whole parameter change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "midi/Messages.h"
#include "midi/ParaMsgRead.h"

namespace qm {
namespace {

TEST(ParaMsgRead, ReadsBackWhatFillParaMsgWrote)
{
  struct Row {
    int param;
    int value;
  };
  // Includes the largest 14-bit parameter number and both ends of the signed 14-bit range.
  const Row rows[] = {{0, 101},   {15, 236},  {32, -1},    {112, -12},     {144, 47},
                      {156, -12}, {176, 100}, {200, 8191}, {0x3FFF, -8192}};
  for (const Row& row : rows) {
    ParaMsgBytes msg = kParaMsgStart;
    fillParaMsg(msg, row.param, row.value);
    const auto change = readParaMsg(msg);
    ASSERT_TRUE(change) << row.param;
    EXPECT_EQ(change->param, row.param);
    // raw holds the 14 bits unsigned, so -1 is read as 16383 until signed14() restores the sign.
    EXPECT_EQ(signed14(change->raw), row.value) << row.param;
  }
}

TEST(ParaMsgRead, EveryGlobalChannelIsRead)
{
  for (int channel = 1; channel <= kGlobalChannels; ++channel) {
    ParaMsgBytes msg = onGlobalChannel(kParaMsgStart, channel);
    fillParaMsg(msg, 18, 100);
    // Channel 1 gives 0x30 and channel 5 gives 0x34.
    EXPECT_EQ(msg[kGlobalChannelByte], 0x30 + channel - 1);
    const auto change = readParaMsg(msg);
    ASSERT_TRUE(change) << channel;
    EXPECT_EQ(change->channel, channel);
    EXPECT_EQ(change->param, 18);
    EXPECT_EQ(change->raw, 100);
  }
}

TEST(ParaMsgRead, OtherMessagesAreNoParameterChange)
{
  using Msg = std::vector<std::uint8_t>;
  // Each row breaks one thing: the length, the final F7, the channel byte, the function byte, or a
  // data byte above 0x7F.
  const Msg others[] = {
      {0xF0, 0x42, 0x30, 0x36, 0x41, 0x10, 0x00, 0x05, 0x00},
      {0xF0, 0x42, 0x30, 0x36, 0x41, 0x10, 0x00, 0x05, 0x00, 0x00},
      {0xF0, 0x42, 0x30, 0x36, 0x41, 0x10, 0x00, 0x05, 0x00, 0x00, 0xF7},
      {0xF0, 0x42, 0x40, 0x36, 0x41, 0x10, 0x00, 0x05, 0x00, 0xF7},
      {0xF0, 0x42, 0x20, 0x36, 0x41, 0x10, 0x00, 0x05, 0x00, 0xF7},
      {0xF0, 0x42, 0x30, 0x36, 0x4E, 0x04, 0x00, 0x00, 0x00, 0xF7},
      {0xF0, 0x42, 0x30, 0x36, 0x41, 0x90, 0x00, 0x05, 0x00, 0xF7},
      {0xF0, 0x42, 0x30, 0x36, 0x41, 0x10, 0x00, 0x05, 0x80, 0xF7},
      {ModeChangeMsg.begin(), ModeChangeMsg.end()},
      {0xB0, 0x7B, 0x00},
      {},
  };
  for (const Msg& msg : others) {
    EXPECT_FALSE(readParaMsg(msg)) << testing::PrintToString(msg);
  }
}

}  // namespace
}  // namespace qm
