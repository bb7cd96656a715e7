// The state's event on the slot screen: its display when the screen opens (new, open, played),
// the difficulty draw with the Hard rule, the difficulty's word and colour.
#include <gtest/gtest.h>

#include "game/career/slot_rules.hpp"
#include "slot_screen_rig.hpp"

namespace game::testing_career {
namespace {

using engine::Color;

// Stores keys, opens the slot screen through the rig and compares the event's labels, button and
// stored values. Event and prize keys end in the state and the player level, while the difficulty
// key ends in the state alone. A stored prize keeps the screen from drawing again, and that
// decides which keys each test must set before opening. Some tests script the random draws to
// reach one exact outcome.
class SlotEventTest : public SlotScreenTest {
 protected:
  Color diff_colour() const { return deck->EventDiffColor->color; }
};

// At level 3 the bounds 900 and 1047 are draws of 300 and 349 times the level, hence the check for
// a multiple of 3.
TEST_F(SlotEventTest, FirstVisitOpensAnEventForThePlayerLevel) {
  set("PlayerLevel", 3);
  open(1);
  EXPECT_EQ(get("Event13"), 3);
  const int prize = get("EventPrize13");
  EXPECT_GE(prize, 900);
  EXPECT_LE(prize, 1047);
  EXPECT_EQ(prize % 3, 0);
  EXPECT_EQ(text(deck->EventPrize), "$" + std::to_string(prize));
  ASSERT_TRUE(has("EventDif1"));
  const int dif = get("EventDif1");
  ASSERT_GE(dif, 1);
  ASSERT_LE(dif, 2) << "Hard is not drawn in state 1 without trucks 2 to 5";
  EXPECT_EQ(text(deck->EventDiff), dif == 1 ? "Normal" : "Challenging");
  EXPECT_EQ(text(deck->UnlocksLabel), "Play this event now!");
  EXPECT_TRUE(shown(deck->EventStartButton));
  // The next visit shows the same event without drawing again.
  set("EventDif1", 3);
  // Difficulty 3 cannot be drawn in this setup, so its survival proves that the second visit drew
  // nothing.
  open(1);
  EXPECT_EQ(get("EventPrize13"), prize);
  EXPECT_EQ(get("EventDif1"), 3);
  EXPECT_EQ(text(deck->EventDiff), "Hard");
  EXPECT_TRUE(shown(deck->EventStartButton));
}

// State 2 at level 4 gives keys ending in "24". A played event points to the next level, 5, and
// hides its button. An event key without a prize shows "$0" rather than drawing one.
TEST_F(SlotEventTest, DisplayByTheStoredKeys) {
  struct Case {
    const char* name;
    bool event_key, prize_key, played, arabic;
    const char* prize_text;
    const char* unlocks;
    const char* diff;
    bool button;
  };
  const Case cases[] = {
      {"prize stored, event new", false, true, false, false, "$777", "Play this event now!", "Hard", true},
      {"open", true, true, false, false, "$777", "Play this event now!", "Hard", true},
      {"open without a prize", true, false, false, false, "$0", "Play this event now!", "Hard", true},
      {"played", true, true, true, false, "Waiting...", "Unlocks at Level 5", "Waiting...", false},
      {"played, Arabic", true, true, true, true, "في انتظار", "يفتح عند مستوى 5", "في انتظار", false},
      {"open, Arabic", true, true, false, true, "$777", "العب الان", "صعب", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::prefs().delete_all();
    set("PlayerLevel", 4);
    set("ArabicLanguage", c.arabic ? 1 : 0);
    set("JamEventDif2", 3);
    if (c.event_key) set("JamEvent24", 4);
    if (c.prize_key) set("JamEventPrize24", 777);
    if (c.played) set("JamEventPlayed24", 1);
    open(2, Mode::Jam);
    // Holds in the first row as well, where only the prize was stored: opening the screen writes
    // the event key with the level.
    EXPECT_EQ(get("JamEvent24"), 4);
    EXPECT_EQ(get("JamEventDif2"), 3) << "no new draw for an existing prize";
    EXPECT_EQ(text(deck->EventPrize), c.prize_text);
    EXPECT_EQ(text(deck->UnlocksLabel), c.unlocks);
    EXPECT_EQ(text(deck->EventDiff), c.diff);
    EXPECT_EQ(shown(deck->EventStartButton), c.button);
    // The Arabic form is present only when that language is on.
    EXPECT_EQ(deck->UnlocksLabel->arabic_form.has_value(), c.arabic);
  }
}

// Normal changes the word but keeps the scene's colour. The out-of-range values 0 and 6 leave both
// as the scene had them.
TEST_F(SlotEventTest, DifficultyWordAndColour) {
  const Color scene_colour{0.2f, 0.4f, 0.6f, 1};
  struct Case {
    int stored;
    const char* word;
    Color colour;
  };
  const Case cases[] = {{1, "Normal", scene_colour},
                        {2, "Challenging", Color::yellow()},
                        {3, "Hard", Color::red()},
                        {0, "scene word", scene_colour},
                        {6, "scene word", scene_colour}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::prefs().delete_all();
    set("Event11", 1);
    set("EventPrize11", 300);
    set("EventDif1", c.stored);
    handoff::SellectControlDeck::CurrentState = 1;
    // Builds the usual scene, then sets a known colour before the screen first runs, so an
    // untouched colour can be recognised.
    registry.add("Sellect2", 4, [this, scene_colour](engine::Engine& eng) {
      build(eng);
      deck->EventDiffColor->color = scene_colour;
    });
    open(1);
    EXPECT_EQ(text(deck->EventDiff), c.word);
    EXPECT_EQ(diff_colour(), c.colour);
  }
}

// In state 1 a Hard draw falls back to 2 unless a suitable truck is owned: "Car04" lifts the rule
// and "Car08" does not. State 2 has no such limit. The bands shift with the level: 8 is still
// Challenging at level 2, while 5 is already Hard at level 20.
TEST_F(SlotEventTest, DrawFollowsTheBandsAndTheHardRule) {
  struct Case {
    int state, level, r;
    const char* owned;
    int stored;
  };
  const Case cases[] = {
      {1, 2, 9, nullptr, 2}, {1, 2, 9, "Car04", 3},  {2, 2, 9, nullptr, 3},  {1, 2, 8, nullptr, 2},
      {1, 2, 6, nullptr, 1}, {3, 20, 5, nullptr, 3}, {3, 20, 4, nullptr, 2}, {1, 2, 9, "Car08", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " level " << c.level << " r " << c.r);
    engine::prefs().delete_all();
    set("PlayerLevel", c.level);
    if (c.owned) set(c.owned, 1);
    // The order matters, because the screen takes the prize first. Swapped values would give both
    // a wrong prize and a wrong band.
    script_draws({320, c.r});  // the prize, then r
    open(c.state);
    const std::string s = std::to_string(c.state);
    // The prize is the draw times the level: 640 at level 2 and 6400 at level 20.
    EXPECT_EQ(get("EventPrize" + s + std::to_string(c.level)), 320 * c.level);
    EXPECT_EQ(get("EventDif" + s), c.stored);
    const auto look = career::event_difficulty_look(c.stored);
    EXPECT_EQ(text(deck->EventDiff), look->english);
  }
}

TEST_F(SlotEventTest, TwoTicketsStartTheEvent) {
  set("Tickets", 2);
  // Stamps the tickets with the fake clock's present moment, so no waiting time has built up when
  // the screen opens and the count stays at 2.
  const auto now = fakes.clock->now();
  set("LastTicketsYear", now.year);
  set("LastTicketsMonth", now.month);
  set("LastTicketsDay", now.day);
  set("LastTicketsHour", now.hour);
  set("LastTicketsMinute", now.minute);
  set("PlayerLevel", 3);
  open(1);
  deck->loadEvent();
  EXPECT_EQ(get("Tickets"), 0);
  EXPECT_EQ(get("IsEvent"), 1);
  EXPECT_EQ(get("LastTicketsMinute"), now.minute);
  // Three seconds cover the wait, the load and the fade, and would also show a second load.
  run(3);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "Event01");
}

}  // namespace
}  // namespace game::testing_career
