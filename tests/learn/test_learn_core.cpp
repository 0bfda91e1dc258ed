// MIDI Learn's rules without a display: the mapping of a controller's value onto every range,
// pick-up, one controller per target and one target per controller, and the stored form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "effect/EffectModel.h"
#include "learn/Bindings.h"
#include "multi/PartParams.h"

namespace qm {
namespace {

// Every control that can learn: the eight bars and the four effect controls of each effect.
std::vector<LearnTarget> everyTarget()
{
  std::vector<LearnTarget> targets;
  for (int kind = 0; kind < kKinds; ++kind) {
    targets.push_back(LearnTarget::bar(kind));
  }
  for (int e = 0; e < 2; ++e) {
    for (const int param : {sourceParam(e), amountParam(e), bal1Param(e), bal2Param(e)}) {
      targets.push_back(LearnTarget::effect(param));
    }
  }
  return targets;
}

TEST(LearnMapping, BothEndsOfEveryRangeAreReachedAndNoValueIsSkippedTwice)
{
  const std::vector<std::pair<LearnTarget, ValueRange>> ranges{
      {LearnTarget::bar(0), {0, 236}},
      {LearnTarget::bar(1), {0, 127}},
      {LearnTarget::bar(2), {-1, 31}},
      {LearnTarget::bar(3), {0, 10}},
      {LearnTarget::bar(4), {0, 10}},
      {LearnTarget::bar(5), {-24, 24}},
      {LearnTarget::bar(6), {-50, 50}},
      {LearnTarget::bar(7), {-12, 12}},
      {LearnTarget::partParam(15, 2), {-1, 31}},
      {LearnTarget::effect(sourceParam(1)), {0, 6}},
      {LearnTarget::effect(amountParam(0)), {-12, 12}},
      {LearnTarget::effect(bal1Param(0)), {0, 100}},
      {LearnTarget::effect(bal2Param(1)), {0, 100}},
  };
  for (const auto& [target, want] : ranges) {
    const ValueRange range = targetRange(target);
    EXPECT_EQ(range.min, want.min) << storedBinding({{}, target});
    EXPECT_EQ(range.max, want.max) << storedBinding({{}, target});
    EXPECT_EQ(mappedValue(0, range), want.min);
    EXPECT_EQ(mappedValue(127, range), want.max);
    // Rising with the controller, never by more than a range wider than 127 steps needs.
    const int widest = (want.max - want.min + 126) / 127;
    for (int cc = 1; cc <= 127; ++cc) {
      const int step = mappedValue(cc, range) - mappedValue(cc - 1, range);
      EXPECT_GE(step, 0);
      EXPECT_LE(step, widest);
    }
  }
  for (const LearnTarget& target : everyTarget()) {
    EXPECT_TRUE(isLearnable(target));
  }
  // Rounded to the nearest: the middle of the knob is the middle of Panpot (15, "C").
  EXPECT_EQ(mappedValue(64, {-1, 31}), 15);
  EXPECT_EQ(mappedValue(64, {0, 236}), 119);  // 118.93
  EXPECT_EQ(mappedValue(1, {0, 236}), 2);     // 1.86
  EXPECT_EQ(mappedValue(1, {0, 10}), 0);      // 0.08
  EXPECT_EQ(mappedValue(7, {0, 10}), 1);      // 0.55
  EXPECT_FALSE(isLearnable(LearnTarget::effect(typeParam(0))));
  EXPECT_FALSE(isLearnable(LearnTarget::effect(kPlaceParam)));
  EXPECT_FALSE(isLearnable(LearnTarget::partParam(16, 0)));
  EXPECT_FALSE(isLearnable(LearnTarget::bar(8)));
}

TEST(LearnMapping, OnlyLearnableControlChangesAreRead)
{
  const auto read = [](std::vector<std::uint8_t> bytes) { return readControlChange(bytes); };
  const auto change = read({0xB4, 0x4A, 0x7F});
  ASSERT_TRUE(change);
  EXPECT_EQ(change->controller, (Controller{4, 74}));
  EXPECT_EQ(change->value, 127);
  EXPECT_TRUE(read({0xBF, 119, 0}));
  EXPECT_FALSE(read({0xB0, 120, 0}));  // all sound off: a channel mode message
  EXPECT_FALSE(read({0xB0, 123, 0}));
  EXPECT_FALSE(read({0x90, 0x07, 0x40}));
  EXPECT_FALSE(read({0xB0, 0x07}));
}

// Level bound to controller 7 on channel 1, its target at 100.
struct PickupFixture : testing::Test {
  Bindings bindings;
  const Controller knob{0, 7};
  int level = 100;

  PickupFixture() { bindings.bind(knob, LearnTarget::bar(1)); }

  // The knob at cc: the level it gives, applied as the window applies it.
  std::optional<int> turn(int cc, bool pickup = true)
  {
    const std::optional<int> to = bindings.move(knob, cc, level, pickup);
    if (to) {
      level = *to;
    }
    return to;
  }
};

TEST_F(PickupFixture, AJumpIsRefusedUntilTheKnobReachesOrCrossesTheValue)
{
  struct Case {
    const char* name;
    std::vector<int> refused;  // the knob's first positions, each refused
    int taking;                // where it takes over
  };
  const std::vector<Case> cases{
      {"from below, crossing", {10, 40, 99}, 103},
      {"from above, crossing", {127, 110, 101}, 96},
      {"reaching it exactly", {}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bindings fresh;
    fresh.bind(knob, LearnTarget::bar(1));
    bindings = fresh;
    level = 100;
    for (const int cc : c.refused) {
      EXPECT_EQ(turn(cc), std::nullopt) << cc;
      EXPECT_EQ(level, 100);
    }
    EXPECT_EQ(turn(c.taking), c.taking);
    // Taken over: every move follows now, even a jump.
    EXPECT_EQ(turn(20), 20);
  }
}

TEST_F(PickupFixture, AChangeByOtherMeansLetsGoUntilTheKnobMeetsTheValueAgain)
{
  ASSERT_EQ(turn(100), 100);
  ASSERT_EQ(turn(60), 60);
  level = 90;  // the mouse, an undo, another part shown
  EXPECT_EQ(turn(61), std::nullopt);
  EXPECT_EQ(turn(89), std::nullopt);
  EXPECT_EQ(turn(92), 92);
  level = 10;  // and down again, from above this time
  EXPECT_EQ(turn(50), std::nullopt);
  EXPECT_EQ(turn(5), 5);
}

TEST_F(PickupFixture, WithoutPickupEveryMoveJumps)
{
  EXPECT_EQ(turn(0, false), 0);
  level = 90;
  EXPECT_EQ(turn(5, false), 5);
}

TEST_F(PickupFixture, TheLearnedValueCountsAsTheKnobsPositionForACrossing)
{
  bindings.bind(knob, LearnTarget::bar(1), 90);
  EXPECT_EQ(turn(101), 101);
}

TEST(LearnBindings, OneControllerPerTargetAndOneTargetPerController)
{
  Bindings bindings;
  const Controller a{0, 7};
  const Controller b{1, 7};
  bindings.bind(a, LearnTarget::bar(1));
  bindings.bind(b, LearnTarget::effect(bal1Param(0)));
  // Learning a bound controller moves its binding.
  bindings.bind(a, LearnTarget::bar(2));
  EXPECT_EQ(bindings.list(), (std::vector<Binding>{{b, LearnTarget::effect(bal1Param(0))},
                                                   {a, LearnTarget::bar(2)}}));
  // Another controller learned for a bound target takes it over.
  bindings.bind(b, LearnTarget::bar(2));
  EXPECT_EQ(bindings.list(), (std::vector<Binding>{{b, LearnTarget::bar(2)}}));
  EXPECT_EQ(bindings.targetOf(a), std::nullopt);
  EXPECT_EQ(bindings.move(a, 64, 0, false), std::nullopt);
  EXPECT_FALSE(bindings.forget(LearnTarget::bar(1)));
  EXPECT_TRUE(bindings.forget(LearnTarget::bar(2)));
  EXPECT_TRUE(bindings.list().empty());
}

TEST(LearnStoredForm, EveryKindOfTargetComesBack)
{
  Bindings bindings;
  bindings.bind({0, 7}, LearnTarget::bar(1));
  bindings.bind({1, 10}, LearnTarget::partParam(4, 2));
  bindings.bind({15, 119}, LearnTarget::effect(bal1Param(0)));
  bindings.bind({2, 0}, LearnTarget::effect(amountParam(1)));
  bindings.bind({3, 1}, LearnTarget::bar(7));
  const std::vector<std::string> stored = bindings.stored();
  EXPECT_EQ(stored,
            (std::vector<std::string>{"7 1 bar level", "10 2 part 5 panpot", "119 16 fx1 balance1",
                                      "0 3 fx2 amount", "1 4 bar bendrange"}));
  EXPECT_EQ(Bindings::fromStored(stored).list(), bindings.list());
  for (const LearnTarget& target : everyTarget()) {
    const Binding binding{{5, 20}, target};
    EXPECT_EQ(readStoredBinding(storedBinding(binding)), binding) << storedBinding(binding);
  }
}

TEST(LearnStoredForm, ADamagedEntryIsSkippedAndTheRestKept)
{
  const std::vector<std::string> damaged{
      "",
      "7 1 bar",
      "7 1 bar level extra",
      "120 1 bar level",
      "7 0 bar level",
      "7 17 bar level",
      "-1 1 bar level",
      "+7 1 bar level",
      "7  1 bar level",
      "7 1 bar Level",
      "7 1 bar 1",
      "7 1 part 0 level",
      "7 1 part 17 level",
      "7 1 part 5",
      "7 1 fx3 source",
      "7 1 fx1 type",
      "7 1 fx1 place",
      "x7 1 bar level",
      "7 1 bar level\n",
      "99999999999 1 bar level",
  };
  for (const std::string& text : damaged) {
    EXPECT_EQ(readStoredBinding(text), std::nullopt) << "[" << text << "]";
  }
  std::vector<std::string> stored{"7 1 bar level"};
  stored.insert(stored.end(), damaged.begin(), damaged.end());
  // A second binding of a controller or of a target already read is skipped too.
  stored.insert(stored.end(), {"7 1 bar panpot", "8 1 bar level", "74 1 fx2 balance2"});
  EXPECT_EQ(Bindings::fromStored(stored).list(),
            (std::vector<Binding>{{{0, 7}, LearnTarget::bar(1)},
                                  {{0, 74}, LearnTarget::effect(bal2Param(1))}}));
}

}  // namespace
}  // namespace qm
