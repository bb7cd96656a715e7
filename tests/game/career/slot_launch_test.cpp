// The slot and event launches: the scene by mode and state, the ticket spent, the event flags, the
// loading picture, the wheel, one fade and one activation; presses during a load, no tickets, and
// a scene the build does not hold.
#include <gtest/gtest.h>
#include <functional>

#include "slot_screen_rig.hpp"

namespace game::testing_career {
namespace {

using Press = void (SelectControl2Deck::*)();

class SlotLaunchTest : public SlotScreenTest {
 protected:
  // A ticket clock stamped now (the fake clock's moment), so the entry check refills nothing.
  void stamp_now() {
    const auto now = fakes.clock->now();
    set("LastTicketsYear", now.year);
    set("LastTicketsMonth", now.month);
    set("LastTicketsDay", now.day);
    set("LastTicketsHour", now.hour);
    set("LastTicketsMinute", now.minute);
    set("LastTicketsSecond", now.second);
  }
  int flag(const char* key) const { return has(key) ? get(key) : -1; }
  // The mode's loading picture alone shows.
  std::string pictures() const {
    std::string out;
    const SelectControl2Deck::Object* all[] = {&deck->TutorialCar, &deck->TutorialCar02, &deck->TutorialCar03,
                                               &deck->TutorialCar04};
    for (int i = 0; i < 4; ++i)
      if (shown(*all[i])) out += std::to_string(i + 1);
    return out;
  }
};

TEST_F(SlotLaunchTest, LaunchTableByModeAndState) {
  struct Case {
    Mode mode;
    int state;
    Press press;
    int tickets;
    const char* scene;
    const char* picture;  // index of the shown TutorialCar
  };
  const Case cases[] = {
      {Mode::Career, 2, &SelectControl2Deck::Slot02Medium, 1, "Scene02", "1"},
      {Mode::Career, 4, &SelectControl2Deck::Slot01Easy, 1, "Scene4", "1"},
      {Mode::Jam, 6, &SelectControl2Deck::Slot03Hard, 1, "RacingArenaScene6", "3"},
      {Mode::Racing, 2, &SelectControl2Deck::Slot01Hard, 1, "RacingScene02", "2"},
      {Mode::Career, 0, &SelectControl2Deck::Slot02Easy, 1, "Scene01", "1"},
      {Mode::Career, 1, &SelectControl2Deck::loadEvent, 2, "Event01", "1"},
      {Mode::Racing, 5, &SelectControl2Deck::loadEvent, 2, "RacingEvent05", "2"},
      {Mode::FreeStyle, 3, &SelectControl2Deck::loadEvent, 2, "FreeStyleEvent03", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::prefs().delete_all();
    set("Tickets", c.tickets);
    stamp_now();
    for (const char* f : {"IsEvent", "IsRacingEvent", "IsRacingJamEvent", "IsFreeStyleEvent"}) set(f, 1);
    set("PlayerLevel", 2);
    open(c.state, c.mode);
    const bool event = c.press == &SelectControl2Deck::loadEvent;
    if (event) set(std::string(keys::EventFlag(c.mode)), 0);
    std::invoke(c.press, deck);

    EXPECT_EQ(get("Tickets"), 0);
    EXPECT_EQ(text(deck->TicketsLabel), "0");
    EXPECT_EQ(deck->Level, c.scene);
    if (event) {
      // The mode's flag goes to 1; the other three are left as they were.
      const std::string_view mine = keys::EventFlag(c.mode);
      for (const char* f : {"IsEvent", "IsRacingEvent", "IsRacingJamEvent", "IsFreeStyleEvent"})
        EXPECT_EQ(flag(f), 1) << f << (mine == f ? " (the mode's, set by the press)" : " (left as it was)");
    } else {
      for (const char* f : {"IsEvent", "IsRacingEvent", "IsRacingJamEvent", "IsFreeStyleEvent"})
        EXPECT_EQ(flag(f), 0) << f;
    }
    EXPECT_TRUE(shown(deck->TicketsEffect));
    EXPECT_FALSE(shown(deck->MenuButton));
    EXPECT_TRUE(shown(deck->frames));
    EXPECT_EQ(pictures(), c.picture);
    EXPECT_FALSE(shown(deck->Level1));
    EXPECT_FALSE(shown(deck->Level2));
    EXPECT_FALSE(shown(deck->Level3));
    EXPECT_FALSE(shown(deck->tips));
    EXPECT_TRUE(shown(deck->loadingCar));
    run(3);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, c.scene);
  }
}

TEST_F(SlotLaunchTest, TheWheelFollowsTheLoadAndTheHeldStageIsLetInOnce) {
  set("Tickets", 3);
  stamp_now();
  open(2);
  engine::Ref<engine::ui::ScreenFader> fader = deck->MyScreenFader;
  ASSERT_TRUE(fader);
  run(1);  // the entry fade is over
  ASSERT_EQ(fader->alpha(), 0);
  engine::Ref<engine::ui::Sprite> wheel = deck->LoadingWheel;
  const float pressed = engine::Time::time();
  deck->Slot01Easy();
  std::vector<float> fills;
  float fade_began = -1;
  int fades = 0;
  bool was_fading = false;
  while (engine::Time::time() < pressed + 5) {
    e.step(kFrame);
    if (!loads.empty()) break;  // the screen is gone
    fills.push_back(wheel->fill_amount());
    if (fader->fading() && !was_fading) {
      ++fades;
      if (fade_began < 0) fade_began = engine::Time::time();
    }
    was_fading = fader->fading();
    // A press while loading changes nothing: no key, no ticket, no second load.
    ASSERT_TRUE(deck->loading());
    deck->Slot03Hard();
    deck->loadEvent();
    EXPECT_EQ(get("CurrentSlot2"), 1);
    EXPECT_EQ(get("DifLevel2"), 1);
    EXPECT_EQ(get("Tickets"), 2);
    EXPECT_NE(get("IsEvent"), 1);
  }
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "Scene02");
  // Loading starts a frame after the 0.5 s wait; the fade starts at the held stage and the
  // activation comes 0.5 s later.
  EXPECT_GT(loads[0].time, pressed + 1.0f);
  EXPECT_LT(loads[0].time, pressed + 1.5f);
  EXPECT_EQ(fades, 1);
  ASSERT_GE(fade_began, 0);
  EXPECT_NEAR(loads[0].time - fade_began, 0.5f, kFrame + 1e-4f) << "the load comes as the fade ends";
  ASSERT_FALSE(fills.empty());
  for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
  EXPECT_FLOAT_EQ(fills.back(), 1.0f);
  EXPECT_TRUE(log.contains("Loading progress: 100%"));
  EXPECT_TRUE(log.contains("Loading progress: 0%"));
  EXPECT_GE(log.count("Loading progress: "), 4u) << "one line a frame from the start of the load";
  run(2);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(get("Tickets"), 2);
}

TEST_F(SlotLaunchTest, NoTicketWritesTheKeysShowsThePopUpAndLoadsNothing) {
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    engine::prefs().delete_all();
    set("Tickets", 0);
    stamp_now();
    set("ArabicLanguage", arabic ? 1 : 0);
    open(2);
    deck->Slot02Hard();
    EXPECT_EQ(get("CurrentSlot2"), 2);
    EXPECT_EQ(get("DifLevel2"), 3);
    EXPECT_EQ(get("Tickets"), 0);
    EXPECT_FALSE(has("IsEvent"));
    EXPECT_TRUE(shown(deck->internetmessage));
    EXPECT_EQ(text(deck->message), arabic ? "ليس لديك تذاكر كافيه" : "You don't have enough Tickets");
    EXPECT_EQ(deck->message->arabic_form.has_value(), arabic);
    EXPECT_TRUE(shown(deck->MenuButton));
    EXPECT_FALSE(shown(deck->TicketsEffect));
    EXPECT_FALSE(deck->loading());
    run(4.875f);
    EXPECT_TRUE(shown(deck->internetmessage));
    run(0.25f);
    EXPECT_FALSE(shown(deck->internetmessage));
    EXPECT_TRUE(loads.empty());
  }
  // The event needs two: one is refused and stays.
  engine::prefs().delete_all();
  set("Tickets", 1);
  stamp_now();
  open(1);
  deck->loadEvent();
  EXPECT_EQ(get("Tickets"), 1);
  EXPECT_FALSE(has("IsEvent"));
  EXPECT_TRUE(shown(deck->internetmessage));
  run(3);
  EXPECT_TRUE(loads.empty());
}

TEST_F(SlotLaunchTest, ASceneNotRegisteredWritesOneErrorAndKeepsTheScreen) {
  set("Tickets", 4);
  stamp_now();
  set("IsRacingEvent", 1);
  open(5);  // neither "Scene5" nor "Event05" is registered here
  log.clear();
  deck->Slot01Hard();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("'Scene5'"), std::string::npos) << errors()[0];
  EXPECT_EQ(get("CurrentSlot5"), 1);  // written by the button, as for a refused spend
  EXPECT_EQ(get("DifLevel5"), 3);
  EXPECT_EQ(get("Tickets"), 4);
  EXPECT_EQ(get("IsRacingEvent"), 1);
  EXPECT_FALSE(has("IsEvent"));
  EXPECT_EQ(deck->Level, "Scene01");

  log.clear();
  deck->loadEvent();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("'Event05'"), std::string::npos) << errors()[0];
  EXPECT_EQ(get("Tickets"), 4);
  EXPECT_FALSE(has("IsEvent"));

  EXPECT_TRUE(shown(deck->MenuButton));
  EXPECT_FALSE(shown(deck->TicketsEffect));
  EXPECT_FALSE(shown(deck->loadingCar));
  EXPECT_EQ(pictures(), "");
  EXPECT_TRUE(shown(deck->tips));
  EXPECT_FALSE(shown(deck->internetmessage));
  EXPECT_FALSE(deck->loading());
  run(3);
  EXPECT_TRUE(loads.empty());
  // The screen still works: a registered scene loads.
  handoff::SellectControlDeck::CurrentState = 4;
  deck->CurrentState = 4;
  deck->Slot01Easy();
  run(3);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "Scene4");
}

TEST_F(SlotLaunchTest, BackButtonFadesAndLoadsTheStateMap) {
  open(1);
  const float pressed = engine::Time::time();
  deck->loadmenu();
  run(1);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "Sellect");
  EXPECT_NEAR(loads[0].time, pressed + 0.5f, kFrame + 1e-4f);
}

}  // namespace
}  // namespace game::testing_career
