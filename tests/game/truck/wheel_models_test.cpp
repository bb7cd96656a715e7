// The truck's wheel models on a hard landing: they sit where the tyres meet the ground, so a
// suspension pressed to its bump stop never shows a wheel inside the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "truck_rig.hpp"

namespace game::testing_rig {
namespace {

// The lowest point of a wheel model's tyre (the template's tyre size times the model's scale).
float model_bottom(const engine::Transform& model) {
  const engine::Vec3 axle = model.right();
  const float radius = player_truck::kWheelModelRadius * model.lossy_scale().y;
  return model.position().y - radius * std::sqrt(std::max(0.0f, 1.0f - axle.y * axle.y));
}

TEST_F(TruckTest, ATwoMetreDropNeverPutsAWheelModelIntoTheGround) {
  load("Scene01");
  seconds(2.5);  // settled on its wheels, engine running
  engine::Transform* models[4] = {rig.drive->FrontLeftWheelTransform.get(), rig.drive->FrontRightWheelTransform.get(),
                                  rig.drive->RearLeftWheelTransform.get(), rig.drive->RearRightWheelTransform.get()};
  engine::WheelCollider* colliders[4] = {
      rig.drive->FrontLeftWheelCollider.get(), rig.drive->FrontRightWheelCollider.get(),
      rig.drive->RearLeftWheelCollider.get(), rig.drive->RearRightWheelCollider.get()};
  for (int i = 0; i < 4; ++i) {  // at rest each model is at its collider's pose
    engine::Vec3 pose;
    engine::Quat turn;
    colliders[i]->get_world_pose(pose, turn);
    EXPECT_NEAR(engine::math::magnitude(models[i]->position() - pose), 0, 1e-4f) << i;
    EXPECT_GT(model_bottom(*models[i]), 0.0f) << i;
  }

  const float rest_y = rig.truck->transform().position().y;
  rig.truck->transform().set_position({0, rest_y + 2.0f, 0});
  body().set_velocity({0, 0, 0});
  float lowest_body = rest_y, deepest = 0;
  for (int frame = 0; frame < 180; ++frame) {
    frames(1);
    lowest_body = std::min(lowest_body, rig.truck->transform().position().y);
    for (int i = 0; i < 4; ++i) {
      deepest = std::max(deepest, colliders[i]->suspension_compression());
      ASSERT_GT(model_bottom(*models[i]), -1e-3f) << "wheel " << i << ", frame " << frame;
    }
  }
  // It landed hard enough to reach the bump stop, and the stop held the body there: at most the
  // rest of the travel (half of it) below its resting height.
  const float travel = colliders[0]->settings.suspension_distance;
  EXPECT_GT(deepest, travel - 0.01f);
  EXPECT_GT(lowest_body, rest_y - travel / 2 - 0.02f);
  EXPECT_NEAR(rig.truck->transform().position().y, rest_y, 0.05f);
}

}  // namespace
}  // namespace game::testing_rig
