// The truck's presentation rules called directly: sound levels, the skid test and volume, camber,
// lights, the chassis lean, dents and their repair, and the tipped-over timer.
#include "game/truck/presentation_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace game::drive {
namespace {

using engine::Vec3;

TEST(EngineSound, PitchFollowsTheRpmWhileRunningAndVolumeTheClampedPedal) {
  const SoundLevels l;
  struct Case {
    float pedal, rpm;
    bool running;
    float on_volume, off_volume, pitch;
  };
  const Case cases[] = {
      {0.0f, 0, true, 0.05f, 0.5f, 0.75f},      // idle: the floor, the off source at its 0.5 cap
      {1.0f, 8000, true, 0.85f, 0.05f, 1.75f},  // full: both caps, top pitch
      {0.5f, 4000, true, 0.5f, 0.5f, 1.25f},    // halfway
      {0.3f, 12000, true, 0.3f, 0.5f, 1.75f},   // rpm past the top holds the top pitch
      {1.0f, 8000, false, 0.85f, 0.05f, 0.0f},  // a stopped engine drops its pitch to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pedal);
    const VolumePitch on = engine_on_target(l, c.pedal, c.rpm, 8000, c.running);
    const VolumePitch off = engine_off_target(l, c.pedal, c.rpm, 8000, c.running);
    EXPECT_FLOAT_EQ(on.volume, c.on_volume);
    EXPECT_FLOAT_EQ(off.volume, c.off_volume);
    EXPECT_FLOAT_EQ(on.pitch, c.pitch);
    EXPECT_FLOAT_EQ(off.pitch, c.pitch);
  }
  // One frame moves a level by 5 x frame time of the way.
  EXPECT_FLOAT_EQ(sound_move(0, 1, 0.02f), 0.1f);
  EXPECT_FLOAT_EQ(sound_move(0, 1, 1.0f), 1.0f);
}

TEST(WindAndBrake, WindBySpeedShareAndBrakeSilentInReverse) {
  const SoundLevels l;
  EXPECT_FLOAT_EQ(wind_volume(l, 0, 40), 0);
  EXPECT_FLOAT_EQ(wind_volume(l, 20, 40), 0.125f);
  EXPECT_FLOAT_EQ(wind_volume(l, 80, 40), 0.25f);
  EXPECT_FLOAT_EQ(brake_volume(l, false, 1, 100), 0.35f);
  EXPECT_FLOAT_EQ(brake_volume(l, false, 0.5f, 25), 0.35f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(brake_volume(l, false, 1, -100), 0);  // rolling back: nothing
  EXPECT_FLOAT_EQ(brake_volume(l, true, 1, 100), 0);    // reversing: silent
}

TEST(GroundMaterial, OnlyTheInstanceNameOfGrassOrSandCounts) {
  EXPECT_EQ(ground_from_material("Grass (Instance)", "Grass", "Sand"), Ground::Grass);
  EXPECT_EQ(ground_from_material("Sand (Instance)", "Grass", "Sand"), Ground::Sand);
  EXPECT_EQ(ground_from_material("Grass", "Grass", "Sand"), Ground::Asphalt);  // the shared one's name
  EXPECT_EQ(ground_from_material("Default (Instance)", "Grass", "Sand"), Ground::Asphalt);
  EXPECT_EQ(ground_from_material(" (Instance)", "", ""), Ground::Asphalt);  // no materials loaded
}

TEST(Skid, ThresholdsPerGround) {
  struct Case {
    Ground g;
    Slip f, r;
    float world_speed;
    bool skids;
  };
  const Case cases[] = {
      {Ground::Asphalt, {0.25f, 0}, {0, 0}, 10, false},  // at the limit
      {Ground::Asphalt, {0.26f, 0}, {0, 0}, 10, true},
      {Ground::Asphalt, {0, 0}, {-0.26f, 0}, 10, true},  // either sign, either wheel
      {Ground::Asphalt, {0, 0.7f}, {0, 0}, 10, false},
      {Ground::Asphalt, {0, 0}, {0, -0.71f}, 10, true},
      {Ground::Asphalt, {0, 0}, {0, 0}, 30, false},  // speed alone never on asphalt
      {Ground::Grass, {0.21f, 0}, {0, 0}, 1, true},  // a lower sideways limit
      {Ground::Grass, {0, 0}, {0, 0}, 5, false},
      {Ground::Sand, {0, 0}, {0, 0}, 5.01f, true},  // rolling faster than 5 m/s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.g) << " " << c.f.sideways << " " << c.r.forward);
    EXPECT_EQ(skidding(c.g, c.f, c.r, c.world_speed), c.skids);
  }
}

TEST(Skid, GrassAtSixMetresASecondWithoutSlipSoundsAtItsFloor) {
  const float speed = 18;  // 6 m/s in the game's unit
  const float floor = skid_floor(Ground::Grass, speed);
  EXPECT_FLOAT_EQ(floor, 0.35f * 18 / 35);
  EXPECT_FLOAT_EQ(skid_volume(Ground::Grass, {}, {}, 6, floor, 0, 1.0f / 60), floor);
  EXPECT_FLOAT_EQ(skid_floor(Ground::Asphalt, speed), 0);
  EXPECT_FLOAT_EQ(skid_floor(Ground::Sand, 100), 0.35f);
  // The two grounds weigh the sideways slips differently.
  EXPECT_FLOAT_EQ(skid_volume(Ground::Asphalt, {0.5f, 0}, {0.5f, 0.2f}, 10, 0, 0, 0.01f), 0.5f + 0.05f + 0.1f);
  EXPECT_FLOAT_EQ(skid_volume(Ground::Sand, {0.5f, 0}, {0.5f, 0.2f}, 10, 0, 0, 0.01f), 0.1f + 0.1f);
  EXPECT_FLOAT_EQ(skid_volume(Ground::Asphalt, {3, 0}, {}, 10, 0, 0, 0.01f), 1);  // at most 1
  // Not skidding, or crawling under 1 m/s: it fades by 1.25 a second, down to 0.
  EXPECT_FLOAT_EQ(skid_volume(Ground::Asphalt, {}, {}, 10, 0, 0.5f, 0.2f), 0.25f);
  EXPECT_FLOAT_EQ(skid_volume(Ground::Asphalt, {0.9f, 0}, {}, 0.9f, 0, 0.1f, 0.2f), 0);
}

TEST(Camber, SignBySideOverTheLoad) {
  EXPECT_FLOAT_EQ(camber(0, true), 1);
  EXPECT_FLOAT_EQ(camber(0, false), -1);
  EXPECT_FLOAT_EQ(camber(4000, true), 0);
  EXPECT_FLOAT_EQ(camber(6000, true), -0.5f);
  EXPECT_FLOAT_EQ(camber(6000, false), 0.5f);
  EXPECT_FLOAT_EQ(camber(20000, false), 1);
}

TEST(Lights, BrakeAndReverse) {
  EXPECT_FLOAT_EQ(brake_light(false, 0.3f), 0.6f);
  EXPECT_FLOAT_EQ(brake_light(false, 0.8f), 1);
  EXPECT_FLOAT_EQ(brake_light(true, 0.8f), 0);  // off in reverse
  EXPECT_FLOAT_EQ(reverse_light(true, 0.3f, 0, 0.02f), 0.6f);
  EXPECT_FLOAT_EQ(reverse_light(false, 0.3f, 1, 0.02f), 0.9f);  // fading out
  EXPECT_FLOAT_EQ(reverse_light(false, 0.3f, 1, 1), 0);
}

TEST(ChassisLean, FollowsTheTurnsAndHoldsBackAtThree) {
  ChassisLeanIn in;
  in.world_angular_velocity = {0.5f, 0, 0};
  in.local_angular_velocity_y = 0.25f;
  in.dt = 0.1f;
  ChassisLeanOut out = chassis_lean(in);
  EXPECT_FLOAT_EQ(out.verticalLean, 0.3f * 2);    // 30% of the way to 0.5 x 4
  EXPECT_FLOAT_EQ(out.horizontalLean, 0.3f * 1);  // 30% of the way to 0.25 x 4
  EXPECT_TRUE(out.apply);
  in.world_angular_velocity = {10, 0, 0};
  in.dt = 1;
  EXPECT_FLOAT_EQ(chassis_lean(in).verticalLean, 3);
  // Backwards the sideways slip picks the side.
  in.local_forward_velocity = -2;
  in.rear_right_sideways_slip = 0.4f;
  EXPECT_FLOAT_EQ(chassis_lean(in).horizontalLean, -1);
  in.rear_right_sideways_slip = -0.4f;
  EXPECT_FLOAT_EQ(chassis_lean(in).horizontalLean, 1);
  // At rest nothing is applied.
  EXPECT_FALSE(chassis_lean(ChassisLeanIn{}).apply);
}

// A flat grid of vertices 5 cm apart, 2 m square, in the plane z = 0.
std::vector<Vec3> grid() {
  std::vector<Vec3> v;
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 40; ++j) v.push_back({-1 + 0.05f * i, -1 + 0.05f * j, 0});
  return v;
}

TEST(Dent, StaysInsideTheRadiusAndNeverBeyondTheMaximum) {
  const std::vector<Vec3> rest = grid();
  std::vector<Vec3> v = rest;
  const DentSettings s;  // radius 0.5, maximum 0.5
  int draws = 0;
  auto unit = [&] {
    ++draws;
    return Vec3(0, 0, 1);
  };
  // A hard hit pushing in along -z, dented again and again at two points.
  for (int i = 0; i < 20; ++i)
    dent_vertices(v, rest, {{0, 0, 0}, {0.3f, 0, 0}}, {0, 0, -2}, 1, engine::Quat(1, 0, 0, 0), s, unit);
  float deepest = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const float moved = engine::math::distance(v[i], rest[i]);
    EXPECT_LE(moved, 0.5f + 1e-5f);
    deepest = std::max(deepest, moved);
    // Outside the radius of both points nothing moved.
    const bool near = engine::math::distance(rest[i], {0, 0, 0}) < 0.5f ||
                      engine::math::distance(rest[i], {0.3f, 0, 0}) < 0.5f;
    if (!near) {
      EXPECT_EQ(v[i], rest[i]) << i;
    }
  }
  EXPECT_NEAR(deepest, 0.5f, 1e-5f);  // held at the maximum
  EXPECT_GT(draws, 0);
  // The centre went in (-z), not out.
  EXPECT_LT(v[20 * 41 + 20].z, -0.4f);
}

TEST(Dent, ScalesWithTheFactorAndTheRotation) {
  const std::vector<Vec3> rest = {{0, 0, 0}, {0.25f, 0, 0}};
  DentSettings s;
  s.randomizeVertices = 0;
  std::vector<Vec3> v = rest;
  dent_vertices(v, rest, {{0, 0, 0}}, {0, 0, -0.1f}, 2, engine::Quat(1, 0, 0, 0), s, [] { return Vec3(0); });
  EXPECT_NEAR(v[0].z, -0.2f, 1e-6f);  // the full push at the point, times the factor
  EXPECT_NEAR(v[1].z, -0.1f, 1e-6f);  // half way out, half the push
  v = rest;
  dent_vertices(v, rest, {{0, 0, 0}}, {0, 0, -0.1f}, 1, engine::math::euler(0, 90, 0), s, [] { return Vec3(0); });
  EXPECT_NEAR(v[0].x, -0.1f, 1e-5f);  // turned by `rot`
}

TEST(Repair, ConvergesBackToRest) {
  const std::vector<Vec3> rest = grid();
  std::vector<Vec3> v = rest;
  dent_vertices(v, rest, {{0, 0, 0}}, {0, 0, -1}, 1, engine::Quat(1, 0, 0, 0), DentSettings{},
                [] { return Vec3(0, 1, 0); });
  int frames = 0;
  while (!repair_vertices(v, rest, 1.0f / 60, 0.002f) && frames < 1000) ++frames;
  EXPECT_LT(frames, 300);  // 0.5 m down to 2 mm in about 2.8 s
  EXPECT_GT(frames, 100);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_LT(engine::math::distance(v[i], rest[i]), 0.002f);
}

TEST(ResetCar, TippedTimeCountsEachTippedAxis) {
  EXPECT_FLOAT_EQ(tipped_time(0, {0, 0, 180}, 0.1f), 0.1f);
  EXPECT_FLOAT_EQ(tipped_time(0, {180, 0, 180}, 0.1f), 0.2f);
  EXPECT_FLOAT_EQ(tipped_time(0.5f, {0, 0, 110}, 0.1f), 0.5f);  // the ends do not count
  EXPECT_FLOAT_EQ(tipped_time(0.5f, {300, 0, 0}, 0.1f), 0.5f);
  EXPECT_FLOAT_EQ(tipped_time(0, {0, 200, 5}, 0.1f), 0);  // yaw does not tip
}

}  // namespace
}  // namespace game::drive
