// The mode screen and the state map on a headless engine, with an in-memory store and fake
// services: each controller on a small scene that holds the objects it drives, and stub scenes for
// the ones they load, which write down when they loaded and which mode flags they saw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "game/career/select_mode_control.hpp"
#include "game/career/sellect_control_deck.hpp"
#include "game/common/handoff.hpp"

namespace game::testing_career {

// One entry per scene load, appended by the engine's scene-loaded callback that SetUp installs.
struct Load {
  std::string scene;
  float time;  // game time of the load
  Mode mode;   // the flags the loaded scene saw
};

// A test calls open() with a scene name, which makes the registered builder fill in mode or map,
// then moves time on with run() and reads loads, the labels and the sprites. The controllers
// belong to the engine's scene; the fixture only points at them.
class CareerTest : public testing::Test {
 protected:
  static constexpr float kFrame = 0.0625f;  // exact in binary, so half seconds land on frames

  // The in-memory store and the fake services go in before any scene is built, so no controller
  // starts on the real ones. The handoff values live outside the fixture and would otherwise carry
  // over from the test before.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    e.set_scene_registry(&registry);
    registry.add("SellectMode", 2, [this](engine::Engine& eng) { build_mode(eng); });
    registry.add("Sellect", 3, [this](engine::Engine& eng) { build_map(eng); });
    int index = 50;
    // Each stub holds a single object, enough for a controller's load to succeed. Their indices
    // run 50, 51, 52, clear of the 2 and 3 above.
    for (const char* name : {"Menu", "Sellect2", "SellectClass"})
      registry.add(name, index++, [](engine::Engine& eng) { eng.create_object("Stub"); });
    e.on_scene_loaded = [this](const std::string& name, int) {
      // The mode is read at the moment of the load, so later changes to the flags do not alter the
      // entry.
      loads.push_back({name, engine::Time::time(), current_mode()});
    };
  }
  void TearDown() override {
    reset_handoff_values();
    engine::services::reset();
  }

  // Loads a scene and runs its first frame (the controller's start).
  void open(const std::string& scene) {
    loads.clear();
    // A builder sets only its own controller, so the other pointer stays null instead of pointing
    // into the scene that was left.
    mode = nullptr;
    map = nullptr;
    ASSERT_TRUE(e.load_scene(scene));
    // Drops the entry made by open() itself. It comes before the step, so a load that the
    // controller asks for in its first frame is still recorded.
    loads.clear();
    e.step(kFrame);
  }
  void run(float seconds) {
    // Whole frames only, rounded up: run(0.5f) makes 8 steps, run(0.1f) makes 2 and so covers
    // 0.125 s, and run(0) makes none. The small margin keeps a rounding error in the argument from
    // adding a frame.
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) e.step(kFrame);
  }

  void build_mode(engine::Engine& eng) {
    eng.create_object("Fader")->add_component<engine::ui::ScreenFader>();
    mode = eng.create_object("SelectModeControl")->add_component<SelectModeControl>();
    // Wired after the component is added but before the first step, which is when the controller
    // starts.
    mode->Continue = eng.create_object("Continue");
  }

  engine::ui::Label* label(engine::Engine& eng, const char* name) {
    return eng.create_object(name)->add_component<engine::ui::Label>();
  }
  engine::ui::Sprite* sprite(engine::Engine& eng, const std::string& name, const char* picture) {
    auto* s = eng.create_object(name)->add_component<engine::ui::Sprite>();
    s->set_sprite_name(picture);
    return s;
  }

  void build_map(engine::Engine& eng) {
    eng.create_object("Fader")->add_component<engine::ui::ScreenFader>();
    map = eng.create_object("SellectControlDeck")->add_component<SellectControlDeck>();
    map->Level1 = sprite(eng, "Level1", "Star");
    map->Level2 = sprite(eng, "Level2", "StarLocked");
    map->Level3 = sprite(eng, "Level3", "StarLocked");
    map->Level4 = sprite(eng, "Level4", "StarLocked");
    map->Level5 = sprite(eng, "Level5", "StarLocked");
    map->Level6 = sprite(eng, "Level6", "StarLocked");
    map->Level7 = sprite(eng, "Level7", "StarLocked");
    map->Level8 = sprite(eng, "Level8", "StarLocked");
    map->Level9 = sprite(eng, "Level9", "StarLocked");
    map->Continue = eng.create_object("Continue");
    map->StateGUI = label(eng, "StateGUI");
    map->DifficultyGUI = label(eng, "DifficultyGUI");
    map->LockedGUI = label(eng, "LockedGUI");
    engine::GameObject* popup = eng.create_object("internetmessage");
    map->internetmessage = popup;
    map->message = label(eng, "message");
    // The label hangs under the popup, so hiding the popup hides the message with it.
    map->message->transform().set_parent(&popup->transform());
    popup->set_active(false);
    for (const char* name : {"Explosion02", "Explosion03"}) {
      engine::GameObject* o = eng.create_object(name);
      // Both explosions start hidden, so a test can tell when the controller shows one.
      o->set_active(false);
      (std::string(name) == "Explosion02" ? map->Explosion02 : map->Explosion03) = o;
    }
    map->CitySprite01 = sprite(eng, "CitySprite01", "City01");
    map->CitySprite02 = sprite(eng, "CitySprite02", "City02");
    map->CitySprite03 = sprite(eng, "CitySprite03", "City03");
  }

  // Looks at the object's own flag, not its parents', and an unset reference counts as not shown.
  static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->active_self(); }
  // The marker tells a label that was never wired from one whose text is empty.
  static std::string text(const SellectControlDeck::Label& l) { return l ? l->text() : "<none>"; }
  bool popup_shown() const { return shown(map->internetmessage); }

  engine::Engine e;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  SelectModeControl* mode = nullptr;
  SellectControlDeck* map = nullptr;
  std::vector<Load> loads;
};

}  // namespace game::testing_career
