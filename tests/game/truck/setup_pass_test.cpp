// The drive controller's set-up pass on a real truck: the level kind by scene name, the truck's
// values, gravity, the wheels, the struts, the fixed step and the debug lines.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "game/common/keys.hpp"
#include "truck_rig.hpp"

namespace game::testing_rig {
namespace {

using engine::Physics;

void store_truck_two() {
  engine::Prefs& p = engine::prefs();
  p.set_int(keys::CurCar, 2);
  p.set_float(keys::Speed(2), 79);
  p.set_float(keys::CarAccel(2), 6500);
  p.set_float(keys::CarBrake(2), 21000);
  p.set_float(keys::CarSuspension(2), 2.25f);
  p.set_float(keys::CarWheelSize(2), 1.75f);
}

struct LevelCase {
  const char* scene;
  bool event, racing, arena, wheel_control;
  float gravity;
  float maxspeed, brake, torque_before_first_step;
  float min_rpm, max_rpm, spin;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene; }

class SetUpByScene : public TruckTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SetUpByScene, LevelKindDecidesFlagsValuesAndGravity) {
  const LevelCase& c = GetParam();
  store_truck_two();
  Physics::set_gravity({0, -1, 0});  // whatever the last scene left
  Rig& r = load(c.scene);
  const TorkCarControllerV2& d = *r.drive;
  EXPECT_EQ(d.Event, c.event);
  EXPECT_EQ(d.IsRacing, c.racing);
  EXPECT_EQ(d.IsArena, c.arena);
  EXPECT_EQ(d.steeringWheelControl, c.wheel_control);
  EXPECT_FLOAT_EQ(Physics::gravity().y, c.gravity);
  EXPECT_FLOAT_EQ(d.maxspeed, c.maxspeed);
  EXPECT_FLOAT_EQ(d.brake, c.brake);
  EXPECT_FLOAT_EQ(d.engineTorque, c.torque_before_first_step);
  EXPECT_FLOAT_EQ(d.minEngineRPM, c.min_rpm);
  EXPECT_FLOAT_EQ(d.maxEngineRPM, c.max_rpm);
  EXPECT_FLOAT_EQ(d.SpinSpeed, c.spin);
  // The truck's own torque survives the event table and drives from the first physics step on.
  EXPECT_FLOAT_EQ(d.OriginalTourqe, 6500);
  EXPECT_FLOAT_EQ(d.TrouqeHelper, 20000);
  frames(2);                               // the first physics step comes in the second frame
  EXPECT_FLOAT_EQ(d.engineTorque, 20000);  // standing still: the launch torque
  // Arenas keep the body's own spin limit.
  EXPECT_FLOAT_EQ(body().max_angular_velocity(), c.arena ? 7.0f : 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SetUpByScene,
    ::testing::Values(
        // career: the stored upgrades, the career engine range of truck 2
        LevelCase{"Scene01", false, false, false, false, -9.81f, 79, 21000, 6500, 5000, 9000, 0},
        LevelCase{"Scene4", false, false, false, false, -9.81f, 79, 21000, 6500, 5000, 9000, 0},
        LevelCase{"DriveTest", false, false, false, false, -9.81f, 79, 21000, 6500, 5000, 9000, 0},
        // plain event: the fixed row, earth gravity
        LevelCase{"Event02", true, false, false, false, -9.81f, 50, 24000, 7000, 5000, 9000, 10.2f},
        // races and arenas: the row's race top speed and heavy gravity; later states too
        LevelCase{"RacingScene01", true, true, false, false, -30, 170, 24000, 7000, 5000, 9000, 10.2f},
        LevelCase{"RacingScene4", true, true, false, false, -30, 170, 24000, 7000, 5000, 9000, 10.2f},
        LevelCase{"RacingArenaScene02", true, true, true, true, -30, 170, 24000, 7000, 5000, 9000, 10.2f},
        LevelCase{"FreeStyleEvent01", true, false, true, true, -30, 170, 24000, 7000, 5000, 9000, 10.2f},
        LevelCase{"FreeStyleArenaScene7", true, false, true, true, -30, 170, 24000, 7000, 5000, 9000, 10.2f}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(TruckTest, WheelsStrutsStepAndDebugLinesFromTheStoredTruck) {
  store_truck_two();
  engine::log::Capture log;
  RigOptions o;
  o.struts = 2;
  Rig& r = load("Scene02", o);
  const TorkCarControllerV2& d = *r.drive;
  for (const auto* w :
       {&d.FrontLeftWheelCollider, &d.FrontRightWheelCollider, &d.RearLeftWheelCollider, &d.RearRightWheelCollider}) {
    EXPECT_FLOAT_EQ((*w)->settings.mass, 300);
    EXPECT_FLOAT_EQ((*w)->settings.suspension_distance, 1.25f);
    EXPECT_FLOAT_EQ((*w)->settings.radius, 1.75f);
  }
  for (const engine::TransformRef& t :
       {d.FrontLeftWheelTransform, d.FrontRightWheelTransform, d.RearLeftWheelTransform, d.RearRightWheelTransform})
    EXPECT_NEAR(t->local_scale().x, 2.29f, 1e-6);
  for (Inbox* s : r.struts) EXPECT_EQ(s->mmax, std::vector<float>{1.9f});
  EXPECT_FLOAT_EQ(engine::Time::fixed_delta_time(), 0.02f);
  EXPECT_EQ(d.allWheelColliders.size(), 4u);
  EXPECT_TRUE(d.headLightsOn);  // "Scene02" is on the headlight list
  EXPECT_TRUE(d.JumpCycleEnded);
  EXPECT_EQ(d.DeviceRate, 1);
  EXPECT_FALSE(d.HighQualityDevice);
  EXPECT_FLOAT_EQ(d.defSteerAngle, 40);
  EXPECT_TRUE(r.truck->transform().find("All Audio Sources"));
  EXPECT_TRUE(r.truck->transform().find("All Contact Particles"));
  for (const char* line :
       {"CurCar in TorkCarController is 2", "My brake is: 21000", "My maxspeed is: 79", "My engineTorque is: 6500",
        "My Suspension is: 1.25", "My radius is: 1.75", "Engine Started"})
    EXPECT_EQ(log.count(line), 1u) << line;
}

// A damaged or edited save: NaN (how the store reads SQL NULL), the infinities and huge numbers in
// the five truck values. Each drives on a usable number instead of leaving the truck unable to move.
struct HostileCase {
  const char* name;
  float stored;
  float brake, maxspeed, torque, suspension_distance, radius;
  const char* brake_line;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileSave : public TruckTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileSave, TruckValuesAreFiniteAndWithinWhatTheGameWrites) {
  const HostileCase& c = GetParam();
  engine::Prefs& p = engine::prefs();
  p.set_int(keys::CurCar, 2);
  for (const std::string& key :
       {keys::Speed(2), keys::CarAccel(2), keys::CarBrake(2), keys::CarSuspension(2), keys::CarWheelSize(2)})
    p.set_float(key, c.stored);
  engine::log::Capture log;
  RigOptions o;
  o.mobile = true;
  o.pedals = TorkCarControllerV2::MobileGUIType::DeckController;
  Rig& r = load("Scene01", o);
  const TorkCarControllerV2& d = *r.drive;
  EXPECT_FLOAT_EQ(d.brake, c.brake);
  EXPECT_FLOAT_EQ(d.maxspeed, c.maxspeed);
  EXPECT_FLOAT_EQ(d.OriginalTourqe, c.torque);
  EXPECT_NEAR(d.FrontLeftWheelCollider->settings.suspension_distance, c.suspension_distance, 1e-5);
  EXPECT_NEAR(d.FrontLeftWheelCollider->settings.radius, c.radius, 1e-5);
  EXPECT_EQ(log.count(c.brake_line), 1u) << c.brake_line;
  frames(2);
  EXPECT_FLOAT_EQ(d.engineTorque, 20000);  // the launch torque, a number again
  // and the truck drives off on the gas
  r.gas->input = 1;
  r.gas->pressing = true;
  seconds(2);
  EXPECT_GT(glm::length(body().velocity()), 2.0f);
}

// Non-finite values read as the floors (truck 0's first-run values); 1e30 as the ceilings.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileSave,
    ::testing::Values(
        HostileCase{"nan", std::numeric_limits<float>::quiet_NaN(), 20000, 40, 5000, 0.6f, 1.56f, "My brake is: 20000"},
        HostileCase{"inf", std::numeric_limits<float>::infinity(), 20000, 40, 5000, 0.6f, 1.56f, "My brake is: 20000"},
        HostileCase{"minus_inf", -std::numeric_limits<float>::infinity(), 20000, 40, 5000, 0.6f, 1.56f,
                    "My brake is: 20000"},
        HostileCase{"huge", 1e30f, 35800, 79.5f, 12900, 1.39f, 1.865f, "My brake is: 35800"},
        HostileCase{"minus_huge", -1e30f, 20000, 40, 5000, 0.6f, 1.56f, "My brake is: 20000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TruckTest, AFreshSaveDrivesOnTheFloors) {
  Rig& r = load("Scene01");
  const TorkCarControllerV2& d = *r.drive;
  EXPECT_EQ(d.CurCar, 0);
  EXPECT_FLOAT_EQ(d.brake, 20000);
  EXPECT_FLOAT_EQ(d.maxspeed, 40);
  EXPECT_FLOAT_EQ(d.OriginalTourqe, 5000);
  EXPECT_NEAR(d.FrontLeftWheelCollider->settings.suspension_distance, 0.6f, 1e-6);
  EXPECT_FLOAT_EQ(d.FrontLeftWheelCollider->settings.radius, 1.56f);
  EXPECT_FLOAT_EQ(d.minEngineRPM, 3000);
  EXPECT_FLOAT_EQ(d.maxEngineRPM, 7000);
  EXPECT_FALSE(d.headLightsOn);
}

// A damaged save's truck index drives as truck 0 wherever it picks a table row.
TEST_F(TruckTest, TruckIndexOutsideTheTablesDrivesAsTruckZero) {
  engine::prefs().set_int(keys::CurCar, 13);
  Physics::set_gravity({0, -1, 0});
  Rig& r = load("RacingEvent01");
  EXPECT_EQ(r.drive->CurCar, 13);
  EXPECT_FLOAT_EQ(r.drive->maxspeed, 140);
  EXPECT_FLOAT_EQ(r.drive->brake, 20000);
  EXPECT_FLOAT_EQ(r.drive->minEngineRPM, 3000);
  EXPECT_FLOAT_EQ(Physics::gravity().y, -30);
}

TEST_F(TruckTest, DeviceClassFromFrameRateAndStoredFlag) {
  engine::Time::set_target_frame_rate(30);
  engine::prefs().set_int(keys::ForceHiQuality, 1);
  Rig& r = load("Scene01");
  EXPECT_EQ(r.drive->DeviceRate, 2);
  EXPECT_TRUE(r.drive->HighQualityDevice);
  engine::Time::set_target_frame_rate(60);
}

TEST_F(TruckTest, ForceHiQualityIsTrueOnlyWhenStoredAsOne) {
  engine::prefs().set_int(keys::ForceHiQuality, 2);
  Rig& r = load("Scene01");
  EXPECT_FALSE(r.drive->HighQualityDevice);
}

}  // namespace
}  // namespace game::testing_rig
