// The end-of-level rules as plain functions: the result of "GameWon" in every kind of level with
// and without its event flag, the counted win, the payout rows and sums, the payout's
// achievements and the prize a wreck takes back.
#include "game/level/level_end.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/level/level_setup.hpp"

namespace game::level {
namespace {

using W = std::vector<KeyWrite>;

// One row of the result table: the arguments for `game_won` and every field expected back. `Won`
// is an optional because the rows that are not races expect it empty, which is different from an
// expected `false`.
struct MatrixCase {
  const char* name;
  GameWonInput in;
  int PlayerPos;
  std::optional<bool> Won;
  RaceResultKind result;
  bool count_win, show_prize, double_prize;
  W writes;
};

// Fixes `state` at 3 and `player_level` at 2 for all rows, which is where the digits in the
// expected keys come from: "WonGame3" ends in the state, "EventPlayed32" in the state followed by
// the player level. Changing either number here means changing every expected key in the table.
GameWonInput level(bool racing, bool arena, int pos, int gates, int points, int required, bool event) {
  GameWonInput in;
  in.IsRacing = racing;
  in.IsArena = arena;
  in.PlayerPos = pos;
  in.GatesNumber = gates;
  in.Points = points;
  in.RequiredPoints = required;
  in.event = event;
  in.state = 3;
  in.player_level = 2;
  return in;
}

TEST(LevelEnd, TheResultOfTheFinishInEveryKindOfLevel) {
  using R = RaceResultKind;
  // The input position counts from 0 and the expected one from 1, so a race entered with 0 gives 1
  // and one entered with 1 gives 2. A jam with a gate left also gives 2, although the truck came
  // in first. Levels that are not races expect 0. Only won races count a win, and only the career
  // event and the free style event at its requirement show the prize.
  const MatrixCase cases[] = {
      {"career", level(false, false, 0, 0, 0, 0, false), 0, {}, R::Unchanged, false, false, true, W{{"WonGame3", 1}}},
      {"career event",
       level(false, false, 0, 0, 0, 0, true),
       0,
       {},
       R::Unchanged,
       false,
       true,
       true,
       W{{"IsEvent", 0}, {"EventPlayed32", 1}}},
      {"race won", level(true, false, 0, 0, 0, 0, false), 1, true, R::Won, true, false, true, W{{"WonRacingGame3", 1}}},
      {"race, opponent first", level(true, false, 1, 0, 0, 0, false), 2, false, R::Lost, false, false, false, W{}},
      // A race event is played whether won or lost.
      {"race event won", level(true, false, 0, 0, 0, 0, true), 1, true, R::Won, true, false, true,
       W{{"IsRacingEvent", 0}, {"RacingEventPlayed32", 1}}},
      {"race event, opponent first", level(true, false, 1, 0, 0, 0, true), 2, false, R::Lost, false, false, false,
       W{{"IsRacingEvent", 0}, {"RacingEventPlayed32", 1}}},
      {"race arena, all gates", level(true, true, 0, 0, 0, 0, false), 1, true, R::Won, true, false, true,
       W{{"WonJamGame3", 1}}},
      {"race arena, a gate left", level(true, true, 0, 1, 0, 0, false), 2, false, R::Lost, false, false, false, W{}},
      // More gates passed than announced: the count is below 0 and nothing is missing.
      {"race arena, a gate more", level(true, true, 0, -1, 0, 0, false), 1, true, R::Won, true, false, true,
       W{{"WonJamGame3", 1}}},
      {"race arena, opponent first", level(true, true, 1, 0, 0, 0, false), 2, false, R::Lost, false, false, false, W{}},
      {"jam event won", level(true, true, 0, 0, 0, 0, true), 1, true, R::Won, true, false, true,
       W{{"IsRacingJamEvent", 0}, {"JamEventPlayed32", 1}}},
      {"jam event, a gate more", level(true, true, 0, -3, 0, 0, true), 1, true, R::Won, true, false, true,
       W{{"IsRacingJamEvent", 0}, {"JamEventPlayed32", 1}}},
      // A lost jam event stays open.
      {"jam event, a gate left", level(true, true, 0, 2, 0, 0, true), 2, false, R::Lost, false, false, false, W{}},
      {"free style above",
       level(false, true, 0, 0, 40, 35, false),
       0,
       {},
       R::Unchanged,
       false,
       false,
       false,
       W{{"WonFreeStyleGame3", 1}}},
      {"free style at",
       level(false, true, 0, 0, 35, 35, false),
       0,
       {},
       R::Unchanged,
       false,
       false,
       false,
       W{{"WonFreeStyleGame3", 1}}},
      {"free style below", level(false, true, 0, 0, 34, 35, false), 0, {}, R::PrizeLost, false, false, false, W{}},
      {"free style event at",
       level(false, true, 0, 0, 35, 35, true),
       0,
       {},
       R::Unchanged,
       false,
       true,
       false,
       W{{"IsFreeStyleEvent", 0}, {"FreeStyleEventPlayed32", 1}}},
      {"free style event below", level(false, true, 0, 0, 10, 35, true), 0, {}, R::PrizeLost, false, false, false, W{}},
  };
  for (const MatrixCase& c : cases) {
    // Adds the row's name to a failure message, since all rows share the same expectations below.
    SCOPED_TRACE(c.name);
    const GameWonResult r = game_won(c.in);
    EXPECT_EQ(r.PlayerPos, c.PlayerPos);
    EXPECT_EQ(r.Won, c.Won);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.count_win, c.count_win);
    EXPECT_EQ(r.show_prize, c.show_prize);
    EXPECT_EQ(r.double_prize_offer, c.double_prize);
    // Compares the whole list in order, so an extra write or two swapped writes fail as well as a
    // missing one. For an event the flag is cleared first and the played key is set second.
    EXPECT_EQ(r.writes, c.writes);
  }
  // The arena flag alone does not settle the mode: the same `true` means a jam when racing and
  // free style when not.
  EXPECT_EQ(level_mode(true, true), Mode::Jam);
  EXPECT_EQ(level_mode(false, true), Mode::FreeStyle);
}

TEST(LevelEnd, EveryFifthCountedWinRaisesThePlayerLevel) {
  // Swaps in an in-memory store, so the test neither reads nor changes saved preferences.
  engine::prefs_use_memory();
  engine::Prefs& p = engine::prefs();
  p.set_int("PlayerLevel", 3);
  p.set_int("WonCount", 4);
  p.set_int("LevelProgress", 9);
  // The win count goes from 4 to 5, a multiple of five, so the level rises from 3 to 4 and the
  // function returns true. The next win makes 6: it returns false and leaves the level at 4.
  // `LevelProgress` grows by one on both wins, whether or not the level rises.
  EXPECT_TRUE(count_win(p));
  EXPECT_EQ(p.get_int("WonCount"), 5);
  EXPECT_EQ(p.get_int("PlayerLevel"), 4);
  EXPECT_EQ(p.get_int("LevelProgress"), 10);
  EXPECT_FALSE(count_win(p));
  EXPECT_EQ(p.get_int("WonCount"), 6);
  EXPECT_EQ(p.get_int("PlayerLevel"), 4);
  EXPECT_EQ(p.get_int("LevelProgress"), 11);
}

TEST(LevelEnd, TwelveSmashesAndTwoFlipsInACareerLevel) {
  PayoutInput in;
  // Each smash carries its own amount, so the row's sum is 12 * 25 = 300, while the "X 12" in its
  // text is the number of smashes.
  for (int i = 0; i < 12; ++i) in.tally.Smashed(25);
  in.tally.Flip();
  in.tally.Flip();
  in.CurPrize = 500;
  const Payout p = payout(in);
  EXPECT_EQ(p.rows[0].text, "X 12 - $300");
  EXPECT_EQ(p.rows[0].amount, 300);
  // Two flips at 20 each.
  EXPECT_EQ(p.rows[7].text, "$40");
  EXPECT_TRUE(p.rows[7].refresh && p.rows[7].pop);
  EXPECT_EQ(p.rows[1].text, "$0");
  EXPECT_FALSE(p.rows[1].refresh);  // nothing to add: the total is not refreshed
  EXPECT_EQ(p.rows[2].text, "X 0 - $0");
  EXPECT_FALSE(p.rows[9].text);      // the prize label keeps its text
  EXPECT_EQ(p.rows[9].amount, 500);  // a career level always wins its prize
  EXPECT_TRUE(p.rows[9].refresh && p.rows[9].pop);
  // The bonus pays 2 for each stunt of any kind, here 12 smashes and 2 flips, whatever the stunts
  // themselves earned.
  EXPECT_EQ(p.bonus, 2 * 14);
  EXPECT_EQ(p.rows[10].text, "$28");
  // 300 + 40 + 500 + 28 = 868: the prize and the bonus are rows of the payout too, so the total
  // includes them.
  EXPECT_EQ(p.total(), 300 + 40 + 500 + 28);
}

TEST(LevelEnd, ThePrizeAndTheBonusByKindOfLevel) {
  PayoutInput race;
  race.IsRacing = true;
  race.CurPrize = 200;
  // A race pays its prize only once `Won` is set, unlike the career level above, which pays with
  // `Won` untouched.
  EXPECT_EQ(payout(race).prize, 0);
  race.Won = true;
  EXPECT_EQ(payout(race).prize, 200);

  // Free style: the prize from the requirement on, 30 a point above it in the bonus; the
  // arena's rows 8 and 9 are the donuts and the air spins.
  PayoutInput free;
  free.IsArena = true;
  free.CurPrize = 100;
  free.RequiredPoints = 35;
  free.tally.Spinning();
  free.tally.Flip();
  // One spin and one flip make two stunts, so 4 is in the bonus of all three cases. At 40 points
  // the 5 above the requirement add 5 * 30 = 150; at exactly 35 nothing is added but the prize is
  // paid; at 34 the prize is gone and the stunt bonus stays. Only the first entry names
  // `std::tuple`, which gives the list its element type.
  for (const auto& [points, prize, bonus] : {std::tuple{40, 100, 4 + 150}, {35, 100, 4}, {34, 0, 4}}) {
    free.Points = points;
    const Payout p = payout(free);
    EXPECT_EQ(p.prize, prize) << points;
    EXPECT_EQ(p.bonus, bonus) << points;
    // Rows are indexed from 0, so the eighth row is `rows[7]`. The single spin pays 20 there.
    EXPECT_EQ(p.rows[7].amount, 20);  // donuts, not the flip
    EXPECT_EQ(p.rows[8].amount, 0);
  }
}

TEST(LevelEnd, OverRandomTalliesTheTotalIsEveryRowAndTheCashNeverBelowZero) {
  // A fixed seed makes the 200 rounds repeatable, so a failing round can be run again.
  engine::random::seed(21);
  for (int round = 0; round < 200; ++round) {
    PayoutInput in;
    in.IsRacing = engine::random::range(0, 2) == 1;
    in.IsArena = engine::random::range(0, 2) == 1;
    in.Won = engine::random::range(0, 2) == 1;
    in.Points = engine::random::range(0, 80);
    in.RequiredPoints = engine::random::range(0, 80);
    in.CurPrize = engine::random::range(0, 5000);
    in.EarnedCoins = engine::random::range(0, 200);
    const int events = engine::random::range(0, 60);
    for (int i = 0; i < events; ++i) {
      // Draws 0 to 6 each have their own stunt and any other draw tears off a wheel. The bad
      // take-offs and landings are there to bring in negative amounts, so that totals below zero
      // can turn up.
      switch (engine::random::range(0, 8)) {
        case 0:
          in.tally.Smashed(engine::random::range(1, 400));
          break;
        case 1:
          in.tally.Airborne(engine::random::range(5, 30));
          break;
        case 2:
          in.tally.FrontWheely(engine::random::range(0.1f, 6.0f));
          break;
        case 3:
          in.tally.BadTakeOff();
          break;  // negative earnings
        case 4:
          in.tally.BadLanding();
          break;
        case 5:
          in.tally.Flip();
          break;
        case 6:
          in.tally.Spinning();
          break;
        default:
          in.tally.WheelTearing(engine::random::range(1.0f, 50.0f));
          break;
      }
    }
    const Payout p = payout(in);
    // Adds the rows up separately from `total()`, in a wider type than the row amounts need.
    long long sum = 0;
    for (const PayoutRow& row : p.rows) sum += row.amount;
    EXPECT_EQ(p.total(), sum);
    // The expected value asks `prize_won` itself, so this only checks that the row agrees with
    // that function. The rules for winning the prize are pinned by the fixed cases in the tests
    // above.
    EXPECT_EQ(p.rows[9].amount, prize_won(in) ? in.CurPrize : 0);
    EXPECT_EQ(p.rows[10].amount, p.bonus);

    // A new store each round, so the balance of one round does not carry into the next.
    engine::prefs_use_memory();
    const int before = engine::random::range(0, 300);
    engine::prefs().set_int("MyCash", before);
    const int stored = add_to_stored_balance(engine::prefs(), "MyCash", p.total());
    // With 100 stored and a sum of -250 the balance must end at 0, not -150, and the returned
    // value must be the clamped one. The type is spelled out because `0` is an int and the sum a
    // long long, which `std::max` would not accept together.
    EXPECT_EQ(stored, std::max<long long>(0, before + sum));
  }
}

TEST(LevelEnd, TheAchievementsAtTheirBoundaries) {
  // Sets the counters directly, which reaches 300 smashes without playing them through the tally's
  // methods. `flips` goes into both the flip and the front wheely counter, so one number tests the
  // two sets of thresholds.
  auto ids = [](int smashes, int airs, int flips, bool racing) {
    StuntTally t;
    t.CarsSmashedCounter = smashes;
    t.AirborneCounter = airs;
    t.FlipCounter = flips;
    t.FrontWheelyCounter = flips;
    return payout_achievements(t, racing);
  };
  using V = std::vector<std::string>;
  // One short of the first threshold for smashes and airs, and no flips: nothing is reported.
  EXPECT_EQ(ids(9, 9, 0, false), V{});
  // A threshold counts from the exact number on. The order is part of the expectation: smashes,
  // airs, front wheelies, flips. The outer parentheses keep the commas inside the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(ids(10, 10, 1, false), (V{"DBXFirst10Smash", "DBXFirst10Air", "DBXFirstFrontWheelie", "DBXFirstFlip"}));
  EXPECT_EQ(ids(50, 20, 5, false), (V{"DBXFirst10Smash", "DBX50Smash", "DBXFirst10Air", "DBX20Air",
                                      "DBXFirstFrontWheelie", "DBX5FrontWheelie", "DBXFirstFlip", "DBX5Flips"}));
  // Checks only how many are reported: five for smashes and three each for airs, front wheelies
  // and flips, 14 in all. Lower thresholds are reported again along with the highest one reached.
  EXPECT_EQ(ids(300, 30, 10, false).size(), 5u + 3u + 3u + 3u);
  // Racing mode reports its own set only: five perfect take-offs give the first two.
  EXPECT_EQ(ids(300, 30, 5, true), (V{"DBXFirstPerfectTakeOff", "DBX5PerfectTakeOff"}));
}

TEST(LevelEnd, AWreckTakesThePrizeBackNeverBelowZero) {
  // 50 - 200 would be -150 and is held at 0; 500 - 200 leaves 300; an exact match leaves 0.
  EXPECT_EQ(cash_after_lost_prize(50, 200), 0);
  EXPECT_EQ(cash_after_lost_prize(0, 200), 0);
  EXPECT_EQ(cash_after_lost_prize(500, 200), 300);
  EXPECT_EQ(cash_after_lost_prize(200, 200), 0);
}

}  // namespace
}  // namespace game::level
