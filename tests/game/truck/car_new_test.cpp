// The career truck's rule component `CarNew` on a headless engine with a physics world, an
// in-memory store and fake services: its class-wide values, the set-up, the messages it answers
// and forwards, the trigger entries, the physics step, and the finish and wreck timelines, read
// from recording receivers on the level controller's object, the camera and the truck.
#include "game/truck/car_new.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "tests/game/truck/message_recorder.hpp"

namespace game {
namespace {

// Both class names reach one set of statics. Comparing addresses proves a single storage, where
// two separate variables holding equal values would still pass a comparison of values. The writes
// then go in through one name and are read back through the other, in both directions.
TEST(CarNewValues, TheComponentAndItsValuesPartShareOneCashAndOneCount) {
  static_assert(std::is_base_of_v<handoff::CarNew, CarNew>);
  static_assert(std::is_base_of_v<engine::Behaviour, CarNew>);
  EXPECT_EQ(&CarNew::Cash, &handoff::CarNew::Cash);
  EXPECT_EQ(&CarNew::carsleft, &handoff::CarNew::carsleft);

  // Statics outlive a test and this one does not use the fixture, so it clears them itself before
  // the first write and again at the end.
  reset_handoff_values();
  CarNew::Cash = 1250;
  handoff::CarNew::carsleft = 4;
  EXPECT_EQ(handoff::CarNew::Cash, 1250);
  EXPECT_EQ(CarNew::carsleft, 4);
  // The other trucks' values are apart from these.
  EXPECT_EQ(handoff::CarNewEvent::Cash, 0);
  EXPECT_EQ(handoff::Car::Cash, 0);

  // Class-wide: every instance of the component sees the same values.
  engine::Engine e;
  CarNew* first = e.create_object("Player")->add_component<CarNew>();
  CarNew* second = e.create_object("Player")->add_component<CarNew>();
  first->Cash += 75;
  EXPECT_EQ(second->Cash, 1325);
  EXPECT_EQ(handoff::CarNew::Cash, 1325);

  reset_handoff_values();
  EXPECT_EQ(first->Cash, 0);
  EXPECT_EQ(second->carsleft, 0);
}

// Writes down every message of interest with its value and the game time.
// clang-format off
#define PLAIN_MESSAGES(X) \
  X(Flip) X(BackFlip) X(RemoveUI) X(ShowGameOverBack) X(DisableWheelsFlyStuff) X(GameOver) X(BoostOn) X(BoostOff) \
  X(PlayRaceEndSound) X(rotate) X(BreakGlass) X(LookAtMe)
// These carry a number that the tests read back as `value`.
#define VALUED_MESSAGES(X) X(SmashedParts) X(SmashedCar) X(GotCash) X(Airborne) X(GameWon) X(TotalDamage)
// clang-format on

MESSAGE_RECORDER(PLAIN_MESSAGES, VALUED_MESSAGES)

class CarNewTest : public testing::Test {
 protected:
  // Runs before a test calls `load`, so the scene is built against an empty in-memory store, fake
  // services and zeroed class-wide values. The fixed seed makes random draws repeat from run to
  // run.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    engine::random::seed(5);
    e.add_system(&world);
    e.set_scene_registry(&registry);
  }
  void TearDown() override {
    // The wreck test runs at half time scale and can leave early through a failed ASSERT. The
    // scale is class-wide, so it is put back here for the tests that follow.
    engine::Time::set_time_scale(1);
    engine::services::reset();
    reset_handoff_values();
  }

  // The truck with its rule component, the bodies and wheels it is given, and the receivers.
  void load(const std::string& scene = "Scene07") {
    // A scene name is registered once per test. Further calls with the same name only load it
    // again, which runs the builder anew and points `truck`, `rules`, `w` and the recorders at
    // fresh objects. Pointers copied before a reload must not be used after it.
    if (!registered_.insert(scene).second) {
      ASSERT_TRUE(e.load_scene(scene));
      e.step(1.0f / 60.0f);
      return;
    }
    registry.add(scene, 5 + static_cast<int>(registered_.size()), [this](engine::Engine& eng) {
      // 400 long and centred on the origin, so the ground ends at z 200; the fall test puts the
      // truck at z 300, beyond it.
      eng.create_object("Ground")->add_component<engine::BoxCollider>()->set_size({60, 1, 400});
      deck_object = eng.create_object("CarDeck");
      deck = deck_object->add_component<Recorder>();
      camera = eng.create_object("Camera");
      cam = camera->add_component<Recorder>();
      truck = eng.create_object("Player");
      truck->tag = std::string(tag::Player);
      truck->transform().set_position({0, 3, 0});
      body = truck->add_component<engine::Rigidbody>();
      // 1000 is none of the masses in the set-up cases, so finding 1500 later proves that the
      // set-up wrote it. Gravity is off so the truck does not drop while a test runs its frames.
      body->set_mass(1000);
      body->set_use_gravity(false);
      truck->add_component<engine::BoxCollider>()->set_size({2, 1, 4});
      own = truck->add_component<Recorder>();
      rules = truck->add_component<CarNew>();
      // One body for each index from 0 to 12, all inactive, so the one found active after the
      // set-up must have been switched on by it.
      for (int i = 0; i < 13; ++i) {
        engine::GameObject* b = eng.create_object("Body" + std::to_string(i));
        b->transform().set_parent(&truck->transform(), false);
        b->set_active(false);
        rules->MyCars.push_back(b);
      }
      engine::GameObject** wheels[4] = {&w[0], &w[1], &w[2], &w[3]};
      // Even wheels sit on the left, odd ones on the right, and the first two in front: wheel 0 is
      // at (-1.5, 0.5, 2), wheel 3 at (1.5, 0.5, -2).
      for (int i = 0; i < 4; ++i) {
        *wheels[i] = eng.create_object("Wheel" + std::to_string(i));
        (*wheels[i])->transform().set_parent(&truck->transform(), false);
        (*wheels[i])->transform().set_local_position({i % 2 ? 1.5f : -1.5f, 0.5f, i < 2 ? 2.0f : -2.0f});
      }
      rules->WheelSize01 = w[0];
      rules->WheelSize02 = w[1];
      rules->WheelSize03 = w[2];
      rules->WheelSize04 = w[3];
      engine::GameObject* com = eng.create_object("COM");
      com->transform().set_parent(&truck->transform(), false);
      // The height starts away from 0 so that the set-up's flattening of it shows, while x and z
      // must come through unchanged.
      com->transform().set_local_position({0.2f, 0.7f, -0.3f});
      rules->ComPos = &com->transform();
      rules->camera1 = camera;
      rules->CarDeck = deck_object;
    });
    // A failed ASSERT here returns from `load` alone, not from the calling test. The single step
    // gives the new objects a first frame before the test touches them.
    ASSERT_TRUE(e.load_scene(scene));
    e.step(1.0f / 60.0f);
  }

  // A trigger object of that tag at the truck's place.
  engine::GameObject* trigger(std::string_view tag_name) {
    engine::GameObject* g = e.create_object(std::string(tag_name));
    g->tag = std::string(tag_name);
    auto* c = g->add_component<engine::BoxCollider>();
    c->set_is_trigger(true);
    // 40 further along z, clear of the truck's 4-long collider, so the physics world does not
    // report an overlap itself and `enter` alone decides when the entry happens.
    g->transform().set_position(truck->transform().position() + engine::Vec3(0, 0, 40));
    return g;
  }
  // Calls the handler directly, so its effects can be checked on the next line, and the entry
  // reaches the component even while it is disabled, which the wreck test needs.
  void enter(engine::GameObject* g) { rules->on_trigger_enter(*g->get_component<engine::Collider>()); }
  void frames(double seconds) { e.run_for(seconds, 1.0f / 60.0f); }

  engine::Engine e;
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  engine::GameObject *truck = nullptr, *deck_object = nullptr, *camera = nullptr;
  engine::GameObject* w[4] = {};
  engine::Rigidbody* body = nullptr;
  CarNew* rules = nullptr;
  Recorder *deck = nullptr, *cam = nullptr, *own = nullptr;
  std::set<std::string> registered_;
};

TEST_F(CarNewTest, SetUpChoosesTheBodyTheMassAndTheWheelsFromTheSave) {
  struct Case {
    std::optional<int> CurCar;
    int body;
    float mass;
  };
  // An index outside 0 to 12 is truck 0, as the drive controller reads it.
  const Case cases[] = {{0, 0, 1500}, {11, 11, 1700}, {12, 12, 1400}, {13, 0, 1500}, {-1, 0, 1500}, {{}, 0, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.CurCar ? *c.CurCar : 99);
    // A fresh store for each case; otherwise the last one would read the index left by the case
    // before it instead of finding no key.
    engine::prefs_use_memory();
    if (c.CurCar) engine::prefs().set_int(keys::CurCar, *c.CurCar);
    load();
    frames(0.05);
    ASSERT_TRUE(rules->CarBody);
    EXPECT_EQ(rules->CarBody->name, "Body" + std::to_string(c.body));
    EXPECT_TRUE(rules->CarBody->active_self());
    int alive = 0;
    // An entry turns false once its object is destroyed, so a count of 1 means the twelve bodies
    // not chosen are gone and not merely hidden.
    for (const auto& b : rules->MyCars) alive += static_cast<bool>(b);
    EXPECT_EQ(alive, 1);
    EXPECT_FLOAT_EQ(body->mass(), c.mass);
    const engine::Vec3 com = rules->ComPos->local_position();
    EXPECT_FLOAT_EQ(com.x, 0.2f);
    EXPECT_FLOAT_EQ(com.y, 0);
    EXPECT_FLOAT_EQ(com.z, -0.3f);
  }

  const std::pair<std::optional<float>, float> wheels[] = {{{}, 2.1f}, {1.2f, 2.1f}, {1.8f, 2.34f}};
  for (const auto& [stored, scale] : wheels) {
    engine::prefs_use_memory();
    // Wheel size is stored per truck, so the truck number set here and the one in the size's key
    // must agree.
    engine::prefs().set_int(keys::CurCar, 4);
    if (stored) engine::prefs().set_float(keys::CarWheelSize(4), *stored);
    load();
    for (engine::GameObject* wheel : w) EXPECT_NEAR(wheel->transform().local_scale().x, scale, 1e-5f);
  }
  // No `MyCash`: the level cash starts at 0; with one, there.
  engine::prefs_use_memory();
  load();
  EXPECT_EQ(CarNew::Cash, 0);
  engine::prefs().set_int(keys::MyCash, 640);
  load();
  EXPECT_EQ(CarNew::Cash, 640);
  EXPECT_EQ(CarNew::carsleft, 0);
}

// The front wheelie pays 70 at its cap, the back one adds 140 to make 210, and 0.03 seconds on the
// side come to nothing. With `RaceDone` set, three more seconds in front, otherwise worth 30,
// leave the total at 210.
TEST_F(CarNewTest, WheeliesPayTheLevelCashUntilTheLevelIsOver) {
  load();
  truck->send(msg::FrontWheely, 7.5f);
  EXPECT_EQ(CarNew::Cash, 70);
  truck->send(msg::BackWheely, 7.5f);
  EXPECT_EQ(CarNew::Cash, 210);
  truck->send(msg::LeftSideWheely, 0.03f);
  EXPECT_EQ(CarNew::Cash, 210);
  rules->RaceDone = true;
  truck->send(msg::FrontWheely, 3.0f);
  EXPECT_EQ(CarNew::Cash, 210);
  EXPECT_EQ(deck->got.size(), 0u);  // the level controller hears the wheelies itself
}

TEST_F(CarNewTest, CrushMessagesCountAndReachTheLevelControllerAlsoAfterTheEnd) {
  load();
  // The passes build on each other: the second starts from cash 2 and one car and ends with cash 4
  // and two cars. The message without a value after the loop then makes three.
  for (bool done : {false, true}) {
    SCOPED_TRACE(done);
    rules->RaceDone = done;
    deck->got.clear();
    const int cash = CarNew::Cash, crushed = CarNew::carsleft;
    truck->send(msg::AddCash, 2);
    truck->send(msg::CarDamaged, 2);
    EXPECT_EQ(CarNew::Cash, cash + 2);
    EXPECT_EQ(CarNew::carsleft, crushed + 1);
    ASSERT_EQ(deck->got.size(), 2u);
    EXPECT_EQ(deck->got[0].name, "SmashedParts");
    EXPECT_EQ(deck->got[0].value, 2);
    EXPECT_EQ(deck->got[1].name, "SmashedCar");
    EXPECT_EQ(deck->got[1].value, 2);
  }
  // Without a value the car still counts, and "SmashedCar" carries 0.
  deck->got.clear();
  truck->send(msg::CarDamaged);
  EXPECT_EQ(CarNew::carsleft, 3);
  ASSERT_EQ(deck->count("SmashedCar"), 1);
  EXPECT_EQ(deck->first("SmashedCar")->value, 0);
}

// The receivers differ: the coin's value goes to the level controller, the boost to the truck
// itself, and the break to the glass that was entered.
TEST_F(CarNewTest, PickupsAndHazardsByTag) {
  load();
  engine::GameObject* coin = trigger(tag::Coin);
  enter(coin);
  EXPECT_EQ(CarNew::Cash, 5);
  ASSERT_EQ(deck->count("GotCash"), 1);
  EXPECT_EQ(deck->first("GotCash")->value, 5);
  engine::GameObject* boost = trigger(tag::Boost);
  enter(boost);
  EXPECT_EQ(own->count("BoostOn"), 1);
  engine::GameObject* glass = trigger(tag::Glass);
  auto* pane = glass->add_component<Recorder>();
  enter(glass);
  EXPECT_EQ(pane->count("BreakGlass"), 1);
  // Removal is checked after a few frames, as destruction need not take effect within the call.
  // Coin and boost are used up, while the glass object stays in the scene.
  frames(0.05);
  EXPECT_EQ(e.find_all_with_tag(tag::Coin).size(), 0u);
  EXPECT_EQ(e.find_all_with_tag(tag::Boost).size(), 0u);
  EXPECT_EQ(e.find_all_with_tag(tag::Glass).size(), 1u);
}

TEST_F(CarNewTest, FinishTwoStopsTheTruckAndThenTheRulesButNotTheMessages) {
  load();
  body->set_velocity({0, 0, 12});
  frames(1.5);
  enter(trigger(tag::Finish2));
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_EQ(body->velocity(), engine::Vec3(0));
  frames(0.05);
  EXPECT_FALSE(rules->enabled());
  // A copy, so the later comparison shows whether the clock moved during the two seconds that
  // follow. The truck is also put 0.4 off the lane, which the running rules would pull back to 0.
  const career::LevelClock held = rules->clock;
  truck->transform().set_position({0.4f, 3, 10});
  frames(2);
  EXPECT_FLOAT_EQ(truck->transform().position().x, 0.4f);  // no lane pin any more
  EXPECT_EQ(rules->clock.seconds, held.seconds);
  truck->send(msg::CarDamaged, 9);
  EXPECT_EQ(deck->count("SmashedCar"), 1);
  EXPECT_EQ(deck->count("GameWon"), 0);
  EXPECT_FALSE(rules->ended());
}

TEST_F(CarNewTest, ThePhysicsStepRunsTheClockPinsTheLaneAndRescuesAFall) {
  load();
  // The tolerance of 1 accepts a reading of 0, 1 or 2, since the scene's first frame and the
  // physics step shift the clock slightly around 61.5 seconds.
  frames(61.5);
  EXPECT_EQ(rules->clock.minutes, 1);
  EXPECT_NEAR(rules->clock.seconds, 1, 1);
  truck->transform().set_position({0.4f, 3, 5});
  frames(0.05);
  EXPECT_FLOAT_EQ(truck->transform().position().x, 0);
  // Past the end of the ground, where nothing holds it up.
  truck->transform().set_position({0, -2, 300});
  frames(0.05);
  EXPECT_NEAR(truck->transform().position().y, -0.25f, 0.01f);
}

TEST_F(CarNewTest, TheFinishGradesAfterTwoSecondsAndHandsOver) {
  load("Scene07");
  truck->send(msg::carsCount, 10);
  for (int i = 0; i < 10; ++i) truck->send(msg::CarDamaged, 1);
  frames(1.0);
  const float t0 = engine::Time::time();
  enter(trigger(tag::Finish));
  EXPECT_EQ(deck->count("RemoveUI"), 1);
  ASSERT_EQ(cam->count("TotalDamage"), 1);
  EXPECT_EQ(cam->first("TotalDamage")->value, 0);
  EXPECT_EQ(own->count("BoostOff"), 1);
  EXPECT_EQ(deck->count("GameWon"), 0);
  EXPECT_FALSE(rules->RaceDone);
  // Entry sends the first messages at once, but the grade, `GameWon` and `RaceDone` wait two
  // seconds. Running 2.1 passes that point by a few frames.
  frames(2.1);
  ASSERT_EQ(deck->count("GameWon"), 1);
  EXPECT_EQ(deck->first("GameWon")->value, 3);
  EXPECT_NEAR(deck->first("GameWon")->time - t0, 2.0f, 0.02f);
  ASSERT_EQ(deck->count("ShowGameOverBack"), 1);
  EXPECT_NEAR(deck->first("ShowGameOverBack")->time - t0, 2.0f, 0.02f);
  EXPECT_EQ(cam->count("PlayRaceEndSound"), 1);
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_EQ(rules->myvalueconverted, 3);
  // Ten of ten in the first seconds: 3000 over the whole seconds of the clock.
  EXPECT_EQ(CarNew::Cash, 3000 / 1);
  bool level = false, score = false;
  for (const auto& [id, pct] : fakes.game->achievements) level |= id == "DBLevel7" && pct == 100;
  for (const auto& [board, value] : fakes.game->scores) score |= board == "DBScore" && value == 3000;
  EXPECT_TRUE(level);
  EXPECT_TRUE(score);

  // A second finish, and a wreck after the finish, change nothing.
  enter(trigger(tag::Finish));
  truck->send(msg::Detonate);
  enter(trigger(tag::DamageObject));
  // Six seconds outlast both timelines, two for a grade and four and a half for a wreck, so a
  // second one started above would have been recorded by now.
  frames(6);
  EXPECT_EQ(deck->count("GameWon"), 1);
  EXPECT_EQ(deck->count("ShowGameOverBack"), 1);
  EXPECT_EQ(deck->count("DisableWheelsFlyStuff"), 0);
  EXPECT_EQ(deck->count("GameOver"), 0);
  EXPECT_EQ(CarNew::Cash, 3000);
}

TEST_F(CarNewTest, TheWreckThrowsTheWheelsAndEndsFourAndAHalfSecondsOfGameTimeLater) {
  load();
  frames(0.5);
  const float t0 = engine::Time::time();
  truck->send(msg::Detonate);
  // These take effect within `send` itself, before another frame runs; the slowed time and the
  // loose wheels are checked a tenth of a second later.
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_FALSE(rules->enabled());
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_EQ(deck->count("DisableWheelsFlyStuff"), 1);
  EXPECT_EQ(own->count("BoostOff"), 1);
  EXPECT_EQ(cam->count("LookAtMe"), 1);
  frames(0.1);
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.5f);
  // `load` gives the wheels neither a body nor a collider, so finding them here shows that the
  // wreck added them.
  for (engine::GameObject* wheel : w) {
    auto* b = wheel->get_component<engine::Rigidbody>();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(wheel->get_component<engine::CapsuleCollider>(), nullptr);
    EXPECT_FLOAT_EQ(b->mass(), 35);
  }
  ASSERT_NE(rules->CarBody->get_component<engine::Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(rules->CarBody->get_component<engine::Rigidbody>()->mass(), 500);

  // A finish after the wreck is shut out; so is a second wreck.
  enter(trigger(tag::Finish));
  truck->send(msg::Detonate);
  frames(4.5);
  ASSERT_EQ(deck->count("GameOver"), 1);
  EXPECT_NEAR(deck->first("GameOver")->time - t0, 4.5f, 0.03f);
  EXPECT_EQ(cam->count("rotate"), 1);
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
  EXPECT_EQ(deck->count("GameWon"), 0);
  EXPECT_EQ(deck->count("DisableWheelsFlyStuff"), 1);
  // A wreck that ran twice would show as a second body on the wheel or a second
  // `DisableWheelsFlyStuff`.
  EXPECT_EQ(w[0]->get_components<engine::Rigidbody>().size(), 1u);
}

TEST_F(CarNewTest, TippedOverTooLongStartsTheWreck) {
  load();
  // Tipped after `load`, so the timer counts from here: 5.9 seconds stay under the limit of six,
  // and 0.3 more make 6.2.
  truck->transform().set_euler_angles({0, 0, 120});
  frames(5.9);
  EXPECT_EQ(deck->count("DisableWheelsFlyStuff"), 0);
  frames(0.3);
  EXPECT_EQ(deck->count("DisableWheelsFlyStuff"), 1);
}

}  // namespace
}  // namespace game
