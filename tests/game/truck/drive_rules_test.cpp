// The engine, torque, brake, differential, clutch, gearbox and cap rules of the drive controller.
#include "game/truck/drive_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace game::drive {
namespace {

TEST(DriveRules, LaunchTorqueBelowSpeedTen) {
  EXPECT_FLOAT_EQ(launch_torque(0.0f, 8000, 20000), 20000);
  EXPECT_FLOAT_EQ(launch_torque(9.9f, 8000, 20000), 20000);
  EXPECT_FLOAT_EQ(launch_torque(10.0f, 8000, 20000), 8000);
  EXPECT_FLOAT_EQ(launch_torque(150.0f, 5000, 20000), 5000);
}

CareerTorque moving() {
  CareerTorque t;
  t.speed = 20;
  t.maxspeed = 40;
  t.front_left_rpm = 500;
  t.rear_left_rpm = 500;
  t.engine_running = true;
  t.engineTorque = 5000;
  t.clutchInput = 0.2f;
  t.gasInput = 1;
  t.boostInput = 1;
  t.differential_ratio = 1;
  t.curve_value = 0.5f;
  return t;
}

TEST(DriveRules, CareerTorqueRuleFirstMatchWins) {
  struct Case {
    const char* what;
    void (*change)(CareerTorque&);
    float expected;
  };
  const Case cases[] = {
      {"drives: torque x (1 - clutch) x gas x boost x curve", [](CareerTorque&) {}, 5000 * 0.8f * 0.5f},
      {"above its top speed", [](CareerTorque& t) { t.speed = 40.5f; }, 0},
      {"at exactly its top speed still drives", [](CareerTorque& t) { t.speed = 40; }, 2000},
      {"front-left wheel spinning forward", [](CareerTorque& t) { t.front_left_rpm = 3001; }, 0},
      {"rear-left wheel spinning backward", [](CareerTorque& t) { t.rear_left_rpm = -3001; }, 0},
      {"3000 rpm is still allowed", [](CareerTorque& t) { t.front_left_rpm = -3000; }, 2000},
      {"engine off", [](CareerTorque& t) { t.engine_running = false; }, 0},
      {"reversing slowly pulls back by the brake",
       [](CareerTorque& t) {
         t.reversing = true;
         t.brakeInput = 0.5f;
         t.speed = 10;
       },
       -(5000 * 0.8f) * 0.5f},
      {"reversing above 30",
       [](CareerTorque& t) {
         t.reversing = true;
         t.brakeInput = 1;
         t.speed = 31;
       },
       0},
      {"differential ratio scales the gas", [](CareerTorque& t) { t.differential_ratio = 0.5f; }, 1000},
      {"gas x ratio is clamped to 1", [](CareerTorque& t) { t.differential_ratio = 3; }, 2000},
      {"boost multiplies", [](CareerTorque& t) { t.boostInput = 1.5f; }, 3000},
      {"full clutch gives nothing", [](CareerTorque& t) { t.clutchInput = 1; }, 0},
      // the speed cap wins over reversing: a truck above its top speed gets no reverse torque either
      {"cap before reverse",
       [](CareerTorque& t) {
         t.speed = 45;
         t.reversing = true;
         t.brakeInput = 1;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CareerTorque t = moving();
    c.change(t);
    EXPECT_NEAR(career_wheel_torque(t), c.expected, 1e-3);
  }
}

TEST(DriveRules, RaceTorqueByGearFactor) {
  const float expected_k[] = {10, 14, 15, 4, 5, 6, 7};
  for (int g = 0; g < 7; ++g) EXPECT_FLOAT_EQ(race_gear_factor(g), expected_k[g]) << g;

  // k x boost x gas x torque / gears + clutch x 100
  EXPECT_FLOAT_EQ(race_wheel_torque(false, 50, true, 0, 1, 1, 6000, 6, 0), 10 * 1000);
  EXPECT_FLOAT_EQ(race_wheel_torque(false, 50, true, 1, 1, 1, 6000, 6, 0), 14 * 1000);
  EXPECT_FLOAT_EQ(race_wheel_torque(false, 50, true, 3, 1, 1, 6000, 6, 0), 4 * 1000);
  EXPECT_FLOAT_EQ(race_wheel_torque(false, 50, true, 5, 1, 0.5f, 6000, 6, 0.25f), 6 * 500 + 25);
  // no speed cap in races, and clutch alone still pushes
  EXPECT_FLOAT_EQ(race_wheel_torque(false, 500, true, 2, 1, 0, 6000, 6, 1), 100);
  EXPECT_FLOAT_EQ(race_wheel_torque(true, 30.5f, true, 2, 1, 1, 6000, 6, 0), 0);
  EXPECT_FLOAT_EQ(race_wheel_torque(true, 30.0f, true, 0, 1, 1, 6000, 6, 0), 10000);
  EXPECT_FLOAT_EQ(race_wheel_torque(false, 10, false, 0, 1, 1, 6000, 6, 1), 0);
}

TEST(DriveRules, BrakeBranches) {
  struct Case {
    const char* what;
    float handbrake, brake_input, gas;
    bool reversing;
    std::optional<float> fl, fr, rl, rr;
  };
  const float B = 20000;
  const std::optional<float> keep;
  const Case cases[] = {
      {"handbrake: rears only, fronts keep", 0.8f, 1, 0, false, keep, keep, B * 0.8f, B * 0.8f},
      {"brake pedal: fronts full, rears half", 0, 0.5f, 0, false, B * 0.5f, B * 0.5f, B * 0.25f, B * 0.25f},
      {"brake pedal while reversing releases all four", 0, 1, 0, true, 0.f, 0.f, 0.f, 0.f},
      {"released brake, no gas: a light hold", 0, 0, 0, false, B / 50, B / 50, B / 50, B / 50},
      {"released brake with gas: free", 0, 0.05f, 0.5f, false, 0.f, 0.f, 0.f, 0.f},
      {"brake of exactly 0.1 changes nothing", 0, 0.1f, 0, false, keep, keep, keep, keep},
      {"handbrake of exactly 0.1 falls through to the pedal", 0.1f, 1, 0, false, B, B, B / 2, B / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BrakeTorques b = brake_torques(c.handbrake, c.brake_input, c.gas, c.reversing, B);
    EXPECT_EQ(b.front_left, c.fl);
    EXPECT_EQ(b.front_right, c.fr);
    EXPECT_EQ(b.rear_left, c.rl);
    EXPECT_EQ(b.rear_right, c.rr);
  }
}

TEST(DriveRules, Differential) {
  // both at rest: ratios 1, no division by zero
  DifferentialRatios d = differential(0, 0, true);
  EXPECT_FLOAT_EQ(d.left, 1);
  EXPECT_FLOAT_EQ(d.right, 1);
  EXPECT_FLOAT_EQ(d.difference, 0);
  EXPECT_FALSE(std::isnan(d.left) || std::isnan(d.right));

  // the left wheel spinning 100 rpm faster (absolute rpm counts): difference clamped to -50
  d = differential(-300, 200, true);
  EXPECT_FLOAT_EQ(d.difference, -50);
  EXPECT_NEAR(d.right, (-50 + 505) / 500.0f, 1e-6);  // 0.91
  EXPECT_FLOAT_EQ(d.left, 1);                        // (505 + 50) / 500 clamped
  d = differential(10, 40, true);
  EXPECT_FLOAT_EQ(d.difference, 30);
  EXPECT_FLOAT_EQ(d.right, 1);
  EXPECT_NEAR(d.left, (50 + 5 - 30) / 50.0f, 1e-6);  // 0.5
  d = differential(1000, 0, true);
  EXPECT_FLOAT_EQ(d.difference, -50);
  EXPECT_NEAR(d.right, (-50 + 1005) / 1000.0f, 1e-6);
  EXPECT_FLOAT_EQ(d.left, 1);

  d = differential(10, 40, false);
  EXPECT_FLOAT_EQ(d.left, 1);
  EXPECT_FLOAT_EQ(d.right, 1);
}

TEST(DriveRules, ClutchHoldsAtStandstillUntilSixteenNineteenthsOfThePedal) {
  ClutchIn in;
  in.clutchInput = 1;
  in.speed = 0;
  in.first_gear_top_speed = 60;
  in.wheel_speed = 0;
  in.dt = 1.0f / 60;
  for (float pedal : {0.0f, 0.5f, 0.84f, 16.0f / 19.0f - 1e-4f}) {
    in.pedal = pedal;
    EXPECT_FLOAT_EQ(clutch_step(in), 1) << pedal;
  }
  in.pedal = 1;  // target 0.25: the clutch moves towards it at 50 per second
  EXPECT_FLOAT_EQ(clutch_step(in), 0.25f);
  in.dt = 1.0f / 600;
  EXPECT_NEAR(clutch_step(in), 1 - 50.0f / 600, 1e-5);
  in.dt = 1.0f / 60;
  in.clutchInput = 0.3f;
  EXPECT_NEAR(clutch_step(in), 0.25f, 1e-6);

  // the handbrake at standstill closes it at 10 per second
  in.clutchInput = 0;
  in.handbrakeInput = 0.1f;
  EXPECT_NEAR(clutch_step(in), 10.0f / 60, 1e-6);

  // above first gear's top speed it opens during a change and closes otherwise
  in.handbrakeInput = 0;
  in.speed = 61;
  in.clutchInput = 0.5f;
  EXPECT_NEAR(clutch_step(in), 0.5f - 10.0f / 60, 1e-6);
  in.changingGear = true;
  EXPECT_NEAR(clutch_step(in), 0.5f + 10.0f / 60, 1e-6);
}

TEST(DriveRules, AutomaticShiftThresholds) {
  const std::vector<float> gears = {60, 100, 140, 180, 220, 260};
  struct Case {
    int gear;
    bool changing;
    float speed, fl_rpm;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {0, false, 65.9f, 10, std::nullopt},   // below 60 x 1.1
      {0, false, 66.0f, 10, 1},              // at it
      {0, false, 70.0f, -1, std::nullopt},   // wheel turning backwards
      {0, true, 90.0f, 10, std::nullopt},    // one change at a time
      {5, false, 400.0f, 10, std::nullopt},  // top gear
      {4, false, 242.0f, 10, 5},
      {2, false, 89.9f, 10, 1},  // below 100 x 0.9
      {2, false, 90.0f, 10, std::nullopt},
      {1, false, 10.0f, 10, 0},
      {0, false, 0.0f, 0, std::nullopt},  // nothing below first gear
      {1, true, 10.0f, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gear " << c.gear << " speed " << c.speed);
    EXPECT_EQ(automatic_shift(c.gear, 6, c.changing, c.speed, gears, c.fl_rpm), c.expected);
  }
  // a short gear list is read at its last entry instead of past its end
  EXPECT_FLOAT_EQ(gear_top_speed({60, 100}, 4), 100);
  EXPECT_FLOAT_EQ(gear_top_speed({}, 0), 0);
}

TEST(DriveRules, ReverseLatch) {
  struct Case {
    const char* what;
    bool arena;
    float brake, fwd, speed;
    bool autoReverse, latch;
    bool reversing, latch_after;
  };
  const Case cases[] = {
      {"stopped with the latch open: reverses", false, 1, 0, 0, false, true, true, true},
      {"latch closed: brakes only, stays closed", false, 1, 0, 0, false, false, false, false},
      {"brake released when slow opens the latch", false, 0, 0, 0, false, false, false, true},
      {"brake of 0.1 is not a reverse nor a release", false, 0.1f, 0, 0, false, true, false, true},
      {"braking while rolling forward closes it", false, 0.5f, 5, 15, false, true, false, false},
      {"rolling forward at 1 m/s keeps it", false, 0.5f, 1, 15, false, true, false, true},
      {"auto reverse keeps it open", false, 0.5f, 5, 15, true, false, false, true},
      {"arenas never reverse", true, 1, 0, 0, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReverseState s = reverse_step(c.arena, c.brake, c.fwd, c.speed, c.autoReverse, c.latch);
    EXPECT_EQ(s.reversing, c.reversing);
    EXPECT_EQ(s.canGoReverseNow, c.latch_after);
  }
}

TEST(DriveRules, EngineSpeedTargetAndStall) {
  // standstill, clutch fully in: the target is the pedal's share of the top, at least idle x clutch
  EXPECT_FLOAT_EQ(engine_rpm_target(0, 0, 60, 3000, 7000, 1, 0), 3000);
  EXPECT_FLOAT_EQ(engine_rpm_target(0, 0, 60, 3000, 7000, 1, 1), 7000);
  // clutch out, wheel at the gear's top x 1.25: full engine speed
  EXPECT_FLOAT_EQ(engine_rpm_target(75, 0, 60, 3000, 7000, 0, 0), 7000);
  // clutch out, wheels still: r = -(idle x (gear + 1)), plus idle, clamped to idle x 0
  EXPECT_FLOAT_EQ(engine_rpm_target(0, 2, 60, 3000, 7000, 0, 1), 0);
  EXPECT_FLOAT_EQ(engine_rpm_target(0, 0, 0, 3000, 7000, 0, 0), 7000);  // no top speed: no division

  EXPECT_TRUE(engine_stalls(1499, 3000, false, true));
  EXPECT_FALSE(engine_stalls(1500, 3000, false, true));
  EXPECT_FALSE(engine_stalls(0, 3000, true, true));
  EXPECT_FALSE(engine_stalls(0, 3000, false, false));
}

TEST(DriveRules, SpeedSteeringAndDrag) {
  EXPECT_FLOAT_EQ(speed_of({3, 4, 0}), 15);
  EXPECT_FLOAT_EQ(wheel_speed(100, 1.5f, 100, 1.5f), 300 * 0.5f / 3.25f);
  EXPECT_FLOAT_EQ(wheel_speed(-100, 1.5f, -100, 1.5f), 300 * 0.5f / 3.25f);
  EXPECT_FLOAT_EQ(steer_limit(40, 10, 100, 0), 40);
  EXPECT_FLOAT_EQ(steer_limit(40, 10, 100, 50), 25);
  EXPECT_FLOAT_EQ(steer_limit(40, 10, 100, 300), 10);
  EXPECT_FLOAT_EQ(drag_from_acceleration(-20), 0);
  EXPECT_FLOAT_EQ(drag_from_acceleration(6), 0.2f);
  EXPECT_FLOAT_EQ(drag_from_acceleration(60), 0.4f);
}

TEST(DriveRules, SpeedCapsOneMetrePerSecondPerStep) {
  struct Case {
    engine::Vec3 v;
    bool racing_or_arena;
    engine::Vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, 36}, false, {0, 0, 35}},       {{0, 0, 35}, false, {0, 0, 35}},
      {{0, 0, 36}, true, {0, 0, 36}},  // races and arenas keep their speed
      {{0, 16, 0}, true, {0, 15, 0}},        {{0, 16, 0}, false, {0, 15, 0}},
      {{0, -40, -40}, false, {0, -40, -40}}, {{5, 20, 50}, false, {5, 19, 49}},
  };
  for (const Case& c : cases) {
    const engine::Vec3 v = capped_velocity(c.v, c.racing_or_arena);
    EXPECT_FLOAT_EQ(v.x, c.expected.x);
    EXPECT_FLOAT_EQ(v.y, c.expected.y);
    EXPECT_FLOAT_EQ(v.z, c.expected.z);
  }
}

TEST(DriveRules, UprightTargetIsNormalisedAndKeepsItsW) {
  engine::Quat target(1, 0, 0, 0);  // w, x, y, z: the set-up rotation of a truck facing +z
  const engine::Quat pitched = engine::math::euler(30, 20, 10);
  const engine::Quat t = upright_target(target, pitched);
  EXPECT_NEAR(glm::length(t), 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(target.w, 1);  // the stored part keeps the set-up w
  EXPECT_FLOAT_EQ(target.x, pitched.x);
  EXPECT_FLOAT_EQ(target.y, 0);
  EXPECT_FLOAT_EQ(target.z, pitched.z);
  // the target keeps no yaw, and the truck's lean points the same way
  EXPECT_NEAR(t.y, 0, 1e-7);
  EXPECT_GT(t.x * pitched.x, 0);

  // a set-up rotation whose w is 0 with an upright truck gives no zero or NaN quaternion
  engine::Quat flat(0, 0, 1, 0);
  const engine::Quat u = upright_target(flat, engine::Quat(1, 0, 0, 0));
  EXPECT_NEAR(glm::length(u), 1.0f, 1e-6);
}

}  // namespace
}  // namespace game::drive
