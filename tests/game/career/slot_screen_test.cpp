// The slot screen's opening: slot prizes and difficulties, the player level and venue, the redraw
// of a won slot (stored at once, shown 2 s later), the tips, the progress bar and the frames.
#include <gtest/gtest.h>

#include "game/career/slot_rules.hpp"
#include "slot_screen_rig.hpp"

namespace game::testing_career {
namespace {

// Runs the real slot screen through its opening and checks what it stores and what it shows. Each
// test prepares preference keys, opens the screen and compares keys with labels and buttons, often
// at two moments, because a won slot is stored during the opening but shown later. Key names end
// in the state number, and opening again on the same store stands for a later visit. Keys for slot
// prizes and for the event are often set beforehand so that the opening makes no draw for them and
// a scripted value reaches the redraw.
TEST_F(SlotScreenTest, FirstVisitDrawsThreePrizesAndTheNextVisitReusesThem) {
  set("PlayerLevel", 3);
  open(1);
  int prizes[3];
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string key = "Slot" + std::to_string(slot) + "Prize1";
    ASSERT_TRUE(has(key)) << key;
    prizes[slot - 1] = get(key);
    // The first range, 100 to 149, times level 3 gives 300 to 447.
    EXPECT_GE(prizes[slot - 1], 300);
    EXPECT_LE(prizes[slot - 1], 447);
    EXPECT_EQ(prizes[slot - 1] % 3, 0);
    EXPECT_EQ(slot_prize_text(slot), "$" + std::to_string(prizes[slot - 1]));
    EXPECT_EQ(slot_buttons(slot), "E") << "no difficulty stored: the scene's buttons stay";
  }
  EXPECT_EQ(text(deck->PlayerLevelLabel), "03");

  // With another seed new draws would be expected to differ, so equal prizes point to the stored
  // ones being used.
  engine::random::seed(99);
  open(1);
  for (int slot = 1; slot <= 3; ++slot) {
    EXPECT_EQ(get("Slot" + std::to_string(slot) + "Prize1"), prizes[slot - 1]);
    EXPECT_EQ(slot_prize_text(slot), "$" + std::to_string(prizes[slot - 1]));
  }
  // Other modes keep their own slots.
  open(1, Mode::Racing);
  // The mode goes in front of the key name, so the same slot and state in Racing do not touch the
  // Career prize.
  EXPECT_TRUE(has("RacingSlot1Prize1"));
}

TEST_F(SlotScreenTest, PlayerLevelVenueAndStoredDifficulties) {
  set("Slot1Dif2", 3);
  set("Slot2Dif2", 2);
  set("Slot3Dif2", 7);  // no such difficulty: the scene's buttons stay
  open(2);
  // No level was stored, and the opening writes 1 in its place.
  EXPECT_EQ(get("PlayerLevel"), 1);
  EXPECT_EQ(text(deck->PlayerLevelLabel), "01");
  EXPECT_EQ(deck->EventPhoto->sprite_name(), "Event02");
  EXPECT_EQ(text(deck->Header), "Lucas Oil Stadium, Indianapolis, IN.");
  EXPECT_EQ(slot_buttons(1), "H");
  EXPECT_EQ(slot_buttons(2), "M");
  // The 7 stored for slot 3 matches no tier, so the Easy button from the builder remains.
  EXPECT_EQ(slot_buttons(3), "E");

  open(3);
  EXPECT_EQ(deck->EventPhoto->sprite_name(), "Event03");
  EXPECT_EQ(text(deck->Header), "Carrier Dome, Syracuse, NY.");
  set("PlayerLevel", 12);
  open(5);
  // State 5 has no venue, and the scene was built anew, so this is the builder's photo and not one
  // left over from state 3.
  EXPECT_EQ(deck->EventPhoto->sprite_name(), "Event01");
  EXPECT_EQ(text(deck->Header), "Scene venue");
  EXPECT_EQ(text(deck->PlayerLevelLabel), "12");
}

// Slot 2 won at player level 12 with r = 6: Medium, stored the moment the flag is cleared; the
// button and labels follow 2 s later.
TEST_F(SlotScreenTest, WonSlotIsStoredAtOnceAndShownTwoSecondsLater) {
  set("PlayerLevel", 12);
  set("Event112", 12);  // the event exists: no draw for it
  // Stored prizes stop the first-visit draws, which would otherwise use up the scripted 6.
  for (int slot = 1; slot <= 3; ++slot) set("Slot" + std::to_string(slot) + "Prize1", 500);
  set("WonGame1", 1);
  set("CurrentSlot1", 2);
  // Only the tier is scripted. At level 12, r = 6 is the last Medium value; the prize then comes
  // from the seeded generator, so it is checked by range.
  script_draws({6});
  open(1);

  EXPECT_EQ(get("WonGame1"), 0);
  EXPECT_EQ(deck->CurrentSlot, 2);
  // The old button goes at once, and the slot stays empty until the new one is shown.
  EXPECT_EQ(slot_buttons(2), "");
  EXPECT_EQ(slot_buttons(1), "E");
  EXPECT_TRUE(shown(deck->ExplosionSlot02));
  EXPECT_FALSE(shown(deck->ExplosionSlot01));
  EXPECT_EQ(get("Slot2Dif1"), 2);
  const int prize = get("Slot2Prize1");
  // The Medium range times the level: 150 x 12 = 1800 and 169 x 12 = 2028.
  EXPECT_GE(prize, 1800);
  EXPECT_LE(prize, 2028);
  EXPECT_EQ(prize % 12, 0);
  // The labels keep the old prize although the store already holds the new one.
  EXPECT_EQ(slot_prize_text(2), "$500");

  // With the frame run by open() this makes 1.9375 s, just short of the 2 s; the next run passes
  // them at 2.1875 s.
  run(1.875f);
  EXPECT_EQ(slot_buttons(2), "");
  run(0.25f);
  EXPECT_EQ(slot_buttons(2), "M");
  EXPECT_EQ(slot_prize_text(2), "$" + std::to_string(prize));
  EXPECT_EQ(deck->CurPrize, prize);
  EXPECT_TRUE(one_shots().empty()) << "only slot 1's redraw sounds";
  EXPECT_TRUE(shown(deck->ExplosionSlot02)) << "the effect is never hidden";
}

// A draw of 9 at level 2 is Hard before the rule. On slot 1 in state 1 it becomes Medium unless
// one of the trucks that count is owned; slots 2 and 3 keep Hard under the same conditions.
TEST_F(SlotScreenTest, RedrawTierFollowsTheHardRuleOnSlotOneOnly) {
  struct Case {
    int slot, state;
    const char* owned;  // a truck key, or nullptr
    int tier;
  };
  const Case cases[] = {
      {1, 1, nullptr, 2}, {1, 2, nullptr, 3}, {1, 1, "Car05", 3}, {1, 1, "Car03", 3},
      {1, 1, "Car07", 2}, {3, 1, nullptr, 3}, {2, 1, nullptr, 3},
  };
  for (const Case& c : cases) {
    // Trucks and results of the previous case would change this one, so each starts from an empty
    // store.
    engine::prefs().delete_all();
    set("PlayerLevel", 2);
    if (c.owned) set(c.owned, 1);
    const std::string s = std::to_string(c.state), n = std::to_string(c.slot);
    set("WonGame" + s, 1);
    set("CurrentSlot" + s, c.slot);
    set("Event" + s + "2", 2);
    for (int slot = 1; slot <= 3; ++slot) set("Slot" + std::to_string(slot) + "Prize" + s, 200);
    script_draws({9});
    // The mixer is shared by all cases, and an earlier sound would spoil the count below.
    mixer.clear_played();
    open(c.state);
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " state " << c.state << " " << (c.owned ? c.owned : "-"));
    EXPECT_EQ(get("Slot" + n + "Dif" + s), c.tier);
    const int prize = get("Slot" + n + "Prize" + s);
    // At level 2 Hard gives 340 to 378 and Medium 300 to 338. The two do not overlap, so the prize
    // also confirms which tier was used to draw it.
    EXPECT_GE(prize, (c.tier == 3 ? 170 : 150) * 2);
    EXPECT_LE(prize, (c.tier == 3 ? 189 : 169) * 2);
    run(2.0625f);
    EXPECT_EQ(slot_buttons(c.slot), std::string(1, "EMH"[c.tier - 1]));
    const auto sounds = one_shots();
    if (c.slot == 1) {
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0], "NewSlot");
    } else {
      EXPECT_TRUE(sounds.empty());
    }
  }
}

// Leaves the screen half a second after the opening, while the redraw is stored but not yet shown,
// and checks that the new difficulty and prize are kept.
TEST_F(SlotScreenTest, LaunchBeforeTheShowKeepsTheNewKeys) {
  set("PlayerLevel", 5);
  set("Event15", 5);
  set("Tickets", 1);
  for (int slot = 1; slot <= 3; ++slot) set("Slot" + std::to_string(slot) + "Prize1", 100);
  set("Slot3Dif1", 1);
  set("WonGame1", 1);
  set("CurrentSlot1", 3);
  // The tier is drawn before the prize, so the order of the two values matters.
  script_draws({9, 180});  // Hard at level 5, prize 180 x 5
  open(1);
  run(0.5f);
  deck->Slot01Easy();
  // Long enough for the launch, and past the moment when the show would have come.
  run(3);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "Scene01");
  EXPECT_EQ(get("Slot3Dif1"), 3);
  EXPECT_EQ(get("Slot3Prize1"), 900);
  // The launch writes the slot just chosen over the 3 that had been won.
  EXPECT_EQ(get("CurrentSlot1"), 1);
}

// The flag is cleared so that the win is not handled again on the next visit, but no slot is
// redrawn, hidden or given a difficulty.
TEST_F(SlotScreenTest, AStoredSlotOutsideOneToThreeOnlyClearsTheFlag) {
  set("Slot1Dif1", 2);
  set("WonGame1", 1);
  set("CurrentSlot1", 5);
  open(1);
  EXPECT_EQ(get("WonGame1"), 0);
  EXPECT_EQ(deck->CurrentSlot, 5);
  EXPECT_EQ(slot_buttons(1), "M");
  EXPECT_EQ(slot_buttons(2), "E");
  EXPECT_FALSE(has("Slot2Dif1"));
  EXPECT_FALSE(shown(deck->ExplosionSlot01));
  // Goes past the 2 s mark to show that no delayed change follows either.
  run(2.5f);
  EXPECT_EQ(slot_buttons(1), "M");
  EXPECT_EQ(get("Slot1Dif1"), 2);
}

TEST_F(SlotScreenTest, TipsAtOpeningThenEverySixSeconds) {
  // Absent: the opening shows tip 1 and stores 2; the first frame already shows tip 2.
  open(1);
  EXPECT_EQ(text(deck->tips), career::tip(2)->english);
  EXPECT_EQ(get("Tips"), 3);
  // The time since opening is now 5.9375 s, so tip 2 must still stand; the following quarter
  // second crosses the six-second step.
  run(5.875f);
  EXPECT_EQ(text(deck->tips), career::tip(2)->english);
  run(0.25f);
  EXPECT_EQ(text(deck->tips), career::tip(3)->english);
  EXPECT_EQ(get("Tips"), 4);

  // 9: the opening shows tip 9 and stores 10; the first frame writes nothing and stores 1.
  set("Tips", 9);
  open(1);
  // Tip 9 stays up through the first frame because the stored 10 names no tip; the text moves on
  // to tip 1 only at the next step.
  EXPECT_EQ(text(deck->tips), career::tip(9)->english);
  EXPECT_EQ(get("Tips"), 1);
  run(6.125f);
  EXPECT_EQ(text(deck->tips), career::tip(1)->english);
  EXPECT_EQ(get("Tips"), 2);

  // 15 counts as 1; in Arabic the Arabic form, drawn in its display form.
  set("Tips", 15);
  set("ArabicLanguage", 1);
  open(1);
  // Tip 2 and not 1, since the first frame has already moved on, just as with an absent key.
  EXPECT_EQ(text(deck->tips), career::tip(2)->arabic);
  EXPECT_TRUE(deck->tips->arabic_form.has_value());
  EXPECT_EQ(get("Tips"), 3);
}

TEST_F(SlotScreenTest, ProgressBarByCountedWins) {
  struct Case {
    int progress;  // -1: absent
    float fill;
  };
  // An absent key has to look the same as a stored 0. The other values repeat by remainder of 5,
  // so 7 and 12 give the same fill.
  const Case cases[] = {{-1, 0.1f}, {0, 0.1f}, {5, 0.1f}, {10, 0.1f}, {7, 0.4f}, {12, 0.4f}, {4, 0.8f}};
  for (const Case& c : cases) {
    engine::prefs().delete_all();
    if (c.progress >= 0) set("LevelProgress", c.progress);
    open(1);
    EXPECT_FLOAT_EQ(deck->LevelProgressSprite->fill_amount(), c.fill) << c.progress;
  }
}

TEST_F(SlotScreenTest, LoadingFramesCycleEveryTenthOfASecond) {
  open(1);
  // Finer than the usual frame, so that a change every 0.1 s falls about five steps apart and can
  // be timed.
  constexpr float kStep = 0.02f;
  std::vector<std::pair<std::string, float>> changes;
  std::string last = deck->frames->sprite_name();
  for (int i = 0; i < 30; ++i) {
    e.step(kStep);
    const std::string now = deck->frames->sprite_name();
    if (now != last) changes.push_back({now, engine::Time::time()});
    last = now;
  }
  // The 30 steps cover 0.6 s, about six changes; five are enough to go round the four names and
  // begin again.
  ASSERT_GE(changes.size(), 5u);
  const char* order[] = {"JeepAlpha", "JeepAlpha01", "JeepAlpha02", "JeepAlpha03"};
  // The cycle may be at any frame when watching begins, so the first change seen sets the starting
  // place. If that is index 2, the third change after it must be (2 + 3) % 4 = 1, JeepAlpha01.
  int at = -1;
  for (int k = 0; k < 4; ++k)
    if (changes[0].first == order[k]) at = k;
  ASSERT_GE(at, 0) << changes[0].first;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].first, order[(at + i) % 4]);
    // A change is noticed only at the end of a step, so the gap may be off by one step, plus a
    // little for float rounding.
    EXPECT_NEAR(changes[i].second - changes[i - 1].second, 0.1f, kStep + 1e-4f);
  }
}

}  // namespace
}  // namespace game::testing_career
