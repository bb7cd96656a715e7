// The garage in "Menu": the display truck the panel browses on, each body with the wheels under
// it, and the truck bought and upgraded there driven by the next scene on its new values.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/scenes/registry.hpp"
#include "game/truck/damper.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

// Each test gets its own engine and a registry filled with the game's real scenes. Prefs stay in
// memory and the services are fakes, both set up before a scene loads because the garage works on
// saved prefs.
class GarageScene : public testing::Test {
 protected:
  void SetUp() override {
    layer::set_layer_names();
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    register_scenes(registry);
    e.set_scene_registry(&registry);
    e.add_system(&world);
  }
  void TearDown() override { engine::services::reset(); }

  // Six frames at 60 Hz let the scene settle before the deck is used. The result is null when the
  // scene holds no deck, so each test asserts on it first.
  CustomiseControlDeck* open_menu() {
    EXPECT_TRUE(e.load_scene("Menu"));
    e.run_for(0.1f, 1 / 60.0f);
    return e.find_object_of_type<CustomiseControlDeck>();
  }

  engine::Engine e;
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
};

TEST_F(GarageScene, ThirteenBodiesEachWithTheWheelSetsUnderIt) {
  CustomiseControlDeck* g = open_menu();
  ASSERT_NE(g, nullptr);
  // Fatal on a wrong count, because the loop below indexes Trucks from 0 to 12.
  ASSERT_EQ(g->Trucks.size(), 13u);
  EXPECT_EQ(g->AllWheelSize.size(), g->AllWheels.size());
  EXPECT_EQ(g->Suspensions.size(), 4u);
  for (const auto& strut : g->Suspensions) EXPECT_TRUE(strut->get_component<Damper>()->IsMenu);
  for (int n = 0; n < 13; ++n) {
    // The menu opens on body 0, so twelve presses visit all thirteen.
    if (n > 0) g->GoRight();
    e.step(1 / 60.0f);
    int shown = 0;
    for (const auto& t : g->Trucks) shown += t->active_self();
    EXPECT_EQ(shown, 1) << n;
    // The one wheel set moves from body to body: its parent must be the body now shown.
    EXPECT_EQ(g->WheelSet01->transform().parent(), &g->Trucks[static_cast<std::size_t>(n)]->transform()) << n;
    // The wheels stand on the floor under the body, whatever the growth.
    const float body_y = g->Trucks[static_cast<std::size_t>(n)]->transform().position().y;
    for (const auto& w : g->AllWheelSize) {
      EXPECT_LT(w->transform().position().y, body_y + 4) << n;
      EXPECT_GT(w->transform().position().y, 0.5f) << n;
    }
    const float pose = g->Suspensions[0]->get_component<Damper>()->poshelper;
    // The strut pose depends on the body, so it is compared with the rule's value again at each
    // stop.
    EXPECT_FLOAT_EQ(pose, *garage_strut_pose(n)) << n;
  }
}

TEST_F(GarageScene, BoughtAndUpgradedTruckDrivesOnItsNewValues) {
  CustomiseControlDeck* g = open_menu();
  ASSERT_NE(g, nullptr);
  // The cash must be there before either purchase, and the test expects it to cover both the body
  // and the upgrade.
  engine::prefs().set_int(keys::MyCash, 170000 + 600);
  g->GoRight();
  g->Buytruck();
  // Bodies count from 0, so one press right buys number 1.
  EXPECT_EQ(engine::prefs().get_int(keys::CurCar), 1);
  g->ShowUpgradeContainer();
  g->PurchaseCurUpgrade();
  // Read after the upgrade, so this is the raised value that the truck in the next scene has to
  // show as its maxspeed.
  const float speed = engine::prefs().get_float(keys::Speed(1));
  EXPECT_EQ(engine::prefs().get_int(keys::CurSpeedUpgrade(1)), 2);
  EXPECT_TRUE(e.load_scene("DriveTest"));
  e.step(1 / 60.0f);
  auto* truck = e.find_object_of_type<TorkCarControllerV2>();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->CurCar, 1);
  EXPECT_FLOAT_EQ(truck->maxspeed, speed);
}

}  // namespace
}  // namespace game::scenes
