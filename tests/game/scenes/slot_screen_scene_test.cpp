// The slot screen "Sellect2" as the game builds it: its layout and its loading picture on three
// screen shapes in both languages; what a slot press and an event press leave for the level
// controller at its start; a level's end coming back to a redrawn slot or a waiting event; and
// the whole road from "Introduction" by taps into a level and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/text_table.hpp"
#include "engine/ui/widget.hpp"
#include "game/career/select_control2_deck.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/drive_test_scene.hpp"
#include "game/scenes/registry.hpp"
#include "tests/game/career/level_end.hpp"

namespace game::scenes {
namespace {

using testing_career::end_level;
using testing_career::LevelResult;

constexpr float kFrame = 1.0f / 60.0f;

class SlotScreenScene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::text::TextService::shared().fonts_ready());
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    register_scenes(registry);
    e.set_scene_registry(&registry);
    e.on_scene_loaded = [this](const std::string& name, int) { loads.push_back(name); };
  }
  void TearDown() override {
    engine::Screen::set_size(1280, 720);
    engine::ui::TextTable::shared().set_language("English");
    reset_handoff_values();
    engine::services::reset();
  }

  engine::Vec2 screen() const {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  }

  // Every widget on screen lies inside it (above the banner ad when there is one), the anchored
  // ones inside the safe margin, and every label's text fits its box.
  void expect_inside(const std::string& what) {
    const engine::Vec2 s = screen();
    engine::ui::UICamera* camera = engine::ui::UICamera::find();
    ASSERT_NE(camera, nullptr);
    const float banner = static_cast<float>(
        fakes.banner->banner_view(static_cast<int>(s.x), static_cast<int>(s.y)).height);
    int widgets = 0;
    for (engine::ui::Widget* w : camera->ordered_widgets()) {
      // The loading covers are larger than any screen on purpose.
      if (w->game_object().name.rfind("TutorialCar", 0) == 0) continue;
      const engine::ui::Rect r = w->screen_rect(s);
      if (r.width <= 0 || r.height <= 0) continue;
      ++widgets;
      const std::string name = what + ": " + w->game_object().name;
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, banner - 0.5f) << name;
      EXPECT_LE(r.x + r.width, s.x + 0.5f) << name;
      EXPECT_LE(r.y + r.height, s.y + 0.5f) << name;
      if (w->anchor != engine::ui::Anchor::None) {
        const float m = w->root()->safe_margin * w->root()->scale(s) - 0.5f;
        EXPECT_GE(r.x, m) << name;
        EXPECT_GE(r.y, m) << name;
        EXPECT_LE(r.x + r.width, s.x - m) << name;
        EXPECT_LE(r.y + r.height, s.y - m) << name;
      }
      if (auto* label = dynamic_cast<engine::ui::Label*>(w); label && !label->drawn_text().empty()) {
        const engine::Vec2 text = label->text_size();
        EXPECT_LE(text.x, label->size.x + 1) << name << " \"" << label->drawn_text() << "\"";
        EXPECT_LE(text.y, label->size.y + 1) << name << " \"" << label->drawn_text() << "\"";
      }
    }
    EXPECT_GT(widgets, 20) << what;
  }

  // The screen rectangles of two named widgets do not overlap.
  void expect_apart(const std::string& a, const std::string& b, const std::string& what) {
    const engine::ui::Rect ra = widget(a)->screen_rect(screen());
    const engine::ui::Rect rb = widget(b)->screen_rect(screen());
    const bool overlap = ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height &&
                         rb.y < ra.y + ra.height;
    EXPECT_FALSE(overlap) << what << ": " << a << " and " << b;
  }

  engine::ui::Widget* widget(const std::string& name) {
    engine::GameObject* g = e.find(name);
    return g ? g->get_component<engine::ui::Widget>() : nullptr;
  }

  // Taps the middle of the named widget as a finger would; it must be the top-most there.
  void tap(const std::string& name) {
    engine::ui::Widget* w = widget(name);
    ASSERT_NE(w, nullptr) << name << " is not on screen";
    const engine::Vec2 at = w->screen_rect(screen()).center();
    engine::ui::UICamera* camera = engine::ui::UICamera::find();
    ASSERT_EQ(camera->hit(at, screen()), w) << name << " is covered";
    camera->process({0, engine::ui::PointerPhase::Began, at}, screen());
    camera->process({0, engine::ui::PointerPhase::Ended, at}, screen());
  }

  // Runs frames until `done` or `seconds` of game time have passed.
  bool run_until(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      e.step(kFrame);
    }
    return done();
  }
  bool reach(const std::string& scene, float seconds = 5) {
    return run_until([&] { return e.scene_name() == scene; }, seconds);
  }

  void banner(bool on) {
    fakes = engine::services::use_fakes();
    if (on) fakes.banner->create_bottom_banner("test-unit");
  }

  // A ticket clock stamped at the fake clock's moment, so the entry check refills nothing.
  void stamp_now() {
    const auto now = fakes.clock->now();
    engine::Prefs& p = engine::prefs();
    p.set_int(keys::LastTicketsYear, now.year);
    p.set_int(keys::LastTicketsMonth, now.month);
    p.set_int(keys::LastTicketsDay, now.day);
    p.set_int(keys::LastTicketsHour, now.hour);
    p.set_int(keys::LastTicketsMinute, now.minute);
    p.set_int(keys::LastTicketsSecond, now.second);
  }

  // Registers a level under its list name: the truck with the level rig (the "DriveTest" build).
  void register_level(std::string_view name) {
    registry.add(std::string(name), *scene::build_index(name), build_drive_test);
  }

  int get(const std::string& key) const { return engine::prefs().get_int(key); }
  void set(const std::string& key, int v) { engine::prefs().set_int(key, v); }

  engine::SceneRegistry registry;
  engine::Engine e;
  engine::services::FakeSet fakes;
  std::vector<std::string> loads;
};

struct Shape {
  int w, h;
};
const Shape kShapes[] = {{800, 480}, {1280, 720}, {2400, 1080}};

TEST_F(SlotScreenScene, RegisteredAtItsListIndex) {
  ASSERT_NE(registry.by_name("Sellect2"), nullptr);
  EXPECT_EQ(registry.by_name("Sellect2")->build_index, scene::Sellect2Index);
  EXPECT_GE(registry.by_name("Sellect2Loading")->build_index, scene::FirstTestSceneIndex);
}

TEST_F(SlotScreenScene, LayoutAndLoadingPictureOnEveryShape) {
  register_level("Scene02");
  for (bool arabic : {false, true}) {
    for (const Shape& s : kShapes) {
      for (bool with_banner : {false, true}) {
        banner(with_banner);
        const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + (arabic ? " ar" : " en") +
                                 (with_banner ? " banner" : "");
        engine::prefs_use_memory();
        set(std::string(keys::ArabicLanguage), arabic ? 1 : 0);
        set(std::string(keys::PlayerLevel), 23);  // the widest prizes
        set("Slot2Dif2", 2);
        set("Slot3Dif2", 3);
        set("Tickets", 0);
        stamp_now();
        handoff::SellectControlDeck::CurrentState = 2;
        engine::Screen::set_size(s.w, s.h);
        e.load_scene("Sellect2");
        e.run_for(1.1, kFrame);
        auto* deck = e.find_object_of_type<SelectControl2Deck>();
        ASSERT_NE(deck, nullptr);
        ASSERT_TRUE(deck->TicketsTimerLabel->game_object().active_self()) << "the countdown shows";
        deck->Slot01Easy();  // no ticket: the pop-up
        ASSERT_TRUE(deck->internetmessage->active_self());
        expect_inside(what);
        for (const char* a : {"Level1", "Level2", "Level3"}) expect_apart(a, "EventPanel", what);
        expect_apart("Level1", "Level2", what);
        expect_apart("Level2", "Level3", what);
        expect_apart("LevelBadge", "Title", what);
        expect_apart("TicketsBadge", "Title", what);
        expect_apart("tips", "MenuButton", what);
        expect_apart("Level1", "MenuButton", what);

        e.load_scene("Sellect2Loading");
        e.run_for(0.2, kFrame);
        expect_inside(what + " loading");
        expect_apart("frames", "LoadingWheel", what + " loading");
        expect_apart("frames", "LoadingText", what + " loading");
        ASSERT_TRUE(e.find("TutorialCar"));
        EXPECT_TRUE(e.find("loadingCar"));
        EXPECT_EQ(e.find("MenuButton"), nullptr) << "hidden while loading";
      }
    }
  }
}

// A slot press and an event press leave exactly what the level controller reads at its start:
// the stake and the difficulty word.
TEST_F(SlotScreenScene, WhatALaunchLeavesIsWhatTheLevelReads) {
  register_level("Scene02");
  register_level("Event02");
  set(std::string(keys::PlayerLevel), 4);
  set("Tickets", 10);
  set("Slot3Dif2", 3);
  handoff::SellectControlDeck::CurrentState = 2;
  e.load_scene("Sellect2");
  e.run_for(0.6, kFrame);
  const int slot_prize = get("Slot3Prize2");
  tap("Slot3Hard");
  ASSERT_TRUE(reach("Scene02"));
  e.step(kFrame);
  CarDeck* level = e.find_object_of_type<CarDeck>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->WhichSlot, 3);
  EXPECT_EQ(level->CurPrize, slot_prize);
  EXPECT_EQ(level->PrizeLabel->text(), "$" + std::to_string(slot_prize));
  EXPECT_EQ(level->RequirementLevel->text(), "Required");  // difficulty 3

  e.load_scene("Sellect2");
  e.run_for(0.6, kFrame);
  set("EventDif2", 2);
  const int event_prize = get("EventPrize24");
  ASSERT_GT(event_prize, 0);
  tap("EventStartButton");
  ASSERT_TRUE(reach("Event02"));
  e.step(kFrame);
  level = e.find_object_of_type<CarDeck>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->CurPrize, event_prize);
  EXPECT_EQ(level->RequirementLevel->text(), "Recommended");  // difficulty 2
  EXPECT_EQ(get("Tickets"), 7);
}

// The level controller does not write its end-of-level keys yet: the level-end fixture plays
// the results back, as the controller will write them.
TEST_F(SlotScreenScene, ALevelsEndComesBackAsARedrawnSlotOrAWaitingEvent) {
  set(std::string(keys::PlayerLevel), 3);
  set("Slot2Dif1", 1);
  set("Slot2Prize1", 299);  // no multiple of the level: a redraw never gives it
  handoff::SellectControlDeck::CurrentState = 1;
  set("CurrentSlot1", 2);
  end_level(engine::prefs(), LevelResult{Mode::Career, 1, true, false});
  e.load_scene("Sellect2");
  e.run_for(0.1, kFrame);
  EXPECT_EQ(get("WonGame1"), 0);
  EXPECT_FALSE(e.find("Slot2Easy")) << "the won slot's buttons go at once";
  EXPECT_NE(get("Slot2Prize1"), 299);
  e.run_for(2.0, kFrame);
  const std::string shown = std::to_string(get("Slot2Dif1"));
  const char* names[] = {"Slot2Easy", "Slot2Medium", "Slot2Hard"};
  EXPECT_TRUE(e.find(names[get("Slot2Dif1") - 1])) << shown;
  auto* prize = e.find(std::string("Slot02") + (get("Slot2Dif1") == 1   ? "EasyPrize"
                                                : get("Slot2Dif1") == 2 ? "MedPrize"
                                                                        : "HardPrize"));
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->get_component<engine::ui::Label>()->text(), "$" + std::to_string(get("Slot2Prize1")));

  // The event played at level 3 waits; at level 4 a new one opens.
  set("IsEvent", 1);
  end_level(engine::prefs(), LevelResult{Mode::Career, 1, true, false});
  EXPECT_TRUE(engine::prefs().has_key("EventPlayed13"));
  e.load_scene("Sellect2");
  e.run_for(0.1, kFrame);
  EXPECT_EQ(e.find("EventPrize")->get_component<engine::ui::Label>()->text(), "Waiting...");
  EXPECT_EQ(e.find("UnlocksLabel")->get_component<engine::ui::Label>()->text(), "Unlocks at Level 4");
  EXPECT_EQ(e.find("EventStartButton"), nullptr);
  set(std::string(keys::PlayerLevel), 4);
  e.load_scene("Sellect2");
  e.run_for(0.1, kFrame);
  EXPECT_EQ(get("Event14"), 4);
  EXPECT_GE(get("EventPrize14"), 1200);
  EXPECT_TRUE(e.find("EventStartButton"));
  EXPECT_EQ(e.find("UnlocksLabel")->get_component<engine::ui::Label>()->text(), "Play this event now!");
}

// A level that plays the fixture's win, then goes back to the slot screen as the level
// controller's button does.
class WinAndReturn final : public engine::Behaviour {
 public:
  void start() override {
    end_level(engine::prefs(), LevelResult{current_mode(), handoff::SellectControlDeck::CurrentState, true, false});
    start_routine(engine::ui::fade_and_load(std::string(scene::Sellect2)));
  }
};

TEST_F(SlotScreenScene, TheWholeRoadByTapsIntoALevelAndBack) {
  registry.add("Scene01", *scene::build_index("Scene01"), [](engine::Engine& eng) {
    build_drive_test(eng);
    eng.create_object("Results")->add_component<WinAndReturn>();
  });
  // A first launch: the language panel comes when the menu's load is held.
  ASSERT_TRUE(e.load_scene("Introduction"));
  ASSERT_TRUE(run_until([&] { return widget("EnglishButton") != nullptr; }, 8)) << "the language panel";
  tap("EnglishButton");
  ASSERT_TRUE(reach("Menu"));
  e.run_for(0.6, kFrame);
  tap("Play");
  ASSERT_TRUE(reach("SellectMode"));
  e.run_for(0.6, kFrame);
  tap("Stunts");
  ASSERT_TRUE(reach("Sellect"));
  e.run_for(0.6, kFrame);
  tap("Continue");
  ASSERT_TRUE(reach("Sellect2"));
  EXPECT_EQ(handoff::SellectControlDeck::CurrentState, 1);
  e.run_for(0.6, kFrame);
  const int tickets = get("Tickets");
  ASSERT_GE(tickets, 1);
  tap("Slot1Easy");
  ASSERT_TRUE(reach("Scene01"));
  EXPECT_EQ(get("Tickets"), tickets - 1);
  EXPECT_EQ(get("CurrentSlot1"), 1);
  EXPECT_EQ(get("DifLevel1"), 1);
  ASSERT_TRUE(reach("Sellect2"));
  e.step(kFrame);  // the screen's opening
  EXPECT_EQ(get("WonGame1"), 0);
  ASSERT_TRUE(engine::prefs().has_key("Slot1Dif1")) << "the won slot was redrawn";
  e.run_for(2.1, kFrame);
  const char* names[] = {"Slot1Easy", "Slot1Medium", "Slot1Hard"};
  EXPECT_TRUE(e.find(names[get("Slot1Dif1") - 1]));
  const std::vector<std::string> road = {"Introduction", "Menu",    "SellectMode", "Sellect",
                                         "Sellect2",     "Scene01", "Sellect2"};
  EXPECT_EQ(loads, road);
}

}  // namespace
}  // namespace game::scenes
