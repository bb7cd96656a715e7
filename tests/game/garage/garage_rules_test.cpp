// The garage's pure rules: the roster and a truck purchase, the level gift, the upgrade payment
// and label, the waiting time, the countdown, the hour-and-date rule and the growth step.
#include "game/garage/garage_rules.hpp"

#include <gtest/gtest.h>

#include "game/common/upgrades.hpp"

namespace game::garage {
namespace {

TEST(Roster, PricesCurrenciesAndLabelsOfTheTable) {
  EXPECT_EQ(roster(0).currency, Currency::None);
  EXPECT_EQ(price_label(0, false), "Free");
  // The second argument picks the language. Only the free truck's label changes with it; prices
  // keep their digits and sign.
  EXPECT_EQ(price_label(0, true), "مجاني");
  EXPECT_EQ(roster(3).price, 360000);
  EXPECT_EQ(roster(3).currency, Currency::Cash);
  EXPECT_EQ(price_label(3, true), "$360000");  // fixed text in both languages
  EXPECT_EQ(roster(8).price, 500);             // Van after Blaze at 1200
  EXPECT_EQ(roster(8).sprite, "Geez");
  EXPECT_EQ(roster(12).price, 2000);
  EXPECT_EQ(price_label(12, false), "G2000");
  // Counts over the table itself, so moving a truck to another currency fails here even if no row
  // above names that truck.
  int cash_trucks = 0;
  for (const RosterEntry& r : kRoster) cash_trucks += r.currency == Currency::Cash;
  EXPECT_EQ(cash_trucks, 3);
}

// A case gives the truck, its owned flag and both balances, then the outcome and the balances
// expected afterwards.
struct BuyCase {
  int truck;
  bool owned;
  int cash, geez;
  BuyOutcome outcome;
  int cash_after, geez_after;
};

class BuyTruck : public testing::TestWithParam<BuyCase> {};

// Both balances are checked on every row, so a refusal must hand back the amounts unchanged and a
// purchase must leave the other currency alone.
TEST_P(BuyTruck, PaysInTheTrucksCurrencyOnlyWhenTheBalanceCovers) {
  const BuyCase& c = GetParam();
  const BuyResult r = buy_truck(c.truck, c.owned, c.cash, c.geez);
  EXPECT_EQ(r.outcome, c.outcome);
  EXPECT_EQ(r.cash, c.cash_after);
  EXPECT_EQ(r.geez, c.geez_after);
}

// Truck 1 costs 170000 cash: one dollar less is refused even with 99999 Geez at hand, and the
// exact price leaves 0. Truck 4 costs 300 Geez and ignores cash. The free truck 0 counts as owned
// even with the flag false, and so do the positions -1 and 13 outside the roster, which keeps them
// from ever being charged.
INSTANTIATE_TEST_SUITE_P(Table, BuyTruck,
                         testing::Values(BuyCase{1, false, 169999, 99999, BuyOutcome::NotEnoughCash, 169999, 99999},
                                         BuyCase{1, false, 170000, 5, BuyOutcome::Bought, 0, 5},
                                         BuyCase{4, false, 999999, 299, BuyOutcome::NotEnoughGeez, 999999, 299},
                                         BuyCase{4, false, 0, 300, BuyOutcome::Bought, 0, 0},
                                         BuyCase{12, false, 0, 2000, BuyOutcome::Bought, 0, 0},
                                         BuyCase{2, true, 999999, 0, BuyOutcome::AlreadyOwned, 999999, 0},
                                         BuyCase{0, false, 100, 100, BuyOutcome::AlreadyOwned, 100, 100},
                                         BuyCase{13, false, 999999, 9999, BuyOutcome::AlreadyOwned, 999999, 9999},
                                         BuyCase{-1, false, 999999, 9999, BuyOutcome::AlreadyOwned, 999999, 9999}));

// The flag tells whether this level's gift was already taken: level 2 is due with false and not
// due with true. Levels 0 and 1 are not due even with the flag unset.
TEST(LevelGift, FromLevelTwoOncePerLevel) {
  EXPECT_FALSE(level_gift_due(0, false));
  EXPECT_FALSE(level_gift_due(1, false));
  EXPECT_TRUE(level_gift_due(2, false));
  EXPECT_FALSE(level_gift_due(2, true));
  EXPECT_TRUE(level_gift_due(4, false));
}

// The level is the one held now, and it also sets the price; highest is the level at which
// upgrading stops.
struct PayCase {
  int level, highest, cash, geez;
  UpgradePayment payment;
  int cash_after, geez_after;
};

class PayUpgrade : public testing::TestWithParam<PayCase> {};

TEST_P(PayUpgrade, CashFirstThenGeezMoneyTestedBeforeTheMaximum) {
  const PayCase& c = GetParam();
  const UpgradePaymentResult r = pay_upgrade(c.level, c.highest, c.cash, c.geez);
  EXPECT_EQ(r.payment, c.payment);
  EXPECT_EQ(r.cash, c.cash_after);
  EXPECT_EQ(r.geez, c.geez_after);
}

// The price is 600 cash or 6 Geez times the level. At level 1, 500 cash is short of 600, so 6 Geez
// go and 94 of 100 remain. At level 9 the prices are 5400 and 54. Because money is tested first,
// level 10 with 10000 cash answers Maxed and takes nothing, while level 10 with empty balances
// answers NotEnough.
INSTANTIATE_TEST_SUITE_P(Table, PayUpgrade,
                         testing::Values(PayCase{1, 10, 600, 0, UpgradePayment::Cash, 0, 0},
                                         PayCase{1, 10, 600, 100, UpgradePayment::Cash, 0,
                                                 100},  // cash even when Geez would do
                                         PayCase{1, 10, 500, 100, UpgradePayment::Geez, 500, 94},
                                         PayCase{9, 10, 5399, 54, UpgradePayment::Geez, 5399, 0},
                                         PayCase{9, 10, 5399, 53, UpgradePayment::NotEnough, 5399, 53},
                                         PayCase{10, 10, 10000, 0, UpgradePayment::Maxed, 10000, 0},
                                         PayCase{6, 6, 0, 36, UpgradePayment::Maxed, 0, 36},
                                         PayCase{10, 10, 0, 0, UpgradePayment::NotEnough, 0, 0}));

// The lowest level is 1, so a stored 0 also reads as 1. The top depends on the kind: 57 becomes 10
// for Speed but 6 for WheelSize.
TEST(UpgradeLevel, StoredLevelsOutsideTheRangeReadAtItsEnds) {
  EXPECT_EQ(safe_upgrade_level(UpgradeKind::Speed, 0), 1);
  EXPECT_EQ(safe_upgrade_level(UpgradeKind::Speed, -3), 1);
  EXPECT_EQ(safe_upgrade_level(UpgradeKind::Speed, 57), 10);
  EXPECT_EQ(safe_upgrade_level(UpgradeKind::WheelSize, 57), 6);
  EXPECT_EQ(safe_upgrade_level(UpgradeKind::Brake, 4), 4);
}

// Labels follow the same price rule as the payment: level 3 gives 600 x 3 = 1800 and 6 x 3 = 18.
// The second argument alone decides when the label turns to "Maxed Out", so level 6 is the end
// only where the highest is 6.
TEST(UpgradeLabel, PricesOfTheLevelOrMaxedOut) {
  EXPECT_EQ(upgrade_price_label(2, 10, false), "$1200 Or G12");
  EXPECT_EQ(upgrade_price_label(3, 10, true), "$1800او جيز18");
  EXPECT_EQ(upgrade_price_label(5, 6, false), "$3000 Or G30");
  EXPECT_EQ(upgrade_price_label(6, 6, false), "Maxed Out");
  EXPECT_EQ(upgrade_price_label(9, 10, false), "$5400 Or G54");
  EXPECT_EQ(upgrade_price_label(10, 10, false), "Maxed Out");
  EXPECT_EQ(upgrade_price_label(10, 10, true), "اكتمل");
}

TEST(DeliveryMinutes, HalfTheCounterUpTo101ThenFifty) {
  // Integer division drops the half, so 7 gives 3 and 101 gives 50. The cap first matters at 102,
  // whose half would be 51.
  const std::pair<int, int> cases[] = {{6, 3}, {7, 3}, {8, 4}, {100, 50}, {101, 50}, {102, 50}, {500, 50}};
  for (auto [counter, w] : cases) EXPECT_EQ(delivery_minutes(counter), w) << counter;
}

TEST(Countdown, RunsToWMinutesAndSixtySecondsAfterTheStart) {
  // Started at 10:00:30 with W = 3: the target minute is 3, the start second 30.
  struct Row {
    int minute, second;
    const char* label;  // nullptr: due
  };
  // The wait ends at 10:04:30, which is 240 seconds after the start and shows as 3:60. The seconds
  // part runs from 60 down to 1, never 0, so 3:1 at 1:29 is followed by 2:60 at 1:30. Single
  // digits are not padded.
  const Row rows[] = {{0, 30, "3:60"},  {0, 40, "3:50"}, {1, 29, "3:1"},  {1, 30, "2:60"},
                      {3, 59, "0:31"},  {4, 0, "0:30"},  {4, 29, "0:1"},  {4, 30, nullptr},
                      {4, 59, nullptr}, {5, 0, nullptr}, {9, 10, nullptr}};
  for (const Row& r : rows) {
    const Countdown c = countdown(3, r.minute, r.second, 30);
    if (r.label) {
      EXPECT_FALSE(c.due) << r.minute << ":" << r.second;
      // The label is checked only while the countdown runs; a due row tests the flag alone.
      EXPECT_EQ(countdown_label(c), r.label) << r.minute << ":" << r.second;
    } else {
      EXPECT_TRUE(c.due) << r.minute << ":" << r.second;
    }
  }
}

TEST(HourAndDate, AnyChangeOfHourOrDateFinishes) {
  // The stamp ends with hour, day, month, year, while LocalDateTime begins with year, month, day.
  // Mixing the two orders still compiles.
  const DeliveryStamp stamp{63, 10, 27, 12, 2026};
  using T = engine::services::LocalDateTime;
  // Minutes and seconds do not matter to this rule: the last second of the same hour is still
  // unfinished.
  EXPECT_FALSE(finished_by_hour_and_date(stamp, T{2026, 12, 27, 10, 59, 59}));
  EXPECT_TRUE(finished_by_hour_and_date(stamp, T{2026, 12, 27, 11, 0, 0}));  // next hour
  EXPECT_TRUE(finished_by_hour_and_date(stamp, T{2026, 12, 27, 9, 30, 0}));  // set back
  EXPECT_TRUE(finished_by_hour_and_date(stamp, T{2026, 12, 28, 10, 0, 0}));  // next day
  EXPECT_TRUE(finished_by_hour_and_date(stamp, T{2026, 11, 27, 10, 0, 0}));
  EXPECT_TRUE(finished_by_hour_and_date(stamp, T{2027, 12, 27, 10, 0, 0}));
  EXPECT_TRUE(finished_by_hour_and_date({0, 23, 31, 12, 2026}, T{2027, 1, 1, 0, 0, 0}));  // midnight
}

// The second argument is the number of steps to apply and the third the level reached: 1 gives 1,
// 2 more give 3, and -3 returns to 0. Each step adds 0.05 to the wheel scale, 0.1 to the collider
// height and 0.02 to the suspension, and lowers wheels and axles by 0.1.
TEST(GrowChassis, OneStepUpAndBackAndTheExtensions) {
  Chassis c;
  c.wheel_scales = {engine::Vec3(1), engine::Vec3(1)};
  c.wheel_positions = {{-1, 0.8f, 1}, {1, 0.8f, 1}};
  c.collider_positions = c.wheel_positions;
  c.axle_positions = {{0, 0.8f, 1}};
  c.axle_extensions = {false, false};
  c.collider_size = {2, 1.5f, 4};
  c.suspension_distances = {0.3f, 0.3f};
  grow_chassis(c, 1, 1);
  EXPECT_FLOAT_EQ(c.wheel_scales[1].y, 1.05f);
  EXPECT_FLOAT_EQ(c.wheel_positions[0].y, 0.7f);
  EXPECT_FLOAT_EQ(c.axle_positions[0].y, 0.7f);
  EXPECT_FLOAT_EQ(c.collider_size.y, 1.6f);
  EXPECT_FLOAT_EQ(c.collider_size.x, 2);
  EXPECT_FLOAT_EQ(c.suspension_distances[0], 0.32f);
  EXPECT_FALSE(c.axle_extensions[0]);
  // Wheel and collider positions are separate lists here, though on the display truck a wheel and
  // its collider are one object. Copying them before each call keeps them equal, as they would be
  // there.
  c.collider_positions = c.wheel_positions;
  grow_chassis(c, 2, 3);
  // The extensions follow the level: off at 1, on at 3 and off again at 0.
  EXPECT_TRUE(c.axle_extensions[0] && c.axle_extensions[1]);
  c.collider_positions = c.wheel_positions;
  grow_chassis(c, -3, 0);
  // Going up and back in float steps leaves small rounding, so these checks use a tolerance
  // instead of EXPECT_FLOAT_EQ.
  EXPECT_NEAR(c.wheel_scales[0].x, 1, 1e-5f);
  EXPECT_NEAR(c.wheel_positions[1].y, 0.8f, 1e-5f);
  EXPECT_NEAR(c.collider_size.y, 1.5f, 1e-5f);
  EXPECT_NEAR(c.suspension_distances[1], 0.3f, 1e-5f);
  EXPECT_FALSE(c.axle_extensions[0]);
}

}  // namespace
}  // namespace game::garage
