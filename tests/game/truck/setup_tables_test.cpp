// The drive controller's set-up tables: floors, the career engine range, the fixed event table,
// wheel sizes, device class, gravity and the headlight scenes.
#include "game/truck/truck_setup.hpp"

#include <gtest/gtest.h>

namespace game::drive {
namespace {

// The fields run brake, top speed, torque, suspension, wheel size. The rows lie at zero, just
// below the floors, exactly on them, above them and below zero. Values on or above a floor must
// come back unchanged.
TEST(TruckSetup, StoredValuesBelowTheirFloorsAreRaised) {
  struct Case {
    StoredTruck stored, expected;
  };
  const Case cases[] = {
      // a save without the truck's keys reads zeros and drives on the floors
      {{0, 0, 0, 0, 0}, {20000, 40, 5000, 1.6f, 1.56f}},
      {{19999, 39.9f, 4999, 1.0f, 1.5f}, {20000, 40, 5000, 1.6f, 1.56f}},
      {{20000, 40, 5000, 1.6f, 1.56f}, {20000, 40, 5000, 1.6f, 1.56f}},
      {{34000, 75, 12000, 2.5f, 2.0f}, {34000, 75, 12000, 2.5f, 2.0f}},
      {{-5, -1, -100, -2, -3}, {20000, 40, 5000, 1.6f, 1.56f}},
  };
  for (const Case& c : cases) {
    const StoredTruck f = floored(c.stored);
    EXPECT_FLOAT_EQ(f.brake, c.expected.brake);
    EXPECT_FLOAT_EQ(f.maxspeed, c.expected.maxspeed);
    EXPECT_FLOAT_EQ(f.engineTorque, c.expected.engineTorque);
    EXPECT_FLOAT_EQ(f.suspension, c.expected.suspension);
    EXPECT_FLOAT_EQ(f.wheel_size, c.expected.wheel_size);
  }
}

TEST(TruckSetup, CareerEngineRangeByTruckWithEightToTwelveSharingRows) {
  // Up to truck 7 the lower limit is 3000 + 1000 * t and the upper one lies 4000 above it. Trucks
  // 8 to 12 repeat the rows of 3 to 7, so truck 10 has the 8000 to 12000 of truck 5.
  const RpmRange expected[13] = {{3000, 7000},  {4000, 8000},  {5000, 9000},   {6000, 10000}, {7000, 11000},
                                 {8000, 12000}, {9000, 13000}, {10000, 14000}, {6000, 10000}, {7000, 11000},
                                 {8000, 12000}, {9000, 13000}, {10000, 14000}};
  for (int t = 0; t < 13; ++t) {
    SCOPED_TRACE(t);
    EXPECT_FLOAT_EQ(career_rpm_range(t).minEngineRPM, expected[t].minEngineRPM);
    EXPECT_FLOAT_EQ(career_rpm_range(t).maxEngineRPM, expected[t].maxEngineRPM);
  }
}

TEST(TruckSetup, EventTableRowsIncludingTrucksEightToTwelve) {
  // The columns are torque, lowest and highest RPM, spin speed, brake, top speed, and top speed in
  // races or arenas. Up to truck 7 each column grows evenly: truck 2 has torque 5000 + 2 * 1000 =
  // 7000 and race speed 140 + 2 * 15 = 170. Trucks 8 to 12 again repeat 3 to 7.
  const EventRow expected[13] = {
      {5000, 3000, 7000, 10.0f, 20000, 40, 140},    {6000, 4000, 8000, 10.1f, 22000, 45, 155},
      {7000, 5000, 9000, 10.2f, 24000, 50, 170},    {8000, 6000, 10000, 10.3f, 26000, 55, 185},
      {9000, 7000, 11000, 10.4f, 28000, 60, 200},   {10000, 8000, 12000, 10.5f, 30000, 65, 215},
      {11000, 9000, 13000, 10.6f, 32000, 70, 230},  {12000, 10000, 14000, 10.7f, 34000, 75, 245},
      {8000, 6000, 10000, 10.3f, 26000, 55, 185},   {9000, 7000, 11000, 10.4f, 28000, 60, 200},
      {10000, 8000, 12000, 10.5f, 30000, 65, 215},  {11000, 9000, 13000, 10.6f, 32000, 70, 230},
      {12000, 10000, 14000, 10.7f, 34000, 75, 245},
  };
  for (int t = 0; t < 13; ++t) {
    // Adds the truck index to a failure message, which otherwise would not tell which row was
    // wrong.
    SCOPED_TRACE(t);
    const EventRow r = event_row(t);
    EXPECT_FLOAT_EQ(r.engineTorque, expected[t].engineTorque);
    EXPECT_FLOAT_EQ(r.minEngineRPM, expected[t].minEngineRPM);
    EXPECT_FLOAT_EQ(r.maxEngineRPM, expected[t].maxEngineRPM);
    EXPECT_FLOAT_EQ(r.SpinSpeed, expected[t].SpinSpeed);
    EXPECT_FLOAT_EQ(r.brake, expected[t].brake);
    EXPECT_FLOAT_EQ(r.maxspeed, expected[t].maxspeed);
    EXPECT_FLOAT_EQ(r.maxspeed_racing_or_arena, expected[t].maxspeed_racing_or_arena);
  }
}

// A damaged save's truck index reads as truck 0 in both tables instead of past their ends.
TEST(TruckSetup, TruckIndexOutsideTheTableIsTruckZero) {
  // The valid indices are 0 to 12, so -1 and 13 are the nearest values outside on either side. The
  // others lie far out, one of them close to the lowest int.
  for (int t : {-1, 13, 99, -2147483647}) {
    SCOPED_TRACE(t);
    EXPECT_FLOAT_EQ(career_rpm_range(t).minEngineRPM, 3000);
    EXPECT_FLOAT_EQ(event_row(t).engineTorque, 5000);
    EXPECT_FLOAT_EQ(event_row(t).maxspeed_racing_or_arena, 140);
  }
}

// The travel is the suspension value minus 1, the radius is the wheel size itself, and the model
// scale is the wheel size plus 0.54. For 2.5 and 2.0 that gives 1.5, 2.0 and 2.54. The mass is 300
// in each case.
TEST(TruckSetup, SuspensionAndWheelSizeMapping) {
  struct Case {
    float suspension, wheel_size, distance, radius, scale;
  };
  const Case cases[] = {
      {2.5f, 2.0f, 1.5f, 2.0f, 2.54f},
      {1.6f, 1.56f, 0.6f, 1.56f, 2.1f},  // the floors, so a stored 1.0 also gives 0.6
      {1.9f, 1.68f, 0.9f, 1.68f, 2.22f},
  };
  for (const Case& c : cases) {
    const WheelSetup w = wheel_setup(c.suspension, c.wheel_size);
    EXPECT_FLOAT_EQ(w.mass, 300);
    EXPECT_NEAR(w.suspension_distance, c.distance, 1e-6);
    EXPECT_FLOAT_EQ(w.radius, c.radius);
    EXPECT_NEAR(w.model_scale, c.scale, 1e-6);
  }
  // Chains the two functions as a stored truck needs it: 1.0 is first raised to the floor of 1.6,
  // which then gives 1.6 - 1 = 0.6. Without the first step the input would lie below the range in
  // the table above.
  const StoredTruck f = floored({0, 0, 0, 1.0f, 0});
  EXPECT_NEAR(wheel_setup(f.suspension, f.wheel_size).suspension_distance, 0.6f, 1e-6);
}

// Only the exact value 30 gives 2 here. 29 gives 1, so the rate is not decided by a threshold.
TEST(TruckSetup, DeviceRate) {
  EXPECT_EQ(device_rate(30), 2);
  EXPECT_EQ(device_rate(60), 1);
  EXPECT_EQ(device_rate(29), 1);
  EXPECT_EQ(device_rate(-1), 1);
}

// Goes from the scene name through the level kind to the gravity. "Event02" is an event but
// neither a race nor an arena, so it keeps -9.81.
TEST(TruckSetup, GravityIsHeavierOnlyInRaceAndArenaLevels) {
  struct Case {
    const char* scene;
    float g;
  };
  const Case cases[] = {
      {"Scene01", -9.81f},   {"Scene4", -9.81f},          {"Event02", -9.81f},       {"RacingScene01", -30},
      {"RacingScene4", -30}, {"RacingArenaScene02", -30}, {"FreeStyleEvent01", -30}, {"FreeStyleArenaScene9", -30},
      {"DriveTest", -9.81f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const engine::Vec3 g = gravity_for(classify_level(c.scene));
    EXPECT_FLOAT_EQ(g.x, 0);
    EXPECT_FLOAT_EQ(g.y, c.g);
    EXPECT_FLOAT_EQ(g.z, 0);
  }
}

TEST(TruckSetup, HeadlightsOnlyInTheListedScenes) {
  // Between 02 and 27 the list leaves out every third scene, beginning with 04, and "Scene01"
  // before it isn't listed either.
  for (const char* s :
       {"Scene02", "Scene03", "Scene05", "Scene06", "Scene08", "Scene09", "Scene11", "Scene12", "Scene14", "Scene15",
        "Scene17", "Scene18", "Scene20", "Scene21", "Scene23", "Scene24", "Scene26", "Scene27"})
    EXPECT_TRUE(headlights_scene(s)) << s;
  // The whole name has to match: "Scene2" and "Scene5" lack the zero of listed names, and
  // "RacingScene02" merely ends in one.
  for (const char* s : {"Scene01", "Scene04", "Scene4", "Scene5", "Scene2", "Scene28", "RacingScene02", "Menu", ""})
    EXPECT_FALSE(headlights_scene(s)) << s;
}

}  // namespace
}  // namespace game::drive
