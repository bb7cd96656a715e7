// The settings panel (level buttons, the high and low switch, the language buttons), the quality
// look at creation, the automatic detection, and the two small quality components.
#include <gtest/gtest.h>
#include <functional>

#include <optional>

#include "engine/render/camera.hpp"
#include "engine/render/device.hpp"
#include "engine/render/render_system.hpp"
#include "game/common/keys.hpp"
#include "game/menu/quality_components.hpp"
#include "game/menu/quality_rules.hpp"
#include "tests/game/menu/menu_rig.hpp"

namespace game::testing_menu {
namespace {

using engine::QualitySettings;

// Each button sets engine level n-1 and stores n, so SetQuality05 gives level 4 and stores 5.
// Levels 0 to 3 run at 30 frames per second, 4 and 5 at 60.
TEST_F(MenuTest, LevelButtonsSetTheLevelTheMarkTheStoredChoiceAndTheFrameRate) {
  struct Case {
    void (DeckControl::*button)();
    int level, stored, fps;
    // One character for each of the six check marks, 1 for shown, in button order.
    const char* marks;
  };
  const Case cases[] = {
      {&DeckControl::SetQuality01, 0, 1, 30, "100000"}, {&DeckControl::SetQuality02, 1, 2, 30, "010000"},
      {&DeckControl::SetQuality03, 2, 3, 30, "001000"}, {&DeckControl::SetQuality04, 3, 4, 30, "000100"},
      {&DeckControl::SetQuality05, 4, 5, 60, "000010"}, {&DeckControl::SetQuality06, 5, 6, 60, "000001"}};
  prefs().set_int(keys::ForceHiQuality, 1);
  load_menu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // 45 is neither 30 nor 60, so a button that left the rate alone would be noticed.
    engine::Time::set_target_frame_rate(45);
    std::invoke(c.button, m.deck);
    EXPECT_EQ(QualitySettings::get_quality_level(), c.level);
    EXPECT_EQ(prefs().get_int(keys::QualityLevel), c.stored);
    EXPECT_EQ(engine::Time::target_frame_rate(), c.fps);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_EQ(prefs().get_int(keys::ForceHiQuality), 1);  // the forced look stays
    EXPECT_TRUE(m.deck->IsHighQuality);
  }
}

TEST_F(MenuTest, TheLowSwitchGoesBackToTheDetectedLevel) {
  struct Case {
    // Empty means that no DeviceQuality is stored, which must lead to level 0.
    std::optional<int> device;
    int level, fps;
    const char* marks;
  };
  const Case cases[] = {{0, 0, 30, "100000"},
                        {4, 4, 60, "000010"},
                        {std::nullopt, 0, 30, "100000"},
                        // A damaged value: no mark; the engine clamps the level.
                        {9, 5, 60, "000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Each case gets an empty store; otherwise the 4 from the second case would still be there in
    // the third, which needs the key to be missing.
    engine::prefs_use_memory();
    if (c.device) prefs().set_int(keys::DeviceQuality, *c.device);
    // A chosen level and a forced look give the switch something to undo: the choice must be
    // erased and the flag set to 0.
    prefs().set_int(keys::QualityLevel, 6);
    prefs().set_int(keys::ForceHiQuality, 1);
    load_menu();
    m.deck->ForceLowQuality();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs().get_int(keys::ForceHiQuality, -1), 0);
    EXPECT_FALSE(prefs().has_key(keys::QualityLevel));
    EXPECT_EQ(QualitySettings::get_quality_level(), c.level);
    EXPECT_EQ(engine::Time::target_frame_rate(), c.fps);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_FALSE(m.deck->IsHighQuality);
    // From here the scene pairs are checked: in the low look one ground and the sun replace the
    // other ground, the lights and the spot, and the level buttons are hidden.
    EXPECT_FALSE(m.ground->active_self());
    EXPECT_TRUE(m.ground01->active_self());
    EXPECT_FALSE(m.light01->active_self());
    EXPECT_TRUE(m.sun->game_object().active_self());
    EXPECT_FALSE(m.spot->game_object().active_self());
    EXPECT_FALSE(m.hi->active_self());
    EXPECT_TRUE(m.low->active_self());
    EXPECT_FALSE(m.levels->active_self());
  }
}

TEST_F(MenuTest, TheHighSwitchForcesTheLookWithoutTouchingTheLevel) {
  // Level 1 makes the menu start in the low look, so every later change comes from the switch. The
  // level must still be 1 afterwards.
  QualitySettings::set_quality_level(1);
  load_menu();
  ASSERT_FALSE(m.deck->IsHighQuality);
  m.deck->ForceHiQuality();
  EXPECT_EQ(prefs().get_int(keys::ForceHiQuality), 1);
  EXPECT_EQ(QualitySettings::get_quality_level(), 1);
  EXPECT_TRUE(m.deck->IsHighQuality);
  EXPECT_TRUE(m.light01->active_self());
  EXPECT_TRUE(m.light02->active_self());
  EXPECT_FALSE(m.sun->game_object().active_self());
  EXPECT_TRUE(m.spot->game_object().active_self());
  EXPECT_TRUE(m.ground->active_self());
  EXPECT_FALSE(m.ground01->active_self());
  EXPECT_TRUE(m.hi->active_self());
  EXPECT_FALSE(m.low->active_self());
  EXPECT_TRUE(m.levels->active_self());  // the level buttons even at a low engine level
}

TEST_F(MenuTest, TheLookAtCreationShowsTheStoredLevelsMark) {
  struct Case {
    int engine_level;
    std::optional<int> stored;
    bool high;
    const char* marks;  // the rig starts with all six shown
  };
  // Engine levels 4 and 5 give the high look, 3 does not. The mark follows the stored number, not
  // the engine level: level 4 with a stored 2 shows the second mark. With nothing stored the marks
  // stay untouched, 0 and 7 lie outside 1 to 6 and clear them all, and the low look leaves them
  // alone even with a stored 4.
  const Case cases[] = {{5, 6, true, "000001"}, {4, 2, true, "010000"}, {4, std::nullopt, true, "111111"},
                        {4, 0, true, "000000"}, {4, 7, true, "000000"}, {3, 4, false, "111111"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marks);
    engine::prefs_use_memory();
    // Set before the menu loads, because the look is chosen while it is created.
    QualitySettings::set_quality_level(c.engine_level);
    if (c.stored) prefs().set_int(keys::QualityLevel, *c.stored);
    load_menu();
    EXPECT_EQ(m.deck->IsHighQuality, c.high);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_EQ(m.levels->active_self(), c.high);
    EXPECT_EQ(m.hi->active_self(), c.high);
    EXPECT_EQ(m.low->active_self(), !c.high);
  }
}

TEST_F(MenuTest, ALanguageChangeStoresSwitchesTheTableAndTellsTheGarageOnce) {
  load_menu();
  ASSERT_FALSE(m.deck->IsArabic);
  m.deck->ShowLanguageSelection();
  EXPECT_TRUE(m.language->active_self());
  // Choosing the current language must neither write the key nor call the garage; both are checked
  // below.
  m.deck->SetLanguageEnglish();  // the language in use: only the panel goes
  EXPECT_FALSE(m.language->active_self());
  EXPECT_FALSE(prefs().has_key(keys::ArabicLanguage));
  EXPECT_TRUE(m.garage->calls.empty());

  m.deck->ShowLanguageSelection();
  m.deck->SetLanguageArabic();
  EXPECT_FALSE(m.language->active_self());
  EXPECT_TRUE(m.deck->IsArabic);
  EXPECT_EQ(prefs().get_int(keys::ArabicLanguage), 1);
  EXPECT_EQ(engine::ui::TextTable::shared().language(), "Arabic");
  // A repeated choice: the garage's list must still hold a single call.
  m.deck->SetLanguageArabic();
  EXPECT_EQ(m.garage->calls, (std::vector<std::string>{"SetIsArabic 1"}));

  m.deck->SetLanguageEnglish();
  EXPECT_EQ(prefs().get_int(keys::ArabicLanguage, -1), 0);
  EXPECT_EQ(engine::ui::TextTable::shared().language(), "English");
  EXPECT_EQ(m.garage->calls, (std::vector<std::string>{"SetIsArabic 1", "SetIsArabic 0"}));
}

TEST_F(MenuTest, TheMenuStartsInTheStoredLanguage) {
  prefs().set_int(keys::ArabicLanguage, 1);
  load_menu();
  EXPECT_TRUE(m.deck->IsArabic);
  EXPECT_EQ(engine::ui::TextTable::shared().language(), "Arabic");
}

// ---- the automatic detection

class Detection : public MenuTest {
 protected:
  // Returns the component so that a test can disable it or destroy its object; the detector's
  // timer is armed in the first frame after this.
  AutoQuality* make_detector(bool active = true) {
    engine::GameObject* g = e.create_object("QualityDetector");
    auto* q = g->add_component<AutoQuality>();
    g->set_active(active);
    return q;
  }
};

// The order of precedence is the player's stored choice, then the service's cache, then a new
// rating.
TEST_F(Detection, StoredChoiceThenCacheThenRating) {
  struct Case {
    const char* what;
    std::optional<int> stored_choice, cached;
    int rating, level;
    std::optional<int> device_quality;
    int fps;
    std::optional<int> cached_after;
  };
  // A stored choice of 6 gives level 5 and writes no DeviceQuality, whatever the cache says. A
  // cached 4 beats the rating of 1 and is stored as DeviceQuality. Without either, the rating of 2
  // becomes the level, the stored value and the new cache. Levels 4 and 5 set 60 frames per
  // second; lower ones leave the 45.
  const Case cases[] = {
      {"the player's choice wins", 6, 1, 2, 5, std::nullopt, 60, 1},
      {"a choice below 5 leaves the rate", 4, std::nullopt, 5, 3, std::nullopt, 45, std::nullopt},
      {"the cache of an earlier run", std::nullopt, 4, 1, 4, 4, 60, 4},
      {"a new rating, cached", std::nullopt, std::nullopt, 2, 2, 2, 45, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::prefs_use_memory();
    // The cache lives in the fake service, so a fresh set is needed as well as fresh prefs.
    fakes = engine::services::use_fakes();
    engine::Time::set_target_frame_rate(45);
    if (c.stored_choice) prefs().set_int(keys::QualityLevel, *c.stored_choice);
    fakes.quality->cached = c.cached;
    fakes.quality->rating = {50, c.rating};
    AutoQuality* q = make_detector();
    e.step(kFrame);
    EXPECT_DOUBLE_EQ(fakes.quality->armed_delay, 0.5);
    // Runs the armed work at once instead of waiting half a second; if nothing was armed, the
    // checks below would say nothing about the detector.
    ASSERT_TRUE(fakes.quality->fire());
    EXPECT_EQ(QualitySettings::get_quality_level(), c.level);
    EXPECT_EQ(prefs().has_key(keys::DeviceQuality), c.device_quality.has_value());
    EXPECT_EQ(prefs().get_int(keys::DeviceQuality, -1), c.device_quality.value_or(-1));
    EXPECT_EQ(fakes.quality->cached, c.cached_after);
    EXPECT_EQ(engine::Time::target_frame_rate(), c.fps);
    // The detector is removed before the next case, so that two of them are not alive together.
    e.destroy(&q->game_object());
    e.step(kFrame);
  }
}

TEST_F(Detection, ADisabledDetectorRatesNothingAndAGoneOneIsNeverCalled) {
  fakes.quality->rating = {200, 5};
  AutoQuality* q = make_detector();
  e.step(kFrame);
  // Disabled after arming, so the timer still fires and the component itself must decline. Acting
  // on the rating would show as level 5 and a stored DeviceQuality.
  q->set_enabled(false);
  ASSERT_TRUE(fakes.quality->fire());
  EXPECT_EQ(fakes.quality->ratings, 0);
  EXPECT_EQ(QualitySettings::get_quality_level(), 3);
  EXPECT_FALSE(prefs().has_key(keys::DeviceQuality));

  AutoQuality* second = make_detector();
  e.step(kFrame);
  // Here the object goes between arming and firing, so the callback must notice that its detector
  // no longer exists.
  e.destroy(&second->game_object());
  e.step(kFrame);
  ASSERT_TRUE(fakes.quality->fire());  // armed, but its detector is gone
  EXPECT_EQ(fakes.quality->ratings, 0);
}

TEST_F(MenuTest, QualityManagerActsOnceBeforeItsCameraRenders) {
  engine::NullDevice device;
  // The component acts when its camera is about to render, so a render system is needed; the null
  // device stands in for a graphics device.
  engine::RenderSystem renderer(e, device);
  engine::GameObject* camera = e.create_object("Camera");
  camera->add_component<engine::Camera>();
  camera->add_component<QualityManager>();
  QualitySettings::set_quality_level(5);
  e.step(kFrame);
  EXPECT_EQ(QualitySettings::get_quality_level(), 1);
  EXPECT_EQ(camera->get_component<QualityManager>(), nullptr);
  // The component removed itself after the first frame, so a level set now must survive the next
  // one.
  QualitySettings::set_quality_level(4);
  e.step(kFrame);
  EXPECT_EQ(QualitySettings::get_quality_level(), 4);

  // The option is changed before a frame runs, which is early enough because the component acts at
  // rendering and not when it is added.
  camera->add_component<QualityManager>()->autoChoseQualityOnStart = false;
  e.step(kFrame);
  EXPECT_EQ(QualitySettings::get_quality_level(), 4);
}

TEST_F(MenuTest, QualitySettingsDisableEnableSwitchesBelowLevelFourOnly) {
  struct Case {
    int level;
    bool option, low_stuff_on;
  };
  // The objects are switched only when the option is on and the level is below 4. The last row has
  // level 0 with the option off, and nothing changes.
  const Case cases[] = {{3, true, true}, {4, true, false}, {5, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    QualitySettings::set_quality_level(c.level);
    engine::GameObject* rich = e.create_object("Rich");
    engine::GameObject* plain = e.create_object("Plain");
    // One object starts shown and the other hidden, so a switch has to change both to be seen.
    plain->set_active(false);
    QualitySettingsDisableEnable* q = nullptr;
    e.build([&] {
      q = e.create_object("Switch")->add_component<QualitySettingsDisableEnable>();
      q->autoChoseQualityOnStart = c.option;
      q->StuffToDisable = {rich};
      q->StuffToEnable = {plain};
    });
    EXPECT_EQ(rich->active_self(), !c.low_stuff_on);
    EXPECT_EQ(plain->active_self(), c.low_stuff_on);
    // The component disables itself in each case, also when it switched nothing.
    EXPECT_FALSE(q->enabled());
  }
}

// Buttons count from 1 to 6 and engine levels from 0, so level 5 has mark 6. Numbers outside give
// an empty result, and the level label is padded to two digits without cutting longer ones.
TEST(QualityRules, ButtonsMarksAndTheLevelLabel) {
  EXPECT_FALSE(menu::quality_button(0));
  EXPECT_FALSE(menu::quality_button(7));
  EXPECT_EQ(menu::check_mark_of_engine_level(-1), std::nullopt);
  EXPECT_EQ(menu::check_mark_of_engine_level(5), 6);
  EXPECT_EQ(menu::player_level_text(1), "01");
  EXPECT_EQ(menu::player_level_text(100), "100");
}

}  // namespace
}  // namespace game::testing_menu
