// The game's own scenes: each registered at its build-list index, "Introduction" opening the
// game, the menu's objects in their first-run order, and the layout of the start-up screen and
// both menu views in both languages on three screen shapes: every widget inside the screen, the
// anchored ones inside the safe margin, and every label's text inside its box.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_table.hpp"
#include "engine/ui/widget.hpp"
#include "game/career/sellect_control_deck.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "game/menu/deck_control.hpp"
#include "game/menu/introduction_control_brio.hpp"
#include "game/scenes/registry.hpp"

namespace game::scenes {
namespace {

// Starts from an empty registry, so every entry checked was put there by register_scenes. Index 0
// is asserted first because the next line dereferences it.
TEST(GameScenes, EachAtItsListIndexAndTheGameOpensOnIntroduction) {
  engine::SceneRegistry registry;
  register_scenes(registry);
  ASSERT_NE(registry.by_index(0), nullptr);
  EXPECT_EQ(registry.by_index(0)->name, "Introduction");
  EXPECT_EQ(registry.by_name("Menu")->build_index, 1);
  for (const std::string& name : registry.names()) {
    const engine::SceneInfo* info = registry.by_name(name);
    // A name that has a list index must be registered at exactly that index. A name without one
    // passes only if its index is at or above FirstTestSceneIndex, so a game scene left off the
    // list fails here.
    if (const auto index = scene::build_index(name)) {
      EXPECT_EQ(info->build_index, *index) << name;
    } else {
      EXPECT_GE(info->build_index, scene::FirstTestSceneIndex) << name << " is neither listed nor a test scene";
    }
  }
}

TEST(GameScenes, AnUnlistedNameIsNotRegistered) {
  engine::SceneRegistry registry;
  // Registering by list needs a list index. Without one the call must return false and add
  // nothing, which the lookup by name then confirms.
  EXPECT_FALSE(register_listed_scene(registry, "NoSuchScreen", [](engine::Engine&) {}));
  EXPECT_EQ(registry.by_name("NoSuchScreen"), nullptr);
}

// Runs the real scenes against in-memory prefs and fake services. Tests set the screen size,
// language and prefs before load_scene, then let frames pass and check the layout or tap through
// it.
class Screens : public testing::Test {
 protected:
  void SetUp() override {
    // The label checks measure drawn text, so they need the fonts. A fatal failure in SetUp keeps
    // the test body from running.
    ASSERT_TRUE(engine::text::TextService::shared().fonts_ready());
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    register_scenes(registry);
    e.set_scene_registry(&registry);
  }
  void TearDown() override {
    // Screen size and language are shared by the whole process, so they are put back here;
    // otherwise a test ending on 2400x1080 in Arabic would pass both on to the next.
    engine::Screen::set_size(1280, 720);
    engine::ui::TextTable::shared().set_language("English");
    engine::services::reset();
  }

  // Every widget on screen lies inside it (and above the banner ad when there is one), and every
  // label's text fits its box.
  void expect_inside(const std::string& what) {
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // shape or view.
    engine::ui::UICamera* camera = engine::ui::UICamera::find();
    ASSERT_NE(camera, nullptr);
    // Height of the strip the banner covers. Since y grows upwards from the bottom edge, this is
    // also the lowest y a widget may have.
    const float banner = static_cast<float>(
        fakes.banner->banner_view(static_cast<int>(screen.x), static_cast<int>(screen.y)).height);
    int widgets = 0;
    for (engine::ui::Widget* w : camera->ordered_widgets()) {
      const engine::ui::Rect r = w->screen_rect(screen);
      if (r.width <= 0 || r.height <= 0) continue;  // a group without a size of its own
      ++widgets;
      const std::string name = what + ": " + w->game_object().name;
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, banner - 0.5f) << name;
      EXPECT_LE(r.x + r.width, screen.x + 0.5f) << name;
      EXPECT_LE(r.y + r.height, screen.y + 0.5f) << name;
      // The margin is scaled by the root to screen pixels and then eased by half a pixel, so one
      // value serves all four sides. For example, a margin of 20 at scale 1.5 gives 29.5, and on a
      // 1280-wide screen the widget must lie between 29.5 and 1250.5. With a banner, the bottom
      // edge must satisfy both this check and the banner check above.
      if (w->anchor != engine::ui::Anchor::None) {
        // Anchored to an edge or corner: clear of the safe margin all round.
        const float m = w->root()->safe_margin * w->root()->scale(screen) - 0.5f;
        EXPECT_GE(r.x, m) << name;
        EXPECT_GE(r.y, m) << name;
        EXPECT_LE(r.x + r.width, screen.x - m) << name;
        EXPECT_LE(r.y + r.height, screen.y - m) << name;
      }
      // The text is compared with the label's own size, not its screen rectangle, so no root scale
      // enters here; one unit of slack is allowed.
      if (auto* label = dynamic_cast<engine::ui::Label*>(w); label && !label->drawn_text().empty()) {
        const engine::Vec2 text = label->text_size();
        EXPECT_LE(text.x, label->size.x + 1) << name << " \"" << label->drawn_text() << "\"";
        EXPECT_LE(text.y, label->size.y + 1)
            << name << " \"" << label->drawn_text() << "\" " << text.y << " in " << label->size.y;
      }
    }
    // Keeps the loop from passing on nothing: at least six widgets with a size must have been
    // checked.
    EXPECT_GT(widgets, 5) << what;
  }

  // The banner ad of the third and later launches, along the bottom of every scene.
  void banner(bool on) {
    // A new fake set drops the banner of the previous round. The member has to be replaced too,
    // because expect_inside reads the banner height from it.
    fakes = engine::services::use_fakes();
    if (on) fakes.banner->create_bottom_banner("test-unit");
  }

  // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
  // order, so the registry outlives the engine.
  engine::SceneRegistry registry;
  engine::Engine e;
  engine::services::FakeSet fakes;
};

struct Shape {
  int w, h;
};
// Width to height runs from about 1.67 through 1.78 to 2.22, so both narrow and very wide layouts
// are covered.
const Shape kShapes[] = {{800, 480}, {1280, 720}, {2400, 1080}};

TEST_F(Screens, IntroductionWithItsLanguagePanel) {
  for (bool arabic : {false, true}) {
    for (const Shape& s : kShapes) {
      // The banner is tied to the language, which gives six rounds rather than twelve: English
      // without it, Arabic with it.
      const bool with_banner = arabic;  // a later launch
      banner(with_banner);
      const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + (arabic ? " ar" : " en") +
                               (with_banner ? " banner" : "");
      engine::Screen::set_size(s.w, s.h);
      engine::ui::TextTable::shared().set_language(arabic ? "Arabic" : "English");
      e.load_scene("Introduction");
      e.find_object_of_type<IntroductionControlBrio>()->LanguagePanel->set_active(true);
      e.run_for(2.3, 1.0f / 60.0f);
      expect_inside(what);
    }
  }
}

TEST_F(Screens, BothMenuViewsAndTheSettings) {
  for (bool arabic : {false, true}) {
    for (const Shape& s : kShapes) {
      for (bool with_banner : {false, true}) {
        banner(with_banner);
        const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + (arabic ? " ar" : " en") +
                                 (with_banner ? " banner" : "");
        // A fresh store makes every round a first run. It must come before the language key is
        // written, or that key would be lost.
        engine::prefs_use_memory();
        engine::prefs().set_int(keys::ArabicLanguage, arabic ? 1 : 0);
        engine::Screen::set_size(s.w, s.h);
        e.load_scene("Menu");
        e.run_for(0.6, 1.0f / 60.0f);
        DeckControl* deck = e.find_object_of_type<DeckControl>();
        ASSERT_NE(deck, nullptr);
        deck->MailProblem();  // the pop-up too
        expect_inside(what + " menu");
        deck->ShowSettings();
        deck->ForceHiQuality();
        expect_inside(what + " settings");
        deck->ShowLanguageSelection();
        expect_inside(what + " language");
        deck->SetLanguageEnglish();
        deck->loadcustomise();
        e.run_for(1.1, 1.0f / 60.0f);
        expect_inside(what + " garage");
      }
    }
  }
}

TEST_F(Screens, TheMenusControllerComesBeforeTheGaragePanel) {
  e.load_scene("Menu");
  int deck = -1, garage = -1, i = 0;
  // Records each object's place in the engine's own order.
  for (engine::GameObject* g : e.objects()) {
    if (g->name == "DeckControl") deck = i;
    if (g->name == "CustomiseControlDeck") garage = i;
    ++i;
  }
  ASSERT_GE(deck, 0);
  // Also fails when the garage panel is missing: its index stays -1, and the deck's is at least 0
  // by now.
  EXPECT_LT(deck, garage);
  EXPECT_TRUE(e.find_object_of_type<DeckControl>()->autoChoseQualityOnStart);
  e.step(1.0f / 60.0f);
  EXPECT_TRUE(e.find_object_of_type<DeckControl>()->MyAudio);  // its own audio source, found in the first frame
}

// ---- the mode screen and the state map

// Taps the middle of the named widget, as a finger would.
void tap(const std::string& name) {
  const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  engine::GameObject* g = engine::Engine::current().find(name);
  ASSERT_NE(g, nullptr) << name;
  auto* w = g->get_component<engine::ui::Widget>();
  ASSERT_NE(w, nullptr) << name;
  const engine::Vec2 at = w->screen_rect(screen).center();
  engine::ui::UICamera* camera = engine::ui::UICamera::find();
  // The press goes through the camera's hit test, so a widget under a pop-up or another button
  // fails here instead of quietly passing the tap elsewhere.
  ASSERT_EQ(camera->hit(at, screen), w) << name << " is covered";
  camera->process({0, engine::ui::PointerPhase::Began, at}, screen);
  camera->process({0, engine::ui::PointerPhase::Ended, at}, screen);
}

TEST_F(Screens, TheModeScreenAndTheMap) {
  for (bool arabic : {false, true}) {
    for (const Shape& s : kShapes) {
      const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + (arabic ? " ar" : " en");
      engine::prefs_use_memory();
      engine::prefs().set_int(keys::ArabicLanguage, arabic ? 1 : 0);
      engine::prefs().set_int(keys::PlayerLevel, 20);  // both first openings: the bursts and the pop-up
      // The handoff values are static and survive a scene load, so a state picked in the last
      // round would otherwise carry into this one.
      reset_handoff_values();
      engine::Screen::set_size(s.w, s.h);
      e.load_scene("SellectMode");
      e.run_for(0.6, 1.0f / 60.0f);
      expect_inside(what + " modes");
      e.load_scene("Sellect");
      e.run_for(0.2, 1.0f / 60.0f);
      expect_inside(what + " map");
      e.find_object_of_type<SellectControlDeck>()->Level5Fun();
      e.run_for(0.1, 1.0f / 60.0f);
      expect_inside(what + " map, a locked state");
    }
  }
  reset_handoff_values();
}

TEST_F(Screens, FromThePlayButtonThroughAModeToTheMapByTaps) {
  reset_handoff_values();
  // At this level state 2 is open and state 4 still locked, and the test needs one of each.
  engine::prefs().set_int(keys::PlayerLevel, 10);
  engine::prefs().set_int(keys::FirstTimeUnlock02, 1);
  e.load_scene("Menu");
  e.run_for(0.6, 1.0f / 60.0f);
  tap("Play");
  // The press does not change the scene at once; frames must run before the new name can be
  // checked.
  e.run_for(0.55, 1.0f / 60.0f);
  ASSERT_EQ(e.scene_name(), "SellectMode");
  e.run_for(0.6, 1.0f / 60.0f);
  tap("Jam");
  e.run_for(0.55, 1.0f / 60.0f);
  ASSERT_EQ(e.scene_name(), "Sellect");
  EXPECT_TRUE(handoff::SelectModeControl::IsJam);
  e.run_for(0.6, 1.0f / 60.0f);
  SellectControlDeck* map = e.find_object_of_type<SellectControlDeck>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->CitySprite01->sprite_name(), "Arena01");

  // The blink shows as a changing alpha, so two samples a quarter of a second apart must differ.
  const float before = map->Level1->alpha();
  e.run_for(0.25, 1.0f / 60.0f);
  EXPECT_NE(map->Level1->alpha(), before) << "state 1 blinks";
  tap("State4");
  e.run_for(0.1, 1.0f / 60.0f);
  EXPECT_EQ(handoff::SellectControlDeck::CurrentState, 4);
  EXPECT_FALSE(map->Continue->active_self()) << "a locked state hides Continue";
  // The state left behind must return to full alpha, not freeze part-way through its blink.
  EXPECT_FLOAT_EQ(map->Level1->alpha(), 1);
  EXPECT_LT(map->Level4->alpha(), 1) << "the blink moved to state 4";
  tap("State2");
  e.run_for(0.1, 1.0f / 60.0f);
  ASSERT_TRUE(map->Continue->active_self()) << "an open state shows it";

  tap("Continue");
  e.run_for(0.55, 1.0f / 60.0f);
  EXPECT_EQ(e.scene_name(), "Sellect2");
  EXPECT_EQ(handoff::SellectControlDeck::CurrentState, 2);
  reset_handoff_values();
}

TEST_F(Screens, EventsWaitsForTheClassScreen) {
  reset_handoff_values();
  e.load_scene("SellectMode");
  e.run_for(0.6, 1.0f / 60.0f);
  // Capturing starts after the scene has loaded, so the count below covers only what follows the
  // press.
  engine::log::Capture log;
  tap("Events");
  e.run_for(1.0, 1.0f / 60.0f);
  EXPECT_EQ(e.scene_name(), "SellectMode");
  EXPECT_EQ(log.count("SellectClass"), 1u);
  EXPECT_TRUE(e.find("Continue")->active_self()) << "the mode tiles stay";
  // Leaving by Back shows that the unanswered press has not blocked the screen's other buttons.
  tap("Back");
  e.run_for(0.55, 1.0f / 60.0f);
  EXPECT_EQ(e.scene_name(), "Menu");
}

}  // namespace
}  // namespace game::scenes
