/*
 * Checks how fillParaMsg fills a ten-byte parameter change begun from kParaMsgStart: the parameter
 * goes into bytes 5 and 6 and the value into 7 and 8, seven bits each. One test compares whole
 * messages with examples, the other tries numbers in and out of range and looks at the framing.
 */
#include <gtest/gtest.h>

#include "midi/Messages.h"

namespace {

struct Case {
  int param;
  int value;
  qm::ParaMsgBytes expected;
};

class ParaMsgBytesTest : public testing::TestWithParam<Case> {};

TEST_P(ParaMsgBytesTest, FillsParameterAndValueAs14BitsLowFirst)
{
  qm::ParaMsgBytes msg = qm::kParaMsgStart;
  qm::fillParaMsg(msg, GetParam().param, GetParam().value);
  EXPECT_EQ(msg, GetParam().expected);
}

// In 14 bits -5 is 16384 - 5 = 16379 = 127 * 128 + 123, so its bytes are 7B 7F; parameter 144 is 1
// * 128 + 16, so 10 01.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParaMsgBytesTest,
    testing::Values(Case{0, 101, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x00, 0x00, 0x65, 0x00, 0xF7}},
                    Case{0, 236, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x00, 0x00, 0x6C, 0x01, 0xF7}},
                    Case{99, -5, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x63, 0x00, 0x7B, 0x7F, 0xF7}},
                    Case{144, 1, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x10, 0x01, 0x01, 0x00, 0xF7}},
                    Case{18, -1, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x7F, 0x7F, 0xF7}},
                    Case{18, -50, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x4E, 0x7F, 0xF7}},
                    Case{18, 127, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x7F, 0x00, 0xF7}},
                    Case{18, 128, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x12, 0x00, 0x00, 0x01, 0xF7}},
                    Case{176, 100, {0xF0, 0x42, 0x30, 0x36, 0x41, 0x30, 0x01, 0x64, 0x00, 0xF7}}));

TEST(ParaMsgBytes, FramingNeverChangesWhateverIsWritten)
{
  qm::ParaMsgBytes msg = qm::kParaMsgStart;
  for (int param : {0, 127, 128, 16383, 20000, -1}) {
    // -8192 and 8191 are the ends of the signed 14-bit range and 100000 lies beyond it. msg is
    // reused throughout, so each pass writes over the last.
    for (int value : {-8192, -1, 0, 236, 8191, 100000}) {
      qm::fillParaMsg(msg, param, value);
      EXPECT_EQ(msg[0], 0xF0);
      EXPECT_EQ(msg[1], 0x42);
      EXPECT_EQ(msg[2], 0x30);
      EXPECT_EQ(msg[3], 0x36);
      EXPECT_EQ(msg[4], 0x41);
      EXPECT_EQ(msg[9], 0xF7);
      for (std::size_t i = 5; i <= 8; ++i) {
        EXPECT_LT(msg[i], 0x80) << "data byte " << i << " must leave the top bit clear";
      }
    }
  }
}

}  // namespace
