// The offers' plain rules: what an offer takes, how a boost is paid, what a finished video pays,
// where the buttons lead, and the level-up scene's figure.
#include <gtest/gtest.h>

#include "game/level/offer_rules.hpp"

namespace game::level {
namespace {

// Checks the offers' rules as plain functions of numbers and flags, with no engine or store. An
// offer takes the smaller of cash and prize but never less than zero: 50 held against a prize of
// 200 gives 50, and -20 held gives 0.
TEST(OfferRules, AnOfferTakesThePrizeButNeverMoreThanIsHeld) {
  struct Case {
    int cash, prize, taken;
  } cases[] = {{300, 200, 200}, {200, 200, 200}, {50, 200, 50}, {0, 200, 0}, {-20, 200, 0}, {300, 0, 0}, {300, -5, 0}};
  for (const Case& c : cases) EXPECT_EQ(offer_take(c.cash, c.prize), c.taken) << c.cash << " " << c.prize;
}

TEST(OfferRules, ABoostIsPaidByCashThenGeez) {
  EXPECT_EQ(boost_payment(100, 0), BoostPayment::Cash);
  // Cash goes first whenever it reaches 100, even with Geez at hand.
  EXPECT_EQ(boost_payment(150, 9), BoostPayment::Cash);
  EXPECT_EQ(boost_payment(99, 2), BoostPayment::Geez);
  EXPECT_EQ(boost_payment(99, 1), BoostPayment::Refused);
  EXPECT_EQ(boost_payment(-300, -4), BoostPayment::Refused);
}

TEST(OfferRules, AFinishedVideoPaysTheTotalOfAWonRaceElseThePrize) {
  // No value means the total is not known yet, which differs from a payment of 0. Without a won
  // race the total is ignored.
  EXPECT_EQ(video_prize({true, 200, std::nullopt}), std::nullopt) << "waits for the payout";
  EXPECT_EQ(video_prize({true, 200, 750}), 750);
  EXPECT_EQ(video_prize({true, 200, -40}), 0);
  EXPECT_EQ(video_prize({false, 200, std::nullopt}), 200);
  EXPECT_EQ(video_prize({false, 200, 750}), 200);
}

TEST(OfferRules, WhereTheButtonsLead) {
  EXPECT_EQ(menu_target(false), "Menu");
  EXPECT_EQ(menu_target(true), "LevelUp");
  // With the first flag false there is no target, whatever the second says.
  EXPECT_EQ(remove_panel_target(false, true), std::nullopt);
  EXPECT_EQ(remove_panel_target(true, false), "Sellect2");
  EXPECT_EQ(remove_panel_target(true, true), "LevelUp");
}

TEST(OfferRules, TheLevelUpFigure) {
  // Figures below 1 become 1.
  EXPECT_EQ(level_up_level(false, 0), 1);
  EXPECT_EQ(level_up_level(true, 0), 1);
  EXPECT_EQ(level_up_level(true, -3), 1);
  EXPECT_EQ(level_up_level(true, 9), 9);
  EXPECT_EQ(two_digit_level(1), "01");
  EXPECT_EQ(two_digit_level(9), "09");
  EXPECT_EQ(two_digit_level(10), "10");
  EXPECT_EQ(two_digit_level(123), "123");
}

}  // namespace
}  // namespace game::level
