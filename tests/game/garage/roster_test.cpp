// The garage panel's first run, its level gift, buying and choosing a truck.
#include <gtest/gtest.h>

#include "game/common/keys.hpp"
#include "garage_fixture.hpp"

namespace game::testing_garage {
namespace {

using GaragePanel = GarageTest;

// Drives the garage panel against the preference store and checks both sides of each action: what
// the panel shows and what it leaves stored. Values a test stores before make_panel are what the
// panel starts from, while those stored afterwards show what an action reads for itself. Browsing
// moves the shown truck, and buying or choosing makes it the current one, in the panel and in the
// store. The menu double records the truck it is told of, and the mixer records the sounds.
TEST_F(GaragePanel, FreshSaveGivesTenGeezCashZeroAndTruckZero) {
  make_panel();
  EXPECT_EQ(prefs().get_int(keys::Geez), 10);
  EXPECT_TRUE(shown(panel->FirstTimeFreeGeez));
  EXPECT_EQ(prefs().get_int(keys::MyCash), 0);
  EXPECT_TRUE(prefs().has_key(keys::MyCash));
  EXPECT_TRUE(prefs().has_key(keys::Car0(0)));
  // Truck 0 is current in the panel while no choice is stored: the key appears once a truck is
  // bought or chosen, so a reader of the store has to cope with its absence.
  EXPECT_FALSE(prefs().has_key(keys::CurCar));
  EXPECT_EQ(text(panel->curpricegui), "Free");
  EXPECT_EQ(text(panel->GeezLabel), "10");
  EXPECT_EQ(text(panel->mycash), "$0");
  EXPECT_FALSE(shown(panel->FreeGeezPlayerLevelPanel));
  EXPECT_TRUE(shown(panel->owned));
  EXPECT_EQ(panel->CurCar, 0);
  // Upgrade kinds count from 1, so 1 is a real selection (speed), not an empty one.
  EXPECT_EQ(panel->CurUpgrade, 1);
  // The first-run values were there when the set-up ran: the bars show truck 0's.
  EXPECT_NEAR(panel->CarSpeed->value(), prefs().get_float(keys::Speed(0)) / 100.0f, 1e-6f);
  EXPECT_FLOAT_EQ(panel->CurAccelValue, prefs().get_float(keys::CarAccel(0)));
  EXPECT_TRUE(menu->badge_counts.empty());
  panel->CloseFreeGeezPanel();
  EXPECT_FALSE(shown(panel->FirstTimeFreeGeez));
}

TEST_F(GaragePanel, StoredGeezIsReadAndNoGiftPanel) {
  prefs().set_int(keys::Geez, 3);
  make_panel();
  EXPECT_EQ(panel->Geez, 3);
  EXPECT_FALSE(shown(panel->FirstTimeFreeGeez));
}

TEST_F(GaragePanel, LevelGiftOncePerLevelAndASkippedLevelsGiftIsLost) {
  struct Visit {
    int level;
    int geez_after;
    bool panel;
  };
  prefs().set_int(keys::Geez, 20);
  // level 1: nothing; level 2: +5; level 2 again: nothing; level 4 (3 skipped): +5 only.
  for (const Visit& v : {Visit{1, 20, false}, Visit{2, 25, true}, Visit{2, 25, false}, Visit{4, 30, true}}) {
    prefs().set_int(keys::PlayerLevel, v.level);
    e.build([&] { e.create_object("Panel")->add_component<CustomiseControlDeck>(); });
    // The gift is given while the new panel runs its first frame, so the store is read only after
    // this step.
    e.step(1 / 60.0f);
    EXPECT_EQ(prefs().get_int(keys::Geez), v.geez_after) << v.level;
  }
  // Each gift leaves a key for its own level. Going from 2 to 4 writes the key of 4 and does not
  // fill in that of 3.
  EXPECT_TRUE(prefs().has_key(keys::GeezPlayerLevel(2)));
  EXPECT_FALSE(prefs().has_key(keys::GeezPlayerLevel(3)));
  EXPECT_TRUE(prefs().has_key(keys::GeezPlayerLevel(4)));
}

TEST_F(GaragePanel, LevelGiftShowsItsPanel) {
  prefs().set_int(keys::PlayerLevel, 3);
  make_panel();
  EXPECT_TRUE(shown(panel->FreeGeezPlayerLevelPanel));
  // Both gifts land in one start: 10 Geez for a save without any, plus 5 for level 3, and the
  // label shows the sum.
  EXPECT_EQ(text(panel->GeezLabel), "15");
  panel->CloseFreeGeezPlayerLevelPanel();
  EXPECT_FALSE(shown(panel->FreeGeezPlayerLevelPanel));
}

// One row of the purchase table. The label field is compared on bought rows only; a refused row is
// checked against the label texts taken just before the call.
struct BuyCase {
  int truck;
  int cash, geez;
  bool bought;
  int cash_after, geez_after;
  const char* label;  // the balance label after it ("" when untouched)
  const char* message;
};

class BuyNow : public GarageTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyNow, BalancesKeysCurrentTruckLabelsPopUpAndSound) {
  const BuyCase& c = GetParam();
  // Stored before make_panel, so that the ownership is there when the panel starts.
  prefs().set_int(keys::Car0(2), 1);  // truck 2 owned
  make_panel();
  // The balances are read from the store at the purchase, not from what the panel held.
  prefs().set_int(keys::MyCash, c.cash);
  prefs().set_int(keys::Geez, c.geez);
  // Taken after the balances change in the store, yet the labels still hold their start texts,
  // "$0" and "10". A cash purchase must leave the Geez label at "10" even though the row stored
  // 50.
  const std::string cash_label = text(panel->mycash), geez_label = text(panel->GeezLabel);
  // This is the truck on show, the one BuyNow acts on; setting it directly saves browsing to it.
  panel->randmaterial = c.truck;
  // Drops earlier sounds, so the one-shot list below belongs to this purchase alone.
  mixer.clear_played();
  panel->BuyNow();
  EXPECT_EQ(prefs().get_int(keys::MyCash), c.cash_after);
  EXPECT_EQ(prefs().get_int(keys::Geez), c.geez_after);
  EXPECT_EQ(text(panel->message), c.message);
  EXPECT_TRUE(shown(panel->internetmessage));
  if (c.bought) {
    EXPECT_EQ(prefs().get_int(keys::CurCar), c.truck);
    EXPECT_EQ(panel->CurCar, c.truck);
    EXPECT_TRUE(prefs().has_key(keys::Car0(c.truck)));
    EXPECT_TRUE(panel->truckowned[static_cast<std::size_t>(c.truck)]);
    EXPECT_FALSE(panel->IsBuy);
    EXPECT_EQ(text(panel->buy), "Set");
    EXPECT_TRUE(shown(panel->owned) && shown(panel->UpgradeButton) && shown(panel->CustomiseBodyButton));
    // Trucks 0 to 3 are priced in cash and later ones in Geez, which decides the label that must
    // change and the one that must not.
    const bool cash_truck = c.truck <= 3;
    // The label after a purchase is the bare number, without the "$" of the start text: 400000
    // less 360000 for truck 3 reads "40000".
    EXPECT_EQ(text(cash_truck ? panel->mycash : panel->GeezLabel), c.label);
    EXPECT_EQ(text(cash_truck ? panel->GeezLabel : panel->mycash), cash_truck ? geez_label : cash_label);
    EXPECT_EQ(menu->cur_mat, std::vector<int>{c.truck});
    EXPECT_TRUE(one_shots().empty());
  } else {
    EXPECT_FALSE(prefs().has_key(keys::CurCar));
    EXPECT_EQ(panel->CurCar, 0);
    // Trucks 0 and 2 were owned before the call, by the first run and by the set-up above, so
    // their keys exist even though the purchase is refused.
    if (c.truck != 2 && c.truck != 0) {
      EXPECT_FALSE(prefs().has_key(keys::Car0(c.truck)));
    }
    EXPECT_EQ(text(panel->mycash), cash_label);
    EXPECT_EQ(text(panel->GeezLabel), geez_label);
    EXPECT_TRUE(menu->cur_mat.empty());
    EXPECT_EQ(one_shots(), std::vector<std::string>{"wrongclick"});
  }
}

// The rows sit on the price edges: 169999 is refused and 170000 buys, so holding exactly the price
// is enough. The two owned trucks come with ample money, which means their refusal cannot stem
// from a shortage.
INSTANTIATE_TEST_SUITE_P(Table, BuyNow,
                         ::testing::Values(BuyCase{1, 169999, 50, false, 169999, 50, "", "Not Enough Cash!"},
                                           BuyCase{1, 170000, 50, true, 0, 50, "0", "Got yourself a new Truck!"},
                                           BuyCase{3, 400000, 0, true, 40000, 0, "40000", "Got yourself a new Truck!"},
                                           BuyCase{4, 999999, 299, false, 999999, 299, "", "Not Enough Geez!"},
                                           BuyCase{4, 0, 300, true, 0, 0, "0", "Got yourself a new Truck!"},
                                           BuyCase{12, 0, 2000, true, 0, 0, "0", "Got yourself a new Truck!"},
                                           BuyCase{2, 999999, 9999, false, 999999, 9999, "", "Truck already owned!"},
                                           BuyCase{0, 999999, 9999, false, 999999, 9999, "", "Truck already owned!"}));

TEST_F(GaragePanel, BuytruckChoosesAnOwnedTruckAndBuysAnotherArabicTexts) {
  prefs().set_int(keys::ArabicLanguage, 1);
  prefs().set_int(keys::Car0(5), 1);
  make_panel();
  EXPECT_EQ(text(panel->curpricegui), "مجاني");
  // Five steps right from truck 0 reach truck 5, stored as owned above, so the button offers to
  // choose it.
  for (int i = 0; i < 5; ++i) panel->GoRight();
  EXPECT_EQ(text(panel->buy), "حدد");
  // On an owned truck this call only makes it the current one; on the next truck, which is not
  // owned, the same call tries to buy.
  panel->Buytruck();
  EXPECT_EQ(prefs().get_int(keys::CurCar), 5);
  EXPECT_EQ(text(panel->message), "تم تحديد السياره الوحش الحاليه");
  EXPECT_TRUE(panel->message->arabic_form.has_value());
  EXPECT_EQ(menu->cur_mat, std::vector<int>{5});
  panel->GoRight();
  EXPECT_TRUE(panel->IsBuy);
  EXPECT_EQ(text(panel->buy), "اشتري");
  EXPECT_EQ(text(panel->curpricegui), "G900");
  panel->Buytruck();  // 10 Geez: refused
  EXPECT_EQ(text(panel->message), "ليس لديك ما يكفي للشراء");
  EXPECT_EQ(prefs().get_int(keys::CurCar), 5);
  // Browsing away without buying leaves the stored truck as it was.
  panel->GoLeft();
  // Two steps left from truck 6 show truck 4, while the stored choice stays 5.
  panel->GoLeft();
  EXPECT_EQ(prefs().get_int(keys::CurCar), 5);
}

TEST_F(GaragePanel, PopUpHidesAfterFiveSeconds) {
  make_panel();
  panel->SetNow();
  EXPECT_EQ(text(panel->message), "Sat Current Truck!");
  // 4.9 s and then 5.1 s straddle the limit, leaving a tenth of a second on each side for frame
  // rounding.
  frames(4.9f);
  EXPECT_TRUE(shown(panel->internetmessage));
  frames(0.2f);
  EXPECT_FALSE(shown(panel->internetmessage));
}

}  // namespace
}  // namespace game::testing_garage
