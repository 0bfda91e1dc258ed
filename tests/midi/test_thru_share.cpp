// Which of MIDI Thru's copies may wait for the output, and the queue they wait in while it is
// busy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingBackend.h"
#include "midi/ThruShare.h"

namespace qm {
namespace {

using test::hex;
using test::Message;

TEST(ThruShare, EndsAreWhatBringsANoteAPedalTheBendOrTheWheelBackToRest)
{
  struct Case {
    const char* message;
    bool end;
  };
  const Case cases[] = {
      {"80 3C 40", true},                        // Note Off
      {"8F 00 00", true},                        // on any channel
      {"90 3C 00", true},                        // Note On of velocity 0
      {"90 3C 01", false},                       // a Note On
      {"B0 40 3F", true},                        // sustain released
      {"B0 40 40", false},                       // sustain down
      {"B3 42 00", true},                        // sostenuto released
      {"B3 42 7F", false}, {"B3 43 3F", true},   // soft pedal released
      {"B3 43 40", false}, {"B0 41 00", false},  // portamento: not a pedal that holds notes
      {"B0 01 00", true},                        // the wheel at 0
      {"B0 01 01", false}, {"B0 07 00", false},  // volume at 0 is no end
      {"E0 00 40", true},                        // the bend centred
      {"E0 7F 3F", false}, {"E0 01 40", false}, {"C0 05", false},
      {"D0 00", false},    {"A0 3C 00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(isThruEnd(hex(c.message)), c.end);
  }
}

// Fills the share with a controller that is no end.
void fill(ThruShare& share)
{
  while (share.admit(hex("B5 07 00"))) {
  }
}

TEST(ThruShare, PastTheShareOnlyEndsWaitAndNoneThatRepeatsAWaitingEnd)
{
  struct Step {
    const char* message;
    bool waits;
  };
  struct Case {
    const char* what;
    std::vector<Step> before;  // within the share
    std::vector<Step> past;    // once it is full
  };
  const Case cases[] = {
      {"within the share anything waits, past it no message that is not an end",
       {{"90 3C 64", true}, {"C0 05", true}},
       {{"B0 07 01", false}, {"90 3D 64", false}, {"C0 06", false}, {"D0 10", false}}},
      {"a note's end waits once",
       {{"90 3C 64", true}},
       {{"80 3C 40", true}, {"80 3C 40", false}, {"90 3C 00", false}, {"81 3C 40", true}}},
      {"an end of something that waits for nothing waits: it may end what went out before",
       {},
       {{"80 3E 40", true}, {"80 3E 40", false}}},
      {"the pedals, the wheel and the bend alike",
       {{"B0 40 7F", true}, {"B0 01 40", true}, {"E0 00 50", true}},
       {{"B0 40 00", true},
        {"B0 40 10", false},
        {"B0 42 00", true},
        {"B0 42 00", false},
        {"B0 43 3F", true},
        {"B0 01 00", true},
        {"B0 01 00", false},
        {"E0 00 40", true},
        {"E0 00 40", false},
        {"B0 41 00", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThruShare share;
    for (const Step& step : c.before) {
      EXPECT_EQ(share.admit(hex(step.message)), step.waits) << step.message;
    }
    fill(share);
    for (const Step& step : c.past) {
      EXPECT_EQ(share.admit(hex(step.message)), step.waits) << step.message;
    }
  }
}

TEST(ThruShare, WhatLeftMakesRoomAndNoLongerCountsAsWaiting)
{
  ThruShare share;
  ASSERT_TRUE(share.admit(hex("90 3C 64")));
  std::size_t controllers = 0;
  for (; share.admit(hex("B5 07 00")); ++controllers) {
  }
  ASSERT_TRUE(share.admit(hex("80 3C 40")));
  // They go in the order they came: first the Note On, while its Note Off still waits.
  share.left(hex("90 3C 64"));
  EXPECT_FALSE(share.admit(hex("80 3C 40")));
  EXPECT_FALSE(share.admit(hex("B5 07 01")));
  share.left(hex("B5 07 00"));
  EXPECT_TRUE(share.admit(hex("B5 07 01")));
  for (std::size_t i = 1; i < controllers; ++i) {
    share.left(hex("B5 07 00"));
  }
  share.left(hex("80 3C 40"));
  // Nothing of the key waits now: its next Note Off may end a note that went out before.
  EXPECT_TRUE(share.admit(hex("80 3C 40")));
}

TEST(ThruShare, TheQueueKeepsItsCopiesInOrderAcrossItsEnd)
{
  ThruQueue queue;
  const Message note = hex("90 3C 64");
  const Message program = hex("C1 05");
  EXPECT_FALSE(queue.push(hex("F0 42 F7")));
  EXPECT_FALSE(queue.push(hex("F8")));
  // Around the ring more than once, two at a time.
  for (std::size_t round = 0; round < 2 * ThruQueue::kCapacity; ++round) {
    ASSERT_TRUE(queue.push(note));
    ASSERT_TRUE(queue.push(program));
    const auto first = queue.take();
    const auto second = queue.take();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Message(first->view().begin(), first->view().end()), note);
    EXPECT_EQ(Message(second->view().begin(), second->view().end()), program);
  }
  EXPECT_TRUE(queue.empty());
  EXPECT_FALSE(queue.take());
  for (std::size_t i = 0; i < ThruQueue::kCapacity; ++i) {
    ASSERT_TRUE(queue.push(program));
  }
  EXPECT_FALSE(queue.push(program));
}

}  // namespace
}  // namespace qm
