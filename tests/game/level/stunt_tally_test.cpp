// The tallies: capped wheelie earnings with the half-to-even rounding, the other stunt rows, the
// race judgements' rows and signs.
#include "game/level/stunt_tally.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace game::level {
namespace {

TEST(StuntTally, WheelieEarningsAreCappedAndRoundedHalfToEven) {
  // The pointers to members let one loop run different rules: each row names the method to call,
  // the counter it raises and the earnings it fills.
  struct Case {
    void (StuntTally::*rule)(float);
    const int StuntTally::*counter;
    const int StuntTally::*earns;
    float Val;
    int earned;
  };
  // The halves tell half-to-even from ordinary rounding: 2.5 s in front is 12.5 and gives 12, 1.5
  // s at the back is 10.5 and gives 10, and 0.25 s on the side is 2.5 and gives 2. Rounding half
  // up would give 13, 11 and 3. The cap shows in 4.5 s at the back, 31.5 cut to 30.
  const Case cases[] = {
      // Front: 5 per second, at most 20.
      {&StuntTally::FrontWheely, &StuntTally::FrontWheelyCounter, &StuntTally::FrontWheelyEarns, 3.9f, 20},
      {&StuntTally::FrontWheely, &StuntTally::FrontWheelyCounter, &StuntTally::FrontWheelyEarns, 2.5f, 12},
      {&StuntTally::FrontWheely, &StuntTally::FrontWheelyCounter, &StuntTally::FrontWheelyEarns, 10, 20},
      {&StuntTally::FrontWheely, &StuntTally::FrontWheelyCounter, &StuntTally::FrontWheelyEarns, 0.1f, 0},
      // Back: 7 per second, at most 30.
      {&StuntTally::BackWheely, &StuntTally::BackWheelyCounter, &StuntTally::BackWheelyEarns, 1.5f, 10},
      {&StuntTally::BackWheely, &StuntTally::BackWheelyCounter, &StuntTally::BackWheelyEarns, 4.5f, 30},
      {&StuntTally::BackWheely, &StuntTally::BackWheelyCounter, &StuntTally::BackWheelyEarns, 4.2f, 29},
      // Side: 10 per second, at most 40.
      {&StuntTally::LeftSideWheely, &StuntTally::SideWheelyCounter, &StuntTally::SideWheelyEarns, 0.25f, 2},
      {&StuntTally::LeftSideWheely, &StuntTally::SideWheelyCounter, &StuntTally::SideWheelyEarns, 3.95f, 40},
      {&StuntTally::LeftSideWheely, &StuntTally::SideWheelyCounter, &StuntTally::SideWheelyEarns, 9, 40},
      // Wheel tearing: the value rounded, no cap.
      {&StuntTally::WheelTearing, &StuntTally::WheelTearsCounter, &StuntTally::WheelTearsEarns, 6.5f, 6},
      {&StuntTally::WheelTearing, &StuntTally::WheelTearsCounter, &StuntTally::WheelTearsEarns, 7.5f, 8},
      {&StuntTally::WheelTearing, &StuntTally::WheelTearsCounter, &StuntTally::WheelTearsEarns, 250, 250},
  };
  for (const Case& c : cases) {
    // A new tally for each row, so counter and earnings start from zero.
    StuntTally t;
    (t.*c.rule)(c.Val);
    // Also holds for the 0.1 s wheelie, which counts as a stunt although it earns 0.
    EXPECT_EQ(t.*c.counter, 1) << c.Val;
    EXPECT_EQ(t.*c.earns, c.earned) << c.Val;
  }
}

TEST(StuntTally, OtherStuntRows) {
  StuntTally t;
  t.Airborne(7);
  t.Airborne(35);  // at most 20 a jump
  t.Flip();
  t.Flip();
  t.BackFlip();
  t.Spinning();
  t.AirSpinning();
  EXPECT_EQ(t.AirborneCounter, 2);
  // The cap applies to each jump and not to the sum: 7 + 20 = 27.
  EXPECT_EQ(t.AirborneEarns, 27);
  EXPECT_EQ(t.FlipCounter, 2);
  EXPECT_EQ(t.FlipEarns, 40);
  EXPECT_EQ(t.BackFlipEarns, 20);
  EXPECT_EQ(t.DonutsCounter, 1);
  EXPECT_EQ(t.DonutsEarns, 20);
  EXPECT_EQ(t.AirSpinEarns, 20);
}

TEST(StuntTally, RaceJudgementsAddToStuntRowsAndBadOnesSubtract) {
  StuntTally t;
  t.PerfectStartRacing();
  t.PerfectTakeOff();
  t.PerfectLanding();
  for (int i = 0; i < 3; ++i) t.BadTakeOff();
  t.BadLanding();
  // The race judgements have no rows of their own here. The perfect start lands on the side
  // wheelie row, the take-off on the front one and the landing on the back one.
  EXPECT_EQ(t.SideWheelyCounter, 1);
  EXPECT_EQ(t.SideWheelyEarns, 20);
  EXPECT_EQ(t.FrontWheelyEarns, 10);
  EXPECT_EQ(t.BackWheelyEarns, 10);
  EXPECT_EQ(t.FlipCounter, 3);
  // Three bad take-offs at -10 each. The counter still goes up, so a row can show a positive count
  // with negative earnings.
  EXPECT_EQ(t.FlipEarns, -30);
  EXPECT_EQ(t.BackFlipEarns, -10);
}

TEST(StuntTally, UnsentShiftAndStartJudging) {
  StuntTally t;
  t.PerfectStart(900);
  t.PerfectShifts(35);
  t.GoodShifts(2.5f);  // 17.5 rounds to 18
  // The three calls together raise this counter by one, yet leave its earnings at 0.
  EXPECT_EQ(t.CarsSmashedCounter, 1);
  EXPECT_EQ(t.CarsSmashedEarns, 0);
  // The inputs of 900 and 35 are held at 600 and 20.
  EXPECT_EQ(t.PerfectStartEarn, 600);
  EXPECT_EQ(t.PerfectShiftEarn, 20);
  EXPECT_EQ(t.GoodShiftsEarn, 18);
}

TEST(StuntTally, HugeOrBrokenValuesNeitherOverflowNorCount) {
  StuntTally t;
  // In C++, converting NaN or a number beyond the range of int is undefined, so the value has to
  // be checked before the conversion.
  t.WheelTearing(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(t.WheelTearsEarns, 0);
  t.WheelTearing(3e9f);
  // 3e9 is already above INT_MAX. The second call shows that the sum stays at the limit and does
  // not wrap to a negative number.
  t.WheelTearing(3e9f);
  EXPECT_EQ(t.WheelTearsEarns, INT_MAX);
  t.Smashed(INT_MIN);
  // The sum already stands at the lowest int, so another -5 must leave it there, while the counter
  // still moves to 2.
  t.Smashed(-5);
  EXPECT_EQ(t.CarsSmashedEarns, INT_MIN);
  EXPECT_EQ(t.CarsSmashedCounter, 2);
}

}  // namespace
}  // namespace game::level
