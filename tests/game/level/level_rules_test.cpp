// The level controller's set-up rules against an in-memory store: scene sets, difficulty, stake,
// cash and the balance rule.
#include "game/level/level_setup.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/prefs.hpp"

namespace game::level {
namespace {

// Checks the level's set-up functions by direct calls: a scene name gives its sets, a mode and
// state give difficulty and stake, and balances are added within limits. Tests that need stored
// values use this fixture, which starts each of them on an in-memory store; the pure tables are
// plain TESTs. Keys are spelled out in full rather than built by the game's helpers, so a change
// in how a key is put together fails here.
class LevelRulesTest : public testing::Test {
 protected:
  void SetUp() override { engine::prefs_use_memory(); }
  engine::Prefs& prefs() { return engine::prefs(); }
};

// The two flags are independent: a race in an arena sets both, a freestyle level only IsArena, a
// career level neither. The whole name has to match, so RacingScene4 is a race while RacingScene04
// falls back to a career level.
TEST(LevelSceneSets, ByExactSceneName) {
  struct Case {
    const char* name;
    bool racing, arena;
  };
  const Case cases[] = {
      {"Scene01", false, false},
      {"Event02", false, false},
      {"RacingScene01", true, false},
      {"RacingEvent03", true, false},
      {"RacingArenaScene02", true, true},
      {"RacingJamEvent02", true, true},
      {"FreeStyleArenaScene03", false, true},
      {"FreeStyleEvent01", false, true},
      // States 4 to 9: the shared classifier knows their one-digit slot names and two-digit events.
      {"Scene4", false, false},
      {"RacingScene4", true, false},
      {"RacingArenaScene4", true, true},
      {"FreeStyleArenaScene9", false, true},
      {"RacingEvent04", true, false},
      {"FreeStyleEvent05", false, true},
      // Not level names: run as a career level.
      {"Scene01Tether", false, false},
      {"RacingScene04", false, false},
      {"RacingScene10", false, false},
      {"DriveTest", false, false},
      {"Menu", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    const SceneSets s = scene_sets(c.name);
    EXPECT_EQ(s.IsRacing, c.racing) << c.name;
    EXPECT_EQ(s.IsArena, c.arena) << c.name;
  }
  // race_arena needs both flags, free_style_arena needs the arena without the race.
  EXPECT_TRUE(scene_sets("RacingJamEvent01").race_arena());
  EXPECT_TRUE(scene_sets("FreeStyleEvent01").free_style_arena());
  EXPECT_FALSE(scene_sets("RacingScene02").free_style_arena());
}

TEST_F(LevelRulesTest, DifficultyComesFromTheEventKeyOnlyInAnEvent) {
  // The two keys of state 2 hold different numbers, so the result tells which was read: 3 from the
  // level's key, 2 from the event's.
  prefs().set_int("RacingDifLevel2", 3);
  prefs().set_int("RacingEventDif2", 2);
  EXPECT_EQ(difficulty(prefs(), Mode::Racing, 2), 3);
  prefs().set_bool("IsRacingEvent", true);
  EXPECT_EQ(difficulty(prefs(), Mode::Racing, 2), 2);
  // The career's flag does not make a racing level an event.
  prefs().set_bool("IsRacingEvent", false);
  prefs().set_bool("IsEvent", true);
  EXPECT_EQ(difficulty(prefs(), Mode::Racing, 2), 3);
  // The jam flag does not follow the mode word.
  prefs().set_int("JamEventDif1", 3);
  prefs().set_bool("IsRacingJamEvent", true);
  EXPECT_EQ(difficulty(prefs(), Mode::Jam, 1), 3);
}

TEST_F(LevelRulesTest, NothingStoredCountsAsNormal) {
  EXPECT_EQ(difficulty(prefs(), Mode::Career, 2), 1);
  // A stored 0 and a missing key give the same answer, 1.
  prefs().set_int("DifLevel2", 0);
  EXPECT_EQ(difficulty(prefs(), Mode::Career, 2), 1);
  prefs().set_int("DifLevel2", 7);  // other values pass through and show nothing
  EXPECT_EQ(difficulty(prefs(), Mode::Career, 2), 7);
  EXPECT_FALSE(difficulty_look(7, 2).has_value());
}

// In states 1 to 3 the points follow 15 + 5 * difficulty + 5 * state: difficulty 2 in state 3
// gives 15 + 10 + 15 = 40.
TEST(LevelDifficultyTable, WordsColoursAndRequiredPoints) {
  struct Case {
    int d, state;
    const char* english;
    const char* arabic;
    bool red;
    std::optional<int> points;
  };
  const Case cases[] = {
      {3, 1, "Required", "يتطلب", true, 35},
      {3, 2, "Required", "يتطلب", true, 40},
      {3, 3, "Required", "يتطلب", true, 45},
      {2, 1, "Recommended", "يستحب", false, 30},
      {2, 2, "Recommended", "يستحب", false, 35},
      {2, 3, "Recommended", "يستحب", false, 40},
      {1, 1, "Normal", "عادي", false, 25},
      {1, 2, "Normal", "عادي", false, 30},
      {1, 3, "Normal", "عادي", false, 35},
      // States 4 to 9 keep the scene's required points.
      {3, 5, "Required", "يتطلب", true, std::nullopt},
      {1, 9, "Normal", "عادي", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto look = difficulty_look(c.d, c.state);
    ASSERT_TRUE(look.has_value()) << c.d << "/" << c.state;
    EXPECT_EQ(look->english, c.english);
    EXPECT_EQ(look->arabic, c.arabic);
    // Only difficulty 3 is red; the other two share one yellow.
    EXPECT_EQ(look->colour, c.red ? engine::Color(1, 0, 0, 1) : engine::Color(1, 235 / 255.0f, 4 / 255.0f, 1));
    EXPECT_EQ(look->RequiredPoints, c.points) << c.d << "/" << c.state;
  }
  EXPECT_FALSE(difficulty_look(0, 1).has_value());
  EXPECT_FALSE(difficulty_look(4, 1).has_value());
}

// The look-up takes two steps: RacingCurrentSlot2 gives slot 3 for state 2, and that slot names
// the next key, RacingSlot3Prize2, which holds 750.
TEST_F(LevelRulesTest, StakeOfASlotLevelByModeWord) {
  struct Case {
    Mode mode;
    const char* slot_key;
    const char* prize_key;
    const char* log_lead;
  };
  const Case cases[] = {
      {Mode::Career, "CurrentSlot2", "Slot3Prize2", "Not Racing, WhichSlot: "},
      {Mode::Racing, "RacingCurrentSlot2", "RacingSlot3Prize2", "Racing, WhichSlot: "},
      {Mode::Jam, "JamCurrentSlot2", "JamSlot3Prize2", "IsJam, WhichSlot: "},
      {Mode::FreeStyle, "FreeStyleCurrentSlot2", "FreeStyleSlot3Prize2", "IsFreeStyleEvent, WhichSlot: "},
  };
  for (const Case& c : cases) {
    // A new store for each mode, so that keys left by the case before cannot supply the answer.
    engine::prefs_use_memory();
    prefs().set_int(c.slot_key, 3);
    prefs().set_int(c.prize_key, 750);
    const Stake s = slot_prize(prefs(), c.mode, 2, 0, 0);
    EXPECT_EQ(s.WhichSlot, 3) << c.slot_key;
    EXPECT_EQ(s.CurPrize, 750) << c.prize_key;
    EXPECT_FALSE(s.is_event);
    EXPECT_EQ(s.log_line, std::string(c.log_lead) + "3  CurPrize: 750  IsEvent: False");
  }
}

TEST_F(LevelRulesTest, AnEventStakesTheEventPrizeOfThePlayerLevelAndIgnoresTheSlot) {
  prefs().set_bool("IsEvent", true);
  prefs().set_int("PlayerLevel", 3);
  // The key ends in the state and then the player level, 2 and 3. The slot keys are filled as
  // well, so a prize of 50 would show that they had been read.
  prefs().set_int("EventPrize23", 1200);
  prefs().set_int("CurrentSlot2", 1);
  prefs().set_int("Slot1Prize2", 50);
  const Stake s = slot_prize(prefs(), Mode::Career, 2, 0, 0);
  EXPECT_EQ(s.CurPrize, 1200);
  EXPECT_EQ(s.WhichSlot, 0);  // not read
  EXPECT_EQ(s.log_line, "Not Racing, WhichSlot: 0  CurPrize: 1200  IsEvent: True");
}

TEST_F(LevelRulesTest, ASlotOutsideOneToThreeKeepsThePrize) {
  for (int slot : {0, 4, -1}) {
    prefs().set_int("CurrentSlot1", slot);
    // There is a value under slot 4, yet it must not be used: the 321 passed in comes back, along
    // with the slot number as stored.
    prefs().set_int("Slot4Prize1", 999);
    const Stake s = slot_prize(prefs(), Mode::Career, 1, 321, 0);
    EXPECT_EQ(s.CurPrize, 321) << slot;
    EXPECT_EQ(s.WhichSlot, slot);
  }
}

TEST_F(LevelRulesTest, AbsentCashIsStoredAsZero) {
  EXPECT_EQ(read_cash(prefs()), 0);
  EXPECT_TRUE(prefs().has_key("MyCash"));
  // The default of -1 tells a stored 0 from a key that is still missing.
  EXPECT_EQ(prefs().get_int("MyCash", -1), 0);
  prefs().set_int("MyCash", 450);
  EXPECT_EQ(read_cash(prefs()), 450);
}

// Either purse is enough alone: $100, or 2 Geez.
TEST(LevelBoostButton, CashOrGeezPaysForABoost) {
  EXPECT_TRUE(boost_button_shown(99, 2));
  EXPECT_FALSE(boost_button_shown(99, 1));
  EXPECT_TRUE(boost_button_shown(100, 0));
  EXPECT_FALSE(boost_button_shown(0, 0));
}

TEST_F(LevelRulesTest, StoredBalancesNeverGoBelowZeroNorWrap) {
  prefs().set_int("MyCash", 30);
  EXPECT_EQ(add_to_stored_balance(prefs(), "MyCash", -50), 0);  // signed earnings, clamped balance
  EXPECT_EQ(prefs().get_int("MyCash"), 0);
  EXPECT_EQ(add_to_stored_balance(prefs(), "Geez", 7), 7);
  // Five below the limit plus 100 stops at INT_MAX; a plain int sum would overflow, which C++
  // leaves undefined.
  prefs().set_int("MyCash", INT_MAX - 5);
  EXPECT_EQ(add_to_stored_balance(prefs(), "MyCash", 100), INT_MAX);
  // add_saturating stops only at the ends of int and may return a negative sum. The floor at zero
  // belongs to the stored balance.
  EXPECT_EQ(add_saturating(INT_MIN + 1, -10), INT_MIN);
  EXPECT_EQ(add_saturating(-10, 4), -6);
}

}  // namespace
}  // namespace game::level
