// The level fixture with what the offers, the bought boost and the navigation need: the offer
// panels and buttons, the camera with a recorder of its messages, the effects source, a receiver
// of "BoostOn" on the truck, and the scenes the level leads to, each noting its loads.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "level_fixture.hpp"

namespace game::testing_level {

// Writes down the camera messages and "BoostOn".
class MessageRecorder final : public engine::Behaviour {
 public:
  MessageRecorder() {
    on("Forward", &MessageRecorder::Forward);
    on("Backward", &MessageRecorder::Backward);
    on("Zoom", &MessageRecorder::Zoom);
    on("ResumeAudio", &MessageRecorder::ResumeAudio);
    on("BoostOn", &MessageRecorder::BoostOn);
  }
  void Forward() { got.push_back("Forward"); }
  void Backward() { got.push_back("Backward"); }
  void Zoom() { got.push_back("Zoom"); }
  void ResumeAudio() { got.push_back("ResumeAudio"); }
  void BoostOn() { got.push_back("BoostOn"); }
  std::vector<std::string> got;
};

class OffersTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    int index = 200;
    for (std::string_view name : {scene::Menu, scene::LevelUp, scene::Sellect2, scene::Sellect})
      registry.add(std::string(name), index++, [this, name](engine::Engine&) { loads.push_back(std::string(name)); });
  }

  // Loads the level under `scene_name` with $`cash`, `geez` Geez and a prize of `prize`.
  void open_level(const std::string& scene_name, int cash, int prize, int geez = 0,
                  std::function<void(CarDeck&)> more = {}) {
    engine::Prefs& p = engine::prefs();
    p.set_int("MyCash", cash);
    p.set_int("Geez", geez);
    load(scene_name, [this, prize, more](CarDeck& d) {
      add_offer_parts(d);
      // The stake's look-up reads the slot's prize for the chosen state (the career's keys).
      handoff::SellectControlDeck::CurrentState = 1;
      engine::prefs().set_int(keys::CurrentSlot(Mode::Career, 1), 1);
      engine::prefs().set_int(keys::SlotPrize(Mode::Career, 1, 1), prize);
      if (more) more(d);
    });
  }

  void add_offer_parts(CarDeck& d) {
    ++builds;
    auto object = [this](const char* name, bool on) {
      engine::GameObject* o = e.create_object(name);
      o->set_active(on);
      return o;
    };
    d.OfferPanel = object("OfferPanel", false);
    d.RestartOfferPanel = object("RestartOfferPanel", false);
    d.MenuOfferPanel = object("MenuOfferPanel", false);
    d.RestartButton = object("RestartButton", true);
    d.MenuButton = object("MenuButton", true);
    d.CoinsEffect = object("CoinsEffect", false);
    d.OfferLabel = label(e, "OfferLabel");
    d.OfferRewardLabel = label(e, "OfferRewardLabel");
    d.BoostAmountLabel = label(e, "BoostAmountLabel");
    d.BoostOwnedAmount->set_active(false);
    engine::GameObject* cam = object("FollowCamera", true);
    camera = cam->add_component<MessageRecorder>();
    d.Camera = cam;
    truck_messages = truck->add_component<MessageRecorder>();
    effects = object("Effects", true)->add_component<engine::AudioSource>();
    effects->play_on_awake = false;
    d.EffectsAudioSource = effects;
    d.CashRegisterSound = engine::AudioClip::create("CashRegister", 480, 1, 48000);
    d.BoostSound = engine::AudioClip::create("BoostSound", 480, 1, 48000);
    d.AccelerateExplode = engine::AudioClip::create("AccelerateExplode", 480, 1, 48000);
    d.Skid = engine::AudioClip::create("Skid", 480, 1, 48000);
  }

  int stored_cash() const { return engine::prefs().get_int("MyCash"); }
  int stored_geez() const { return engine::prefs().get_int("Geez"); }
  std::vector<std::string> effects_played() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*effects))
      if (r.one_shot) out.push_back(r.clip);
    return out;
  }
  int count_of(const std::vector<std::string>& v, const std::string& s) const {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  std::vector<std::string> loads;  // the target scenes loaded, in order
  int builds = 0;                  // the level's builds: 2 once it has loaded again
  MessageRecorder* camera = nullptr;
  MessageRecorder* truck_messages = nullptr;
  engine::AudioSource* effects = nullptr;
};

}  // namespace game::testing_level
