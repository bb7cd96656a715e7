// A whole career level played by holding the gas, on each device class: the truck jumps the
// groups and crushes the rows, crosses the finish, grades its stars and the level stores the saved
// cash plus the total its results show.
#include <gtest/gtest.h>

#include <string>

#include "game/common/keys.hpp"
#include "game/common/tags.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/level_scene.hpp"
#include "game/truck/car_new.hpp"
#include "game/truck/tork_car_controller_v2.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

struct Play {
  const char* scene;
  int state, difficulty;
  bool force_hi;
};

class AutoPlay : public LevelSceneTest, public testing::WithParamInterface<Play> {};

TEST_P(AutoPlay, GasHeldReachesTheFinishGradesAndStoresThePayout) {
  const Play p = GetParam();
  handoff::SellectControlDeck::CurrentState = p.state;
  engine::prefs().set_int(keys::DifLevel(Mode::Career, p.state), p.difficulty);
  engine::prefs().set_int(keys::MyCash, 1000);
  load(p.scene, 1, p.force_hi);  // one seeded layout per case, so the run repeats
  hold_gas();
  auto* rules = truck->get_component<CarNew>();
  auto* deck = truck->get_component<CarDeck>();
  ASSERT_NE(rules, nullptr);
  ASSERT_NE(deck, nullptr);
  double t = 0;
  while (!rules->ended() && t < 120) {
    seconds(0.5);
    t += 0.5;
  }
  ASSERT_TRUE(rules->ended()) << "z " << truck->transform().position().z;
  // The finish, not a wreck.
  EXPECT_GE(truck->transform().position().z, level_scene::kFinishZ - 3);
  EXPECT_EQ(rules->cars, builder->CarsCounter * (p.force_hi ? 32 : 24));
  EXPECT_GT(CarNew::carsleft, rules->cars / 2);  // most of every row crushed
  seconds(2.1);
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_GE(rules->myvalueconverted, 1);
  EXPECT_LE(rules->myvalueconverted, 3);
  seconds(8);
  ASSERT_TRUE(deck->GameOverBonus->game_object().active_self());
  EXPECT_EQ(deck->GameOverTotal->text(), "$" + std::to_string(deck->EarnedCash));
  EXPECT_GT(deck->EarnedCash, 0);
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 1000 + deck->EarnedCash);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoPlay,
                         testing::Values(Play{"Scene01", 1, 1, false}, Play{"Scene01", 1, 1, true},
                                         Play{"Scene9", 9, 3, false}, Play{"Scene9", 9, 3, true}));

}  // namespace
}  // namespace game::scenes::testing_levels
