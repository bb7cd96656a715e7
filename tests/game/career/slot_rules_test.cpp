// The slot screen's pure rules: tier bands at every boundary, the Hard rule, prize ranges, tips,
// the progress bar, the loading frames, the event's difficulty look and the launched scene.
#include "game/career/slot_rules.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"

namespace game::career {
namespace {

// Pins down the slot screen's rule functions by calling them directly, mostly over small tables of
// input and expected output, with no scene or screen built. The tier, hard-rule and prize tests
// follow the order in which a redraw uses them: a draw r from 0 to 9 becomes a tier, the tier may
// be lowered, and the tier then picks a prize range that is multiplied by the player level. The
// remaining tests fix texts, tip numbers, bar fills and scene names. Shared state is limited to
// the preference store used by the hard-rule fixture and the random generator, which the prize
// test seeds first.
TEST(SlotTiers, EachBandAtItsBoundaries) {
  struct Case {
    int level;
    int last_easy, last_medium;  // Hard from last_medium + 1 to 9
  };
  // Levels come in pairs that mark the two ends of a band: 1 to 4, 5 to 9, 10 to 14, 15 to 19, and
  // 20 upwards, with 57 standing for the open end. Both limits drop by one from band to band, so a
  // higher level makes Hard likelier: one value of r out of ten at level 1, five at level 20.
  const Case bands[] = {{1, 6, 8},  {4, 6, 8},  {5, 5, 7},  {9, 5, 7},  {10, 4, 6},
                        {14, 4, 6}, {15, 3, 5}, {19, 3, 5}, {20, 2, 4}, {57, 2, 4}};
  for (const Case& c : bands) {
    for (int r = 0; r <= 9; ++r) {
      // At level 5, for example, r up to 5 is Easy, 6 and 7 are Medium, and 8 and 9 are Hard.
      const int want = r <= c.last_easy ? kEasy : r <= c.last_medium ? kMedium : kHard;
      EXPECT_EQ(tier_for(c.level, r), want) << "level " << c.level << " r " << r;
    }
  }
  // A level below 1 (a damaged save) draws as the first band.
  EXPECT_EQ(tier_for(0, 9), kHard);
  // Together with the check above, this places the Medium limit at 8, the same as for levels 1 to
  // 4.
  EXPECT_EQ(tier_for(0, 8), kMedium);
}

class HardRuleTest : public testing::Test {
 protected:
  // The hard rule reads truck keys, so the store must hold none of them when a test begins; the
  // first checks at state 1 rely on that.
  void SetUp() override { engine::prefs_use_memory(); }
  engine::Prefs& prefs() { return engine::prefs(); }
};

// Hard needs either a state above 1 or one of the keys Car03 to Car06. The truck checks stay at
// state 1, because from state 2 on the answer is true whatever is owned.
TEST_F(HardRuleTest, StateAboveOneOrTrucksTwoToFive) {
  EXPECT_FALSE(hard_allowed(prefs(), 1));
  EXPECT_FALSE(hard_allowed(prefs(), 0));
  EXPECT_TRUE(hard_allowed(prefs(), 2));
  EXPECT_TRUE(hard_allowed(prefs(), 9));
  // The first two trucks and the trucks from 6 on do not count, whatever their value.
  for (const char* key : {"Car01", "Car02", "Car07", "Car08", "Car013"}) prefs().set_int(key, 1);
  EXPECT_FALSE(hard_allowed(prefs(), 1));
  for (const char* key : {"Car03", "Car04", "Car05", "Car06"}) {
    prefs().set_int(key, 0);  // a presence flag: its value plays no part
    EXPECT_TRUE(hard_allowed(prefs(), 1)) << key;
    // The key is removed again so that the next one has to allow Hard by itself.
    prefs().delete_key(key);
  }
  // Without permission Hard drops one step to Medium; Easy and Medium pass through unchanged.
  EXPECT_EQ(apply_hard_rule(kHard, false), kMedium);
  EXPECT_EQ(apply_hard_rule(kHard, true), kHard);
  EXPECT_EQ(apply_hard_rule(kMedium, false), kMedium);
  EXPECT_EQ(apply_hard_rule(kEasy, false), kEasy);
}

// A prize is a whole number drawn from a range, both ends included, times the player level. The
// test checks the range limits, then that repeated draws reach each value in them.
TEST(SlotPrizes, RangesTimesTheLevelBothEndsReached) {
  struct Case {
    PrizeRange range;
    int low, high;
  };
  // A tier of 0, meaning no stored difficulty, gets the Easy range.
  const Case cases[] = {{kFirstSlotPrize, 100, 149},
                        {redraw_prize_range(kEasy), 100, 149},
                        {redraw_prize_range(kMedium), 150, 169},
                        {redraw_prize_range(kHard), 170, 189},
                        {redraw_prize_range(0), 100, 149},
                        {kEventPrize, 300, 349}};
  // A fixed seed makes the draws repeat from run to run, so the coverage check below cannot fail
  // by chance on one run and pass on the next.
  engine::random::seed(7);
  for (const Case& c : cases) {
    EXPECT_EQ(c.range.low, c.low);
    EXPECT_EQ(c.range.high, c.high);
    std::set<int> seen;
    // The widest range has 50 values, so 2000 draws give about 40 hits for each.
    for (int i = 0; i < 2000; ++i) {
      // At level 12 the Medium range of 150 to 169 gives prizes from 1800 to 2028 in steps of 12.
      const int p = draw_prize(c.range, 12);
      ASSERT_EQ(p % 12, 0);
      ASSERT_GE(p, c.low * 12);
      ASSERT_LE(p, c.high * 12);
      seen.insert(p);
    }
    // With the draws already held within the limits, a full count of distinct values means both
    // ends came up: 50 for 100 to 149, 20 for 150 to 169.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1)) << c.low;
  }
}

TEST(SlotTexts, LevelDollarsAndVenues) {
  EXPECT_EQ(two_digit_level(1), "01");
  EXPECT_EQ(two_digit_level(7), "07");
  EXPECT_EQ(two_digit_level(10), "10");
  // Two digits are a minimum width, so a longer number is not cut.
  EXPECT_EQ(two_digit_level(123), "123");
  EXPECT_EQ(dollars(0), "$0");
  EXPECT_EQ(dollars(1047), "$1047");
  ASSERT_TRUE(venue(2));
  EXPECT_EQ(venue(2)->EventPhoto, "Event02");
  EXPECT_EQ(venue(2)->Header, "Lucas Oil Stadium, Indianapolis, IN.");
  ASSERT_TRUE(venue(3));
  EXPECT_EQ(venue(3)->EventPhoto, "Event03");
  EXPECT_EQ(venue(3)->Header, "Carrier Dome, Syracuse, NY.");
  // These states have no venue entry, and the result tests false; a caller must check it before
  // reading the photo or header.
  for (int state : {0, 1, 4, 9}) EXPECT_FALSE(venue(state)) << state;
}

TEST(SlotTips, TableAndSequence) {
  ASSERT_TRUE(tip(1));
  EXPECT_EQ(tip(1)->english, " Keep smashing vehicles for more earns");
  EXPECT_EQ(tip(9)->english, " Upgrade your truck, bigger is better");
  EXPECT_EQ(tip(6)->arabic, "اذا لم تتمكن من الحركه, اضغط على زر الاعاده");
  for (int i = 1; i <= 9; ++i) {
    ASSERT_TRUE(tip(i));
    // The English texts begin with a space that belongs to the stored text, so trimming it would
    // break this check.
    EXPECT_EQ(tip(i)->english.front(), ' ') << i;
    EXPECT_FALSE(tip(i)->arabic.empty()) << i;
  }
  for (int i : {0, 10, -1, 15}) EXPECT_FALSE(tip(i)) << i;

  // With nothing stored the opening begins at tip 1. A stored number above 9 also falls back to 1,
  // while 9 itself is kept.
  EXPECT_EQ(opening_tip_index(std::nullopt), 1);
  EXPECT_EQ(opening_tip_index(9), 9);
  EXPECT_EQ(opening_tip_index(10), 1);
  EXPECT_EQ(opening_tip_index(15), 1);
  EXPECT_EQ(opening_tip_index(4), 4);
  // A stored 0 or below is kept: the opening then writes nothing.
  EXPECT_EQ(opening_tip_index(0), 0);

  EXPECT_EQ(next_tip_index(1), 2);
  EXPECT_EQ(next_tip_index(8), 9);
  EXPECT_EQ(next_tip_index(9), 1);
  // The value 10 does occur: the opening stores it after showing tip 9, and the next step must
  // wrap to 1.
  EXPECT_EQ(next_tip_index(10), 1);
}

TEST(SlotProgress, BarAndFrames) {
  struct Case {
    int progress;
    float fill;
  };
  // The fill follows the remainder of the progress divided by 5: 0 gives 0.1, then 0.2, 0.4, 0.6
  // and 0.8. So 7 and 12 both leave 2 and give 0.4, and 23 leaves 3 and gives 0.6. An empty step
  // still shows a tenth of the bar.
  const Case cases[] = {{0, 0.1f},  {5, 0.1f}, {10, 0.1f}, {1, 0.2f}, {7, 0.4f},
                        {12, 0.4f}, {4, 0.8f}, {14, 0.8f}, {23, 0.6f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(level_progress_fill(c.progress), c.fill) << c.progress;

  // Frame 0 carries no number; the later ones add two digits.
  EXPECT_EQ(loading_frame_name(0), "JeepAlpha");
  EXPECT_EQ(loading_frame_name(1), "JeepAlpha01");
  EXPECT_EQ(loading_frame_name(3), "JeepAlpha03");
}

TEST(EventDifficulty, WordAndColour) {
  const auto normal = event_difficulty_look(1);
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->english, "Normal");
  EXPECT_EQ(normal->arabic, "عادي");
  // Normal comes without a colour, so code that uses the look has to test for one before reading
  // it.
  EXPECT_FALSE(normal->colour);

  const auto challenging = event_difficulty_look(2);
  ASSERT_TRUE(challenging);
  EXPECT_EQ(challenging->english, "Challenging");
  EXPECT_EQ(challenging->arabic, "متوسط");
  ASSERT_TRUE(challenging->colour);
  EXPECT_FLOAT_EQ(challenging->colour->r, 1);
  // The float divisor matters: 235 / 255 in whole numbers would be 0.
  EXPECT_FLOAT_EQ(challenging->colour->g, 235 / 255.0f);
  EXPECT_FLOAT_EQ(challenging->colour->b, 4 / 255.0f);
  EXPECT_FLOAT_EQ(challenging->colour->a, 1);

  const auto hard = event_difficulty_look(3);
  ASSERT_TRUE(hard);
  EXPECT_EQ(hard->english, "Hard");
  EXPECT_EQ(hard->arabic, "صعب");
  ASSERT_TRUE(hard->colour);
  EXPECT_EQ(*hard->colour, engine::Color::red());

  for (int v : {0, 4, -1}) EXPECT_FALSE(event_difficulty_look(v)) << v;
}

TEST(SlotLaunchScene, ByModeAndStateWithTheDefault) {
  struct Case {
    Mode mode;
    int state;
    const char* slot;
    const char* event;
  };
  // The names are irregular and have to match the registered scenes exactly. Slot scenes pad the
  // state number for 1 to 3 but not from 4 on, as in Scene02 and Scene4, while event scenes pad it
  // throughout, as in Event04. Jam also uses a different stem for its slot and event scenes.
  const Case cases[] = {
      {Mode::Career, 1, "Scene01", "Event01"},
      {Mode::Career, 2, "Scene02", "Event02"},
      {Mode::Career, 4, "Scene4", "Event04"},
      {Mode::Racing, 5, "RacingScene5", "RacingEvent05"},
      {Mode::Jam, 6, "RacingArenaScene6", "RacingJamEvent06"},
      {Mode::Jam, 3, "RacingArenaScene03", "RacingJamEvent03"},
      {Mode::FreeStyle, 9, "FreeStyleArenaScene9", "FreeStyleEvent09"},
      // Outside 1 to 9 both keep the screen's starting scene.
      {Mode::Career, 0, "Scene01", "Scene01"},
      {Mode::Racing, 10, "Scene01", "Scene01"},
      {Mode::FreeStyle, -2, "Scene01", "Scene01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slot_launch_scene(c.mode, c.state), c.slot) << c.state;
    EXPECT_EQ(event_launch_scene(c.mode, c.state), c.event) << c.state;
  }
}

}  // namespace
}  // namespace game::career
