// A scripted run of "DriveTest" from the start over the coins, the ramp and the row of cars to the
// finish: the truck's rules count what it collects and crushes, the level controller counts the
// results up row by row to the stars and the total, and the saved cash rises by that total.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/label.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/tags.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/drive_test_course.hpp"
#include "game/scenes/drive_test_row.hpp"
#include "game/scenes/drive_test_scene.hpp"
#include "game/truck/car_new.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

class DriveFinish : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::services::use_fakes();
    reset_handoff_values();
    engine::random::seed(11);
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    registry.add("DriveTest", 103, build_drive_test);
  }
  void TearDown() override {
    engine::Time::set_time_scale(1);
    engine::services::reset();
    reset_handoff_values();
  }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
};

TEST_F(DriveFinish, TheRunToTheFinishStoresTheSavedCashPlusTheTotalShown) {
  engine::prefs().set_int(keys::MyCash, 1000);
  ASSERT_TRUE(eng.load_scene("DriveTest"));
  engine::InputScript script;
  script.key_down(2.5, engine::KeyCode::UpArrow).key_up(60, engine::KeyCode::UpArrow);
  input.play(script);
  engine::GameObject* truck = eng.find_with_tag(tag::Player);
  auto* rules = truck->get_component<CarNew>();
  auto* deck = truck->get_component<CarDeck>();
  auto* drive = truck->get_component<TorkCarControllerV2>();

  eng.run_for(1.0, 1.0f / 60.0f);
  EXPECT_EQ(rules->cars, drive_test::kRowCars);  // as the level builder tells it
  EXPECT_EQ(deck->cars, drive_test::kRowCars);
  ASSERT_TRUE(rules->CarBody);
  EXPECT_EQ(rules->CarBody->name, "Bandit");

  // Over the coins, the ramp and the row, through the finish.
  double t = 1;
  while (!rules->ended() && t < 40) {
    eng.run_for(0.5, 1.0f / 60.0f);
    t += 0.5;
  }
  ASSERT_TRUE(rules->ended()) << "z " << truck->transform().position().z;
  EXPECT_GE(truck->transform().position().z, drive_test::kFinishZ - 3);
  EXPECT_EQ(deck->EarnedCoins, 5 * drive_test::kCoins);
  EXPECT_GT(CarNew::carsleft, 0);
  EXPECT_TRUE(drive->Dead);
  EXPECT_FALSE(drive->engineRunning);
  EXPECT_TRUE(eng.find_all_with_tag(tag::Coin).empty());
  EXPECT_TRUE(eng.find_all_with_tag(tag::Boost).empty());

  // 2 s to the grade, then eleven rows half a second apart.
  eng.run_for(2.1, 1.0f / 60.0f);
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_TRUE(deck->GameOverBack->active_self());
  EXPECT_TRUE(deck->Stars->active_self());
  eng.run_for(6.0, 1.0f / 60.0f);
  ASSERT_TRUE(deck->GameOverBonus->game_object().active_self());
  const std::string total = deck->GameOverTotal->text();
  EXPECT_EQ(total, "$" + std::to_string(deck->EarnedCash));
  EXPECT_GT(deck->EarnedCash, 0);
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 1000 + deck->EarnedCash);
  EXPECT_EQ(deck->GameOverCoinsCollected->text(), "$" + std::to_string(5 * drive_test::kCoins));
  const std::string sprite(deck->StarsSprite->sprite_name());
  EXPECT_TRUE(sprite == "1Star" || sprite == "2Stars" || sprite == "3Stars") << sprite;
}

}  // namespace
}  // namespace game::scenes
