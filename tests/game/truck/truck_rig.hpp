// A headless test rig for the drive controller: an engine with physics and input, a flat ground,
// the player's truck from its template, a follow camera and on-screen pedals that record what
// they are sent, loaded under whatever scene name a test needs (the level kind comes from it).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/layers.hpp"
#include "game/common/messages.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::testing_rig {

// Counts the messages its object receives.
class Inbox final : public engine::Behaviour {
 public:
  Inbox() {
    on(msg::RemoveBoostPurchase, &Inbox::OnRemoveBoostPurchase);
    on(msg::Forward, &Inbox::OnForward);
    on(msg::Backward, &Inbox::OnBackward);
    on(msg::MMax, &Inbox::OnMMax);
  }
  int remove_boost = 0, forward = 0, backward = 0;
  std::vector<float> mmax;

 private:
  void OnRemoveBoostPurchase() { ++remove_boost; }
  void OnForward() { ++forward; }
  void OnBackward() { ++backward; }
  void OnMMax(float v) { mmax.push_back(v); }
};

struct RigOptions {
  bool mobile = false;
  TorkCarControllerV2::MobileGUIType pedals = TorkCarControllerV2::MobileGUIType::DeckController;
  bool runEngineAtAwake = true;
  bool ground = true;
  engine::Vec3 position{0, 1.2f, 0};
  int struts = 0;             // objects listed in `Suspensions`
  bool audio_source = false;  // the truck's own source (`MyAudio`)
};

struct Rig {
  engine::GameObject* truck = nullptr;
  TorkCarControllerV2* drive = nullptr;
  Inbox* truck_inbox = nullptr;
  Inbox* camera = nullptr;
  Inbox* cardeck = nullptr;
  std::vector<Inbox*> struts;
  TorkDeckController *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr, *boost = nullptr;
  TorkUIController *gas_ui = nullptr, *brake_ui = nullptr, *handbrake_ui = nullptr, *boost_ui = nullptr;
};

inline Rig build_rig(engine::Engine& e, const RigOptions& o) {
  Rig r;
  if (o.ground) {  // in 100 m tiles, as wheel rays are off far from the centre of a longer box
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* ground = e.create_object("Ground");
      ground->layer = layer::Ground;
      ground->transform().set_position({0, -0.5f, -50.0f + 100.0f * static_cast<float>(i)});
      ground->add_component<engine::BoxCollider>()->set_size({60, 1, 100});
    }
  }
  engine::GameObject* cam = e.create_object("Camera");
  r.camera = cam->add_component<Inbox>();
  engine::GameObject* deck = e.create_object("CarDeck");
  r.cardeck = deck->add_component<Inbox>();

  // The pedal buttons and their holder: both kinds of pedal on each button, as a scene may have.
  auto* holder = e.create_object("TorkMobileButtons")->add_component<TorkMobileButtons>();
  auto button = [&](const char* name, TorkDeckController*& deck_pedal, TorkUIController** ui_pedal) {
    engine::GameObject* b = e.create_object(name);
    deck_pedal = b->add_component<TorkDeckController>();
    deck_pedal->Camera = cam;
    deck_pedal->Cardeck = deck;
    if (ui_pedal) *ui_pedal = b->add_component<TorkUIController>();
    return b;
  };
  TorkUIController* unused = nullptr;
  TorkDeckController* handbrake_deck = nullptr;
  holder->gasButton = button("Gas", r.gas, &r.gas_ui);
  holder->brakeButton = button("Brake", r.brake, &r.brake_ui);
  holder->leftButton = button("Left", r.left, &unused);
  holder->rightButton = button("Right", r.right, &unused);
  holder->handbrakeButton = button("Handbrake", handbrake_deck, &r.handbrake_ui);
  holder->boostButton = button("Boost", r.boost, &r.boost_ui);
  r.gas->IsGas = true;
  r.brake->IsBrake = true;

  PlayerTruckOptions t;
  t.position = o.position;
  t.mobileController = o.mobile;
  t.pedals = o.pedals;
  t.camera = cam;
  r.truck = build_player_truck(e, t);
  r.drive = r.truck->get_component<TorkCarControllerV2>();
  r.drive->runEngineAtAwake = o.runEngineAtAwake;
  r.truck_inbox = r.truck->add_component<Inbox>();
  if (o.audio_source) r.truck->add_component<engine::AudioSource>()->play_on_awake = false;
  for (int i = 0; i < o.struts; ++i) {
    engine::GameObject* s = e.create_object("Strut");
    r.struts.push_back(s->add_component<Inbox>());
    r.drive->Suspensions.push_back(s);
  }
  return r;
}

// The engine with physics and input, and the rig loaded under a scene name.
class TruckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::random::seed(7);
    layer::set_layer_names();
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
  }

  Rig& load(const std::string& scene, RigOptions o = {}) {
    registry.add(scene, 1, [this, o](engine::Engine& e) { rig = build_rig(e, o); });
    eng.load_scene(scene);
    eng.step(0.0f);  // runs the set-up, no physics step yet
    return rig;
  }
  void frames(int n) { eng.run_frames(n, kFrame); }
  void seconds(double s) { eng.run_for(s, kFrame); }
  engine::Rigidbody& body() { return *rig.truck->get_component<engine::Rigidbody>(); }

  static constexpr float kFrame = 1.0f / 60.0f;
  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  Rig rig;
};

}  // namespace game::testing_rig
