// The truck in the "DriveTest" scene with real physics: it settles on its wheels, accelerates under
// gas, shifts up, stops under the brake, drives by the pedals, and, as its scene is of the career
// kind, has its world z speed above 35 m/s trimmed; over the ramp it jumps and lands on its wheels.
#include "game/scenes/drive_test_scene.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

using engine::KeyCode;

class DriveTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::random::seed(11);
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    registry.add("DriveTest", 103, build_drive_test);
    eng.load_scene("DriveTest");
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    drive = truck->get_component<TorkCarControllerV2>();
    body = truck->get_component<engine::Rigidbody>();
  }
  void seconds(double s) { eng.run_for(s, 1.0f / 60.0f); }
  int grounded_wheels() const {
    int n = 0;
    for (auto* w : {&drive->FrontLeftWheelCollider, &drive->FrontRightWheelCollider, &drive->RearLeftWheelCollider,
                    &drive->RearRightWheelCollider})
      n += (*w)->is_grounded();
    return n;
  }
  void hold(KeyCode k, double from, double to) { script.key_down(from, k).key_up(to, k); }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  engine::InputScript script;
  engine::GameObject* truck = nullptr;
  TorkCarControllerV2* drive = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST_F(DriveTestScene, TruckSettlesUprightOnItsFourWheels) {
  seconds(3);
  EXPECT_EQ(grounded_wheels(), 4);
  EXPECT_GT(truck->transform().up().y, 0.995f);
  EXPECT_LT(engine::math::magnitude(body->velocity()), 0.05f);
  EXPECT_NEAR(truck->transform().position().x, 0, 0.05f);
  EXPECT_NEAR(truck->transform().position().z, 0, 0.1f);
  EXPECT_TRUE(drive->engineRunning);
  EXPECT_FALSE(drive->engineStarting);
  EXPECT_EQ(drive->currentGear, 0);
  // The wheels carry the truck: the body stays clear of the ground.
  const float bottom = truck->transform().position().y + player_truck::kBodyCenter.y - player_truck::kBodySize.y / 2;
  EXPECT_GT(bottom, 0.5f);
}

TEST_F(DriveTestScene, GasAcceleratesAndShiftsUpThenTheBrakeStopsIt) {
  seconds(2.5);  // settled, engine started
  hold(KeyCode::UpArrow, 0, 5);
  hold(KeyCode::DownArrow, 5.2, 9);
  input.play(script);
  int highest_gear = 0;
  float top_speed = 0;
  for (int i = 0; i < 300; ++i) {
    seconds(1.0 / 60);
    highest_gear = std::max(highest_gear, drive->currentGear);
    top_speed = std::max(top_speed, drive->speed);
  }
  EXPECT_FALSE(drive->mobileController);  // the key switched the truck to the keys
  EXPECT_GT(truck->transform().position().z, 25);
  EXPECT_GE(highest_gear, 1);
  EXPECT_GT(top_speed, 30);
  EXPECT_LT(top_speed, 41);  // a truck without upgrades tops out at speed 40
  EXPECT_NEAR(truck->transform().position().x, 0, 0.5f);
  EXPECT_GT(truck->transform().up().y, 0.95f);

  seconds(3.5);  // braking from 5.2 s on
  EXPECT_LT(drive->speed, 0.5f);
  EXPECT_FALSE(drive->reversing);  // held brake after a stop from speed does not reverse
  const float z = truck->transform().position().z;
  seconds(0.3);
  EXPECT_NEAR(truck->transform().position().z, z, 0.05f);
  EXPECT_LT(drive->currentGear, highest_gear);  // back down as it slowed
}

TEST_F(DriveTestScene, OnScreenGasPedalDrivesIt) {
  seconds(2.5);
  auto* gas = eng.find("UI Root/Camera/Gas");
  ASSERT_NE(gas, nullptr);
  gas->send("OnPress", true);
  seconds(3);
  EXPECT_TRUE(drive->mobileController);
  EXPECT_FLOAT_EQ(drive->gasInput, 1);
  EXPECT_GT(drive->speed, 20);
  EXPECT_GT(truck->transform().position().z, 10);
}

TEST_F(DriveTestScene, CareerKindSceneTrimsWorldZSpeedAboveThirtyFive) {
  seconds(2.5);
  truck->transform().set_position({0, 40, 0});
  body->set_velocity({0, 0, 45});
  seconds(0.5);  // 25 steps in the air: one slow first step, then 1 m/s a step
  EXPECT_LE(body->velocity().z, 35.0f);
  EXPECT_GT(body->velocity().z, 33.5f);
  seconds(0.2);
  EXPECT_GT(body->velocity().z, 33.5f);  // not trimmed below 35 by more than one step
}

// Full gas over the ramp: the truck flies, lands nose first on the flat beyond it, and no wheel
// model goes into the sand on the way down or while the suspension takes the landing.
TEST_F(DriveTestScene, RampJumpLandsWithEveryWheelOnTheSand) {
  seconds(2.5);
  hold(KeyCode::UpArrow, 0, 12);
  input.play(script);
  engine::Transform* models[4] = {drive->FrontLeftWheelTransform, drive->FrontRightWheelTransform,
                                  drive->RearLeftWheelTransform, drive->RearRightWheelTransform};
  const float ramp_end = drive_test::kRampZ + drive_test::kRampLength / 2;
  int airborne_frames = 0;
  float lowest = 1e9f;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    seconds(1.0 / 60);
    if (grounded_wheels() == 0) ++airborne_frames;
    for (engine::Transform* m : models) {
      if (m->position().z < ramp_end + 2) continue;  // over the flat ground only (its top is y = 0)
      const engine::Vec3 axle = m->right();
      const float radius = player_truck::kWheelModelRadius * m->lossy_scale().y;
      lowest = std::min(lowest, m->position().y - radius * std::sqrt(std::max(0.0f, 1.0f - axle.y * axle.y)));
    }
  }
  EXPECT_GT(airborne_frames, 30);  // it did jump
  EXPECT_GT(truck->transform().position().z, ramp_end + 30);
  EXPECT_GT(lowest, -0.01f);
  EXPECT_EQ(grounded_wheels(), 4);
}

}  // namespace
}  // namespace game::scenes
