// The race opponent's rules as tables: the finish stop by frame, the stuck timer, the obstacle
// rays, the arena driver's steering, gas and brake, the controller's feed, the waypoint pass and
// the reverse latch.
#include <gtest/gtest.h>

#include "game/truck/opponent_rules.hpp"

namespace game::opponent {
namespace {

using engine::Vec3;

TEST(OpponentFinishStop, LosesOneMetrePerSecondAFrameThenStopsDead) {
  // x and y are not zero, so the test can see that they pass through untouched until the last
  // frame clears the whole vector.
  Vec3 v(0.5f, -2, 30);
  int frames = 0;
  // Comparing floats exactly works here because the stop returns a true zero vector and not merely
  // a small one.
  while (v != Vec3(0)) {
    const Vec3 next = finish_stop(v);
    if (next != Vec3(0)) {
      EXPECT_FLOAT_EQ(next.z, v.z - 1);
      EXPECT_EQ(next.x, v.x);  // only z slows
      EXPECT_EQ(next.y, v.y);
    } else {
      // The slack covers rounding left over from the repeated subtraction.
      EXPECT_LE(v.z, 1.0f + 1e-5f);  // dead in the first frame at 1 m/s or less
    }
    v = next;
    // Ends the loop if the speed never reaches zero.
    ASSERT_LT(++frames, 100);
  }
  EXPECT_EQ(frames, 30);                            // 30 -> 1 takes 29 frames, the 30th stops it
  EXPECT_EQ(finish_stop(Vec3(3, 1, -5)), Vec3(0));  // backing over the line also stops
}

TEST(OpponentStuck, BacksUpAfterTwoSecondsAndDrivesOnTwoSecondsLater) {
  struct Row {
    float at;       // seconds stuck
    int direction;  // expected
  };
  // One timer runs through all rows, so the times have to rise. They sit 0.02 s to either side of
  // the switches at 2 s and 4 s, because the exact moment depends on rounding.
  const Row rows[] = {{0.0f, 1}, {1.98f, 1}, {2.02f, -1}, {3.98f, -1}, {4.02f, 1}};
  StuckTimer t;
  float now = 0;
  for (const Row& r : rows) {
    // Steps up to the row's time; the 1e-4 absorbs the error that builds up in now, so no step is
    // lost.
    while (now + 0.02f <= r.at + 1e-4f) {
      t.step(0, t.direction == 1 ? 0.0f : -0.5f, 0.02f);  // at a wall: no speed, no forward motion
      now += 0.02f;
    }
    EXPECT_EQ(t.direction, r.direction) << "at " << r.at;
  }
}

TEST(OpponentStuck, ReachingTwentyFiveEndsTheReverseEarly) {
  StuckTimer t;
  for (int i = 0; i < 110; ++i) t.step(0, 0, 0.02f);  // 2.2 s
  ASSERT_EQ(t.direction, -1);
  // Just under 25 the reverse goes on; at 25 it ends at once and the timer returns to zero, well
  // before its two seconds are up.
  t.step(24.9f, -2, 0.02f);
  EXPECT_EQ(t.direction, -1);
  t.step(25, -7, 0.02f);
  EXPECT_EQ(t.direction, 1);
  EXPECT_EQ(t.resetTime, 0);
  // Moving forward at speed never counts.
  StuckTimer moving;
  // Ten seconds, five times what a stuck truck needs to turn round.
  for (int i = 0; i < 500; ++i) moving.step(40, 11, 0.02f);
  EXPECT_EQ(moving.resetTime, 0);
}

TEST(OpponentRays, PushAwayFromTheSideFadingWithDistance) {
  struct Row {
    Ray ray;
    float distance, length, push;
  };
  // The push is a weight times (1 - distance / length), positive for left rays and negative for
  // right ones. The wide rays weigh 0.5, the others 1: WideLeft at 10 of 20 gives 0.5 x 0.5 =
  // 0.25, TightRight at 15 of 20 gives -0.25. A distance past the length gives 0; without that
  // limit, 25 of 20 would push the wrong way.
  const Row rows[] = {
      {Ray::WideLeft, 0, 20, 0.5f},   {Ray::WideRight, 0, 20, -0.5f},    {Ray::WideLeft, 10, 20, 0.25f},
      {Ray::TightLeft, 5, 20, 0.75f}, {Ray::TightRight, 15, 20, -0.25f}, {Ray::SideRight, 1.5f, 3, -0.5f},
      {Ray::SideLeft, 3, 3, 0.0f},    {Ray::TightRight, 25, 20, 0.0f},
  };
  for (const Row& r : rows) EXPECT_FLOAT_EQ(ray_push(r.ray, r.distance, r.length), r.push);
}

TEST(OpponentRays, SumSetsTheFlagsAndIgnoresWaypointsAboveOneHalf) {
  // An empty slot means the ray hit nothing, which differs from 0.0, a hit at no distance and
  // therefore the full push.
  std::optional<float> none[6];
  RayResult r = sum_rays(none, 20, 20, 3);
  EXPECT_EQ(r.rayInput, 0);
  EXPECT_FALSE(r.raycasting);
  EXPECT_FALSE(r.ignoreWaypointNow);

  std::optional<float> wide_left[6] = {0.0f, {}, {}, {}, {}, {}};  // 0.5: not above one half
  r = sum_rays(wide_left, 20, 20, 3);
  EXPECT_FLOAT_EQ(r.rayInput, 0.5f);
  EXPECT_TRUE(r.raycasting);
  EXPECT_FALSE(r.ignoreWaypointNow);

  // Slots 0, 2 and 5 are wide left, tight left and side right.
  std::optional<float> both[6] = {0.0f, {}, 10.0f, {}, {}, 1.5f};  // 0.5 + 0.5 - 0.5
  r = sum_rays(both, 20, 20, 3);
  EXPECT_FLOAT_EQ(r.rayInput, 0.5f);

  // 1 - 2 / 20 = 0.9, which is above one half, so the waypoint is ignored.
  std::optional<float> ahead[6] = {{}, {}, 2.0f, {}, {}, {}};  // a wall straight ahead on the left
  r = sum_rays(ahead, 20, 20, 3);
  EXPECT_FLOAT_EQ(r.rayInput, 0.9f);
  EXPECT_TRUE(r.ignoreWaypointNow);
}

TEST(OpponentDriver, SteeringGasAndBrakeByCase) {
  struct Row {
    const char* what;
    DriverState s;
    DriverInput want;
  };
  // raycasting follows from a push other than zero, while ignoreWaypointNow is passed by hand, so
  // a row can set it apart from the size of the push.
  auto state = [](float speed, float nav, float rays, bool ignore, int dir = 1, bool zone = false, float limit = 0,
                  bool shifting = false) {
    DriverState s;
    s.speed = speed;
    s.navSteer = nav;
    s.rays.rayInput = rays;
    s.rays.raycasting = rays != 0;
    s.rays.ignoreWaypointNow = ignore;
    s.direction = dir;
    s.inBrakeZone = zone;
    s.zoneLimit = limit;
    s.shifting = shifting;
    return s;
  };
  // Steering is nav plus rays, or rays alone while the waypoint is ignored, held to one and
  // negated in reverse: -(0.4 + 0.2) = -0.6. In the fast turns the brake is 0.85 times the
  // steering: 0.85 x 0.5 = 0.425. In the zone rows the pedals equal the gap to the limit divided
  // by the limit: (60 - 40) / 40 = 0.5 brake and (40 - 30) / 40 = 0.25 gas.
  const Row rows[] = {
      {"slow, straight", state(5, 0, 0, false), {0, 1, 0}},
      {"nav and rays add", state(5, 0.4f, 0.3f, false), {0.7f, 1, 0}},
      {"ignoring the waypoint", state(5, 0.4f, 0.8f, true), {0.8f, 1, 0}},
      {"limited to one", state(5, 0.9f, 0.5f, false), {1, 1, 0}},
      {"reversing turns the other way", state(5, 0.4f, 0.2f, false, -1), {-0.6f, 1, 0}},
      {"fast in a turn brakes", state(30, 0.5f, 0, false), {0.5f, 0.95f, 0.425f}},
      {"gas floor 0.75", state(30, 1, 0, false), {1, 0.9f, 0.85f}},
      {"shifting: no gas", state(5, 0, 0, false, 1, false, 0, true), {0, 0, 0}},
      {"in a zone above its limit", state(60, 0, 0, false, 1, true, 40), {0, 0, 0.5f}},
      {"in a zone below its limit", state(30, 0, 0, false, 1, true, 40), {0, 0.25f, 0}},
  };
  for (const Row& r : rows) {
    const DriverInput in = arena_driver(r.s);
    EXPECT_NEAR(in.steer, r.want.steer, 1e-5f) << r.what;
    EXPECT_NEAR(in.gas, r.want.gas, 1e-5f) << r.what;
    EXPECT_NEAR(in.brake, r.want.brake, 1e-5f) << r.what;
  }
}

TEST(OpponentFeed, ReverseFeedsTheGasAsBrakeAndTheLimitEasesOffNearTheTop) {
  const DriverInput in{0, 0.8f, 0.1f};
  Feed f = feed(in, 1, false, 50, 500);
  EXPECT_FLOAT_EQ(f.gas, 0.8f);
  EXPECT_FLOAT_EQ(f.brake, 0.1f);
  // In reverse the gas of 0.8 goes out as brake, and the driver's own brake of 0.1 is dropped.
  f = feed(in, -1, false, 50, 500);
  EXPECT_FLOAT_EQ(f.gas, 0);
  EXPECT_FLOAT_EQ(f.brake, 0.8f);
  // Limited: full up to 90 % of the top speed, then 10 x (1 - t).
  EXPECT_FLOAT_EQ(feed(in, 1, true, 80, 100).gas, 0.8f);
  // t is 95 / 100, so the factor is 10 x 0.05 = 0.5 and the gas 0.8 x 0.5 = 0.4.
  EXPECT_NEAR(feed(in, 1, true, 95, 100).gas, 0.4f, 1e-5f);
  // Above the top speed the factor would be negative, so it stops at zero.
  EXPECT_FLOAT_EQ(feed(in, 1, true, 120, 100).gas, 0);
}

TEST(OpponentWaypoints, PassRadiusIsOnTheGroundPlane) {
  EXPECT_TRUE(waypoint_passed(Vec3(0, 0, 0), Vec3(39, 0, 0), 40));
  // On the ground the distance is the root of 900 + 400, about 36.1.
  EXPECT_TRUE(waypoint_passed(Vec3(0, 0, 0), Vec3(30, 500, 20), 40));  // height does not count
  EXPECT_FALSE(waypoint_passed(Vec3(0, 0, 0), Vec3(30, 0, 27), 40));   // 40.4 away
  EXPECT_FALSE(waypoint_passed(Vec3(0, 0, 0), Vec3(40, 0, 0), 40));    // strictly closer
}

TEST(OpponentReverse, TheLatchLetsAHeldBrakeReverseInArenasOnly) {
  ReverseLatch arena;
  arena.step(false, true, 0, 0, 0);  // released at rest: may reverse next
  EXPECT_FALSE(arena.reversing);
  arena.step(false, true, 1, 0, 0);  // the driver's gas as brake
  EXPECT_TRUE(arena.reversing);
  // Once open, the latch stays open while the truck rolls backwards with the brake still held.
  arena.step(false, true, 1, 3, -0.8f);
  EXPECT_TRUE(arena.reversing);
  // Braking while rolling forward shuts it: the brake brakes.
  ReverseLatch rolling;
  rolling.step(false, true, 0, 0, 0);
  rolling.step(false, true, 0.5f, 20, 6);
  EXPECT_FALSE(rolling.reversing);
  // Slowing to a crawl with the brake still held does not open the latch again.
  rolling.step(false, true, 0.5f, 1, 0.2f);
  EXPECT_FALSE(rolling.reversing);

  ReverseLatch side_view;
  // The same release and press at rest as in the arena, but with the second flag off.
  for (int i = 0; i < 5; ++i) side_view.step(false, false, i == 0 ? 0.0f : 1.0f, 0, 0);
  EXPECT_FALSE(side_view.reversing);
  ReverseLatch automatic;
  // With the first flag on, the latch opens without a released step before it.
  automatic.step(true, false, 1, 0, 0);
  automatic.step(true, false, 1, 0, 0);
  EXPECT_TRUE(automatic.reversing);
}

TEST(OpponentScenes, ArenasByName) {
  // The word Arena does not decide: RacingJamEvent02 counts although it lacks the word, and
  // FreeStyleArenaScene01 below has it but does not count.
  for (const char* s : {"RacingArenaScene01", "RacingArenaScene03", "RacingArenaScene4", "RacingJamEvent02"})
    EXPECT_TRUE(race_arena_scene(s)) << s;
  for (const char* s : {"RacingScene01", "RacingScene5", "FreeStyleArenaScene01", "Menu", "Scene01Tether"})
    EXPECT_FALSE(race_arena_scene(s)) << s;
}

}  // namespace
}  // namespace game::opponent
