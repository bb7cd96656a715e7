// Rounding, the truck table, the text choice and the class-wide hand-off values.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/prefs/prefs.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/rounding.hpp"
#include "game/common/text_choice.hpp"
#include "game/common/trucks.hpp"

namespace game {
namespace {

// Covers small shared rules: rounding to int, truck index checks, the choice between two languages
// and the static values that screens pass to each other. The rounding and truck tests are pure
// calls. The text tests go through the shared prefs and the hand-off test through static members,
// so both set up a known state first.
TEST(RoundHalfEvenTest, Table) {
  struct Case {
    double in;
    int out;
  };
  // Ties go to the even neighbour, on both sides of zero: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
  // -2. std::round would turn 2.5 into 3.
  const Case cases[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},   {3.5, 4},  {-0.5, 0},
                        {-1.5, -2},  {-2.5, -2}, {0.49, 0},  {0.51, 1}, {2.4999, 2},
                        {-2.51, -3}, {7.0, 7},   {-7.0, -7}, {0.0, 0},  {1e6 + 0.5, 1000000}};
  for (const Case& c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

TEST(RoundHalfEvenTest, SaturatesInsteadOfOverflowing) {
  // Converting a double outside int's range is undefined in C++, so the limits must be applied
  // before the cast. NaN has no nearer end and gives 0.
  EXPECT_EQ(round_half_even(1e12), INT_MAX);
  EXPECT_EQ(round_half_even(-1e12), INT_MIN);
  EXPECT_EQ(round_half_even(std::numeric_limits<double>::infinity()), INT_MAX);
  EXPECT_EQ(round_half_even(std::nan("")), 0);
}

TEST(TruckTableTest, IndexOrderAndSafeIndex) {
  EXPECT_EQ(TruckCount, 13);
  EXPECT_EQ(truck_name(truck::Bandit), "Bandit");
  EXPECT_EQ(truck_name(truck::Blaze), "Blaze");
  EXPECT_EQ(truck_name(truck::Van), "Van");
  EXPECT_EQ(truck_name(truck::RockCrawler), "RockCrawler");
  EXPECT_EQ(truck_name(truck::Baja), "Baja");
  EXPECT_EQ(safe_truck_index(0), 0);
  EXPECT_EQ(safe_truck_index(12), 12);
  // With 13 trucks the last valid index is 12; anything outside falls back to 0, and
  // truck_name(99) below still returns a name.
  EXPECT_EQ(safe_truck_index(13), 0);
  EXPECT_EQ(safe_truck_index(-1), 0);
  EXPECT_EQ(safe_truck_index(INT_MAX), 0);
  EXPECT_EQ(truck_name(99), "Bandit");
}

class TextChoiceTest : public testing::Test {
 protected:
  // Runs before each test, because the prefs object is shared and the first test relies on the
  // language flag being unset.
  void SetUp() override { engine::prefs_use_memory(); }
  engine::Prefs& prefs() { return engine::prefs(); }
};

TEST_F(TextChoiceTest, ArabicOnlyWhenTheFlagIsExactlyOne) {
  EXPECT_FALSE(arabic(prefs()));
  EXPECT_EQ(choose_text(prefs(), "Open", "مفتوح"), "Open");

  prefs().set_int(keys::ArabicLanguage, 1);
  EXPECT_TRUE(arabic(prefs()));
  // Logical text comes back untouched: shaping is the drawing code's job.
  EXPECT_EQ(choose_text(prefs(), "Open", "مفتوح"), "مفتوح");

  prefs().set_int(keys::ArabicLanguage, 2);
  EXPECT_FALSE(arabic(prefs()));
  prefs().set_int(keys::ArabicLanguage, 0);
  EXPECT_EQ(choose_text(prefs(), "Open", "مفتوح"), "Open");
}

TEST_F(TextChoiceTest, ByAFlagReadOnce) {
  // This overload takes the flag itself, so a caller can read the prefs once and choose many
  // texts.
  EXPECT_EQ(choose_text(true, "Hard", "صعب"), "صعب");
  EXPECT_EQ(choose_text(false, "Hard", "صعب"), "Hard");
}

TEST(HandoffTest, StartValuesAndReset) {
  // The values are static and outlive a test, so the start values are checked only after a reset.
  reset_handoff_values();
  EXPECT_EQ(current_mode(), Mode::Career);
  EXPECT_EQ(handoff::SellectControlDeck::CurrentState, 0);
  EXPECT_EQ(handoff::SellectEventCityDeck::CurrentState, 0);
  EXPECT_EQ(handoff::SelectClass::Class, 0);

  // Nonzero values are written first, so that the zeros checked further down are the work of the
  // second reset.
  handoff::SelectModeControl::IsJam = true;
  handoff::SellectControlDeck::CurrentState = 6;
  handoff::SellectControlDeck::currentlock = 1;
  handoff::SellectEventCityDeck::CurrentState = 2;
  handoff::SelectClass::Class = 4;
  handoff::CarNew::Cash = 500;
  handoff::CarNew::carsleft = 3;
  handoff::CarNewEvent::Cash = 7;
  handoff::CarNewEvent::carsleft = 1;
  handoff::Car::Cash = 75;
  handoff::Car::carsleft = 2;
  EXPECT_EQ(current_mode(), Mode::Jam);

  reset_handoff_values();
  EXPECT_FALSE(handoff::SelectModeControl::IsRacing || handoff::SelectModeControl::IsJam ||
               handoff::SelectModeControl::IsFreeStyle);
  EXPECT_EQ(handoff::SellectControlDeck::CurrentState, 0);
  EXPECT_EQ(handoff::SellectControlDeck::currentlock, 0);
  EXPECT_EQ(handoff::SellectEventCityDeck::CurrentState, 0);
  EXPECT_EQ(handoff::SelectClass::Class, 0);
  EXPECT_EQ(handoff::CarNew::Cash + handoff::CarNew::carsleft + handoff::CarNewEvent::Cash +
                handoff::CarNewEvent::carsleft + handoff::Car::Cash + handoff::Car::carsleft,
            0);
}

}  // namespace
}  // namespace game
