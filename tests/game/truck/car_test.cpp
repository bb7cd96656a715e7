// The older truck `Car` on a headless engine with physics, an in-memory store and fake services:
// the lane and the pedals, the held-still truck, the messages it answers and forwards, coins, the
// airborne award, the finish tally's timeline, the wreck and the once-rules, read from recording
// receivers on the level controller's object and the camera.
#include "game/truck/car.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/crush/points_3d_control.hpp"
#include "game/truck/pedals.hpp"
#include "tests/game/truck/message_recorder.hpp"

namespace game {
namespace {

// clang-format off
#define PLAIN_MESSAGES(X) X(ShowGameOverBack) X(ShowTotalTime) X(rotate) X(BreakGlass) X(LookAtMe)
#define VALUED_MESSAGES(X) X(SmashedCar) X(GotCash) X(GameWon) X(TotalDamage) X(ShowCarsDestroyed) \
  X(ShowCashEarned) X(ShowBonus)
// clang-format on

MESSAGE_RECORDER(PLAIN_MESSAGES, VALUED_MESSAGES)

struct Options {
  // The ground's top face is at y 0 and the truck's box is 2 high, so from this height its
  // underside starts 1.5 above the ground and the truck has to drop before it rests.
  engine::Vec3 at{0, 2.5f, 0};
  engine::Quat rotation{1, 0, 0, 0};
  bool gravity = true;
  int cars = 0;  // objects tagged "Cars"
};

// Every test builds its scene through load(), which fills the object and component pointers below.
// They stay null until the first call, and a further load() points them at the new scene's
// objects.
class CarTest : public testing::Test {
 protected:
  // The store, the services, the random seed and the handoff statics live outside the fixture, so
  // they are put in a known state here, before a scene is built that reads them.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    engine::random::seed(5);
    layer::set_layer_names();
    e.add_system(&world);
    e.add_system(&input);
    e.set_scene_registry(&registry);
  }
  // The wreck leaves the time scale at 0.3, and the cash and crushed count are statics. Without
  // this reset both would carry into the next test.
  void TearDown() override {
    engine::Time::set_time_scale(1);
    engine::services::reset();
    reset_handoff_values();
  }

  // Each call registers a scene under a fresh name and number, so one test may load several times:
  // the first is "Older0" with number 11, the next "Older1" with 12. The builder copies the
  // options because it outlives this call in the registry. Set-up values in the store must be
  // written before calling.
  void load(Options o = {}) {
    const std::string scene = "Older" + std::to_string(registered_++);
    registry.add(scene, 10 + registered_, [this, o](engine::Engine& eng) {
      for (int i = 0; i < 3; ++i) {
        engine::GameObject* g = eng.create_object("Ground");
        g->layer = layer::Ground;
        // The three slabs are centred at z 50, -50 and -150 and are 100 long, so they join into
        // one floor from z 100 to -200. The longer part lies toward minus z, the way the gas
        // drives the truck.
        g->transform().set_position({0, -0.5f, 50.0f - 100.0f * static_cast<float>(i)});
        g->add_component<engine::BoxCollider>()->set_size({60, 1, 100});
      }
      for (int i = 0; i < o.cars; ++i) eng.create_object("Parked")->tag = std::string(tag::Cars);
      deck_object = eng.create_object("CarDeck");
      deck = deck_object->add_component<Recorder>();
      camera = eng.create_object("Camera");
      cam = camera->add_component<Recorder>();
      camera->add_component<engine::AudioSource>()->play_on_awake = false;

      auto* holder = eng.create_object("TorkMobileButtons")->add_component<TorkMobileButtons>();
      // The controller goes out through the pointer reference, so a test can press the pedal
      // later, while the returned object is what the holder's field takes.
      auto button = [&](const char* name, TorkDeckController*& p) {
        engine::GameObject* b = eng.create_object(name);
        p = b->add_component<TorkDeckController>();
        return b;
      };
      holder->gasButton = button("Gas", gas);
      holder->brakeButton = button("Brake", brake);
      holder->leftButton = button("Left", left);
      holder->rightButton = button("Right", right);
      holder->handbrakeButton = button("Handbrake", handbrake);

      truck = eng.create_object("Player");
      truck->tag = std::string(tag::Player);
      truck->layer = layer::Vehicle;
      truck->transform().set_position_and_rotation(o.at, o.rotation);
      body = truck->add_component<engine::Rigidbody>();
      body->set_mass(1000);
      body->set_use_gravity(o.gravity);
      truck->add_component<engine::BoxCollider>()->set_size({2, 1, 4});
      truck->add_component<engine::AudioSource>()->play_on_awake = false;
      car = truck->add_component<Car>();
      engine::GameObject* wheels[4];
      for (int i = 0; i < 4; ++i) {
        wheels[i] = eng.create_object("Wheel" + std::to_string(i));
        wheels[i]->transform().set_parent(&truck->transform(), false);
        // Wheels 0 and 1 are the front pair at z -1.6, since the truck drives toward minus z, and
        // 2 and 3 are the back pair at 1.6. Even indices sit at x -1.2 and odd ones at 1.2.
        wheels[i]->transform().set_local_position({i % 2 ? 1.2f : -1.2f, 0, i < 2 ? -1.6f : 1.6f});
      }
      car->wheelFL = wheels[0];
      car->wheelFR = wheels[1];
      car->wheelBL = wheels[2];
      car->wheelBR = wheels[3];
      car->WheelSize01 = wheels[0];
      car->camera1 = camera;
      car->CarDeck = deck_object;
      // The car gets a factory here instead of a finished object. The airborne test finds the
      // label by its text among the scene's WorldText components.
      car->Points3D = [](engine::Engine& eng2) -> engine::GameObject* {
        return &make_cash_label(eng2, nullptr, engine::Vec3(0))->game_object();
      };
    });
    // ASSERT_TRUE returns from the function it stands in, so load() has to keep its void return
    // type. The single frame after it lets the new scene run once before the test's first check.
    ASSERT_TRUE(e.load_scene(scene));
    e.step(1.0f / 60.0f);
  }

  // The trigger is parked at y -20, far below the floor, so the truck does not meet it through
  // physics. The contact happens only when a test passes it to enter().
  engine::GameObject* trigger(std::string_view tag_name) {
    engine::GameObject* g = e.create_object(std::string(tag_name));
    g->tag = std::string(tag_name);
    g->add_component<engine::BoxCollider>()->set_is_trigger(true);
    g->transform().set_position({0, -20, 0});
    return g;
  }
  // Calling the handler directly makes the contact immediate, with no frame in between, so a test
  // can take its start time just before it.
  void enter(engine::GameObject* g) { car->on_trigger_enter(*g->get_component<engine::Collider>()); }
  void seconds(double s) { e.run_for(s, 1.0f / 60.0f); }

  engine::Engine e;
  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  engine::GameObject *truck = nullptr, *deck_object = nullptr, *camera = nullptr;
  engine::Rigidbody* body = nullptr;
  Car* car = nullptr;
  Recorder *deck = nullptr, *cam = nullptr;
  TorkDeckController *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr, *handbrake = nullptr;
  int registered_ = 0;
};

TEST(CarValues, TheComponentAndItsValuesPartShareOneCashAndOneCount) {
  static_assert(std::is_base_of_v<handoff::Car, Car>);
  // Equal addresses prove there is one variable. A static of the same name redeclared in Car would
  // compile and hide the base's, but would have a different address.
  EXPECT_EQ(&Car::Cash, &handoff::Car::Cash);
  EXPECT_EQ(&Car::carsleft, &handoff::Car::carsleft);
}

TEST_F(CarTest, SetUpReadsTheCashCountsTheCarsAndAppliesTheRow) {
  struct Case {
    // Empty means the key is not written at all, which must give the same row as a stored value
    // below the table. In the failure text it prints as -9.
    std::optional<int> MyTruck;
    int maxRPM;
    float mass;
  };
  // A stored row outside the table reads as the nearest one.
  const Case cases[] = {{{}, 5500, 1000}, {9, 7300, 1000}, {10, 7500, 1000}, {11, 7500, 1000}, {-1, 5500, 1000}};
  for (const Case& c : cases) {
    // A fresh store keeps one case's truck row out of the next. It is filled before load() because
    // the car reads it while setting up.
    engine::prefs_use_memory();
    engine::prefs().set_int(keys::MyCash, 1200);
    if (c.MyTruck) engine::prefs().set_int(keys::MyTruck, *c.MyTruck);
    load({.cars = 3});
    EXPECT_EQ(Car::Cash, 1200);
    // The count starts at zero and goes up by one for each crushed car, despite its name. The
    // number of cars in the scene is in cars.
    EXPECT_EQ(Car::carsleft, 0);
    EXPECT_EQ(car->cars, 3);
    EXPECT_EQ(car->maxRPM, c.maxRPM) << c.MyTruck.value_or(-9);
    EXPECT_FLOAT_EQ(body->mass(), c.mass);
    ASSERT_EQ(car->wheels.size(), 4u);
    EXPECT_FLOAT_EQ(car->wheels[0].maxSteerAngle, 40);
    EXPECT_FLOAT_EQ(car->wheels[3].maxSteerAngle, 0);
    ASSERT_TRUE(car->wheels[2].coll);
    EXPECT_EQ(car->wheels[2].coll->game_object().name, "WheelCollider");
    EXPECT_FLOAT_EQ(car->wheels[2].coll->settings.forward_friction.stiffness, 0);
    EXPECT_EQ(car->gear, 1);
    if (c.MyTruck) {
      EXPECT_EQ(engine::prefs().get_int(keys::MyTruck), *c.MyTruck);  // the key is kept
    }
  }
}

TEST_F(CarTest, TheTruckSettlesInItsLaneAndGasDrivesItTowardMinusZ) {
  // The truck starts 0.6 off the lane. The check for x 0 below allows no visible remainder, so it
  // has to be put on the line and not merely drift near it.
  load({.at = {0.6f, 2.5f, 0}});
  seconds(2);
  EXPECT_FLOAT_EQ(truck->transform().position().x, 0);
  EXPECT_TRUE(car->onGround);
  EXPECT_FALSE(car->flying);
  const float z0 = truck->transform().position().z;
  gas->KeyHold(true);
  seconds(3);
  EXPECT_FLOAT_EQ(car->motor, 1);
  EXPECT_LT(truck->transform().position().z, z0 - 5);
  EXPECT_FLOAT_EQ(truck->transform().position().x, 0);
  EXPECT_NEAR(truck->transform().rotation().y, 0, 1e-6f);
}

TEST_F(CarTest, PedalsReachTheInputsAndNoInputHoldsTheTruckStill) {
  load();
  seconds(1);
  right->KeyHold(true);
  brake->KeyHold(true);
  handbrake->KeyHold(true);
  seconds(1);
  EXPECT_FLOAT_EQ(car->steer, 1);
  EXPECT_FLOAT_EQ(car->handbrake, 1);
  right->KeyHold(false);
  left->KeyHold(true);
  seconds(1);
  EXPECT_FLOAT_EQ(car->steer, -1);

  left->KeyHold(false);
  brake->KeyHold(false);
  handbrake->KeyHold(false);
  gas->KeyHold(true);
  seconds(1);
  // The gas is still held down here, so motor 0 and handbrake 1 show that switching user input off
  // overrides a pressed pedal.
  car->SetEnableUserInput(false);
  seconds(0.1);
  EXPECT_FLOAT_EQ(car->motor, 0);
  EXPECT_FLOAT_EQ(car->handbrake, 1);
  const float z = truck->transform().position().z;
  const int clock = car->clock.seconds;
  seconds(2);
  EXPECT_NEAR(truck->transform().position().z, z, 0.05f);
  EXPECT_EQ(car->clock.seconds, clock);  // the clock runs only with user input
}

TEST_F(CarTest, CashCrushesAndCoins) {
  load();
  engine::send(truck, msg::AddCash, 40);
  engine::send(truck, msg::CarDamaged, 7);
  engine::send(truck, msg::CarDamaged);
  enter(trigger(tag::Coin));
  // 40 from the message and 5 from the coin make 45. Only the 40 counts as CashEarned, yet both
  // send GotCash to the deck.
  EXPECT_EQ(Car::Cash, 45);
  EXPECT_EQ(car->CashEarned, 40);
  EXPECT_EQ(Car::carsleft, 2);
  ASSERT_EQ(deck->count("GotCash"), 2);
  EXPECT_EQ(deck->got[0].value, 40);
  EXPECT_EQ(deck->count("SmashedCar"), 2);
  // The 7 sent with the first crush is not passed on: the deck gets SmashedCar with 0.
  EXPECT_EQ(deck->first("SmashedCar")->value, 0);
  e.step(1.0f / 60.0f);
  EXPECT_TRUE(e.find_all_with_tag(tag::Coin).empty());
  enter(trigger(tag::Glass));
  EXPECT_EQ(Car::Cash, 45);
}

TEST_F(CarTest, OneAirborneAwardPerFlightOfAtLeastThreeHundred) {
  // Without gravity the truck hangs at 14, so the distance stays steady while the award is worked
  // out: 14 * 30 is about 420, above the 300 minimum that a height of 10 would just reach.
  load({.at = {0, 14, 0}, .gravity = false});
  car->flue = true;  // a wheel was down before the jump
  seconds(0.2);
  ASSERT_EQ(deck->count("GotCash"), 1);
  const int pay = deck->first("GotCash")->value;
  EXPECT_GE(pay, 300);
  EXPECT_EQ(pay, static_cast<int>(car->distanceToGround * 30));
  EXPECT_NEAR(car->distanceToGround, 14, 0.05f);  // the truck's own box is not the ground
  EXPECT_EQ(Car::Cash, pay);
  // The award goes into Cash but not into the level's earnings, unlike money from AddCash.
  EXPECT_EQ(car->CashEarned, 0);
  bool shown = false;
  for (engine::ui::WorldText* t : e.find_objects_of_type<engine::ui::WorldText>())
    shown = shown || t->text == "Airborne $" + std::to_string(pay);
  EXPECT_TRUE(shown);
  seconds(4);  // past the award's wait, still in the same flight
  EXPECT_EQ(deck->count("GotCash"), 1);
}

TEST_F(CarTest, TheFinishTallyReportsRowByRowOnceAndStops) {
  load({.cars = 10});
  for (int i = 0; i < 10; ++i) engine::send(truck, msg::CarDamaged);
  engine::send(truck, msg::AddCash, 100);
  // The extra 0.2 keeps the clock away from a whole-second edge. The bonus row comes 3 s after the
  // finish, at about 23.2 s, so the clock reads 23 there.
  seconds(20.2);
  const float t0 = engine::Time::time();
  enter(trigger(tag::Finish));
  enter(trigger(tag::Finish));  // a second line: nothing more
  seconds(0.1);
  // A wreck would send LookAtMe to the camera, and the zero count below shows that this one was
  // ignored.
  engine::send(truck, msg::Detonate);  // nothing after the finish
  EXPECT_FLOAT_EQ(car->motor, 0);
  seconds(3);
  struct Row {
    const char* name;
    float at;
    int value;
  };
  // Times are seconds after the finish, matched within 0.04, a little over two frames. The bonus
  // is an integer division, 100000 / 23 = 4347; a clock stopped at the line would give 100000 / 20
  // = 5000.
  const Row rows[] = {{"ShowGameOverBack", 1, 0}, {"ShowCarsDestroyed", 1.5f, 10}, {"ShowCashEarned", 2, 100},
                      {"ShowTotalTime", 2.5f, 0}, {"ShowBonus", 3, 100000 / 23},   {"GameWon", 3, 3}};
  for (const Row& r : rows) {
    ASSERT_EQ(deck->count(r.name), 1) << r.name;
    EXPECT_NEAR(deck->first(r.name)->time - t0, r.at, 0.04f) << r.name;
    EXPECT_EQ(deck->first(r.name)->value, r.value) << r.name;
  }
  EXPECT_EQ(cam->count("TotalDamage"), 1);
  EXPECT_EQ(cam->count("LookAtMe"), 0);
  // The clock runs on through the tally, so the bonus divides by the time at its last row.
  EXPECT_EQ(Car::Cash, 100 + 100000 / 23);
  EXPECT_FALSE(car->enabled());
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FLOAT_EQ(car->handbrake, 1);
  EXPECT_FALSE(engine::prefs().has_key(keys::MyCash));  // the tally stores nothing itself
  ASSERT_EQ(fakes.game->scores.size(), 1u);
  EXPECT_EQ(fakes.game->scores[0].first, "QTVScore");
}

TEST_F(CarTest, TheWreckStoresTheCashFirstAndTurnsTheCameraAtTwoAndAHalfSeconds) {
  load();
  engine::send(truck, msg::AddCash, 300);
  const float t0 = engine::Time::time();
  engine::send(truck, msg::Detonate);
  // No frame has run since the message, so the cash must be stored inside the Detonate call itself
  // and not later in the wreck's sequence.
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 300);
  EXPECT_EQ(cam->count("LookAtMe"), 1);
  EXPECT_FALSE(car->enabled());
  engine::send(truck, msg::Detonate);  // a second wreck: nothing
  enter(trigger(tag::Finish));         // nor a finish after it
  seconds(3);
  EXPECT_EQ(cam->count("LookAtMe"), 1);
  ASSERT_EQ(cam->count("rotate"), 1);
  EXPECT_NEAR(cam->first("rotate")->time - t0, 2.5f, 0.04f);
  EXPECT_EQ(deck->count("ShowGameOverBack"), 0);
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.3f);
}

TEST_F(CarTest, OnItsRoofInTheAirAWreckAfterAboutOneAndAQuarterSeconds) {
  // A half turn about z puts the roof down, and without gravity the truck stays at 20. The wreck
  // therefore has to come from the upside-down time alone, with no contact with the ground.
  load({.at = {0, 20, 0}, .rotation = engine::math::euler(0, 0, 180), .gravity = false});
  const float t0 = engine::Time::time();
  seconds(2);
  ASSERT_EQ(cam->count("LookAtMe"), 1);
  EXPECT_NEAR(cam->first("LookAtMe")->time - t0, 1.25f, 0.06f);
}

}  // namespace
}  // namespace game
