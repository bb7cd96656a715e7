// The start-up scene: the launch counter and banner, the sign-in, the attribution kit, the held
// background load of "Menu" with its progress label, and the first-launch language panel.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.hpp"
#include "game/common/keys.hpp"
#include "game/menu/introduction_control_brio.hpp"
#include "tests/game/menu/menu_rig.hpp"

namespace game::testing_menu {
namespace {

using engine::services::NetworkReachability;

// Writes the attribution calls down in order.
class OrderedAttribution final : public engine::services::Attribution {
 public:
  void set_developer_key(std::string_view key) override { calls.push_back("key " + std::string(key)); }
  void set_app_id(std::string_view id) override { calls.push_back("app " + std::string(id)); }
  void start(std::string_view key, std::string_view object) override {
    // Key and object name are joined with a space, so one string in the expected list checks both
    // arguments and their order.
    calls.push_back("start " + std::string(key) + " " + std::string(object));
    started_ = true;
  }
  void set_debug(bool on) override { calls.push_back(on ? "debug on" : "debug off"); }
  bool started() const override { return started_; }
  std::vector<std::string> calls;

 private:
  bool started_ = false;
};

// Fixture for the start-up scene. launch() loads "Introduction", whose control later loads "Menu"
// by itself, so the tests only step frames and watch. The pointers below are refilled each time
// build_intro runs, and m only once "Menu" has been built.
class IntroTest : public MenuTest {
 protected:
  void SetUp() override {
    // The base goes first: it installs the fake services and the in-memory store and gives the
    // engine the registry filled here.
    MenuTest::SetUp();
    registry.add("Introduction", 0, [this](engine::Engine& eng) { build_intro(eng); });
    // Only registers the scene. The rig's load_menu is not used, because it would load "Menu"
    // directly and bypass the start-up control.
    registry.add("Menu", 1, [this](engine::Engine& eng) { build(eng, true); });
  }

  void build_intro(engine::Engine& eng) {
    engine::ui::UiRootParts root = engine::ui::make_ui_root(eng);
    auto label = [&](const char* name) { return engine::ui::add_widget<engine::ui::Label>(root.parent(), name); };
    intro = eng.create_object("IntroductionControl")->add_component<IntroductionControlBrio>();
    intro->LabelsToFix01 = label("LabelsToFix01");
    intro->LabelsToFix02 = label("LabelsToFix02");
    // The chained assignment keeps the same label under a test-side name, so progress and question
    // read what the control writes.
    intro->LableError01 = progress = label("LableError01");
    intro->LableError02 = question = label("LableError02");
    intro->LableError03 = label("LableError03");
    panel = eng.create_object("LanguagePanel");
    // Starts hidden, so finding it active later means that the control opened it.
    panel->set_active(false);
    intro->LanguagePanel = panel;
    intro_fader = engine::ui::make_screen_fader(eng, false);
    intro->ScreenFader = intro_fader;
  }

  // A failed ASSERT_TRUE returns from this helper only; the calling test goes on.
  void launch() { ASSERT_TRUE(e.load_scene("Introduction")); }

  // Steps frames until the scene changes or the frames run out; the frames stepped.
  int step_until_menu(int frames) {
    // The count starts at one: a change during the first step returns 1. If "Menu" does not appear
    // within the given frames the result is -1, which callers either expect or rule out before
    // using the number.
    for (int i = 0; i < frames; ++i) {
      e.step(kFrame);
      if (e.scene_name() == "Menu") return i + 1;
    }
    return -1;
  }

  IntroductionControlBrio* intro = nullptr;
  engine::ui::Label *progress = nullptr, *question = nullptr;
  engine::GameObject* panel = nullptr;
  engine::ui::ScreenFader* intro_fader = nullptr;
};

TEST_F(IntroTest, LaunchCounterAndTheBannerFromTheThirdLaunch) {
  struct Case {
    std::optional<int> stored;
    bool online;
    int counter;
    bool banner;
  };
  // The stored value is the count before this launch: 1 becomes 2 and asks for no banner, 2
  // becomes 3 and does. The row with 2 and no network expects the same request, so the banner does
  // not depend on reachability.
  const Case cases[] = {{std::nullopt, true, 1, false},
                        {1, true, 2, false},
                        {2, true, 3, true},
                        {2, false, 3, true},
                        {40, true, 41, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    // Each case gets an empty store and new fakes, otherwise the counter and the banner requests
    // of the case before would add to this one.
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    fakes.reachability->value = c.online ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
    // The key is left absent in the first row, rather than stored as 0, which is how a first
    // launch finds it.
    if (c.stored) prefs().set_int(keys::ShowCounter, *c.stored);
    launch();
    EXPECT_EQ(intro->ShowCounter, c.counter);
    EXPECT_EQ(prefs().get_int(keys::ShowCounter), c.counter);
    // No frame is stepped after launch(), so the counter and the banner request have to be done
    // while the scene loads.
    EXPECT_EQ(fakes.banner->requests, c.banner ? 1 : 0);
    if (c.banner) {
      EXPECT_EQ(fakes.banner->banner()->ad_unit, engine::services::current().settings.banner_ad_unit);
    }
  }
}

TEST_F(IntroTest, TheFixedLabelsKeepTheirDiacritics) {
  launch();
  EXPECT_EQ(intro->LabelsToFix01->arabic_form, engine::text::ArabicForm::KeepDiacritics);
  EXPECT_EQ(intro->LabelsToFix02->arabic_form, engine::text::ArabicForm::KeepDiacritics);
}

TEST_F(IntroTest, SignInOnlyWhenReachableAndNotSignedIn) {
  struct Case {
    NetworkReachability net;
    bool signed_in;
    int requests;
    const char* line;  // null: no sign-in line
  };
  const Case cases[] = {
      {NetworkReachability::NotReachable, false, 0, nullptr},
      {NetworkReachability::NotReachable, true, 0, nullptr},
      {NetworkReachability::ViaCarrierDataNetwork, false, 1, "Requested for the player to be authenticated"},
      {NetworkReachability::ViaLocalAreaNetwork, false, 1, "Requested for the player to be authenticated"},
      {NetworkReachability::ViaLocalAreaNetwork, true, 0, "player already authenticated"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requests);
    fakes = engine::services::use_fakes();
    fakes.reachability->value = c.net;
    fakes.game->signed_in = c.signed_in;
    // Opened before the launch and anew for each case, so a line logged in an earlier case cannot
    // satisfy this one.
    engine::log::Capture capture;
    launch();
    EXPECT_EQ(fakes.game->sign_in_requests, c.requests);
    // The word occurs in both possible lines, so a row with a null line also proves that neither
    // was logged.
    EXPECT_EQ(capture.contains("authenticated"), c.line != nullptr);
    if (c.line) {
      EXPECT_TRUE(capture.contains(c.line));
    }
  }
}

TEST_F(IntroTest, AttributionIsStartedInOrderAndItsKeyIsNeverLogged) {
  auto recording = std::make_unique<OrderedAttribution>();
  // The raw pointer is taken before the move, since the service set owns the recorder afterwards
  // and the test still has to read its calls.
  OrderedAttribution* attribution = recording.get();
  engine::services::current().attribution = std::move(recording);
  const auto& settings = engine::services::current().settings;
  engine::log::Capture capture;
  launch();
  // Runs past the 2 s wait and into the load, so a repeated or late call would break the exact
  // list and a late log line would be captured.
  e.run_for(3.0, kFrame);
  EXPECT_EQ(attribution->calls,
            (std::vector<std::string>{"key " + settings.attribution_key, "app " + settings.attribution_app_id,
                                      "start " + settings.attribution_key + " IntroductionControl", "debug on"}));
  EXPECT_EQ(settings.attribution_key, "Qz7pLw2RnXv4TyHm8JdKc3");
  // Searches for the key inside each line, so it is found even as part of a longer message.
  for (const auto& line : capture.texts()) EXPECT_EQ(line.find(settings.attribution_key), std::string::npos) << line;
}

TEST_F(IntroTest, FirstLaunchAsksTheLanguageAtTheHeldStageAndTheMenuFollowsTheChoice) {
  launch();
  // The load starts WaitTime (2 s) and one more frame in; the label follows it.
  int frame = 0;
  // The label is empty until the load starts. The limit of 400 frames, about 6.7 s, ends the loop
  // if it never does.
  while (progress->text().empty() && frame < 400) {
    e.step(kFrame);
    ++frame;
  }
  // Two seconds are 120 frames and one more makes 121; the tolerance of one and a half frames
  // accepts 120 to 122.
  EXPECT_NEAR(frame * kFrame, 2.0f + kFrame, 1.5f * kFrame);
  EXPECT_EQ(progress->text(), "Loading progress: 0%");
  std::vector<std::string> texts{progress->text()};
  while (!panel->active_self() && frame < 400) {
    e.step(kFrame);
    ++frame;
    // Recorded after each step, so the last entry belongs to the frame in which the panel opened
    // and the one before it to the previous frame.
    texts.push_back(progress->text());
    // As long as the panel is closed, neither the flag nor the question may have appeared early.
    if (!panel->active_self()) {
      EXPECT_FALSE(prefs().has_key(keys::SatLanguage));
      EXPECT_TRUE(question->text().empty());
    }
  }
  // Panel, question and stored flag come together, in the frame the label first reads 100%.
  EXPECT_EQ(texts.back(), "Loading progress: 100%");
  EXPECT_NE(texts[texts.size() - 2], "Loading progress: 100%");
  EXPECT_EQ(question->text(), "Language Selection");
  EXPECT_TRUE(prefs().has_key(keys::SatLanguage));
  // Opening the panel marks the language as asked, but no language is stored until a choice is
  // made.
  EXPECT_FALSE(prefs().has_key(keys::ArabicLanguage));

  EXPECT_EQ(step_until_menu(240), -1);                    // held while nobody chooses
  EXPECT_EQ(progress->text(), "Loading progress: 100%");  // never more
  // The fade must not begin either while the choice is open.
  EXPECT_EQ(intro_fader->alpha(), 0.0f);

  intro->SetArabic();
  EXPECT_EQ(prefs().get_int(keys::ArabicLanguage), 1);
  EXPECT_FALSE(panel->active_self());
  // The half second is 30 frames; 29 to 31 pass. A result of -1 would fail the same check.
  const int frames = step_until_menu(120);
  EXPECT_NEAR(frames * kFrame, 0.5f, 1.5f * kFrame);
  // m.deck can be read only now, because the rig is filled when "Menu" is built.
  EXPECT_TRUE(m.deck->IsArabic);
  EXPECT_EQ(engine::ui::TextTable::shared().language(), "Arabic");
}

TEST_F(IntroTest, ALaterLaunchFadesAndActivatesOnceWhileTheLastStageHolds) {
  prefs().set_int(keys::ShowCounter, 4);
  // With this flag stored the control takes the language as settled and does not open the panel.
  prefs().set_int(keys::SatLanguage, 1);
  engine::log::Capture capture;
  launch();
  int loads = 0;
  // Set after launch(), so the load of "Introduction" is not seen; the comparison adds 1 for each
  // load of "Menu" and 0 for others.
  e.on_scene_loaded = [&](const std::string& name, int) { loads += name == "Menu"; };
  // The expected time is 120 + 4 + 30 = 154 frames, with 152 to 156 accepted below; 600 is only
  // the limit.
  const int frames = step_until_menu(600);
  ASSERT_GT(frames, 0);
  // 2 s, a frame, three frames of loading, the 0.5 s fade and wait.
  EXPECT_NEAR(frames * kFrame, 2.0f + 4 * kFrame + 0.5f, 2.5f * kFrame);
  // The load stays at its last stage for many frames during the fade, so a control that reacted in
  // each of them would log this line repeatedly.
  EXPECT_EQ(capture.count("Press a key to start"), 1u);
  // Gives a second activation another half second to show itself before the loads are counted.
  e.run_frames(30);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(m.deck->IsArabic);
}

TEST_F(IntroTest, ARunEndedWithThePanelOpenStartsInEnglishNextTime) {
  launch();
  for (int i = 0; i < 400 && !panel->active_self(); ++i) e.step(kFrame);
  ASSERT_TRUE(panel->active_self());
  // The run ends here; the next launch.
  launch();
  // The store is kept between the two launches of this test, so the counter goes from 1 to 2;
  // intro already points at the control of the second scene.
  EXPECT_EQ(intro->ShowCounter, 2);
  // The first run stored the asked flag when the panel opened, so this launch reaches "Menu"
  // without a choice, and with no language stored the menu is in English.
  ASSERT_GT(step_until_menu(600), 0);
  EXPECT_FALSE(m.deck->IsArabic);
  EXPECT_FALSE(prefs().has_key(keys::ArabicLanguage));
  EXPECT_EQ(engine::ui::TextTable::shared().language(), "English");
}

}  // namespace
}  // namespace game::testing_menu
