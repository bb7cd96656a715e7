// The event truck's arena rules: the chase camera's presets once per change of state, and the
// spin and air-spin counts over heading angles frame by frame.
#include <gtest/gtest.h>

#include "game/truck/event_rules.hpp"

namespace game::event {
namespace {

using Msgs = std::vector<std::string_view>;

TEST(EventPresets, EachMessageOncePerChangeOfState) {
  Presets p;
  EXPECT_EQ(p.step(20, false), Msgs{});
  EXPECT_EQ(p.step(50, false), Msgs{"ChangeDirection"});
  EXPECT_EQ(p.step(60, false), Msgs{});  // never twice in a row
  EXPECT_EQ(p.step(140, true), (Msgs{"ChangeAngle", "ChangeHeight"}));
  EXPECT_EQ(p.step(140, true), Msgs{});
  EXPECT_EQ(p.step(100, true), Msgs{"ResetAngle"});
  EXPECT_EQ(p.step(45, false), (Msgs{"ResetDirection", "ResetHeight"}));
  Presets fresh;
  EXPECT_EQ(fresh.step(170, false), (Msgs{"ChangeDirection", "ChangeAngle"}));  // both from the first frame
}

TEST(EventSpins, FiveAlternationsWithinTheirTimeMakeASpin) {
  Spins s;
  const float angles[] = {15, 155, 15, 155, 15, 155};
  float now = 0;
  int counted = 0;
  for (int i = 0; i < 6; ++i) {
    const Spins::Frame f = s.step(angles[i], false, now);
    counted += f.counted;
    EXPECT_EQ(f.spin, i == 5) << i;
    EXPECT_FALSE(f.reset);
    now += 1.0f;
  }
  EXPECT_EQ(counted, 5);
  EXPECT_EQ(s.SpinningCount, 0);  // the spin cleared it
  EXPECT_EQ(s.SpinningSide, 0);
}

TEST(EventSpins, StayingInOneWindowTooLongResets) {
  Spins s;
  s.step(15, false, 0);
  s.step(155, false, 0.5f);  // count 1
  ASSERT_EQ(s.SpinningCount, 1);
  Spins::Frame f;
  float now = 0.5f;
  bool reset = false;
  while (now < 2.2f) {
    now += 0.1f;
    f = s.step(152, false, now);
    reset |= f.reset;
  }
  EXPECT_TRUE(reset);
  EXPECT_EQ(s.SpinningCount, 0);
}

TEST(EventSpins, TwelveDegreesExpectsWindowAAgain) {
  Spins s;
  EXPECT_FALSE(s.step(12, false, 0).counted);
  EXPECT_TRUE(s.step(13, false, 0.1f).counted);  // still in A, and A was expected
  EXPECT_EQ(s.SpinningSide, 90);
}

TEST(EventSpins, AirSpinNeedsTwoAlternationsInTheAir) {
  Spins s;
  EXPECT_FALSE(s.step(15, true, 0).air_spin);
  EXPECT_FALSE(s.step(155, true, 0.4f).air_spin);
  EXPECT_TRUE(s.step(15, true, 0.8f).air_spin);
  EXPECT_FALSE(s.AirSpinning);
  // A spin on the frame an air spin is being counted drops the air spin at once.
  Spins t;
  const float angles[] = {15, 155, 15, 155, 15};
  for (int i = 0; i < 5; ++i) t.step(angles[i], false, static_cast<float>(i));
  t.AirSpinning = true;
  t.AirSpinningCount = 1;
  const Spins::Frame f = t.step(155, false, 5);
  EXPECT_TRUE(f.spin);
  EXPECT_TRUE(f.air_reset);
  EXPECT_FALSE(f.air_spin);
}

}  // namespace
}  // namespace game::event
