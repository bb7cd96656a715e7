// The career truck's rules as plain functions: the set-up tables, the level clock, the wheelie
// pay, the per-frame stunt logic over scripted samples, the flash choice, the finish grading and
// the wreck's debris speeds.
#include "game/truck/car_new_rules.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.hpp"

namespace game::career {
namespace {

TEST(CareerSetUp, MassByTruckAndWheelScaleByStoredSize) {
  const std::pair<int, float> masses[] = {{0, 1500},  {1, 1550},  {5, 1420},  {6, 1700}, {7, 1400},
                                          {11, 1700}, {12, 1400}, {13, 1500}, {-1, 1500}};
  for (const auto& [truck, mass] : masses) EXPECT_FLOAT_EQ(truck_mass(truck), mass) << truck;
  // Absent (read as 0), small and upgraded wheel sizes.
  EXPECT_FLOAT_EQ(wheel_scale(0), 2.1f);
  EXPECT_FLOAT_EQ(wheel_scale(1.2f), 2.1f);
  EXPECT_FLOAT_EQ(wheel_scale(1.8f), 2.34f);
}

TEST(CareerWheelies, PayTheWholeProductUpToTheKindsCap) {
  struct Case {
    Wheelie kind;
    float seconds;
    int pay;
  };
  const Case cases[] = {{Wheelie::Front, 7.5f, 70},  {Wheelie::Back, 7.5f, 140}, {Wheelie::Side, 0.03f, 0},
                        {Wheelie::Front, 3.99f, 39}, {Wheelie::Back, 2.0f, 40},  {Wheelie::Side, 6.5f, 195},
                        {Wheelie::Side, 1e30f, 210}};
  for (const Case& c : cases) EXPECT_EQ(wheelie_pay(c.kind, c.seconds), c.pay) << c.seconds;
}

TEST(CareerClock, CountsSecondsWithinTheMinuteAndWholeMinutes) {
  LevelClock c;
  struct Step {
    float elapsed;
    int seconds, minutes;
  };
  // Physics steps of 0.02 s around the turn of the minute: the step that reaches 60 holds 60
  // seconds with the minute already counted; the next starts again near 0.
  const Step steps[] = {{0.5f, 0, 0},   {59.98f, 59, 0},  {60.0f, 60, 1}, {60.02f, 0, 1},
                        {85.4f, 25, 1}, {120.01f, 60, 2}, {120.03f, 0, 2}};
  for (const Step& s : steps) {
    clock_step(c, s.elapsed);
    EXPECT_EQ(c.seconds, s.seconds) << s.elapsed;
    EXPECT_EQ(c.minutes, s.minutes) << s.elapsed;
  }
}

// A frame of a truck resting upright on flat ground, 1 m above it.
StuntSample upright(float time, float dt = 1.0f / 60.0f) {
  StuntSample s;
  s.hit = true;
  s.distance = 1;
  s.up_dot_down = -1;
  s.time = time;
  s.dt = dt;
  return s;
}

TEST(CareerStunts, TheFlightTestsBounds) {
  struct Case {
    bool hit;
    float distance, x, z;
    bool flying;
  };
  const Case cases[] = {
      {true, 2.9f, 0, 0, false},  {true, 3.0f, 0, 0, true}, {false, 1, 0, 0, true},   {true, 1, 110, 0, false},
      {true, 1, 111, 0, true},    {true, 1, 300, 0, false}, {true, 1, 0, 270, false}, {true, 1, 0, 271, true},
      {true, 1, 0, 335, false},   {true, 1, 0, 30, false},  {true, 1, 0, 45, true},   {true, 1, 0, 90, false},
      {true, 1, 350, 359, false},
  };
  for (const Case& c : cases) {
    StuntState st;
    StuntSample s = upright(1);
    s.hit = c.hit;
    s.distance = c.distance;
    s.x = c.x;
    s.z = c.z;
    stunt_frame(st, s);
    EXPECT_EQ(st.flying, c.flying) << c.distance << " x " << c.x << " z " << c.z << " hit " << c.hit;
  }
}

// Upside down at `time` with pitch x, upright again `later` seconds on; the frames between are
// on their side. Returns {flips, back flips}.
std::pair<int, int> roll_over(float x, float later) {
  StuntState st;
  int flips = 0, back = 0;
  auto run = [&](StuntSample s) {
    const StuntFrame f = stunt_frame(st, s);
    flips += f.flip;
    back += f.back_flip;
  };
  StuntSample s = upright(10);
  s.hit = false;
  s.x = x;
  s.up_dot_down = 1;
  run(s);
  for (float t = 10.5f; t < 10 + later; t += 0.5f) {
    StuntSample side = upright(t);
    side.hit = false;
    side.x = 90;
    side.up_dot_down = 0;
    run(side);
  }
  run(upright(10 + later));
  return {flips, back};
}

TEST(CareerStunts, AFlipCountsUprightAgainWithinFiveSecondsNamedByThePitchUpsideDown) {
  EXPECT_EQ(roll_over(2, 3), std::make_pair(1, 0));
  EXPECT_EQ(roll_over(2, 5.5f), std::make_pair(0, 0));
  EXPECT_EQ(roll_over(350, 3), std::make_pair(0, 1));
  EXPECT_EQ(roll_over(20, 3), std::make_pair(0, 0));  // nothing begins between 5 and 345
}

// The apex report over successive ground distances; returns {reported metres or -1, pay}.
std::pair<int, int> jump(const std::vector<float>& distances) {
  StuntState st;
  int reported = -1, pay = 0, reports = 0;
  float t = 0;
  for (float d : distances) {
    StuntSample s = upright(t += 0.1f);
    s.distance = d;
    const StuntFrame f = stunt_frame(st, s);
    if (f.airborne) {
      reported = *f.airborne;
      pay += f.pay;
      ++reports;
    }
  }
  EXPECT_LE(reports, 1);
  return {reported, pay};
}

TEST(CareerStunts, TheJumpApexIsTheFirstFrameNoHigherAtFiveMetresOrMore) {
  EXPECT_EQ(jump({4, 6, 9.7f, 9.6f}), std::make_pair(9, 20));
  EXPECT_EQ(jump({4, 5.2f, 5.1f}), std::make_pair(5, 20));
  EXPECT_EQ(jump({4, 5.2f, 4.9f}), std::make_pair(-1, 0));
  EXPECT_EQ(jump({4, 4.9f, 4.5f}), std::make_pair(-1, 0));
  // A second rise without coming below 5 m reports nothing more.
  EXPECT_EQ(jump({4, 6, 9, 8, 7, 8, 9, 8}), std::make_pair(9, 20));
  // Below 5 m in between: the second jump is a jump of its own.
  StuntState st;
  int reports = 0;
  float t = 0;
  for (float d : {6.f, 9.f, 8.f, 3.f, 6.f, 7.f, 6.5f}) {
    StuntSample s = upright(t += 0.1f);
    s.distance = d;
    reports += stunt_frame(st, s).airborne.has_value();
  }
  EXPECT_EQ(reports, 2);
}

TEST(CareerStunts, AMissedRayKeepsTheLastDistanceSoAHighTruckMeetsItsApex) {
  StuntState st;
  StuntSample s = upright(0.1f);
  s.distance = 7;
  stunt_frame(st, s);
  s.hit = false;
  s.distance = 0;
  const StuntFrame f = stunt_frame(st, s);
  ASSERT_TRUE(f.airborne);
  EXPECT_EQ(*f.airborne, 7);
  EXPECT_FLOAT_EQ(st.distanceToGround, 7);
}

// Lying with pitch x and roll z for `seconds` at uneven frame steps; true when the wreck starts.
bool lies(float x, float z, float seconds, StuntState& st) {
  const float steps[] = {1.0f / 60, 1.0f / 30, 0.05f, 1.0f / 45};
  float t = 0;
  int i = 0;
  while (t < seconds) {
    const float dt = steps[i++ % 4];
    StuntSample s = upright(t += dt, dt);
    s.x = x;
    s.z = z;
    if (stunt_frame(st, s).wreck) return true;
  }
  return false;
}

TEST(CareerStunts, LyingTippedOverForMoreThanSixSecondsWrecks) {
  for (float z : {120.f, 290.f}) {
    StuntState st;
    EXPECT_TRUE(lies(0, z, 6.2f, st)) << z;
    EXPECT_FLOAT_EQ(st.resetTimer, 0);
  }
  for (float z : {100.f, 305.f}) {
    StuntState st;
    EXPECT_FALSE(lies(0, z, 30, st)) << z;
  }
  StuntState pitched;
  EXPECT_TRUE(lies(200, 0, 6.2f, pitched));
  // Righted after 5.9 s: the timer starts again.
  StuntState st;
  EXPECT_FALSE(lies(0, 120, 5.9f, st));
  stunt_frame(st, upright(6));
  EXPECT_FLOAT_EQ(st.resetTimer, 0);
  EXPECT_FALSE(lies(0, 120, 5.9f, st));
}

TEST(CareerStunts, HintsShowInTheAirAndTheTiltTurnsPastItsDeadZone) {
  StuntState st;
  StuntSample s = upright(1);
  s.hit = false;
  s.x = 60;
  s.tilt = {0.005f, 0, 0};
  StuntFrame f = stunt_frame(st, s);
  EXPECT_TRUE(f.pitch_hint);
  EXPECT_FALSE(f.roll_hint);
  EXPECT_EQ(f.torque, engine::Vec3(0));
  s.tilt = {0.3f, 0, -0.2f};
  f = stunt_frame(st, s);
  EXPECT_FLOAT_EQ(f.torque.x, 1.5f);
  EXPECT_FLOAT_EQ(f.torque.z, 0);  // no roll hint, no roll control
  s.x = 0;
  s.z = 300;
  f = stunt_frame(st, s);
  EXPECT_FALSE(f.pitch_hint);
  EXPECT_TRUE(f.roll_hint);
  EXPECT_FLOAT_EQ(f.torque.z, 1.0f);
  // On the ground neither shows.
  f = stunt_frame(st, upright(2));
  EXPECT_FALSE(f.pitch_hint || f.roll_hint);
}

TEST(CareerFlashes, TheFirstDarkFlashFiveToThirtyAheadFromWhereTheLastOneWas) {
  // Truck at z 100: spots 4, 12, 12 (lit), 20 and 40 ahead.
  std::vector<FlashSpot> spots = {{false, 104}, {false, 112}, {true, 112}, {false, 120}, {false, 140}};
  int cur = 0;
  EXPECT_EQ(make_flash(spots, 100, cur), std::optional<std::size_t>(1));
  EXPECT_EQ(cur, 2);
  spots[1].on = true;
  // The lit one is passed over and the next suitable one is used.
  EXPECT_EQ(make_flash(spots, 100, cur), std::optional<std::size_t>(3));
  EXPECT_EQ(cur, 4);
  // None left from there: the next attempt starts from the first entry again.
  EXPECT_EQ(make_flash(spots, 100, cur), std::nullopt);
  EXPECT_EQ(cur, 0);
  spots[1].on = false;
  EXPECT_EQ(make_flash(spots, 100, cur), std::optional<std::size_t>(1));
  // 4 ahead is never chosen, nor exactly 5 or 30.
  std::vector<FlashSpot> near = {{false, 104}, {false, 105}, {false, 130}};
  cur = 0;
  EXPECT_EQ(make_flash(near, 100, cur), std::nullopt);
}

TEST(CareerGrading, BonusStarsAndShare) {
  struct Case {
    int carsleft, cars, minutes, seconds;
    int bonus;
    int stars;
  };
  const Case cases[] = {
      {10, 10, 1, 25, 35, 3},  // 3000 / 85
      {9, 10, 1, 25, 0, 2},    // a whole-number share: 0 until all are crushed
      {24, 25, 0, 40, 0, 3},  {23, 25, 0, 40, 0, 2}, {22, 25, 0, 40, 0, 1}, {10, 10, 2, 0, 25, 3},  // 3000 / 120
      {10, 10, 2, 60, 25, 3},  // the step of the turn: 60 seconds with the minute counted
      {10, 10, 0, 0, 0, 3},    // no time, no bonus
      {20, 10, 1, 25, 70, 3},  // panes count too: a share of 2
      {5, 0, 1, 0, 0, 1},      // no "carsCount": no bonus, one star
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carsleft << "/" << c.cars << " at " << c.minutes << ":" << c.seconds);
    EXPECT_EQ(finish_bonus(c.carsleft, c.cars, {c.seconds, c.minutes}), c.bonus);
    EXPECT_EQ(stars_for(crushed_share(c.carsleft, c.cars, 0)), c.stars);
  }
  EXPECT_FLOAT_EQ(crushed_share(24, 25, 0), 96);
  EXPECT_FLOAT_EQ(crushed_share(3, 0, 42), 42);
}

TEST(CareerGrading, TheLevelAchievementByScene) {
  const std::pair<const char*, const char*> named[] = {{"Scene01", "DBLevel1"},
                                                       {"Scene07", "DBLevel7"},
                                                       {"Scene09", "DBLevel9"},
                                                       {"Scene010", "DBLevel10"},
                                                       {"Scene021", "DBLevel21"}};
  for (const auto& [scene, id] : named) EXPECT_EQ(level_achievement(scene), std::optional<std::string>(id)) << scene;
  for (const char* none : {"Scene4", "Scene9", "Scene022", "Scene7", "DriveTest", "RacingScene01", ""})
    EXPECT_EQ(level_achievement(none), std::nullopt) << none;
}

TEST(CareerWreck, WheelsFlyOutwardUpAndAlongWithinTheirBounds) {
  engine::random::seed(3);
  int seen_low = 0, seen_high = 0;
  for (int k = 0; k < 200; ++k) {
    for (int w = 0; w < 4; ++w) {
      const engine::Vec3 v = debris_wheel_velocity(w);
      const bool left = w % 2 == 0, front = w < 2;
      EXPECT_TRUE(left ? (v.x == -1 || v.x == -2) : (v.x == 1 || v.x == 2)) << v.x;
      EXPECT_GE(v.y, 3);
      EXPECT_LE(v.y, 5);
      if (front) {
        EXPECT_GE(v.z, 3);
        EXPECT_LE(v.z, 5);
      } else {
        EXPECT_LE(v.z, -3);
        EXPECT_GE(v.z, -5);
      }
      seen_low += v.y == 3;
      seen_high += v.y == 5;
    }
  }
  EXPECT_GT(seen_low, 0);
  EXPECT_GT(seen_high, 0);
  EXPECT_EQ(draw_toward(4, 4), 4);
}

}  // namespace
}  // namespace game::career
