// Pedal ramps, boost clamps, steering and steering-wheel maths, the stunt-lean bound and the
// kill-or-start decision.
#include "game/truck/input_rules.hpp"

#include <gtest/gtest.h>

namespace game::drive {
namespace {

TEST(InputRules, PedalReachesFullInAThirdOfASecondAndFallsBackAsFast) {
  const float dt = 1.0f / 60;
  float input = 0;
  int frames = 0;
  while (input < 1 && frames < 100) {
    input = pedal_step(input, true, 3, dt);
    ++frames;
  }
  EXPECT_EQ(frames, 20);  // 20 frames of 1/60 s
  EXPECT_FLOAT_EQ(pedal_step(1, true, 3, dt), 1);
  EXPECT_NEAR(pedal_step(1, false, 3, 0.1f), 0.7f, 1e-6);
  EXPECT_FLOAT_EQ(pedal_step(0.05f, false, 3, 0.1f), 0);
}

TEST(InputRules, BoostClampsAndHandbrake) {
  struct Case {
    float pedal, deck, ui;
  };
  const Case cases[] = {{0, 1, 1}, {0.05f, 1, 1}, {0.5f, 5, 1}, {0.7f, 7, 1.4f}, {1.0f, 10, 1.5f}, {2.0f, 15, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pedal);
    EXPECT_FLOAT_EQ(deck_boost_multiplier(c.pedal), c.deck);
    EXPECT_FLOAT_EQ(ui_boost_multiplier(c.pedal), c.ui);
  }
  EXPECT_FLOAT_EQ(ui_handbrake(0.1f), 0);
  EXPECT_FLOAT_EQ(ui_handbrake(0.11f), 1);
  EXPECT_FLOAT_EQ(keyboard_boost(true), 1.5f);
  EXPECT_FLOAT_EQ(keyboard_boost(false), 1);
}

TEST(InputRules, FrontWheelSteering) {
  EXPECT_FLOAT_EQ(front_steer(40, 0.5f), 20);
  EXPECT_FLOAT_EQ(front_steer(40, -2), -40);  // held inside the limit
  EXPECT_FLOAT_EQ(front_steer(10, 1.5f), 10);
  // wheel turned 90 of 180 degrees clockwise (negative) steers half right
  EXPECT_FLOAT_EQ(steering_wheel_steer(40, -90, 180), 20);
  EXPECT_FLOAT_EQ(steering_wheel_steer(40, 180, 180), -40);
}

TEST(InputRules, HeadingControlPausesOnSteepPitch) {
  struct Case {
    float pitch;
    bool paused;
  };
  const Case cases[] = {{0, false},   {49.9f, false},  {50, true},  {70, true},  {90, true},      {90.1f, false},
                        {180, false}, {249.9f, false}, {250, true}, {290, true}, {290.1f, false}, {359, false}};
  for (const Case& c : cases) EXPECT_EQ(heading_control_paused(c.pitch), c.paused) << c.pitch;
  // follows without wrapping: from 350 to 10 it turns the long way down
  EXPECT_FLOAT_EQ(heading_follow(350, 10, 0.02f, 10), 350 + (10 - 350) * 0.2f);
  EXPECT_FLOAT_EQ(heading_follow(0, 90, 1, 10), 90);  // factor held at 1
}

TEST(InputRules, StuntLeanGrowsToItsBoundThenStops) {
  EXPECT_FLOAT_EQ(stunt_lean_bound(2), 0.8f);
  EXPECT_FLOAT_EQ(stunt_lean_bound(1), 0.4f);
  for (int rate : {1, 2}) {
    const float bound = stunt_lean_bound(rate);
    float lean = 0;
    int calls = 0;
    while (auto next = stunt_lean_step(lean, 1.0f / 60, bound)) {
      lean = *next;
      ++calls;
      ASSERT_LT(calls, 1000);
    }
    EXPECT_GE(lean, bound);
    EXPECT_LT(lean, bound + 1.0f / 60 + 1e-5f);  // at most one frame past the bound
    EXPECT_NEAR(calls, bound * 60, 1.01) << rate;
  }
  EXPECT_TRUE(stunt_lean_step(0.39f, 0.5f, 0.4f).has_value());  // a long frame may overshoot once
  EXPECT_FALSE(stunt_lean_step(0.4f, 0.01f, 0.4f).has_value());
}

TEST(InputRules, SteeringWheelLayout) {
  const SteeringWheelLayout l = steering_wheel_layout(1280, 720, 256, 30, 30);
  const float side = 1280 / 2.7f;
  EXPECT_FLOAT_EQ(l.gui_scale, side);
  EXPECT_FLOAT_EQ(l.rect.width, side);
  EXPECT_FLOAT_EQ(l.rect.height, side);
  EXPECT_FLOAT_EQ(l.rect.x, 30 + side / 1280);
  EXPECT_FLOAT_EQ(l.rect.y, 720 - side - 30);
  // the centre is in bottom-up pixels: the wheel sits in the bottom-left corner
  EXPECT_FLOAT_EQ(l.center.x, l.rect.x + side / 2);
  EXPECT_FLOAT_EQ(l.center.y, 30 + side / 2);
  const SteeringWheelLayout half = steering_wheel_layout(1280, 720, 128, 30, 30);
  EXPECT_FLOAT_EQ(half.gui_scale, side / 2);
}

TEST(InputRules, SteeringWheelAngles) {
  const engine::Vec2 c{100, 100};
  EXPECT_NEAR(angle_from_up(c, {100, 200}), 0, 1e-4);
  EXPECT_NEAR(angle_from_up(c, {200, 100}), 90, 1e-4);
  EXPECT_NEAR(angle_from_up(c, {0, 100}), 90, 1e-4);  // unsigned: left is also 90
  EXPECT_NEAR(angle_from_up(c, {100, 0}), 180, 1e-4);

  // a finger dragged clockwise on the right half turns the wheel negative (right)
  WheelDrag s{0, 0};
  s = steering_wheel_drag(s, c, {200, 100}, 180);
  EXPECT_NEAR(s.wheel_angle, -90, 1e-4);
  EXPECT_NEAR(s.old_angle, 90, 1e-4);
  s = steering_wheel_drag(s, c, {100 + 1, 0}, 180);  // on to the bottom, still right of centre
  EXPECT_NEAR(s.wheel_angle, -180, 1);
  // clamped to the maximum
  s = steering_wheel_drag({-170, 90}, c, {101, 0}, 180);
  EXPECT_FLOAT_EQ(s.wheel_angle, -180);
  // counter-clockwise on the left half (angle from up grows) turns it positive (left)
  s = steering_wheel_drag({0, 0}, c, {0, 100}, 180);
  EXPECT_NEAR(s.wheel_angle, 90, 1e-4);
  // within 20 pixels of the centre nothing changes
  const WheelDrag near = steering_wheel_drag({12, 34}, c, {110, 110}, 180);
  EXPECT_FLOAT_EQ(near.wheel_angle, 12);
  EXPECT_FLOAT_EQ(near.old_angle, 34);

  // released: back to 0 at the reset speed, snapping instead of overshooting
  EXPECT_FLOAT_EQ(steering_wheel_return(90, 200, 0.1f), 70);
  EXPECT_FLOAT_EQ(steering_wheel_return(-15, 200, 0.1f), 0);
  EXPECT_FLOAT_EQ(steering_wheel_return(0, 200, 0.1f), 0);
}

TEST(InputRules, KillOrStartDecision) {
  struct Case {
    bool starting, running, dead;
    EngineCommand expected;
  };
  const Case cases[] = {
      {true, false, false, EngineCommand::Ignore}, {true, true, false, EngineCommand::Ignore},
      {true, true, true, EngineCommand::Ignore},   {false, true, false, EngineCommand::Kill},
      {false, false, false, EngineCommand::Start}, {false, true, true, EngineCommand::Start},
      {false, false, true, EngineCommand::Start},
  };
  for (const Case& c : cases) EXPECT_EQ(kill_or_start(c.starting, c.running, c.dead), c.expected);
}

}  // namespace
}  // namespace game::drive
