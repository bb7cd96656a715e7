// The multiplayer level "Scene01Tether" run whole with physics, the key-held pedals and the fake
// services: the truck settles in its lane beside the waiting replica, drives toward -z, crushes the
// bus behind the kicker, flies off the jump for one airborne award, finishes with the tally and
// stores the level controller's payout; and "ViewerTest" orbits its truck under a mouse drag.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/registry.hpp"
#include "game/truck/cameras/small_cameras.hpp"
#include "game/truck/cameras/spring_follow_camera_multiplayer.hpp"
#include "game/truck/car.hpp"
#include "game/truck/car_enemy_multiplayer.hpp"
#include "level_fixture.hpp"

namespace game::scenes {
namespace {

// The level fixture's engine, systems, registry and fakes; these scenes load without a seed.
class MultiplayerSceneTest : public testing_levels::LevelSceneTest {
 protected:
  void TearDown() override {
    engine::Time::set_time_scale(1);
    LevelSceneTest::TearDown();
  }
  void load(const char* scene) {
    ASSERT_TRUE(eng.load_scene(scene));
    eng.step(1.0f / 60.0f);
  }
};

TEST_F(MultiplayerSceneTest, TheTruckSettlesInItsLaneBesideTheWaitingReplica) {
  load("Scene01Tether");
  engine::GameObject* truck = eng.find_with_tag("Player");
  ASSERT_NE(truck, nullptr);
  Car* car = truck->get_component<Car>();
  ASSERT_NE(car, nullptr);
  auto* replica = eng.find_object_of_type<CarEnemyMultiPlayer>();
  ASSERT_NE(replica, nullptr);
  EXPECT_EQ(replica->game_object().name, "CarEnemyMultiPlayer");
  seconds(3);
  EXPECT_FLOAT_EQ(truck->transform().position().x, 0);
  EXPECT_TRUE(car->onGround);
  EXPECT_FALSE(car->wrecked());
  EXPECT_NEAR(truck->transform().position().z, 0, 0.5f);
  EXPECT_NEAR(engine::math::angle(truck->transform().rotation(), engine::math::identity()), 0, 3);
  EXPECT_FLOAT_EQ(replica->transform().position().x, older::kReplicaLaneX);
  EXPECT_NEAR(replica->transform().position().z, 0, 0.5f);
  EXPECT_FALSE(replica->gotmessage);
}

TEST_F(MultiplayerSceneTest, AKeyHeldRunFliesOnceFinishesAndStoresThePayout) {
  engine::prefs().set_int(keys::MyCash, 1000);
  load("Scene01Tether");
  engine::GameObject* truck = eng.find_with_tag("Player");
  Car* car = truck->get_component<Car>();
  auto* deck = truck->get_component<CarDeck>();
  ASSERT_NE(deck, nullptr);
  EXPECT_TRUE(deck->StakesNothing);
  EXPECT_EQ(deck->CurPrize, 0);
  seconds(1);
  input.play(script.key_down(0, engine::KeyCode::W));  // the arrow keys would tilt too
  float highest = 0;
  for (int i = 0; i < 60 * 60 && !car->finished() && !car->wrecked(); ++i) {
    eng.step(1.0f / 60.0f);
    highest = std::max(highest, car->distanceToGround);
  }
  EXPECT_TRUE(car->finished());
  EXPECT_FALSE(car->wrecked());
  EXPECT_GE(highest, 10);
  EXPECT_EQ(car->cars, 1);      // the bus, counted at the set-up
  EXPECT_EQ(Car::carsleft, 1);  // crushed, and paid once
  seconds(8);
  EXPECT_GT(Car::Cash, 1000 + 300 + 20);  // coins, the award and the glass
  // The level controller's payout is what is stored: the cash before and the total it showed.
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 1000 + deck->EarnedCash);
  EXPECT_GT(deck->EarnedCash, 0);
  auto* follow = eng.find_object_of_type<SpringFollowCameraMultiPlayer>();
  ASSERT_NE(follow, nullptr);
  EXPECT_TRUE(follow->carexploded);
  EXPECT_TRUE(follow->totaldamage->enabled());
}

TEST_F(MultiplayerSceneTest, TheViewerOrbitsItsTruckUnderADrag) {
  load("ViewerTest");
  auto* viewer = eng.find_object_of_type<CameraRotate>();
  ASSERT_NE(viewer, nullptr);
  seconds(0.2);
  const float x0 = viewer->xDeg;
  input.play(script.mouse_move(0, {300, 300}).mouse_down(0.05, 0).mouse_move(0.1, {400, 300}));
  seconds(0.5);
  EXPECT_NEAR(viewer->xDeg - x0, 40, 2);
}

}  // namespace
}  // namespace game::scenes
