// A level scene for the level controller's tests: the truck with `CarDeck`, a recording receiver
// for what the controller sends the truck, and the HUD objects the controller drives, loaded under
// any scene name, on a headless engine with an in-memory store, fake services and a silent mixer
// that writes down what the truck's audio source played.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/light.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "game/common/handoff.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/car_deck_event.hpp"

namespace game::testing_level {

// Writes down the messages the controller sends to the truck ("SetGates 8").
class TruckReceiver final : public engine::Behaviour {
 public:
  TruckReceiver() {
    on("SetGates", &TruckReceiver::SetGates);
    on("Detonate", &TruckReceiver::Detonate);
    on("FinishFreeStyleArena", &TruckReceiver::FinishFreeStyleArena);
  }
  void SetGates(int n) { got.push_back("SetGates " + std::to_string(n)); }
  void Detonate() { got.push_back("Detonate"); }
  void FinishFreeStyleArena() { got.push_back("FinishFreeStyleArena"); }
  std::vector<std::string> got;
};

// The game's draws in a given order; a value outside its range fails the test and gives lo.
inline race::Draw scripted_draws(std::vector<int> values) {
  auto next = std::make_shared<std::size_t>(0);
  return [values = std::move(values), next](int lo, int hi) {
    if (*next >= values.size()) {
      ADD_FAILURE() << "no more scripted draws";
      return lo;
    }
    const int v = values[(*next)++];
    EXPECT_TRUE(v >= lo && v < hi) << v << " outside [" << lo << ", " << hi << ")";
    return (v >= lo && v < hi) ? v : lo;
  };
}

class LevelTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    e.set_scene_registry(&registry);
  }
  void TearDown() override {
    reset_handoff_values();
    engine::services::reset();
  }

  // Builds the level under `scene_name`; `before_awake` sets scene values on the new controller.
  void load(const std::string& scene_name, std::function<void(CarDeck&)> before_awake = {}) {
    registry.add(scene_name, 1, [this, before_awake](engine::Engine& eng) {
      build_scene(eng);
      if (before_awake) before_awake(*deck);
    });
    ASSERT_TRUE(e.load_scene(scene_name));
    e.step(1.0f / 60.0f);  // start() runs before the first frame
  }

  // An animator idle at first, with the one state the controller plays.
  static engine::Animator* animator(engine::GameObject& o, const char* state) {
    auto* a = o.add_component<engine::Animator>();
    a->add_state("Idle", engine::AnimationClip::create("Idle"));
    a->add_state(state, engine::AnimationClip::create(state));
    return a;
  }

  engine::ui::Label* label(engine::Engine& eng, const std::string& name, bool active = true) {
    engine::GameObject* o = eng.create_object(name);
    o->set_active(active);
    return o->add_component<engine::ui::Label>();
  }

  void build_scene(engine::Engine& eng) {
    eng.create_object("Gestures")->add_component<engine::ui::GestureKit>();
    fader = eng.create_object("Fader")->add_component<engine::ui::ScreenFader>();
    light = eng.create_object("Light")->add_component<engine::Light>();
    light->shadows = engine::LightShadows::Soft;
    for (int i = 0; i < car_objects; ++i) eng.create_object("Car")->tag = "Cars";

    truck = eng.create_object("Truck");
    truck->tag = "Player";
    audio = truck->add_component<engine::AudioSource>();
    audio->play_on_awake = false;
    receiver = truck->add_component<TruckReceiver>();
    deck = event_deck ? truck->add_component<CarDeckEvent>() : truck->add_component<CarDeck>();
    deck->Player = truck;
    deck->MyLight = light;

    header = eng.create_object("WheelyHeader");
    header->set_active(false);
    header_animator = animator(*header, "WheelyAnim");
    engine::GameObject* banner_label = eng.create_object("WheelyLabel");
    banner_label->transform().set_parent(&header->transform());
    deck->WheelyHeader = header;
    deck->WheelyLabel = banner_label->add_component<engine::ui::Label>();

    engine::ui::Label* cash_label = label(eng, "Cash", false);
    cash_animator = animator(cash_label->game_object(), "EarnPopUp");
    deck->Cash = cash_label;
    engine::ui::Label* clock = label(eng, "CurTime", false);
    animator(clock->game_object(), "CurTimeWarning");
    deck->CurTime = clock;
    deck->CarsLeftLabel = label(eng, "CarsLeft");
    deck->PrizeLabel = label(eng, "Prize");
    deck->LosingAmountLabel = label(eng, "Losing");
    deck->RestartOfferAmount = label(eng, "RestartOffer");
    deck->MenuOfferAmount = label(eng, "MenuOffer");
    deck->RequirementLevel = label(eng, "Requirement");
    deck->GameOverCarsDestroyed = label(eng, "GameOverCarsDestroyed", false);
    deck->GameOverBonus = label(eng, "GameOverBonus", false);
    deck->GameOverTotal = label(eng, "GameOverTotal");
    deck->RequirementColor = eng.create_object("RequirementColor")->add_component<engine::ui::Sprite>();
    for (int i = 0; i < 4; ++i) deck->DashToDisable.push_back(eng.create_object("Dash" + std::to_string(i)));
    deck->BoostPurchaseButton = eng.create_object("BoostPurchaseButton");
    deck->BoostOwnedAmount = eng.create_object("BoostOwnedAmount");
    deck->CameraButton = eng.create_object("CameraButton");
    deck->Stars = eng.create_object("Stars");
    deck->BoostParticles = eng.create_object("BoostParticles");
    deck->PointsSound = engine::AudioClip::create("Points", 480, 1, 48000);
    deck->PassedGateSound = engine::AudioClip::create("Gate", 480, 1, 48000);
    deck->PassedGateEndSound = engine::AudioClip::create("GateEnd", 480, 1, 48000);
  }

  // The race references that the race start needs: a race camera, the wheel camera's object and
  // an opponent controller (no physics: its body is absent).
  void give_race_references(CarDeck& d) {
    d.RaceCamera = e.create_object("RaceCamera")->add_component<Tork_Camera>();
    d.MyWheelCam = e.create_object("WheelCamera");
    d.AICarController = e.create_object("Opponent")->add_component<Tork_CarControllerV3>();
  }

  std::string text_of(const CarDeck::Label& l) const { return l ? l->text() : "<none>"; }
  bool active(const CarDeck::Object& o) const { return o && o->active_self(); }
  bool active(const CarDeck::Label& l) const { return l && l->game_object().active_self(); }
  // Clip names of the truck source's one-shots since the last mixer.clear_played().
  std::vector<std::string> one_shots() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*audio))
      if (r.one_shot) out.push_back(r.clip);
    return out;
  }
  // Frames of the engine's own fixed frame time.
  void frames(float seconds) { e.run_for(seconds, 1.0f / 60.0f); }
  void send(std::string_view name, const engine::Value& v = {}) { truck->send(name, v); }

  engine::Engine e;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  int car_objects = 0;
  bool event_deck = false;  // the event-city variant in its place
  engine::GameObject* truck = nullptr;
  engine::GameObject* header = nullptr;
  CarDeck* deck = nullptr;
  TruckReceiver* receiver = nullptr;
  engine::AudioSource* audio = nullptr;  // the truck's, the controller's MyAudio
  engine::Animator* header_animator = nullptr;
  engine::Animator* cash_animator = nullptr;
  engine::Light* light = nullptr;
  engine::ui::ScreenFader* fader = nullptr;
};

}  // namespace game::testing_level
