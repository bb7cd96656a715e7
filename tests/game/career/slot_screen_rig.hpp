// The slot screen on a headless engine, with an in-memory store, fake services (the device clock
// among them) and a silent mixer: `SelectControl2Deck` on a small "Sellect2" that holds the
// objects it drives, and stub scenes for the levels and the state map, which write down when they
// loaded. The screen's random draws are the seeded generator unless a test scripts them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "game/career/select_control2_deck.hpp"
#include "game/common/handoff.hpp"

namespace game::testing_career {

// Provides the fixture on which the slot screen tests run: a whole engine stepped by hand, with a
// scene builder that creates the screen's objects and wires them into the component. A test first
// writes its stored keys, may script the random draws, then calls open(), which sets the handoff
// values, loads the scene and steps one frame. From there run() moves time on, and the small
// readers turn labels, buttons, sounds and stored keys into plain values to compare. Scene
// activations after the opening are collected as name and time, which shows where a launch led.
struct SceneLoad {
  std::string scene;
  float time;  // game time of the activation
};

class SlotScreenTest : public testing::Test {
 protected:
  // A frame is a sixteenth of a second, so 2 s take exactly 32 steps.
  static constexpr float kFrame = 0.0625f;  // exact in binary, so half seconds land on frames

  // Store, services, handoff values and seed are put in a known condition before any scene can
  // load, since building and starting the screen may read them.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    engine::random::seed(1234);
    e.set_scene_registry(&registry);
    // The builder runs again on each load, so every open() works on new objects in their starting
    // condition, while the preference store carries over.
    registry.add("Sellect2", 4, [this](engine::Engine& eng) { build(eng); });
    // Counting up from 10 gives each stub scene its own index, clear of the 4 used above.
    int index = 10;
    for (const char* name : {"Sellect", "Scene01", "Scene02", "Scene4", "RacingArenaScene6", "Event01", "RacingEvent05",
                             "RacingScene02", "FreeStyleEvent03"})
      registry.add(name, index++, [](engine::Engine& eng) { eng.create_object("Stub"); });
    e.on_scene_loaded = [this](const std::string& name, int) { loads.push_back({name, engine::Time::time()}); };
  }
  void TearDown() override {
    // The handoff values are static and outlive the fixture, so they are reset here as well to
    // keep one test's state and mode out of the next.
    reset_handoff_values();
    engine::services::reset();
  }

  // Opens the slot screen of `state` and runs its first frame.
  void open(int state, Mode mode = Mode::Career) {
    // State and mode go in before the load, as the screen takes them from the handoff values when
    // it starts. Career has no flag of its own: it is all three flags false.
    handoff::SellectControlDeck::CurrentState = state;
    handoff::SelectModeControl::IsRacing = mode == Mode::Racing;
    handoff::SelectModeControl::IsJam = mode == Mode::Jam;
    handoff::SelectModeControl::IsFreeStyle = mode == Mode::FreeStyle;
    // Cleared so that a load which builds nothing leaves null here and not a pointer into the
    // previous scene.
    deck = nullptr;
    ASSERT_TRUE(e.load_scene("Sellect2"));
    // Drops the record of the slot screen's own load, so that a test counting loads sees just what
    // came later.
    loads.clear();
    // Tests must allow for this frame: one tip step has already happened when open() returns, and
    // 0.0625 s of any delay has passed.
    e.step(kFrame);
  }
  void run(float seconds) {
    // Steps whole frames and rounds up, so run(0.25f) makes 4 steps and run(0.1f) makes 2. The
    // small margin stops a rounding error in the requested time from adding a frame.
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) e.step(kFrame);
  }
  // The next draws of the screen, in order; the seeded generator once they run out.
  void script_draws(std::vector<int> values) {
    // Replaces whatever an earlier script left over, so each case in a loop starts with its own
    // values.
    scripted.assign(values.begin(), values.end());
    draw_script_on = true;
  }

  engine::ui::Label* label(engine::Engine& eng, const std::string& name, bool active = true) {
    engine::GameObject* o = eng.create_object(name);
    o->set_active(active);
    return o->add_component<engine::ui::Label>();
  }
  engine::ui::Sprite* sprite(engine::Engine& eng, const std::string& name, bool active = true) {
    engine::GameObject* o = eng.create_object(name);
    o->set_active(active);
    return o->add_component<engine::ui::Sprite>();
  }
  engine::GameObject* object(engine::Engine& eng, const std::string& name, bool active) {
    engine::GameObject* o = eng.create_object(name);
    o->set_active(active);
    return o;
  }

  // Builds the scene in the condition it has before the screen acts. Texts, sprite names and
  // hidden objects set here serve as markers: a test that finds them unchanged knows the screen
  // left them alone. A field added to the component needs its object created here too.
  void build(engine::Engine& eng) {
    eng.create_object("Fader")->add_component<engine::ui::ScreenFader>();
    engine::GameObject* g = eng.create_object("SelectControl2Deck");
    audio = g->add_component<engine::AudioSource>();
    // Keeps the source silent at load, so the plays recorded for it are those the screen asked
    // for.
    audio->play_on_awake = false;
    deck = g->add_component<SelectControl2Deck>();
    SelectControl2Deck& d = *deck;
    // Scripted values are handed out in the order the screen asks, whatever the purpose of the
    // draw, and are not held to low and high. A test must therefore know which draws come first,
    // and store keys beforehand to suppress those it does not want.
    d.Draw = [this](int low, int high) {
      if (draw_script_on && !scripted.empty()) {
        const int v = scripted.front();
        scripted.pop_front();
        return v;
      }
      return engine::random::range_inclusive(low, high);
    };
    // Both tables run slot by slot, Easy, Medium, Hard, because the loop below works out slot and
    // tier from the index. Entry 5 is slot 5 / 3 + 1 = 2 and tier 5 % 3 = 2, Hard.
    SelectControl2Deck::Object* buttons[] = {&d.Slot1Easy, &d.Slot1Medium, &d.Slot1Hard,   &d.Slot2Easy, &d.Slot2Medium,
                                             &d.Slot2Hard, &d.Slot3Easy,   &d.Slot3Medium, &d.Slot3Hard};
    SelectControl2Deck::Label* prizes[] = {&d.Slot01EasyPrize, &d.Slot01MedPrize, &d.Slot01HardPrize,
                                           &d.Slot02EasyPrize, &d.Slot02MedPrize, &d.Slot02HardPrize,
                                           &d.Slot03EasyPrize, &d.Slot03MedPrize, &d.Slot03HardPrize};
    const char* tiers[] = {"Easy", "Medium", "Hard"};
    for (int i = 0; i < 9; ++i) {
      const std::string slot = std::to_string(i / 3 + 1);
      // As the scene arranges them before a first win: the Easy button of each slot.
      *buttons[i] = object(eng, "Slot" + slot + tiers[i % 3], i % 3 == 0);
      *prizes[i] = label(eng, "Slot0" + slot + tiers[i % 3] + "Prize");
    }
    d.ExplosionSlot01 = object(eng, "ExplosionSlot01", false);
    d.ExplosionSlot02 = object(eng, "ExplosionSlot02", false);
    d.ExplosionSlot03 = object(eng, "ExplosionSlot03", false);
    d.ShowNewSlotSND = engine::AudioClip::create("NewSlot", 480, 1, 48000);
    d.PlayerLevelLabel = label(eng, "PlayerLevelLabel");
    d.EventPhoto = sprite(eng, "EventPhoto");
    // The scene's own photo and venue text, which must survive in states that have no venue entry.
    d.EventPhoto->set_sprite_name("Event01");
    d.Header = label(eng, "Header");
    d.Header->set_text("Scene venue");
    engine::GameObject* popup = object(eng, "internetmessage", true);
    d.internetmessage = popup;
    d.message = label(eng, "message");
    d.message->transform().set_parent(&popup->transform());
    // The popup is hidden after its label is attached. The label's own active flag stays on, so
    // showing the popup is enough to show the message.
    popup->set_active(false);
    d.tips = label(eng, "tips");
    d.frames = sprite(eng, "frames", false);
    d.TutorialCar = object(eng, "TutorialCar", false);
    d.TutorialCar02 = object(eng, "TutorialCar02", false);
    d.TutorialCar03 = object(eng, "TutorialCar03", false);
    d.TutorialCar04 = object(eng, "TutorialCar04", false);
    d.loadingCar = object(eng, "loadingCar", false);
    d.TicketsEffect = object(eng, "TicketsEffect", false);
    d.MenuButton = object(eng, "MenuButton", true);
    d.Level1 = sprite(eng, "Level1");
    d.Level2 = sprite(eng, "Level2");
    d.Level3 = sprite(eng, "Level3");
    d.LoadingWheel = sprite(eng, "LoadingWheel");
    d.LoadingWheel->set_fill_amount(0);
    d.LevelProgressSprite = sprite(eng, "LevelProgressSprite");
    d.EventStartButton = object(eng, "EventStartButton", false);
    d.EventPrize = label(eng, "EventPrize");
    d.EventDiff = label(eng, "EventDiff");
    // A text the screen would not write itself, so finding it later means the label was not
    // touched.
    d.EventDiff->set_text("scene word");
    d.EventDiffColor = sprite(eng, "EventDiffColor");
    d.UnlocksLabel = label(eng, "UnlocksLabel");
    d.TicketsLabel = label(eng, "TicketsLabel");
    d.TicketsTimerLabel = label(eng, "TicketsTimerLabel", false);
    engine::GameObject* anim = object(eng, "TicketAnim", false);
    auto* animator = anim->add_component<engine::Animator>();
    animator->add_state("Idle", engine::AnimationClip::create("Idle"));
    animator->add_state("TicketGainAnim", engine::AnimationClip::create("TicketGainAnim"));
    d.TicketAnim = anim;
  }

  // Looks at the object's own flag and not at its parents; an unset reference counts as not shown.
  static bool shown(const SelectControl2Deck::Object& o) { return o && o->active_self(); }
  template <class W>
  static bool shown(const engine::Ref<W>& w) {
    return w && w->game_object().active_self();
  }
  // The marker keeps an unset label apart from one with an empty text.
  static std::string text(const SelectControl2Deck::Label& l) { return l ? l->text() : "<none>"; }
  int get(const std::string& key) const { return engine::prefs().get_int(key); }
  bool has(const std::string& key) const { return engine::prefs().has_key(key); }
  void set(const std::string& key, int v) { engine::prefs().set_int(key, v); }
  // Which of a slot's three buttons show: "E", "M", "H" in that order ("" for none).
  std::string slot_buttons(int slot) const {
    const SelectControl2Deck& d = *deck;
    const SelectControl2Deck::Object* all[3][3] = {{&d.Slot1Easy, &d.Slot1Medium, &d.Slot1Hard},
                                                   {&d.Slot2Easy, &d.Slot2Medium, &d.Slot2Hard},
                                                   {&d.Slot3Easy, &d.Slot3Medium, &d.Slot3Hard}};
    std::string out;
    for (int t = 0; t < 3; ++t)
      if (shown(*all[slot - 1][t])) out += "EMH"[t];
    return out;
  }
  // The texts of a slot's three prize labels, when they agree; "<differ>" otherwise.
  std::string slot_prize_text(int slot) const {
    const SelectControl2Deck& d = *deck;
    const SelectControl2Deck::Label* all[3][3] = {{&d.Slot01EasyPrize, &d.Slot01MedPrize, &d.Slot01HardPrize},
                                                  {&d.Slot02EasyPrize, &d.Slot02MedPrize, &d.Slot02HardPrize},
                                                  {&d.Slot03EasyPrize, &d.Slot03MedPrize, &d.Slot03HardPrize}};
    const std::string first = text(*all[slot - 1][0]);
    for (int t = 1; t < 3; ++t)
      if (text(*all[slot - 1][t]) != first) return "<differ>";
    return first;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const engine::log::Line& l : log.lines())
      if (l.level == engine::log::Level::Error) out.push_back(l.text);
    return out;
  }
  // Names the clips played once through the screen's own source, in the order the mixer gives
  // them. The mixer lasts for the whole test, so a test that opens the screen repeatedly has to
  // clear the records between cases.
  std::vector<std::string> one_shots() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*audio))
      if (r.one_shot) out.push_back(r.clip);
    return out;
  }

  engine::Engine e;
  // Takes the engine's address, so it has to be declared after the engine.
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  // Set by the latest build of the slot screen, like the audio pointer below; a copy taken before
  // another open() refers to the old scene.
  SelectControl2Deck* deck = nullptr;
  engine::AudioSource* audio = nullptr;
  std::vector<SceneLoad> loads;
  engine::log::Capture log;
  std::deque<int> scripted;
  bool draw_script_on = false;
};

}  // namespace game::testing_career
