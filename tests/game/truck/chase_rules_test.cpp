// The arena chase camera's rules: field of view by speed, the roll from a slide, the start easing
// counted in frames, the leash placement under a pitch, the final pitch and roll, the presets.
#include "game/truck/cameras/chase_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace game::chase {
namespace {

namespace m = engine::math;
using engine::Vec3;

TEST(ChaseFieldOfView, WidensWithSpeedUpToFifty) {
  struct Case {
    float speed, fov;
  };
  for (const Case c : {Case{0, 50}, Case{25, 60}, Case{-25, 60}, Case{50, 70}, Case{80, 70}, Case{12.5f, 55}})
    EXPECT_FLOAT_EQ(field_of_view(c.speed), c.fov) << c.speed;
}

TEST(ChaseTilt, OppositeToTheSlideUpToThirtyFiveAndTheRollUpToTen) {
  struct Case {
    float slide;  // the truck's own x velocity: positive slides to its right
    float tilt, roll;
  };
  for (const Case c : {Case{20, -20, -10}, Case{50, -35, -10}, Case{-8, 8, 8}, Case{-100, 35, 10}}) {
    float tilt = 0;
    for (int i = 0; i < 600; ++i) tilt = tilt_step(tilt, c.slide, 1 / 60.0f);
    EXPECT_NEAR(tilt, c.tilt, 1e-3f) << c.slide;
    const Vec3 e = m::to_euler(final_rotation(Vec3(0, 5, -10), Vec3(0, 1, 0), 15, tilt));
    EXPECT_NEAR(m::delta_angle(0, e.z), c.roll, 1e-3f) << c.slide;
    EXPECT_NEAR(e.x, 15, 1e-3f) << c.slide;  // the pitch is forced whatever the look
  }
  // One frame at 60 fps closes 2/60 of the gap.
  EXPECT_NEAR(tilt_step(0, 20, 1 / 60.0f), -20 * 2 / 60.0f, 1e-5f);
}

TEST(ChaseFinalRotation, KeepsTheLookHeadingOnly) {
  // From the south-west of the look point: heading 45.
  const Vec3 e = m::to_euler(final_rotation(Vec3(-10, 20, -10), Vec3(0, 0, 0), 15, 0));
  EXPECT_NEAR(e.y, 45, 1e-3f);
  EXPECT_NEAR(e.x, 15, 1e-3f);
  EXPECT_NEAR(m::delta_angle(0, e.z), 0, 1e-3f);
}

TEST(ChaseStartEasing, FortyFramesTowardTheStartAnglesThenNone) {
  for (const float dt : {1 / 60.0f, 1 / 30.0f}) {
    float timer = 0;
    Angles a{0, 350, 0};
    int frames = 0;
    Angles before = a;
    for (int i = 0; i < 60; ++i) {
      const float was = timer;
      const Angles next = start_easing(a, timer, 20, 55, 10, 3, dt);
      if (timer == was) break;
      before = a;
      a = next;
      ++frames;
    }
    EXPECT_EQ(frames, 40) << dt;
    // The heading went the short way from 350 through 0 toward 20, never down toward 180.
    EXPECT_GT(m::delta_angle(before.heading, a.heading), 0) << dt;
    EXPECT_LT(std::fabs(m::delta_angle(a.heading, 20)), 30) << dt;
    EXPECT_GT(a.pitch, 0);
    EXPECT_LT(a.pitch, 55);
    const Angles after = start_easing(a, timer, 20, 55, 10, 3, dt);
    EXPECT_EQ(after.heading, a.heading);
    EXPECT_EQ(after.pitch, a.pitch);
    EXPECT_EQ(after.roll, a.roll);
  }
  // One frame at 60 fps moves each angle by 3/60 of its gap.
  float timer = 0;
  const Angles one = start_easing({0, 0, 0}, timer, 40, 55, 10, 3, 1 / 60.0f);
  EXPECT_NEAR(one.heading, 2.0f, 1e-4f);
  EXPECT_NEAR(one.pitch, 2.75f, 1e-4f);
  EXPECT_NEAR(one.roll, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(timer, 0.025f);
}

TEST(ChasePlacement, DistanceTimesCosPitchBehindAlongTheHeading) {
  const Vec3 truck(3, 1, 7);
  struct Case {
    float pitch, heading;
  };
  for (const Case c : {Case{0, 0}, Case{15, 0}, Case{25, 90}, Case{55, 200}}) {
    const Vec3 p = placement(truck, {c.pitch, c.heading, 4}, 18, 9);
    EXPECT_FLOAT_EQ(p.y, 9) << c.pitch;
    const Vec3 back = truck - p;
    const float horizontal = std::hypot(back.x, back.z);
    EXPECT_NEAR(horizontal, 18 * std::cos(c.pitch * m::kDeg2Rad), 1e-3f) << c.pitch;
    // Behind along the heading: the camera looks the heading's way at the truck.
    EXPECT_NEAR(back.x / horizontal, std::sin(c.heading * m::kDeg2Rad), 1e-4f) << c.heading;
    EXPECT_NEAR(back.z / horizontal, std::cos(c.heading * m::kDeg2Rad), 1e-4f) << c.heading;
  }
}

TEST(ChaseHeight, TowardTruckPlusHeightByTheDamping) {
  EXPECT_NEAR(height_step(0, 2, 8, 2, 0.1f), 2.0f, 1e-5f);  // 0.2 of the way to 10
  EXPECT_NEAR(height_step(10, 2, 8, 2, 0.1f), 10.0f, 1e-5f);
  EXPECT_NEAR(height_step(0, 2, 8, 2, 1.0f), 10.0f, 1e-5f);  // the factor is clamped
}

TEST(ChasePresets, CloseUpFromEighteenIsAboutElevenSixAfterOneSecond) {
  struct Case {
    float dt, distance_after;
  };
  for (const Case c : {Case{1 / 60.0f, 11.648f}, Case{1 / 30.0f, 11.617f}}) {
    Presets p{18, 2, 0};
    const Presets target{8, 8, 15};
    const int frames = static_cast<int>(std::lround(1 / c.dt));
    for (int i = 0; i < frames; ++i) p = preset_step(p, target, c.dt);
    EXPECT_NEAR(p.distance, c.distance_after, 5e-3f) << c.dt;
    EXPECT_NEAR(p.distance, 11.6f, 0.1f) << c.dt;
    EXPECT_NEAR(p.LimitCamAngle, 15 * (1 - (c.distance_after - 8) / 10), 5e-3f) << c.dt;  // the same rate
    EXPECT_GT(p.height, 7.95f) << c.dt;                                                   // five times as fast
  }
}

}  // namespace
}  // namespace game::chase
