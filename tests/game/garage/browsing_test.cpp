// Browsing the roster on the display truck: the growth steps, the strut poses, the ends of the
// roster, the start-up truck, the arrows and the view switches.
#include <gtest/gtest.h>

#include "game/common/keys.hpp"
#include "garage_fixture.hpp"

namespace game::testing_garage {
namespace {

using Browsing = GarageTest;

TEST_F(Browsing, ZeroToTwelveAndBackReturnsTheChassis) {
  make_panel();
  const ChassisForm start = chassis();
  // Drops the start-up's sounds, so that the count below holds one click for each of the twelve
  // moves.
  mixer.clear_played();
  for (int i = 0; i < 12; ++i) panel->GoRight();
  EXPECT_EQ(panel->randmaterial, 12);
  EXPECT_EQ(panel->CurCar, 12);
  EXPECT_EQ(one_shots().size(), 12u);
  // Five steps up, then trucks 5 to 12 keep truck 5's chassis.
  EXPECT_NEAR(panel->AllWheelSize[0]->transform().local_scale().x, 1.25f, 1e-5f);
  EXPECT_NEAR(panel->truckcollider->size().y, 1.0f, 1e-5f);
  for (int i = 0; i < 12; ++i) panel->GoLeft();
  EXPECT_EQ(panel->randmaterial, 0);
  // Going back, only the five moves from truck 5 down to 0 may shrink the chassis. If the moves
  // from 12 to 5 shrank it too, it would end smaller than it began.
  expect_same(chassis(), start);
  EXPECT_FALSE(prefs().has_key(keys::CurCar));  // browsing stores nothing
}

TEST_F(Browsing, NoClickAndNothingAtTheEnds) {
  make_panel();
  mixer.clear_played();
  panel->GoLeft();
  EXPECT_EQ(panel->randmaterial, 0);
  EXPECT_TRUE(one_shots().empty());
  EXPECT_EQ(struts[0]->received.back(), 0);  // only the start-up's pose
  // Sets the index directly, without the chassis steps of eleven moves. That is enough here, as
  // only the index and the clicks are checked afterwards.
  panel->randmaterial = 11;
  // Two taps (or a tap and a swipe) in one frame stop at the end.
  panel->GoRight();
  panel->game_object().send(msg::GoRight);
  EXPECT_EQ(panel->randmaterial, 12);
  EXPECT_EQ(one_shots().size(), 1u);
}

TEST_F(Browsing, StartingAtEightEqualsBrowsingToEight) {
  // The form of truck 0 as the scene holds it, before any panel runs.
  prefs().set_int(keys::CurCar, 8);
  // With false the first frame is not run yet, so the chassis can be read before the start-up
  // changes it. The step below then runs the start-up.
  make_panel(false);
  const ChassisForm truck0 = chassis();
  e.step(1 / 60.0f);
  EXPECT_EQ(panel->randmaterial, 8);
  EXPECT_TRUE(panel->Trucks[8]->active_self());
  EXPECT_FALSE(panel->Trucks[0]->active_self());
  EXPECT_EQ(panel->WheelSet01->transform().parent(), &panel->Trucks[8]->transform());
  // The start-up sends the struts one pose, the final 8, and not one for each truck passed on the
  // way.
  EXPECT_EQ(struts[1]->received, std::vector<int>{8});
  EXPECT_TRUE(panel->AxisExt[0]->active_self());
  const ChassisForm started = chassis();
  for (int i = 0; i < 8; ++i) panel->GoLeft();
  // Browsing down must undo exactly what the start-up applied, and browsing up again must rebuild
  // it. A start-up with more or fewer growth steps than browsing would fail one of the two
  // comparisons.
  expect_same(chassis(), truck0);
  for (int i = 0; i < 8; ++i) panel->GoRight();
  expect_same(chassis(), started);
}

TEST_F(Browsing, ExtensionsAboveTwoAndFiveToSixOnlyPosesTheStruts) {
  make_panel();
  panel->GoRight();
  panel->GoRight();
  EXPECT_FALSE(panel->AxisExt[0]->active_self());
  panel->GoRight();
  EXPECT_TRUE(panel->AxisExt[0]->active_self() && panel->AxisExt[1]->active_self());
  panel->GoRight();
  panel->GoRight();
  const ChassisForm at5 = chassis();
  panel->GoRight();
  expect_same(chassis(), at5);
  // Each move sends a pose, even 5 to 6, where the chassis stays as it is.
  EXPECT_EQ(struts[0]->received, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  panel->GoLeft();
  // 6 to 5 is the mirror of 5 to 6 and must not shrink anything.
  expect_same(chassis(), at5);
  panel->GoLeft();  // 5 -> 4 shrinks
  // A growth step is 0.05: the wheels are at 1.25 on truck 5, so one step down leaves 1.2.
  EXPECT_NEAR(panel->AllWheelSize[2]->transform().local_scale().z, 1.2f, 1e-5f);
  panel->GoLeft();
  panel->GoLeft();
  // Two more moves lead from 4 to 2, where the extensions are hidden again; they show from truck 3
  // on.
  EXPECT_FALSE(panel->AxisExt[1]->active_self());
}

TEST_F(Browsing, BodiesAndWheelSetsFollowTheShownTruck) {
  make_panel();
  for (int i = 0; i < 4; ++i) panel->GoRight();
  // Exactly one of the thirteen bodies may be active, so the ones passed on the way must have been
  // switched off.
  for (int n = 0; n < 13; ++n) EXPECT_EQ(panel->Trucks[static_cast<std::size_t>(n)]->active_self(), n == 4) << n;
  EXPECT_EQ(panel->WheelSet02->transform().parent(), &panel->Trucks[4]->transform());
  EXPECT_NEAR(panel->WheelSet02->transform().local_position().z, -0.3836375f, 1e-6f);
  EXPECT_NEAR(panel->WheelSet01->transform().local_position().y, 1.029438f, 1e-6f);
  EXPECT_EQ(text(panel->curpricegui), "G300");
  EXPECT_EQ(panel->CoinSprite->sprite_name(), "Geez");
  // IsBuy is true while the shown truck still has to be bought, which also keeps the upgrade
  // button and the owned label hidden.
  EXPECT_TRUE(panel->IsBuy);
  EXPECT_FALSE(shown(panel->UpgradeButton));
  EXPECT_FALSE(shown(panel->owned));
  // Bought without a new ChangeTruck: the buttons appear.
  prefs().set_int(keys::Geez, 300);
  panel->Buytruck();
  EXPECT_TRUE(shown(panel->UpgradeButton) && shown(panel->CustomiseWheelsButton));
  EXPECT_EQ(menu->calls.front(), "SetTruckColorsOnFly");
}

// The parameter is the truck number found in the store at start-up.
class StoredTruck : public GarageTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredTruck, OutsideTheRosterIsTruckZero) {
  prefs().set_int(keys::CurCar, GetParam());
  make_panel();
  EXPECT_EQ(panel->CurCar, 0);
  EXPECT_EQ(panel->randmaterial, 0);
  EXPECT_EQ(prefs().get_int(keys::CurCar), GetParam());  // not rewritten
  EXPECT_TRUE(panel->Trucks[0]->active_self());
  EXPECT_EQ(struts[0]->received, std::vector<int>{0});
  // Moving both ways shows that the index really is 0 and not just displayed so: left is refused,
  // right gives 1.
  panel->GoLeft();
  EXPECT_EQ(panel->randmaterial, 0);
  panel->GoRight();
  EXPECT_EQ(panel->randmaterial, 1);
}

// One value far above the roster, one below it, and 13, the first number past the last truck, 12.
INSTANTIATE_TEST_SUITE_P(Damaged, StoredTruck, ::testing::Values(57, -1, 13));

TEST_F(Browsing, ArrowsAtTheEnds) {
  make_panel();
  EXPECT_FALSE(shown(panel->LeftArrow));
  EXPECT_TRUE(shown(panel->RightArrow));
  panel->GoRight();
  // The arrows are read after a short run of frames, so they need not change inside GoRight
  // itself.
  frames(0.02f);
  EXPECT_TRUE(shown(panel->LeftArrow) && shown(panel->RightArrow));
  for (int i = 0; i < 11; ++i) panel->GoRight();
  frames(0.02f);
  EXPECT_TRUE(shown(panel->LeftArrow));
  EXPECT_FALSE(shown(panel->RightArrow));
}

TEST_F(Browsing, PaintViewSwitches) {
  make_panel();
  panel->ShowCustomiseBodyContainer();
  EXPECT_TRUE(shown(panel->CustomiseBodyContainer));
  EXPECT_FALSE(shown(panel->TrucksContainer));
  panel->BackFromCustomiseBody();
  panel->ShowCustomiseWheelsContainer();
  EXPECT_TRUE(shown(panel->CustomiseWheelsContainer));
  panel->BackFromCustomiseWheels();
  EXPECT_FALSE(shown(panel->CustomiseWheelsContainer));
  EXPECT_TRUE(shown(panel->TrucksContainer));
  // The whole list in order: each visit to a view gives one call for its buttons and one
  // SetSavedColors, with no extra calls between.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"ShowCustomiseBodyButtons", "SetSavedColors",
                                                   "ShowCustomiseWheelsButtons", "SetSavedColors"}));
}

}  // namespace
}  // namespace game::testing_garage
