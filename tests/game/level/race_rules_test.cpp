// Race control's rules as tables: the bands by difficulty and player level, the opponent and its
// random parts by the roll (the rows' edges, the halves), the tuning, the rubber band's first
// matching line, the stuck kick, the arena position and the clocks at their edges.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/race_rules.hpp"

namespace game::race {
namespace {

// Draws given in order; each must lie in the range asked for.
struct Script {
  // Answers are handed out in call order. One draw too many makes at() throw, which fails the
  // test.
  std::vector<int> values;
  // The bounds of every draw, upper one excluded, in call order; tests compare them to pin both
  // the ranges and the sequence.
  std::vector<std::pair<int, int>> asked;
  Draw draw() {
    // The function keeps a pointer to this Script, so the Script has to outlive it.
    return [this](int lo, int hi) {
      asked.emplace_back(lo, hi);
      // The request has just been added, so the size less one is this draw's index.
      const int v = values.at(asked.size() - 1);
      EXPECT_TRUE(v >= lo && v < hi) << v << " not in [" << lo << ", " << hi << ")";
      return v;
    };
  }
};

// The rows stand on both sides of the steps. After level 1 the band moves every 6 levels at
// difficulty 1, every 4 at difficulty 2 and every 2 at difficulty 3; for example, at difficulty 1
// levels 2 to 7 share 4 to 11 and level 8 moves on to 7 to 17. The upper bound is not rolled
// itself.
TEST(RaceBands, EveryEdgeOfDifficultyAndPlayerLevel) {
  struct Row {
    int dif, pl, lo, hi;
  };
  const Row rows[] = {
      {1, 1, 0, 8},    {1, 2, 4, 11},   {1, 7, 4, 11},   {1, 8, 7, 17},   {1, 13, 7, 17},  {1, 14, 10, 21},
      {1, 19, 10, 21}, {1, 20, 16, 26}, {1, 25, 16, 26}, {1, 26, 20, 31}, {1, 31, 20, 31}, {1, 32, 25, 36},
      {1, 37, 25, 36}, {1, 38, 30, 41}, {1, 43, 30, 41}, {1, 44, 35, 46}, {1, 90, 35, 46}, {2, 0, 4, 10},
      {2, 1, 4, 10},   {2, 2, 7, 16},   {2, 5, 7, 16},   {2, 6, 10, 20},  {2, 9, 10, 20},  {2, 10, 16, 25},
      {2, 13, 16, 25}, {2, 14, 20, 30}, {2, 17, 20, 30}, {2, 18, 25, 35}, {2, 21, 25, 35}, {2, 22, 30, 40},
      {2, 25, 30, 40}, {2, 26, 35, 45}, {3, 1, 10, 16},  {3, 2, 16, 20},  {3, 3, 16, 20},  {3, 4, 20, 25},
      {3, 6, 25, 30},  {3, 8, 30, 35},  {3, 9, 30, 35},  {3, 10, 35, 40}, {3, 12, 35, 40}, {0, 1, 10, 16},
      {7, 12, 35, 40},  // a missing or odd difficulty takes the third table
  };
  for (const Row& r : rows) {
    const Band b = band(r.dif, r.pl);
    EXPECT_EQ(b.lo, r.lo) << "difficulty " << r.dif << " level " << r.pl;
    EXPECT_EQ(b.hi, r.hi) << "difficulty " << r.dif << " level " << r.pl;
  }
}

TEST(RaceChoice, RowsByTheRollWithTheirHalvesAndRanges) {
  // A row holds the first two draws, then the ranges expected for the later ones. In the higher
  // rows the second draw picks the half: 16 with 4 asks for a truck from [2, 4), 19 with 5 from
  // [9, 10), which leaves truck 9 alone.
  struct Row {
    int c, s;
    std::pair<int, int> truck, otr, m;
    int L;
  };
  // The band does not matter to the row: each roll is made at a difficulty-1 level whose band holds it.
  const Row rows[] = {
      {3, 0, {0, 2}, {1, 3}, {1, 3}, 3},   {4, 9, {0, 3}, {1, 4}, {1, 4}, 4},    {6, 0, {0, 3}, {1, 4}, {1, 4}, 4},
      {7, 0, {1, 3}, {1, 5}, {1, 5}, 5},  // kept as the table has it
      {9, 9, {1, 3}, {1, 5}, {1, 5}, 5},   {10, 4, {1, 4}, {1, 5}, {1, 5}, 5},   {15, 5, {8, 10}, {1, 5}, {1, 5}, 5},
      {16, 4, {2, 4}, {1, 6}, {1, 6}, 6},  {19, 5, {9, 10}, {1, 6}, {1, 6}, 6},  {20, 4, {2, 5}, {2, 7}, {1, 7}, 7},
      {24, 5, {8, 11}, {2, 7}, {1, 7}, 7}, {25, 4, {3, 6}, {3, 7}, {1, 7}, 7},   {29, 5, {9, 11}, {3, 7}, {1, 7}, 7},
      {30, 4, {4, 7}, {4, 7}, {1, 7}, 7},  {45, 5, {10, 12}, {4, 7}, {1, 7}, 7},
  };
  for (const Row& r : rows) {
    const int dif = 1;
    // Script rejects a roll outside the range asked for, so the player level is picked to make the
    // band contain it: a roll of 16 uses level 8, whose band is [7, 17).
    const int pl = r.c < 8    ? 1
                   : r.c < 11 ? 2
                   : r.c < 17 ? 8
                   : r.c < 21 ? 14
                   : r.c < 26 ? 20
                   : r.c < 31 ? 26
                   : r.c < 36 ? 32
                              : 44;
    Script s;
    // Eight answers in the order choose() asks. The second of the three draws that share a range
    // gets a different value, so the last check can tell it from its neighbours.
    s.values = {r.c, r.s, r.truck.first, r.otr.first, r.otr.first + 1, r.otr.first, r.m.first, 1};
    const Choice ch = choose(dif, pl, false, s.draw());
    // Checked first, since the lines below index up to the eighth request.
    ASSERT_EQ(s.asked.size(), 8u) << "c " << r.c;
    EXPECT_EQ(s.asked[1], std::make_pair(0, 10)) << "c " << r.c;  // s, always drawn second
    EXPECT_EQ(s.asked[2], r.truck) << "c " << r.c;
    for (int k : {3, 4, 5}) EXPECT_EQ(s.asked[k], r.otr) << "c " << r.c;
    EXPECT_EQ(s.asked[6], r.m) << "c " << r.c;
    EXPECT_EQ(s.asked[7], std::make_pair(1, r.L)) << "c " << r.c;
    EXPECT_EQ(ch.c, r.c);
    EXPECT_EQ(ch.truck, r.truck.first);
    EXPECT_EQ(ch.t, r.otr.first + 1);
  }
}

TEST(RaceChoice, TuningAddsThePartsToTheBase) {
  Choice ch;
  // Every part gets a different value, so one added to the wrong figure would show in a sum.
  ch.truck = 5;
  ch.o = 2;
  ch.t = 3;
  ch.r = 4;
  ch.m = 5;
  ch.n = 6;
  const Tune t = *tuned(ch);
  EXPECT_EQ(t.maxspeed, 65 + 40);
  EXPECT_EQ(t.maxEngineRPM, 10000 + 300);
  EXPECT_EQ(t.engineTorque, 7000 + 400);
  EXPECT_EQ(t.brakeTorque, 30000 + 2500);
  EXPECT_EQ(t.minEngineRPM, 4500 + 600);
  ch.truck = 13;
  EXPECT_FALSE(tuned(ch));  // other indexes keep the scene's values
  for (int i : {3, 8}) EXPECT_EQ(base_tune(i)->engineTorque, 6000);
}

TEST(RaceChoice, TheTutorialRacesTruckSevenWithNoDraws) {
  // No answers are given, so a single draw would already throw.
  Script s;
  const Choice ch = choose(1, 1, true, s.draw());
  EXPECT_TRUE(s.asked.empty());
  EXPECT_EQ(ch.truck, 7);
  const Tune t = *tuned(ch);
  EXPECT_EQ(t.engineTorque, 12000);
  EXPECT_EQ(t.minEngineRPM, 10000);
  EXPECT_EQ(t.maxEngineRPM, 14000);
  EXPECT_EQ(t.brakeTorque, 34000);
  EXPECT_EQ(t.maxspeed, 75);
}

TEST(RaceChoice, DifficultyThreeAtLevelTwelveStaysInItsRanges) {
  for (int seed = 0; seed < 200; ++seed) {
    int k = seed;
    // Not random: k walks on from the seed and the remainder keeps each draw inside [lo, hi), so a
    // failing seed fails again in the same way.
    const Choice ch = choose(3, 12, false, [&k](int lo, int hi) { return lo + (k++ * 7919) % (hi - lo); });
    EXPECT_GE(ch.c, 35);
    EXPECT_LE(ch.c, 39);
    // The two groups are the halves [4, 7) and [10, 12) that the table above expects for rolls of
    // 30 and 45.
    EXPECT_TRUE((ch.truck >= 4 && ch.truck <= 6) || (ch.truck >= 10 && ch.truck <= 11)) << ch.truck;
    EXPECT_GE(20 * ch.o, 80);
    EXPECT_LE(20 * ch.o, 120);
  }
}

TEST(RaceRubberBand, FirstMatchingLineOnly) {
  struct Row {
    float d, vz;
    int diff;
    float dv;
  };
  const Row rows[] = {
      {60, 20, 3, 0.6f},     {60, 30, 3, 0},    {40, 20, 3, 0.3f},    {20, 20, 3, 0.03f},
      {10, 20, 3, 0},        {51, 29, 1, 0.2f}, {-60, 15, 3, -0.01f}, {-40, 15, 3, -0.005f},
      {-20, 15, 3, -0.001f}, {-60, 10, 3, 0},   {-10, 15, 3, 0},      {0, 0, 3, 0},
  };
  // A gap of 60 is also past the smaller gaps, yet only the first line counts: at 20 the answer is
  // 0.6, not 0.6 + 0.3 + 0.03. At a speed of 30 the same gap gives nothing.
  for (const Row& r : rows) EXPECT_FLOAT_EQ(rubber_band(r.d, r.vz, r.diff), r.dv) << r.d << " " << r.vz;
  EXPECT_EQ(cars_difference(5, 2), 3);
  // The difference never falls below 1, neither for equal cars nor for a weaker one.
  EXPECT_EQ(cars_difference(2, 5), 1);
  EXPECT_EQ(cars_difference(4, 4), 1);
  EXPECT_TRUE(stuck(0.19f));
  EXPECT_TRUE(stuck(-3));  // going back too
  // The limit itself no longer counts as stuck.
  EXPECT_FALSE(stuck(0.2f));
}

TEST(RaceArenaPosition, ByState) {
  struct Row {
    int state, w, g;
    const char* label;  // null: the label is left
  };
  // Pairs on both sides of each state's edge: with g at 4 the label turns from 1/2 to 2/2 at w 8
  // in state 1, at 5 in state 2 and at 4 in state 3.
  const Row rows[] = {
      {1, 8, 4, "2/2"}, {1, 7, 4, "1/2"}, {2, 5, 4, "2/2"},   {2, 4, 4, "1/2"},
      {3, 4, 4, "2/2"}, {3, 3, 4, "1/2"}, {4, 9, 0, nullptr}, {9, 0, 9, nullptr},
  };
  for (const Row& r : rows) {
    const auto got = arena_position(r.state, r.w, r.g);
    if (r.label) {
      // Stops before the empty result would be read on the next line.
      ASSERT_TRUE(got) << r.state;
      EXPECT_EQ(*got, r.label) << r.state << " " << r.w << " " << r.g;
    } else {
      EXPECT_FALSE(got) << r.state;
    }
  }
}

TEST(RaceClocks, EdgesByKind) {
  struct Row {
    ClockKind kind;
    double e;
    const char* text;
    bool red, end;
  };
  // Red and end are separate answers: the race clock is still red when it ends at 30, while the
  // two longer ones are not red at their end. Seconds are not padded, so 180 reads 3:0.
  const Row rows[] = {
      {ClockKind::Race, 19.9, "19/30", false, false},
      {ClockKind::Race, 20.0, "20/30", true, false},
      {ClockKind::Race, 29.9, "29/30", true, false},
      {ClockKind::Race, 30.0, "30/30", true, true},
      {ClockKind::FreeStyle, 159.9, "2:39/3:00", false, false},
      {ClockKind::FreeStyle, 160.0, "2:40/3:00", true, false},
      {ClockKind::FreeStyle, 179.9, "2:59/3:00", true, false},
      {ClockKind::FreeStyle, 180.0, "3:0/3:00", false, true},
      {ClockKind::Career, 59.7, "0:59/4:00", false, false},
      {ClockKind::Career, 60.0, "1:0/4:00", false, false},
      {ClockKind::Career, 219.9, "3:39/4:00", false, false},
      {ClockKind::Career, 220.0, "3:40/4:00", true, false},
      {ClockKind::Career, 239.9, "3:59/4:00", true, false},
      {ClockKind::Career, 240.0, "4:0/4:00", false, true},
  };
  for (const Row& r : rows) {
    // The clock runs frame by frame: its minutes count up as the seconds pass 59.
    Clock c;
    for (double t = 0; t < r.e; t += 1.0 / 60) c.step(t);
    // The last step lands exactly on the edge, which a running sum of sixtieths could miss by
    // rounding.
    c.step(r.e);
    const ClockView v = clock_view(r.kind, c);
    EXPECT_EQ(v.text, r.text) << r.e;
    EXPECT_EQ(v.red, r.red) << r.e;
    EXPECT_EQ(v.end, r.end) << r.e;
  }
}

}  // namespace
}  // namespace game::race
