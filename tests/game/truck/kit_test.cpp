// The vehicle kit's pieces with the game's rules: who the on-screen buttons feed (one table over
// the controllers found and the reference's permanent gas), the tether scenes, the boost and
// steering choices, the dashboard's vehicle, the kit wheels' sizes from the current truck, the
// gear buttons' shifts and jolt (pitch, skid marks, when it ends) and the lights by scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/renderer.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/common/stored_floats.hpp"
#include "game/truck/kit_controls.hpp"
#include "game/truck/kit_drive_car.hpp"
#include "game/truck/kit_rules.hpp"
#include "game/truck/kit_wheels.hpp"
#include "game/truck/tork_car_controller_v3.hpp"

namespace game {
namespace {

using engine::Vec3;

// Drives a real engine with physics and input systems, one named scene at a time. The derived
// fixtures put their own objects into that scene and then step it frame by frame. The names
// matter, since the rules under test choose their behaviour by scene name.
class KitTestBase : public testing::Test {
 protected:
  // The Tork_Settings members are statics that outlive a test, so the four used here are set again
  // before every test; a test may then change them freely. The world and the input system are
  // added and the registry attached before a scene is loaded.
  void SetUp() override {
    engine::prefs_use_memory();
    engine::random::seed(11);
    layer::set_layer_names();
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    Tork_Settings::controllerType = Tork_Settings::ControllerType::Mobile;
    Tork_Settings::useAccelerometerForSteering = false;
    Tork_Settings::useSteeringWheelForSteering = true;
    Tork_Settings::dontUseChassisJoint = true;
  }
  // Puts back the controller type alone. The other settings stay as the last test left them until
  // the next SetUp overwrites them.
  void TearDown() override { Tork_Settings::controllerType = Tork_Settings::ControllerType::Keyboard; }

  // Registers the builder under the scene name, loads it and takes one zero-length step, so the
  // pointers the builder fills are valid on return without game time passing. Builders capture the
  // caller's locals by reference and so must run inside this call. Tests load one name repeatedly
  // with different builders and count on the newest one running.
  void load(const std::string& scene, std::function<void(engine::Engine&)> build) {
    registry.add(scene, 1, [build](engine::Engine& e) { build(e); });
    eng.load_scene(scene);
    eng.step(0.0f);
  }
  void frames(int n) { eng.run_frames(n, kFrame); }

  // Sixty steps a second: frames(60) is one second of game time.
  static constexpr float kFrame = 1.0f / 60.0f;
  // Declaration order matters. Members are destroyed in reverse, so the engine, declared last,
  // goes first, while the systems and the registry it was given by address still exist.
  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
};

// ---- the buttons

struct CarSetup {
  // The case tables fill these three by position: {false, true, true} is a player's car that can
  // be controlled and has permanent gas.
  bool ai;
  bool controllable;
  bool permanent_gas;
};

// Holds the scene's cars in the order they were created, next to the on-screen controls that may
// feed them. The pointers belong to the scene last built, so they must not be used across another
// build().
class KitButtons : public KitTestBase {
 protected:
  std::vector<Tork_CarControllerV3*> cars;
  Tork_MobileButtons* buttons = nullptr;
  TorkUIController *gas = nullptr, *handbrake = nullptr, *nos = nullptr;
  Tork_SteeringWheel* wheel = nullptr;

  // Replaces the scene with one car per setup and a full set of buttons. The list of cars is
  // emptied first, as the builder appends to it and the pointers from an earlier scene are stale.
  void build(const std::string& scene, const std::vector<CarSetup>& setups) {
    cars.clear();
    load(scene, [&](engine::Engine& e) {
      for (const CarSetup& s : setups) {
        auto* c = e.create_object("Car")->add_component<Tork_CarControllerV3>();
        c->AIController = s.ai;
        c->canControl = s.controllable;
        c->permanentGas = s.permanent_gas;
        c->CanMove = true;
        cars.push_back(c);
      }
      gas = e.create_object("Gas")->add_component<TorkUIController>();
      handbrake = e.create_object("Handbrake")->add_component<TorkUIController>();
      nos = e.create_object("NOS")->add_component<TorkUIController>();
      wheel = e.create_object("SteeringWheel")->add_component<Tork_SteeringWheel>();
      wheel->sensitivity = 0;  // holds what the test sets
      buttons = e.create_object("Buttons")->add_component<Tork_MobileButtons>();
      buttons->gasButton = gas;
      buttons->handbrakeButton = handbrake;
      buttons->NOSButton = nos;
      buttons->steeringWheel = wheel;
    });
    // A marker to tell fed cars from the rest: feeding replaces -7 with the wheel's 0.25. Both
    // values are written after load(), because its zero-length step could already have run the
    // buttons once.
    for (Tork_CarControllerV3* c : cars) c->steerInput = -7;  // untouched unless fed
    wheel->input = 0.25f;
  }
};

// Two separate questions are checked per row: which car sets the gas value, and which cars receive
// it. An AI car can decide the gas without being fed itself, as the row with a single AI car on
// permanent gas shows: gasInput is 1, yet its steering stays at -7.
TEST_F(KitButtons, WhoIsFedAndWithWhat) {
  struct Case {
    const char* what;
    std::vector<CarSetup> cars;
    // In these rows it is 1 when the first car is not AI-driven, even if that car cannot be
    // controlled, and 0 when an AI car comes first or there is no car.
    int player_flag;        // PlayerControllerCar after collecting
    float gas;              // the buttons' gasInput
    std::vector<bool> fed;  // per car
  };
  // The gas follows from kit::reference_controller. With an AI car on permanent gas and then a
  // player, the flag is 0 and the count 2, so index 1 is the reference; that player has no
  // permanent gas and the result is 0. With two players the flag is 1, index 0 is the reference,
  // and the second car's permanent gas changes nothing.
  const Case cases[] = {
      {"none", {}, 0, 0, {}},
      {"one AI", {{true, true, false}}, 0, 0, {false}},
      {"one AI with permanent gas (the only reference)", {{true, true, true}}, 0, 1, {false}},
      {"AI then player: the player is the reference", {{true, true, false}, {false, true, true}}, 0, 1, {false, true}},
      {"AI with permanent gas, then player", {{true, true, true}, {false, true, false}}, 0, 0, {false, true}},
      {"player not controllable", {{false, false, true}}, 1, 1, {false}},
      {"two players, the first with permanent gas", {{false, true, true}, {false, true, false}}, 1, 1, {true, true}},
      {"two players, the second with permanent gas", {{false, true, false}, {false, true, true}}, 1, 0, {true, true}},
  };
  for (const Case& k : cases) {
    build("RacingScene01", k.cars);
    frames(1);
    EXPECT_EQ(buttons->carControllers.size(), k.cars.size()) << k.what;
    EXPECT_EQ(buttons->PlayerControllerCar, k.player_flag) << k.what;
    // With no car there is no reference (index -1), so the gas value is left unchecked.
    if (!k.cars.empty()) {
      EXPECT_FLOAT_EQ(buttons->gasInput, k.gas) << k.what;
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
      if (k.fed[i]) {
        EXPECT_FLOAT_EQ(cars[i]->gasInput, k.gas) << k.what << ", car " << i;
        EXPECT_FLOAT_EQ(cars[i]->steerInput, 0.25f) << k.what << ", car " << i;
        // 1 is the boost at rest, what kit::nos_input gives for an untouched button, not 0.
        EXPECT_FLOAT_EQ(cars[i]->boostInput, 1) << k.what << ", car " << i;
        EXPECT_FLOAT_EQ(cars[i]->brakeInput, 0) << k.what << ", car " << i;
      } else {
        EXPECT_FLOAT_EQ(cars[i]->steerInput, -7) << k.what << ", car " << i;
      }
    }
  }
}

// The same single player's car is collected and fed in an ordinary scene; here the scene name
// alone keeps the list empty and the steering at its marker.
TEST_F(KitButtons, TheMultiplayerLevelCollectsNothing) {
  build("Scene01Tether", {{false, true, false}});
  frames(2);
  EXPECT_TRUE(buttons->carControllers.empty());
  EXPECT_FLOAT_EQ(cars[0]->steerInput, -7);
}

// The car appears after the buttons have already run with an empty list, so a search made only at
// start-up would miss it. Its flags are set inside the same build call that creates it, and one
// frame is enough for it to be both collected and fed.
TEST_F(KitButtons, AnAnnouncedPlayerCarIsCollected) {
  build("Scene01", {});
  frames(1);
  EXPECT_TRUE(buttons->carControllers.empty());
  Tork_CarControllerV3* late = nullptr;
  eng.build([&] {
    late = eng.create_object("Late")->add_component<Tork_CarControllerV3>();
    late->canControl = true;
    late->CanMove = true;
  });
  frames(1);
  ASSERT_EQ(buttons->carControllers.size(), 1u);
  EXPECT_EQ(buttons->PlayerControllerCar, 1);
  EXPECT_FLOAT_EQ(late->steerInput, 0.25f);
}

// Holding both buttons for 60 frames gives the nitrous button the second it needs to ramp to 1,
// which maps to a boost of 2.5. The handbrake is passed on unscaled, so it is compared with
// whatever its button has reached.
TEST_F(KitButtons, NitrousAndHandbrakeFromTheirButtons) {
  build("Scene01", {{false, true, false}});
  nos->OnPress(true);
  handbrake->OnPress(true);
  frames(60);
  EXPECT_FLOAT_EQ(buttons->NOSInput, 2.5f);
  EXPECT_FLOAT_EQ(cars[0]->boostInput, 2.5f);
  EXPECT_FLOAT_EQ(buttons->handbrakeInput, handbrake->input);
  EXPECT_FLOAT_EQ(cars[0]->handbrakeInput, handbrake->input);
  struct Case {
    float button, boost;
  };
  // The rows fit 2.5 times the button value, never below 1: 0.2 gives 0.5 and is raised to 1, 0.6
  // gives 1.5, and 1 gives 2.5.
  const Case cases[] = {{0, 1}, {0.2f, 1}, {0.6f, 1.5f}, {1, 2.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(kit::nos_input(c.button), c.boost) << c.button;
}

TEST_F(KitButtons, TheWheelWinsOverTiltAndIsHiddenWhenNotChosen) {
  struct Case {
    bool tilt, wheel;
    bool shown, tilted;
  };
  const Case cases[] = {
      {true, true, true, false}, {true, false, false, true}, {false, true, true, false}, {false, false, false, false}};
  for (const Case& c : cases) {
    const kit::Steering s = kit::steering_choice(c.tilt, c.wheel);
    EXPECT_EQ(s.wheel, c.shown);
    EXPECT_EQ(s.tilt, c.tilted);
  }
  // Chosen before the build so that the wheel starts out hidden. The setting is then changed with
  // the scene running, which shows that the choice is read again during play; with both options
  // on, the tilt input must be 0.
  Tork_Settings::useAccelerometerForSteering = true;
  Tork_Settings::useSteeringWheelForSteering = false;
  build("Scene01", {{false, true, false}});
  frames(1);
  EXPECT_FALSE(wheel->game_object().active_self());
  Tork_Settings::useSteeringWheelForSteering = true;
  frames(1);
  EXPECT_TRUE(wheel->game_object().active_self());
  EXPECT_FLOAT_EQ(buttons->gyroInput, 0);
}

TEST_F(KitButtons, AnotherControlTypeHidesTheButtonsAndSwitchesThemOff) {
  Tork_Settings::controllerType = Tork_Settings::ControllerType::Keyboard;
  build("Scene01", {{false, true, false}});
  frames(1);
  EXPECT_FALSE(buttons->enabled());
  EXPECT_FALSE(gas->game_object().active_self());
  EXPECT_FALSE(nos->game_object().active_self());
  EXPECT_FALSE(handbrake->game_object().active_self());
  EXPECT_FALSE(wheel->game_object().active_self());
  // Only the wheel's 0.25 is ruled out. The marker -7 is not demanded, as under keyboard control
  // the car may write its own steering.
  EXPECT_NE(cars[0]->steerInput, 0.25f);
}

// Gives the index of the car whose permanent gas counts, or -1 with no car. Flag 0 with several
// cars picks index 1, stepping over an AI car in front; three cars still give 1, not the last. A
// set flag, a lone car or a tether scene gives index 0.
TEST(KitRules, ReferenceController) {
  struct Case {
    int count, flag;
    const char* scene;
    int ref;
  };
  const Case cases[] = {{0, 0, "Scene01", -1},        {1, 0, "RacingScene01", 0}, {2, 0, "RacingScene01", 1},
                        {2, 1, "RacingScene01", 0},   {3, 0, "Scene01", 1},       {2, 0, "Scene01Tether", 0},
                        {2, 0, "Tork City Tether", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(kit::reference_controller(c.count, c.flag, c.scene), c.ref) << c.count << c.scene;
}

// ---- the dashboard

TEST_F(KitButtons, TheDashboardTakesTheAnnouncedCarButKeepsItsOwnInTheMultiplayerLevel) {
  for (const char* scene : {"Scene01", "Scene01Tether"}) {
    Tork_DashboardInputs* dash = nullptr;
    Tork_CarControllerV3* first = nullptr;
    Tork_UIDashboardButton* abs = nullptr;
    load(scene, [&](engine::Engine& e) {
      dash = e.create_object("Dashboard")->add_component<Tork_DashboardInputs>();
      first = e.create_object("First")->add_component<Tork_CarControllerV3>();
      first->AIController = true;
      abs = e.create_object("ABS")->add_component<Tork_UIDashboardButton>();
      abs->_buttonType = Tork_UIDashboardButton::ButtonType::ABS;
    });
    dash->carController = first;
    Tork_DashboardStates::ABS = false;
    Tork_CarControllerV3* player = nullptr;
    // Created after the scene is running, so the dashboard meets this car as a newcomer while it
    // already holds the first one.
    eng.build([&] { player = eng.create_object("Player")->add_component<Tork_CarControllerV3>(); });
    frames(1);
    EXPECT_EQ(dash->carController.get(), std::string(scene) == "Scene01Tether" ? first : player) << scene;
    EXPECT_FALSE(abs->isOn) << scene;  // re-checked against the states
    // Left on for the second pass, so that its button is built while the static state is true and
    // has to follow the later change to false.
    Tork_DashboardStates::ABS = true;
  }
}

// ---- wheels sized from the current truck

TEST(KitWheels, SizesFromTheCurrentTruckWithTheSetUpsFloors) {
  const float nan = std::nanf("");
  struct Case {
    bool has_car;
    int car;
    bool has_s;
    float s;
    bool has_w;
    float w;
    int truck;
    float spring, radius;
  };
  // The expected values for unusable numbers come from the stored-float ranges: NaN becomes the
  // range's non_finite value and 1e30 its highest. Truck 0's keys are used because cars 57 and -3
  // both fall back to truck 0.
  const StoredFloatRange sr = stored_float_range(keys::CarSuspension(0));
  const StoredFloatRange wr = stored_float_range(keys::CarWheelSize(0));
  // Stored sizes count only above the floors of 1.6 for the spring and 1.56 for the radius: truck
  // 4 keeps 2.0 and 1.8, while truck 2's 1.0 and 1.2 are raised. With nothing stored, the floors
  // themselves are expected. For unusable numbers the range is applied first and the floor after
  // it.
  const Case cases[] = {
      {true, 4, true, 2.0f, true, 1.8f, 4, 2.0f, 1.8f},
      {false, 0, false, 0, false, 0, 0, 1.6f, 1.56f},
      {true, 2, true, 1.0f, true, 1.2f, 2, 1.6f, 1.56f},
      {true, 57, true, nan, true, 1e30f, 0, std::max(sr.non_finite, 1.6f), std::max(wr.highest, 1.56f)},
      {true, -3, true, 1e30f, true, nan, 0, std::max(sr.highest, 1.6f), std::max(wr.non_finite, 1.56f)},
  };
  for (const Case& c : cases) {
    engine::prefs_use_memory();
    engine::Prefs& p = engine::prefs();
    if (c.has_car) p.set_int(keys::CurCar, c.car);
    // Valid trucks are 0 to 12. For any other number the sizes are stored under truck 0, where the
    // fallback will look; under key 57 they would never be read.
    const int stored_truck = c.car >= 0 && c.car < 13 ? c.car : 0;
    if (c.has_s) p.set_float(keys::CarSuspension(stored_truck), c.s);
    if (c.has_w) p.set_float(keys::CarWheelSize(stored_truck), c.w);
    // Built after the preferences are filled, and no frame is run afterwards: the sizes checked
    // below are the ones the components take while being built.
    engine::Engine eng;
    WheelController* wc = nullptr;
    TireDeformation* tyre = nullptr;
    engine::WheelCollider* collider = nullptr;
    eng.build([&] {
      engine::GameObject* g = eng.create_object("KitWheel");
      collider = g->add_component<engine::WheelCollider>();
      wc = g->add_component<WheelController>();
      tyre = g->add_component<TireDeformation>();
    });
    const std::string what = "car " + std::to_string(c.car);
    EXPECT_EQ(kit::current_wheel_size(p).truck, c.truck) << what;
    EXPECT_FLOAT_EQ(wc->wheel.mass, 300) << what;
    EXPECT_FLOAT_EQ(wc->spring.length, c.spring) << what;
    EXPECT_FLOAT_EQ(wc->wheel.tireRadius, c.radius) << what;
    EXPECT_FLOAT_EQ(collider->settings.suspension_distance, c.spring) << what;
    EXPECT_FLOAT_EQ(collider->settings.mass, 300) << what;
    EXPECT_FLOAT_EQ(tyre->m_tireOk.m_colliderRadius, c.radius) << what;
    EXPECT_FLOAT_EQ(tyre->m_tireFlat.m_colliderRadius, c.radius - 0.35f) << what;
    // Needed beside the comparisons above, which would accept two equal infinities if a range ever
    // held one.
    EXPECT_TRUE(std::isfinite(wc->spring.length) && std::isfinite(wc->wheel.tireRadius)) << what;
  }
  // Truck 4 with a stored wheel size of 1.8: a tyre that flattens to 1.45.
  engine::prefs_use_memory();
  engine::prefs().set_int(keys::CurCar, 4);
  engine::prefs().set_float(keys::CarWheelSize(4), 1.8f);
  EXPECT_NEAR(kit::current_wheel_size(engine::prefs()).flat_radius, 1.45f, 1e-6f);
}

// ---- lights

TEST_F(KitTestBase, KitLightsAreLitOnlyInScene03) {
  struct Case {
    const char* scene;
    bool lit;
  };
  const Case cases[] = {{"Scene03", true}, {"Scene01", false}, {"RacingScene01", false}, {"KitTest", false}};
  for (const Case& c : cases) {
    engine::Light* light = nullptr;
    load(c.scene, [&](engine::Engine& e) {
      engine::GameObject* g = e.create_object("Lamp");
      light = g->add_component<engine::Light>();
      g->add_component<Tork_Light>();
    });
    // Checked right after load(), with no further frame, so the lamp must have its state by the
    // end of the zero-length step.
    EXPECT_EQ(light->enabled(), c.lit) << c.scene;
  }
}

// ---- the gear buttons and the jolt

class KitJolt : public KitTestBase {
 protected:
  // In car.wheels, 0 and 1 are the front wheels, 2 the rear left and 3 the rear right. The jolt
  // tests expect skids from the rear pair.
  KitDriveCar car;
  Tork_Skidmarks* marks = nullptr;
  Tork_UIDashboardButton *up = nullptr, *down = nullptr;

  void build(bool controllable = true, bool ai = false) {
    load("KitTest", [&, controllable, ai](engine::Engine& e) {
      for (int i = 0; i < 3; ++i) {
        engine::GameObject* g = e.create_object("Ground");
        g->layer = layer::Ground;
        // Three blocks 100 long, centred at z -50, 50 and 150, make a floor from -100 to 200. Each
        // is 1 high and centred at -0.5, so its top is at y 0, just under the car's starting
        // height of 0.1.
        g->transform().set_position({0, -0.5f, -50.0f + 100.0f * static_cast<float>(i)});
        g->add_component<engine::BoxCollider>()->set_size({60, 1, 100});
      }
      // The skid marks must exist before the car, which is handed the pointer as it is built.
      marks = add_skidmarks(e);
      car = build_kit_drive_car(e, {.position = {0, 0.1f, 0}, .skidmarks = marks});
      car.controller->canControl = controllable;
      car.controller->AIController = ai;
      up = e.create_object("GearUp")->add_component<Tork_UIDashboardButton>();
      up->_buttonType = Tork_UIDashboardButton::ButtonType::GearUp;
      down = e.create_object("GearDown")->add_component<Tork_UIDashboardButton>();
      down->_buttonType = Tork_UIDashboardButton::ButtonType::GearDown;
    });
    frames(60);  // settled on its wheels
  }
  engine::Rigidbody& body() { return *car.root->get_component<engine::Rigidbody>(); }
  // A shift completes only after gearShiftingDelay, so the helper runs 0.05 s past it. A failed
  // ASSERT here leaves this helper but not the calling test, which would go on in the wrong gear.
  void set_gear(int gear) {
    car.controller->ShiftTo(gear);
    eng.run_for(car.controller->gearShiftingDelay + 0.05, kFrame);
    ASSERT_EQ(car.controller->currentGear, gear);
  }
};

TEST_F(KitJolt, UpInGearTwoPitchesTheBodyAndMarksEachRearWheelOnce) {
  build();
  set_gear(2);  // of six (0 to 5)
  // The contacts are read before the click and no step runs in between, so the marks can be
  // compared with the very points they were made from.
  engine::WheelHit rl, rr;
  ASSERT_TRUE(car.wheels[2]->collider()->get_ground_hit(rl));
  ASSERT_TRUE(car.wheels[3]->collider()->get_ground_hit(rr));
  const int before = marks->mark_count();
  const float dt = engine::Time::delta_time();
  up->OnClicked();
  // The lean may fall anywhere in this range, yet the body's turn rate is exactly -2, because
  // manual_vertical_lean keeps only the sign: both -20 and -10 give -2.
  EXPECT_GE(car.controller->chassisVerticalLean, -20);
  EXPECT_LE(car.controller->chassisVerticalLean, -10);
  EXPECT_EQ(body().angular_velocity(), Vec3(-2, 0, 0));
  EXPECT_FLOAT_EQ(car.chassis->ManualVerticalLean, -2);
  EXPECT_TRUE(car.controller->shifting);
  ASSERT_EQ(marks->mark_count(), before + 2);
  const Tork_Skidmarks::Mark& left = marks->marks()[static_cast<std::size_t>(car.wheels[2]->lastSkidmark)];
  const Tork_Skidmarks::Mark& right = marks->marks()[static_cast<std::size_t>(car.wheels[3]->lastSkidmark)];
  for (auto [mark, hit] : {std::pair{&left, &rl}, std::pair{&right, &rr}}) {
    // The mark lies ahead of the contact by one frame's travel at speed 2 along x, about 0.033
    // with a frame of 1/60 s.
    EXPECT_NEAR(glm::length(mark->point - (hit->point + Vec3(2 * dt, 0, 0))), 0, 1e-4f);
    EXPECT_FLOAT_EQ(mark->intensity, 0.499f);
    EXPECT_EQ(mark->normal, hit->normal);
  }
  EXPECT_TRUE(car.wheels[2]->FakeSkidding);
  EXPECT_TRUE(car.wheels[3]->FakeSkidding);
  EXPECT_FALSE(car.wheels[0]->FakeSkidding);
  frames(1);
  // Drawn: two patches of two triangles each.
  const engine::MeshFilter* strip = marks->game_object().get_component<engine::MeshFilter>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->shared_mesh()->triangle_count(), 4);
  eng.run_for(car.controller->gearShiftingDelay + 0.05, kFrame);
  EXPECT_EQ(car.controller->currentGear, 3);
}

// Mirror of the upward shift: the lean is positive, so the turn rate becomes +2, and the gear
// drops only once the shifting delay has passed.
TEST_F(KitJolt, DownInThirdPitchesTheOtherWay) {
  build();
  set_gear(3);
  down->OnClicked();
  EXPECT_GE(car.controller->chassisVerticalLean, 10);
  EXPECT_LE(car.controller->chassisVerticalLean, 20);
  EXPECT_EQ(body().angular_velocity(), Vec3(2, 0, 0));
  eng.run_for(car.controller->gearShiftingDelay + 0.05, kFrame);
  EXPECT_EQ(car.controller->currentGear, 2);
}

// The first row does change gear: pressing up while the direction is -1 goes to gear 0, but
// without the jolt. The other rows leave the gear alone.
TEST_F(KitJolt, ShiftsThatDoNothingAndTheShiftFromReverse) {
  struct Case {
    const char* what;
    int gear;
    bool shifting;
    int direction;
    bool press_up;
    int gear_after;
    bool jolt;
  };
  const Case cases[] = {
      {"up from reverse", 2, false, -1, true, 0, false},
      {"up in top gear", 5, false, 1, true, 5, false},
      {"up while shifting", 2, true, 1, true, 2, false},
      {"down in gear 0", 0, false, 1, false, 0, false},
  };
  for (const Case& c : cases) {
    build();
    // A newly built car already stands in gear 0, so that row needs no shift.
    if (c.gear != 0) set_gear(c.gear);
    car.controller->shifting = c.shifting;
    car.controller->direction = c.direction;
    const int marks_before = marks->mark_count();
    // Removes what spin is left from settling. No step runs before the check, so the comparison
    // with zero can be exact.
    body().set_angular_velocity(Vec3(0));
    (c.press_up ? up : down)->OnClicked();
    EXPECT_EQ(body().angular_velocity(), Vec3(0)) << c.what;
    EXPECT_EQ(marks->mark_count(), marks_before) << c.what;
    EXPECT_FALSE(car.wheels[2]->FakeSkidding) << c.what;
    // The flag was set by hand, so it is cleared by hand. The run that follows is long enough for
    // a wrongly accepted shift to finish and show in currentGear.
    car.controller->shifting = false;
    eng.run_for(car.controller->gearShiftingDelay + 0.05, kFrame);
    EXPECT_EQ(car.controller->currentGear, c.gear_after) << c.what;
  }
}

TEST_F(KitJolt, AnAIOrUncontrollableCarIsNeverShifted) {
  for (auto [controllable, ai] : {std::pair{false, false}, std::pair{true, true}}) {
    build(controllable, ai);
    // Gear 2 of six has room both ways, so neither button is refused merely for being at an end.
    car.controller->currentGear = 2;
    up->OnClicked();
    down->OnClicked();
    eng.run_for(0.5, kFrame);
    // An AI-driven car's own gearbox may shift it; the buttons never do.
    if (!ai) {
      EXPECT_EQ(car.controller->currentGear, 2);
    }
    EXPECT_FLOAT_EQ(car.controller->chassisVerticalLean, 0) << controllable << ai;
    EXPECT_FALSE(car.wheels[2]->FakeSkidding);
    EXPECT_FLOAT_EQ(car.chassis->FakeTimer, 0);
  }
}

// The click sets the timer to one second ahead. It is checked at 0.9 s, when both models still
// hold it, and at 1.1 s, when the simple model has cleared it to 0 and the joint model has not.
// The setting is chosen before build(), so the car is made with it.
TEST_F(KitJolt, TheSimpleLeanModelEndsTheJoltAfterASecondTheJointNever) {
  for (bool simple : {true, false}) {
    Tork_Settings::dontUseChassisJoint = simple;
    build();
    const float t0 = engine::Time::time();
    up->OnClicked();
    EXPECT_FLOAT_EQ(car.chassis->FakeTimer, t0 + 1);
    eng.run_for(0.9, kFrame);
    EXPECT_NE(car.chassis->FakeTimer, 0) << simple;
    eng.run_for(0.2, kFrame);
    EXPECT_EQ(car.chassis->FakeTimer == 0, simple) << simple;
    if (simple) {
      EXPECT_NEAR(glm::length(body().angular_velocity()), 0, 0.5f);
    }
  }
}

TEST_F(KitJolt, OrdinaryMarksAreHeldBackForASecond) {
  build();
  // Every grounded rear wheel skids; the front wheels never.
  car.wheels[2]->skidSlip = -1;
  car.wheels[3]->skidSlip = -1;
  car.wheels[0]->skidSlip = 1e9f;
  car.wheels[1]->skidSlip = 1e9f;
  // Proves that ordinary marks are being laid before the jolt; without it, the unchanged count
  // further down could pass for a car that never skids.
  frames(3);
  EXPECT_GT(marks->mark_count(), 0);
  up->OnClicked();
  // Taken after the click, so the jolt's own marks are included and any increase comes from
  // ordinary skidding. The count must hold for 0.95 s and has grown by 1.1 s, either side of the
  // one-second limit.
  const int after_jolt = marks->mark_count();
  const int jolt_mark = car.wheels[2]->lastSkidmark;
  eng.run_for(0.95, kFrame);
  EXPECT_EQ(marks->mark_count(), after_jolt);
  EXPECT_EQ(car.wheels[2]->lastSkidmark, jolt_mark);
  eng.run_for(0.15, kFrame);
  EXPECT_FALSE(car.wheels[2]->FakeSkidding);
  EXPECT_GT(marks->mark_count(), after_jolt);
}

TEST_F(KitJolt, AFakeSkidOffTheGroundDrawsNoMarkButStillSkids) {
  build();
  // A kinematic body is not pulled down by gravity, so the car stays at height 20. The two frames
  // let the wheel colliders notice that the ground is gone.
  body().set_is_kinematic(true);
  car.root->transform().set_position({0, 20, 0});
  frames(2);
  ASSERT_FALSE(car.wheels[2]->collider()->is_grounded());
  const int before = marks->mark_count();
  car.controller->gasInput = 1;
  car.wheels[2]->FakeSkid();
  EXPECT_EQ(marks->mark_count(), before);
  EXPECT_TRUE(car.wheels[2]->FakeSkidding);
  EXPECT_EQ(car.wheels[2]->audioClip, kit_ground_material(0).groundSound);
  EXPECT_TRUE(car.wheels[2]->audioSource->is_playing());
  EXPECT_GT(car.wheels[2]->audioSource->volume(), 0);
  EXPECT_GE(car.wheels[2]->emission->emission_rate, 25);
  EXPECT_LE(car.wheels[2]->emission->emission_rate, 49);
  EXPECT_TRUE(car.wheels[2]->emission->emission_enabled);
}

TEST(KitRules, GearSteps) {
  using kit::GearStep;
  struct Case {
    bool up;
    int gear, total;
    bool changing;
    int direction;
    GearStep step;
  };
  // With six gears the top one is 5. A change under way blocks a shift up but not one down: gear 3
  // with changing set still gives DownWithJolt. Up with direction -1 leads to the first gear
  // whatever gear is current.
  const Case cases[] = {
      {true, 1, 6, false, 1, GearStep::UpWithJolt},          {true, 5, 6, false, 1, GearStep::Nothing},
      {true, 4, 6, false, 1, GearStep::UpWithJolt},          {true, 2, 6, true, 1, GearStep::Nothing},
      {true, 2, 6, false, -1, GearStep::ToFirstFromReverse}, {false, 0, 6, false, 1, GearStep::Nothing},
      {false, 1, 6, false, 1, GearStep::DownWithJolt},       {false, 3, 6, true, 1, GearStep::DownWithJolt},
      {false, -1, 6, false, -1, GearStep::Nothing}};
  for (const Case& c : cases)
    EXPECT_EQ(kit::gear_step(c.up, c.gear, c.total, c.changing, c.direction), c.step) << c.up << " " << c.gear;
  for (float lean : {-20.0f, -10.0f, -0.001f}) EXPECT_FLOAT_EQ(kit::manual_vertical_lean(lean), -2);
  // Zero counts as positive here, so a lean of exactly 0 still gives +2.
  for (float lean : {0.0f, 10.0f, 20.0f}) EXPECT_FLOAT_EQ(kit::manual_vertical_lean(lean), 2);
}

TEST(KitRules, TheGroundTableHasTheAsphaltSkid) {
  // FakeSkid off the ground is expected to play entry 0's sound. That comparison alone would also
  // hold for two null clips, so the sound's presence is checked here.
  ASSERT_EQ(kit_ground_material_count(), 1);
  EXPECT_NE(kit_ground_material(0).groundSound, nullptr);
}

}  // namespace
}  // namespace game
