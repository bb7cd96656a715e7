// The upgrade view: purchases paid in cash or Geez, applied at once or delivered, the maximum,
// damaged stored levels, the price labels, the tabs and the bars.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/common/keys.hpp"
#include "game/common/upgrades.hpp"
#include "garage_fixture.hpp"

namespace game::testing_garage {
namespace {

// Exercises the garage's upgrade view, where a purchase takes cash if there is enough and Geez
// otherwise. A stored counter of paid purchases decides what follows: the first five raise the
// truck's level and value at once, while the sixth is paid for but starts a delivery and leaves
// both unchanged. Levels and values are stored per kind and truck, and the price label, bars and
// buttons are redrawn from them. The table covers single purchases, the later tests sequences and
// display.
struct PurchaseCase {
  const char* name;
  int cash, geez, level, kind, counter;
  // expected
  int cash_after, geez_after, level_after;
  bool applied;       // the value rose by one step
  bool delivery;      // a delivery started
  const char* label;  // the price label after it
  const char* popup;  // the upgrade pop-up ("" none)
};

class Purchase : public GarageTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, PaysAppliesOrDelivers) {
  const PurchaseCase& c = GetParam();
  const UpgradeKind kind = static_cast<UpgradeKind>(c.kind);
  make_panel();
  // Stored after the panel has started, so the view has to take balances, counter and level from
  // the store when it opens or buys.
  prefs().set_int(keys::MyCash, c.cash);
  prefs().set_int(keys::Geez, c.geez);
  prefs().set_int(keys::UpgradeDeliveryCounter, c.counter);
  prefs().set_int(keys::UpgradeLevel(kind, 0), c.level);
  // Read after make_panel, since the first run is what writes truck 0's values.
  const float before = prefs().get_float(keys::TruckValue(kind, 0));
  panel->ShowUpgradeContainer();
  select(c.kind);
  panel->PurchaseCurUpgrade();

  EXPECT_EQ(prefs().get_int(keys::MyCash), c.cash_after);
  EXPECT_EQ(prefs().get_int(keys::Geez), c.geez_after);
  // A level_after of -1 marks a damaged stored level that a refusal leaves as it is. The panel's
  // own field holds the level brought into range: 57 for wheels, whose highest is 6, reads 6 while
  // the store keeps 57.
  EXPECT_EQ(prefs().get_int(keys::UpgradeLevel(kind, 0)), c.level_after == -1 ? c.level : c.level_after);
  EXPECT_EQ(panel->level_field(c.kind),
            c.level_after == -1 ? std::clamp(c.level, 1, upgrade_rule(kind).highest_level) : c.level_after);
  // The value moves by one step of the kind's rule, and only if the purchase was applied; a
  // delivery has taken the money but not touched it. The sum is done in float like the stored
  // value, which allows an exact comparison.
  const float expected = c.applied ? before + upgrade_rule(kind).step : before;  // single precision
  EXPECT_EQ(prefs().get_float(keys::TruckValue(kind, 0)), expected);
  EXPECT_EQ(text(panel->CurUpgradePrice), c.label);
  if (*c.popup) {
    EXPECT_TRUE(shown(panel->UpgradeMessage));
    EXPECT_EQ(text(panel->UpgradeMessageLabel), c.popup);
  } else {
    EXPECT_FALSE(shown(panel->UpgradeMessage));
  }
  EXPECT_EQ(shown(panel->WorkIsDone), c.applied);
  EXPECT_EQ(prefs().get_bool(keys::UpgradeDeliveryInProgress(0, c.kind)), c.delivery);
  // The counter rises for each paid purchase, delivered ones included, and stays put after a
  // refusal.
  const bool paid = c.cash_after != c.cash || c.geez_after != c.geez;
  EXPECT_EQ(prefs().get_int(keys::UpgradeDeliveryCounter), c.counter + (paid ? 1 : 0));
  // A refusal, even at the maximum, leaves the button visible; it is hidden just while this kind
  // is being delivered.
  EXPECT_EQ(shown(panel->PurchaseUpgradeButton), !c.delivery);
  if (c.delivery) {
    EXPECT_EQ(text(panel->DeliveryProgressTime), "3:60");
  }
}

// The price is the current level times 600 in cash or times 6 in Geez, so level 9 costs 54 Geez
// and level 5 costs 3000; holding exactly that much is enough. With 500 in cash at level 1 the
// whole price comes from Geez, 100 to 94, and the cash is not touched. At the top level without
// money the shortage is reported, not the maximum, so the money is tested first.
INSTANTIATE_TEST_SUITE_P(
    Table, Purchase,
    ::testing::Values(
        PurchaseCase{"exact_cash", 600, 100, 1, 1, 0, 0, 100, 2, true, false, "$1200 Or G12", "Speed Upgraded!"},
        PurchaseCase{"geez_when_cash_short", 500, 100, 1, 2, 0, 500, 94, 2, true, false, "$1200 Or G12",
                     "Acceleration Upgraded!"},
        PurchaseCase{"exact_geez", 0, 54, 9, 3, 3, 0, 0, 10, true, false, "Maxed Out", "Brakes Upgraded!"},
        PurchaseCase{"wheels_max_at_6", 3000, 0, 5, 5, 4, 0, 0, 6, true, false, "Maxed Out", "Wheels Size Upgraded!"},
        PurchaseCase{"not_enough", 599, 5, 1, 4, 0, 599, 5, 1, false, false, "$600 Or G6", "Not Enough Cash or Geez"},
        PurchaseCase{"maxed_with_money", 10000, 0, 10, 1, 0, 10000, 0, 10, false, false, "Maxed Out",
                     "Upgrade Maxed Out!"},
        PurchaseCase{"maxed_without_money", 0, 0, 10, 2, 0, 0, 0, 10, false, false, "Maxed Out",
                     "Not Enough Cash or Geez"},
        PurchaseCase{"stored_0_reads_1", 600, 0, 0, 1, 0, 0, 0, 2, true, false, "$1200 Or G12", "Speed Upgraded!"},
        PurchaseCase{"stored_57_reads_max", 99999, 0, 57, 5, 0, 99999, 0, -1, false, false, "Maxed Out",
                     "Upgrade Maxed Out!"},
        PurchaseCase{"sixth_delivers", 600, 0, 1, 1, 5, 0, 0, 1, false, true, "$600 Or G6", ""}),
    [](const ::testing::TestParamInfo<PurchaseCase>& i) { return std::string(i.param.name); });

using Upgrades = GarageTest;

TEST_F(Upgrades, ArabicLabelOfAccelerationAtThree) {
  prefs().set_int(keys::ArabicLanguage, 1);
  // The first frame is held back so that both levels are in the store before the panel starts.
  make_panel(false);
  // Speed gets a different level on purpose: a label built from the wrong kind would read 4200,
  // not the 1800 of acceleration at level 3.
  prefs().set_int(keys::CurSpeedUpgrade(0), 7);
  prefs().set_int(keys::CurAccelUpgrade(0), 3);
  e.step(1 / 60.0f);
  panel->ShowUpgradeContainer();
  panel->SelectAccelUpgrade();
  EXPECT_EQ(text(panel->CurUpgradePrice), "$1800او جيز18");
  EXPECT_EQ(text(panel->UpgradeHeader), "التسارع");
  EXPECT_TRUE(shown(panel->AccelSelectSprite));
  EXPECT_FALSE(shown(panel->SpeedSelectSprite));
  EXPECT_EQ(panel->CurUpgrade, 2);
}

TEST_F(Upgrades, BarsOfTheShownTruckRefreshedAfterARefusal) {
  make_panel();
  panel->ShowUpgradeContainer();
  // The largest value the game writes fills the bar to 12900/13000 (a stored 13000 reads 12900).
  prefs().set_float(keys::CarAccel(0), 12900);
  prefs().set_int(keys::MyCash, 0);
  prefs().set_int(keys::Geez, 0);
  // Both balances are zero, so this is refused, yet the bars are read from the store again,
  // acceleration included although speed is the selected kind.
  panel->PurchaseCurUpgrade();
  EXPECT_EQ(text(panel->UpgradeMessageLabel), "Not Enough Cash or Geez");
  EXPECT_NEAR(panel->CarAccel->value(), 12900.0f / 13000.0f, 1e-6f);
  prefs().set_float(keys::CarAccel(0), 13000);
  // This call redraws the bars as well, so the new stored value is picked up without another
  // purchase.
  panel->DeleteThis();
  EXPECT_NEAR(panel->CarAccel->value(), 12900.0f / 13000.0f, 1e-6f);
}

TEST_F(Upgrades, FirstFivePurchasesApplyTheSixthDelivers) {
  make_panel();
  prefs().set_int(keys::MyCash, 100000);
  panel->ShowUpgradeContainer();
  // Each kind has its own level but all share one counter, so five purchases at level 1 cost 600
  // each and use up the immediate ones.
  for (int kind : {1, 2, 3, 4, 5}) {
    select(kind);
    panel->PurchaseCurUpgrade();
  }
  EXPECT_EQ(prefs().get_int(keys::UpgradeDeliveryCounter), 5);
  for (int kind : {1, 2, 3, 4, 5})
    EXPECT_EQ(prefs().get_int(keys::UpgradeLevel(static_cast<UpgradeKind>(kind), 0)), 2) << kind;
  panel->SelectSpeedUpgrade();
  panel->PurchaseCurUpgrade();
  // Speed was paid for at level 2, for 1200, but the level stays at 2 while the delivery is under
  // way.
  EXPECT_EQ(prefs().get_int(keys::CurSpeedUpgrade(0)), 2);
  EXPECT_EQ(prefs().get_int(keys::MyCash), 100000 - 5 * 600 - 1200);
  EXPECT_TRUE(prefs().get_bool(keys::UpgradeDeliveryInProgress(0, 1)));
  EXPECT_EQ(prefs().get_int(keys::UpgradeDeliveryCounter), 6);
  EXPECT_EQ(panel->UpgradeDeliveryMinutes, 3);
  EXPECT_TRUE(shown(panel->DeliveryInProgressLabel));
  EXPECT_TRUE(shown(panel->ShowAdsButton) && shown(panel->DeliverNowGeezButton));
  // The view closes and opens again: the kind under way keeps its purchase button hidden.
  panel->BackFromUpgrade();
  // Leaving the view ends its delivery check; the stored progress flag remains, and from it the
  // reopened view shows the delivery again.
  EXPECT_FALSE(panel->delivery_checking());
  panel->ShowUpgradeContainer();
  EXPECT_FALSE(shown(panel->PurchaseUpgradeButton));
  EXPECT_TRUE(shown(panel->DeliveryInProgressLabel));
  // The progress flag is kept per truck and kind, so a speed delivery does not block brakes.
  panel->SelectBrakeUpgrade();  // another kind can be bought meanwhile
  EXPECT_TRUE(shown(panel->PurchaseUpgradeButton));
  EXPECT_FALSE(shown(panel->DeliveryInProgressLabel));
  EXPECT_EQ(menu->calls.front(), "HideDeliveryReadyIndecator");
}

TEST_F(Upgrades, AnUpgradeReachesTheStoredValuesOfTheTruck) {
  prefs().set_int(keys::Car0(3), 1);
  make_panel();
  // Three steps right show truck 3, and the upgrade must go to that truck's keys although it was
  // never chosen as the current one.
  for (int i = 0; i < 3; ++i) panel->GoRight();
  prefs().set_int(keys::MyCash, 600);
  const float speed = prefs().get_float(keys::Speed(3));
  panel->ShowUpgradeContainer();
  // No kind is selected first: the view starts on speed, whose first upgrade costs exactly the 600
  // stored above.
  panel->PurchaseCurUpgrade();
  EXPECT_EQ(prefs().get_float(keys::Speed(3)), speed + 0.5f);
  EXPECT_EQ(prefs().get_int(keys::CurSpeedUpgrade(3)), 2);
  // The speed bar is the stored value over 100, so one step of 0.5 moves it by 0.005.
  EXPECT_NEAR(panel->CarSpeed->value(), (speed + 0.5f) / 100.0f, 1e-6f);
}

}  // namespace
}  // namespace game::testing_garage
