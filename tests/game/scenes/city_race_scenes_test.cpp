// The event-city races loaded whole, with physics: the six names at their list places under the
// event-city controller, the truck's lane, the vehicles on it (the bus met by the truck's body),
// and a whole race with the gas held to the end of the payout (won, and lost to a faster opponent).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/gestures.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "game/crush/damage_variants.hpp"
#include "game/crush/variant_cars.hpp"
#include "game/level/car_deck_event.hpp"
#include "game/level/level_setup.hpp"
#include "game/truck/cameras/spring_follow_camera_event.hpp"
#include "game/truck/car_new_event.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

class CityRaces : public LevelSceneTest {
 protected:
  void open(const std::string& scene) {
    engine::random::seed(5);
    handoff::SellectEventCityDeck::CurrentState = 1;
    handoff::SelectClass::Class = 2;
    ASSERT_TRUE(eng.load_scene(scene));
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    deck = dynamic_cast<CarDeckEvent*>(truck->get_component<CarDeck>());
    ASSERT_NE(deck, nullptr);
    eng.step(1.0f / 60);
  }
  // The gas held and the first touch at 1 s; runs to the results' end (at most 240 s of game).
  double race_to_results() {
    hold_gas();
    seconds(1);
    touch();
    double t = 1;
    while (t < 240 && !deck->Smashed) {
      seconds(0.5);
      t += 0.5;
    }
    seconds(9);  // "GameWon", "ShowGameOverBack" 2 s later, the eleven rows
    return t;
  }
  CarDeckEvent* deck = nullptr;
};

TEST_F(CityRaces, EveryNameLoadsAtItsIndexUnderTheEventCityController) {
  const char* names[] = {"ARace01", "ARace02", "ARace03", "ANature01", "ANature02", "ANature03"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(names[i]);
    const engine::SceneInfo* info = registry.by_name(names[i]);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->build_index, 82 + i);
    engine::log::Capture log;
    open(names[i]);
    seconds(0.5);
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::log::Level::Error) << line.text;
    EXPECT_NE(truck->get_component<CarNewEvent>(), nullptr);
    EXPECT_NEAR(truck->transform().position().x, 4.5f, 1e-3f);
    ASSERT_TRUE(deck->AICarController);
    EXPECT_NEAR(deck->AICarController->transform().position().x, -4, 1e-3f);
    EXPECT_NE(dynamic_cast<SpringFollowCameraEvent*>(deck->MyWheelCam->get_component<SpringFollowCamera>()), nullptr);
    EXPECT_FALSE(deck->handles("PassedGate"));
    EXPECT_EQ(deck->RestartButton.get(), nullptr);  // no in-play restart or menu
    EXPECT_EQ(deck->MenuButton.get(), nullptr);
  }
}

// The difficulty tab top left: only 2 and 3 have a word and a colour in these races; any other
// stored value leaves the tab clear (no bare white bar) and the word empty.
TEST_F(CityRaces, TheDifficultyTabShowsOnlyForANamedDifficulty) {
  const struct {
    int stored;
    const char* word;
    engine::Color colour;
  } cases[] = {{0, "", engine::Color{1, 1, 1, 0}},
               {1, "", engine::Color{1, 1, 1, 0}},
               {2, "Recommended", level::kRequirementYellow},
               {3, "Required", level::kRequirementRed}};
  for (const auto& c : cases) {
    engine::prefs().set_int(keys::CityDifLevel(1, 2), c.stored);
    open("ARace01");
    EXPECT_EQ(deck->RequirementLevel->text(), c.word) << c.stored;
    EXPECT_EQ(deck->RequirementColor->color, c.colour) << c.stored;
  }
}

// With the gas held: the truck crushes each kind of variant and meets the bus with its body on the
// way onto the roof, which pays by the stored older truck's weight (the lightest pays the most).
TEST_F(CityRaces, AWholeRaceWonCrushesTheLaneAndTheBusAndStoresTheCashBeforePlusTheTotal) {
  struct Case {
    int MyTruck;      // -1: absent
    int least, most;  // the bus's pay: 2 x (the truck's speed along z and y + 100 x 2000 / weight)
  };
  for (const Case& c : {Case{-1, 200, 280}, Case{10, 400, 480}}) {
    SCOPED_TRACE(c.MyTruck);
    engine::prefs().delete_all();
    engine::prefs().set_int("MyCash", 1000);
    if (c.MyTruck >= 0) engine::prefs().set_int("MyTruck", c.MyTruck);
    open("ARace01");
    const double took = race_to_results();
    ASSERT_TRUE(deck->Smashed) << "no end after " << took << " s";
    EXPECT_EQ(deck->RaceResult->text(), "Won");
    EXPECT_EQ(deck->cars, static_cast<int>(eng.find_all_with_tag("Cars").size()));
    EXPECT_TRUE(deck->GameOverBack->active_self());
    EXPECT_EQ(engine::prefs().get_int("MyCash"), 1000 + deck->EarnedCash);
    EXPECT_GT(deck->EarnedCash, 0);
    // Each paid once, by its flag.
    int swap = 0, abandoned = 0, bus = 0, bus_pay = 0;
    for (engine::GameObject* car : eng.find_all_with_tag("Cars")) {
      if (auto* d = car->get_component<CarDamageNew>()) swap += d->GivenPoints;
      if (auto* d = car->get_component<CarDamageAband>()) abandoned += d->GivenPoints;
      if (auto* d = car->get_component<BusDamage>()) {
        bus += d->GivenPoints;
        bus_pay = d->points;
      }
    }
    EXPECT_GE(swap, 1);
    EXPECT_GE(abandoned, 1);
    EXPECT_EQ(bus, 1);
    EXPECT_GE(bus_pay, c.least);
    EXPECT_LE(bus_pay, c.most);
    EXPECT_GE(deck->EarnedCoins, bus_pay);  // the event truck passes a crush pay on as "GotCash"
  }
}

TEST_F(CityRaces, AFasterOpponentsFinishLosesTheRace) {
  open("ARace01");
  ASSERT_TRUE(deck->AICarController);
  deck->AICarController->maxspeed = 400;
  deck->AICarController->engineTorque = 40000;
  race_to_results();
  ASSERT_TRUE(deck->Smashed);
  EXPECT_EQ(deck->RaceResult->text(), "You Lost");
  EXPECT_EQ(engine::prefs().get_int("WonCount"), 0);
}

// A body tagged "Player" coming down on a bus in the physics world: the contact pays once, by
// the stored older truck's weight, and dents the roof.
TEST_F(CityRaces, ABodyOfThePlayerComingDownOnABusPaysOnceThroughTheContact) {
  struct Case {
    int MyTruck;
    int least, most;  // the pay: 2 x (|r| along the normal), r about 6 m/s down
  };
  for (const Case& c : {Case{10, 400, 440}, Case{0, 200, 240}}) {
    SCOPED_TRACE(c.MyTruck);
    engine::prefs().set_int("MyTruck", c.MyTruck);
    engine::GameObject* player = nullptr;
    CrushableBus bus;
    registry.add("BusDrop", 300, [&](engine::Engine& e) {
      bus = make_crushable_bus(e, {{0, 0, 0}, 0, 0});
      player = e.create_object("Truck");
      player->tag = "Player";
      player->layer = layer::Vehicle;
      player->transform().set_position({0, 5, 0});
      player->add_component<engine::Rigidbody>()->set_mass(100);
      player->add_component<engine::BoxCollider>()->set_size({1, 0.5f, 1});
    });
    ASSERT_TRUE(eng.load_scene("BusDrop"));
    const std::vector<engine::Vec3> before = bus.root->get_component<engine::MeshFilter>()->mesh()->vertices();
    seconds(2);
    EXPECT_TRUE(bus.damage->GivenPoints);
    EXPECT_GE(bus.damage->points, c.least);
    EXPECT_LE(bus.damage->points, c.most);
    EXPECT_NE(bus.root->get_component<engine::MeshFilter>()->mesh()->vertices(), before);
  }
}

}  // namespace
}  // namespace game::scenes::testing_levels
