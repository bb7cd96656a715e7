// The event road whole, with physics: the slot screen's event press spends two tickets and loads
// the state's event; the gas held to the finish settles it (the played flag of the state and the
// player level stored, the mode's event flag cleared), and the slot screen then shows the event
// as played. A racing event lost to the opponent is played all the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/screen.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/widget.hpp"
#include "game/common/keys.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/car_new_event.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

constexpr float kFrame = 1.0f / 60;

class EventRoad : public LevelSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::text::TextService::shared().fonts_ready());
    LevelSceneTest::SetUp();
    engine::Screen::set_size(1280, 720);
  }

  engine::Vec2 screen() const {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  }
  engine::ui::Widget* widget(const std::string& name) {
    engine::GameObject* g = eng.find(name);
    return g ? g->get_component<engine::ui::Widget>() : nullptr;
  }
  std::string label(const std::string& name) {
    engine::GameObject* g = eng.find(name);
    auto* l = g ? g->get_component<engine::ui::Label>() : nullptr;
    return l ? l->text() : "(none)";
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
  bool run_until(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      eng.step(kFrame);
    }
    return done();
  }
  // A ticket clock stamped at the fake clock's moment, so the slot screen refills nothing.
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
  int get(std::string_view key) const { return engine::prefs().get_int(key); }

  // "Sellect2" of state 1 with two tickets: the event press loads `level`.
  void press_event(const std::string& level) {
    engine::random::seed(seed);  // one layout, so the run repeats
    engine::prefs().set_int(keys::Tickets, 2);
    stamp_now();
    handoff::SellectControlDeck::CurrentState = 1;
    ASSERT_TRUE(eng.load_scene("Sellect2"));
    eng.run_for(0.6, kFrame);
    tap("EventStartButton");
    ASSERT_TRUE(run_until([&] { return eng.scene_name() == level; }, 10)) << "still in " << eng.scene_name();
    EXPECT_EQ(get(keys::Tickets), 0);
    eng.step(kFrame);
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    deck = truck->get_component<CarDeck>();
    rules = truck->get_component<CarNewEvent>();
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(rules, nullptr);
  }
  // The gas held until the truck's rules have ended the level, then the results' time.
  void drive_to_the_finish() {
    hold_gas();
    ASSERT_TRUE(run_until([&] { return rules->ended(); }, 150)) << "z " << truck->transform().position().z;
    EXPECT_GE(truck->transform().position().z, 897) << "the finish, not a wreck";
    eng.run_for(3, kFrame);
  }
  // Back on the slot screen: the state's event waits for the next player level.
  void expect_event_played() {
    ASSERT_TRUE(eng.load_scene("Sellect2"));
    eng.run_for(0.2, kFrame);
    EXPECT_EQ(label("EventPrize"), "Waiting...");
    EXPECT_EQ(label("UnlocksLabel"), "Unlocks at Level 4");
    EXPECT_EQ(eng.find("EventStartButton"), nullptr);
  }

  CarDeck* deck = nullptr;
  CarNewEvent* rules = nullptr;
  // A layout the held gas drives through: on rough landings a held gas can stall the engine,
  // which then stays off.
  std::uint32_t seed = 1;
};

TEST_F(EventRoad, ACareerEventDrivenToItsFinishIsStoredPlayedAndItsFlagCleared) {
  engine::prefs().set_int(keys::PlayerLevel, 3);
  press_event("Event01");
  EXPECT_EQ(get(keys::IsEvent), 1);
  EXPECT_FALSE(engine::prefs().has_key("EventPlayed13"));
  drive_to_the_finish();
  EXPECT_EQ(get("EventPlayed13"), 1);
  EXPECT_EQ(get(keys::IsEvent), 0);
  EXPECT_EQ(deck->PrizeLabel->text(), "$" + std::to_string(deck->CurPrize));
  expect_event_played();
}

TEST_F(EventRoad, ARacingEventLostToTheOpponentIsPlayedAllTheSame) {
  engine::prefs().set_int(keys::PlayerLevel, 3);
  handoff::SelectModeControl::IsRacing = true;
  press_event("RacingEvent01");
  EXPECT_EQ(get(keys::IsRacingEvent), 1);
  auto* kit = engine::ui::GestureKit::find();
  ASSERT_NE(kit, nullptr);
  kit->recognizer().feed({0, engine::ui::PointerPhase::Began, {100, 100}, 0});
  kit->recognizer().feed({0, engine::ui::PointerPhase::Ended, {100, 100}, 0.05});
  ASSERT_TRUE(run_until([&] { return deck->RaceStarted; }, 12));
  // The truck waits at the start until the opponent is half-way, then drives after it.
  ASSERT_TRUE(deck->AICarController);
  ASSERT_TRUE(run_until([&] { return deck->AICarController->transform().position().z > 450; }, 60));
  drive_to_the_finish();
  EXPECT_EQ(deck->PlayerPos, 2);
  EXPECT_EQ(deck->RaceResult->text(), "Lost");
  EXPECT_EQ(get("RacingEventPlayed13"), 1);
  EXPECT_EQ(get(keys::IsRacingEvent), 0);
  expect_event_played();
}

}  // namespace
}  // namespace game::scenes::testing_levels
