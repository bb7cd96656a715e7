// The strut: its garage pose per truck, "MMax", and the level pose from its wheel's height.
#include "game/truck/damper.hpp"

#include <gtest/gtest.h>

#include "engine/anim/clip.hpp"
#include "engine/core/engine.hpp"
#include "game/common/messages.hpp"

namespace game {
namespace {

// Trucks 5 to 12 share pose 0, sampled here at 5, 8 and 12. A number outside 0 to 12 gives an
// empty optional, which is not the same as pose 0.
TEST(DamperPose, GaragePoseTable) {
  const std::pair<int, float> table[] = {{0, 0.666f}, {1, 0.5738f}, {2, 0.458f}, {3, 0.328f},
                                         {4, 0.2f},   {5, 0.0f},    {8, 0.0f},   {12, 0.0f}};
  for (auto [truck, pose] : table) {
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(garage_strut_pose(truck).has_value()) << truck;
    EXPECT_FLOAT_EQ(*garage_strut_pose(truck), pose) << truck;
  }
  EXPECT_FALSE(garage_strut_pose(13));
  EXPECT_FALSE(garage_strut_pose(-1));
}

// The pose is the wheel's height as a share of the span from the second argument to the third,
// clamped to 0..1. For 0.5725 that is (0.5725 + 0.755) / (1.9 + 0.755) = 1.3275 / 2.655 = 0.5.
TEST(DamperPose, LevelPoseWithMMaxOf19) {
  EXPECT_FLOAT_EQ(wheel_strut_pose(-0.755f, -0.755f, 1.9f), 0);
  EXPECT_FLOAT_EQ(wheel_strut_pose(-2.0f, -0.755f, 1.9f), 0);
  EXPECT_FLOAT_EQ(wheel_strut_pose(1.9f, -0.755f, 1.9f), 1);  // 2.655 above pose 0
  EXPECT_NEAR(wheel_strut_pose(0.5725f, -0.755f, 1.9f), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(wheel_strut_pose(3.0f, -0.755f, 1.9f), 1);
  // An empty span gives 0 where a plain division would be 0 / 0, a NaN.
  EXPECT_FLOAT_EQ(wheel_strut_pose(1.0f, 1.0f, 1.0f), 0);
}

class DamperTest : public testing::Test {
 protected:
  engine::Engine engine;

  Damper* make(bool menu, engine::GameObject** wheel_out = nullptr) {
    Damper* damper = nullptr;
    engine.build([&] {
      engine::GameObject* root = engine.create_object("Truck");
      engine::GameObject* wheel = engine.create_object("Wheel");
      wheel->transform().set_parent(&root->transform(), false);
      engine::GameObject* strut = engine.create_object("Strut");
      auto* anim = strut->add_component<engine::Animation>();
      anim->play_automatically = false;
      auto clip = engine::AnimationClip::create("move");
      // Only y moves, from 0 to 1 over one second, so the strut's local y reads back directly as
      // the pose sampled.
      clip->set_position("", engine::Curve::linear(0, 0, 1, 0), engine::Curve::linear(0, 0, 1, 1),
                         engine::Curve::linear(0, 0, 1, 0));
      anim->add_clip(clip);
      damper = strut->add_component<Damper>();
      damper->mAnim = anim;
      damper->mWheel = wheel->transform();
      damper->IsMenu = menu;
      if (wheel_out) *wheel_out = wheel;
    });
    return damper;
  }
};

TEST_F(DamperTest, MenuStrutStartsAtTruckZerosPoseAndTakesSetSuspension) {
  Damper* d = make(true);
  EXPECT_FLOAT_EQ(d->poshelper, 0.666f);
  engine::AnimationState* move = d->mAnim->state("move");
  // At speed 0 the clip doesn't advance by itself; the height changes only when the strut sets a
  // new pose.
  EXPECT_FLOAT_EQ(move->speed(), 0);
  EXPECT_NEAR(d->transform().local_position().y, 0.666f, 1e-4f);
  engine::send(&d->game_object(), msg::SetSuspension, 3);
  engine.step(1 / 60.0f);
  EXPECT_FLOAT_EQ(d->poshelper, 0.328f);
  EXPECT_NEAR(d->transform().local_position().y, 0.328f, 1e-4f);
  // Neither number has a garage pose, so the strut keeps truck 3's 0.328.
  engine::send(&d->game_object(), msg::SetSuspension, 13);
  engine::send(&d->game_object(), msg::SetSuspension, -1);
  engine.step(1 / 60.0f);
  EXPECT_FLOAT_EQ(d->poshelper, 0.328f);
}

TEST_F(DamperTest, LevelStrutFollowsItsWheelAfterMMax) {
  engine::GameObject* wheel = nullptr;
  Damper* d = make(false, &wheel);
  engine::send(&d->game_object(), msg::MMax, 1.9f);
  EXPECT_FLOAT_EQ(d->mMaxLocalY, 1.9f);
  wheel->transform().set_local_position({0, 0.5725f, 0});
  engine.step(1 / 60.0f);
  EXPECT_NEAR(d->poshelper, 0.5f, 1e-5f);
  // Truck 2's garage pose is 0.458, far enough from 0.5 for the check below to notice if it were
  // applied.
  engine::send(&d->game_object(), msg::SetSuspension, 2);  // a level strut takes it too, but its wheel rules
  engine.step(1 / 60.0f);
  EXPECT_NEAR(d->poshelper, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace game
