// The timed delivery: the countdown on the device clock, the hour-and-date rule, the waiting
// minutes, the Geez skip and its durability, the crate and the badges.
#include <gtest/gtest.h>

#include <array>

#include "game/common/keys.hpp"
#include "game/common/upgrades.hpp"
#include "garage_fixture.hpp"

namespace game::testing_garage {
namespace {

// Shared steps for the delivery tests. The device clock and game time are moved separately:
// set_clock changes what a check reads, while frames lets the repeating check run. A new clock
// time therefore shows on the label only after some frames, which is why at does both.
class Delivery : public GarageTest {
 protected:
  // A purchase of `kind` for the panel's truck that starts a delivery (the counter at `counter`
  // before it), with the view open on that kind.
  void start_delivery(int kind, int counter = 5) {
    prefs().set_int(keys::MyCash, 100000);
    // The purchase raises the counter before the wait is taken from it, so the default 5 becomes 6
    // and gives 3 minutes.
    prefs().set_int(keys::UpgradeDeliveryCounter, counter);
    // Opened only if hidden, so a test can start a second delivery while the view is still up.
    if (!shown(panel->UpgradeContainer)) panel->ShowUpgradeContainer();
    select(kind);
    panel->PurchaseCurUpgrade();
  }
  // The clock moved to h:m:s, then one second of game time (one repeating check).
  std::string at(int h, int m, int s) {
    set_clock(h, m, s);
    frames(1.0f);
    return text(panel->DeliveryProgressTime);
  }
  bool crate() const { return shown(panel->DeliveryCrate); }
};

TEST_F(Delivery, CountsDownWMinutesAndSixtySeconds) {
  make_panel();
  start_delivery(1);
  // The seconds part runs from 60 down to 1, so W = 3 means four full minutes: bought at 10:00:30,
  // due at 10:04:30.
  EXPECT_EQ(text(panel->DeliveryProgressTime), "3:60");
  EXPECT_EQ(prefs().get_int(keys::RecordedStartingSeconds(0, 1)), 30);
  // The stored minute is the purchase minute plus W, here 0 + 3, and not the minute of the
  // purchase itself.
  EXPECT_EQ(prefs().get_int(keys::LastTodayMinute(0, 1)), 3);
  EXPECT_EQ(prefs().get_int(keys::LastTodayHour(0, 1)), 10);
  EXPECT_EQ(prefs().get_int(keys::LastTodayYear(0, 1)), 2026);
  frames(0.02f);  // the first check, at the end of the frame: not due
  EXPECT_TRUE(panel->delivery_checking());
  EXPECT_EQ(text(panel->DeliveryProgressTime), "3:60");
  EXPECT_FALSE(crate());
  EXPECT_EQ(at(10, 0, 40), "3:50");
  // 59 seconds have passed, so one is left in this minute; it is written without a leading zero.
  // One second later the label turns to 2:60.
  EXPECT_EQ(at(10, 1, 29), "3:1");
  EXPECT_EQ(at(10, 1, 30), "2:60");
  EXPECT_EQ(at(10, 4, 29), "0:1");
  EXPECT_FALSE(crate());
  EXPECT_EQ(at(10, 4, 30), "Delivered!");
  EXPECT_TRUE(crate());
  EXPECT_FALSE(panel->delivery_checking());
  EXPECT_FALSE(shown(panel->ShowAdsButton));
  EXPECT_FALSE(shown(panel->DeliverNowGeezButton));
  // Buying stays hidden until the crate has been opened, not just delivered.
  EXPECT_FALSE(shown(panel->PurchaseUpgradeButton));
  EXPECT_TRUE(shown(panel->DeliveryInProgressLabel));
  EXPECT_EQ(menu->badge_counts, std::vector<int>{1});
}

using engine::services::LocalDateTime;

// One row of the hour-and-date table: when the delivery is bought, a moment when it must still be
// running, and the moment when it must be due.
struct HourCase {
  const char* name;
  LocalDateTime start;
  LocalDateTime before;  // still counting down ({} for none)
  LocalDateTime due;
};

class HourAndDate : public Delivery, public ::testing::WithParamInterface<HourCase> {};

TEST_P(HourAndDate, TheFirstCheckAfterTheChangeFindsItDue) {
  const HourCase& c = GetParam();
  make_panel();
  // Set after the start-up but before the purchase, so the delivery's stamps come from the row's
  // start time.
  fakes.clock->set(c.start);
  start_delivery(2);
  frames(0.02f);
  // An empty LocalDateTime has the year 1970, which marks a row without a running moment.
  if (c.before.year != 1970) {
    fakes.clock->set(c.before);
    frames(1.0f);
    EXPECT_FALSE(crate());
  }
  fakes.clock->set(c.due);
  frames(1.0f);
  EXPECT_TRUE(crate());
  EXPECT_EQ(text(panel->DeliveryProgressTime), "Delivered!");
}

// The wait is 3 minutes and 60 seconds in each row, yet a change of hour or date ends it early:
// after 1:40 from 10:58:20, after one minute at midnight, and also when the clock is set back from
// 10 to 9.
INSTANTIATE_TEST_SUITE_P(
    Table, HourAndDate,
    ::testing::Values(
        HourCase{"next_hour", {2026, 12, 27, 10, 58, 20}, {2026, 12, 27, 10, 59, 59}, {2026, 12, 27, 11, 0, 0}},
        HourCase{"midnight", {2026, 12, 31, 23, 59, 0}, {2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}},
        HourCase{"set_back", {2026, 12, 27, 10, 0, 30}, {}, {2026, 12, 27, 9, 30, 0}}),
    [](const ::testing::TestParamInfo<HourCase>& i) { return std::string(i.param.name); });

TEST_F(Delivery, WaitingMinutesFromTheCounterAfterThePurchase) {
  make_panel();
  // Pairs of the counter after the purchase and the expected wait, which is half the counter,
  // rounded down and capped at 50: 101 / 2 gives 50, and 102 / 2 = 51 is cut to 50.
  const std::pair<int, int> cases[] = {{6, 3}, {8, 4}, {100, 50}, {101, 50}, {102, 50}};
  // Each case uses its own kind, so no purchase meets a delivery already under way.
  int kind = 1;
  for (auto [counter, w] : cases) {
    start_delivery(kind, counter - 1);
    EXPECT_EQ(panel->UpgradeDeliveryMinutes, w) << counter;
    EXPECT_EQ(text(panel->DeliveryProgressTime), std::to_string(w) + ":60") << counter;
    EXPECT_EQ(prefs().get_int(keys::LastTodayMinute(0, kind)), w) << counter;
    ++kind;
  }
}

TEST_F(Delivery, GeezSkipRefusedAtFourPaidAtFiveAndDurable) {
  make_panel();
  start_delivery(1);
  // Written straight to the store, so the skip must read the balance there and not one kept from
  // the opening of the panel.
  prefs().set_int(keys::Geez, 4);  // spent elsewhere in the menu since the panel opened
  panel->DeliverNowGeez();
  EXPECT_EQ(text(panel->UpgradeMessageLabel), "Not Enough Geez!");
  EXPECT_EQ(prefs().get_int(keys::Geez), 4);
  EXPECT_FALSE(crate());
  EXPECT_TRUE(shown(panel->DeliverNowGeezButton));
  EXPECT_TRUE(panel->delivery_checking());

  // Exactly the price of the skip, so the balance must end at 0.
  prefs().set_int(keys::Geez, 5);
  panel->DeliverNowGeez();
  EXPECT_EQ(prefs().get_int(keys::Geez), 0);
  EXPECT_EQ(text(panel->GeezLabel), "0");
  EXPECT_TRUE(crate());
  EXPECT_FALSE(panel->delivery_checking());
  EXPECT_EQ(text(panel->DeliveryProgressTime), "Delivered!");
  // The due flag is stored, which is what lets the skip outlast the closing of the view.
  EXPECT_TRUE(prefs().get_bool(keys::UpgradeDeliveryDue(0, 1)));
  EXPECT_EQ(prefs().get_int(keys::LastTodayMinute(0, 1)), 0);  // the skip's minute
  EXPECT_EQ(menu->badge_counts, std::vector<int>{1});

  // Leaving the view and coming back within the hour: still due, no countdown.
  panel->BackFromUpgrade();
  EXPECT_TRUE(shown(panel->CurCarPendingUpgrades));  // the paid skip counts in the badge
  EXPECT_EQ(text(panel->CurCarPendingLabel), "1");
  // Only 20 seconds after the purchase and in the same hour: by the clock alone the countdown
  // would still be running.
  set_clock(10, 0, 50);
  panel->ShowUpgradeContainer();
  EXPECT_TRUE(crate());
  EXPECT_EQ(text(panel->DeliveryProgressTime), "Delivered!");
  // Time for two more checks, which must not bring the countdown back over the finished state.
  frames(2.0f);
  EXPECT_EQ(text(panel->DeliveryProgressTime), "Delivered!");
}

TEST_F(Delivery, FiveTapsOpenTheCrateAndApplyTheUpgrade) {
  make_panel();
  start_delivery(4);
  const float before = prefs().get_float(keys::CarSuspension(0));
  prefs().set_int(keys::Geez, 5);
  panel->DeliverNowGeez();
  mixer.clear_played();
  for (int i = 0; i < 4; ++i) panel->TapToDeliverMe();
  // Each tap adds 0.2, so four give 0.8 and the fifth reaches 1 and opens the crate.
  EXPECT_FLOAT_EQ(panel->DeliveryTapTimer, 0.8f);
  EXPECT_FLOAT_EQ(panel->DeliverTapSlider->value(), 0.8f);
  EXPECT_TRUE(crate());
  // Neither the purchase nor the delivery raises the level; that waits for the opening of the
  // crate.
  EXPECT_EQ(prefs().get_int(keys::CurSuspensionUpgrade(0)), 1);
  panel->TapToDeliverMe();
  EXPECT_EQ(one_shots().size(), 5u);
  EXPECT_FALSE(crate());
  EXPECT_EQ(panel->DeliveryTapTimer, 0);
  EXPECT_EQ(panel->DeliverTapSlider->value(), 0);
  EXPECT_TRUE(shown(panel->PurchaseUpgradeButton));
  EXPECT_FALSE(shown(panel->DeliveryInProgressLabel));
  // Both flags must be cleared together with the opening, or the finished delivery would still
  // count as pending.
  EXPECT_FALSE(prefs().get_bool(keys::UpgradeDeliveryInProgress(0, 4)));
  EXPECT_FALSE(prefs().get_bool(keys::UpgradeDeliveryDue(0, 4)));
  EXPECT_EQ(prefs().get_int(keys::CurSuspensionUpgrade(0)), 2);
  EXPECT_EQ(prefs().get_float(keys::CarSuspension(0)), before + 0.01f);
  EXPECT_TRUE(shown(panel->WorkIsDone));
  EXPECT_EQ(text(panel->UpgradeMessageLabel), "Suspension Upgraded!");
  // Asserted, as the next line reads child 0 and needs it to exist.
  ASSERT_EQ(ui_camera->transform().child_count(), 1);
  EXPECT_EQ(ui_camera->transform().child(0)->game_object().name, "BrokenCrate");
  // The next crate starts again from 0.
  start_delivery(4);
  panel->DeliverNowGeez();
  panel->TapToDeliverMe();
  EXPECT_FLOAT_EQ(panel->DeliveryTapTimer, 0.2f);
}

TEST_F(Delivery, TwoKindsAtOnceEachWithItsStamps) {
  make_panel();
  start_delivery(1);  // 10:00:30, W = 3
  set_clock(10, 2, 10);
  start_delivery(3, 7);  // counter 8: W = 4
  EXPECT_EQ(prefs().get_int(keys::LastTodayMinute(0, 1)), 3);
  // Bought at minute 2 with W = 4, hence 6; the stamps of kind 1 stay untouched.
  EXPECT_EQ(prefs().get_int(keys::LastTodayMinute(0, 3)), 6);
  EXPECT_EQ(prefs().get_int(keys::RecordedStartingSeconds(0, 3)), 10);
  EXPECT_EQ(at(10, 2, 20), "4:50");
  panel->SelectSpeedUpgrade();
  frames(0.02f);
  // At 10:02:20, 110 of kind 1's 240 seconds have passed, which leaves 130, or 2:10.
  EXPECT_EQ(text(panel->DeliveryProgressTime), "2:10");  // kind 1's own countdown
  EXPECT_EQ(at(10, 4, 30), "Delivered!");
  EXPECT_TRUE(crate());
  panel->SelectBrakeUpgrade();  // still under way
  EXPECT_FALSE(crate());
  frames(0.02f);
  // Kind 3 lasts 300 seconds from 10:02:10. At 10:04:30, 140 have passed, which leaves 160, or
  // 2:40.
  EXPECT_EQ(text(panel->DeliveryProgressTime), "2:40");
}

TEST_F(Delivery, TruckBadgeCountsFinishedDeliveriesUntilOpened) {
  make_panel();
  start_delivery(1);
  start_delivery(2, 6);
  panel->BackFromUpgrade();
  EXPECT_FALSE(shown(panel->CurCarPendingUpgrades));  // within the same hour
  // The hour has changed, so both deliveries are finished although the view is closed and no
  // countdown was watched.
  set_clock(11, 5, 0);
  panel->CheckCurCarPendingUpgrades();
  EXPECT_TRUE(shown(panel->CurCarPendingUpgrades));
  EXPECT_EQ(text(panel->CurCarPendingLabel), "2");
  panel->GoRight();  // another truck has none
  // The badge belongs to the shown truck, so it goes away with truck 0 and returns with it.
  EXPECT_FALSE(shown(panel->CurCarPendingUpgrades));
  panel->GoLeft();
  EXPECT_EQ(text(panel->CurCarPendingLabel), "2");
  for (int kind : {1, 2}) {
    panel->ShowUpgradeContainer();
    select(kind);
    EXPECT_TRUE(crate());
    // Five taps open one crate and take one delivery off the badge's count.
    for (int i = 0; i < 5; ++i) panel->TapToDeliverMe();
  }
  panel->BackFromUpgrade();
  EXPECT_FALSE(shown(panel->CurCarPendingUpgrades));
}

TEST_F(Delivery, StartUpCountCoversEveryTruck) {
  // The first frame is held back, so the entries below are in the store when the start-up counts
  // them.
  make_panel(false);
  // The first truck, one in the middle and the last, to show that the count goes through the whole
  // roster.
  for (int truck : {0, 9, 12}) {
    prefs().set_int(keys::UpgradeDeliveryInProgress(truck, 5), 1);
    prefs().set_int(keys::LastTodayHour(truck, 5), 9);  // an earlier hour
    prefs().set_int(keys::LastTodayDay(truck, 5), 27);
    prefs().set_int(keys::LastTodayMonth(truck, 5), 12);
    prefs().set_int(keys::LastTodayYear(truck, 5), 2026);
  }
  prefs().set_int(keys::UpgradeDeliveryInProgress(4, 2), 1);  // this hour: not counted
  prefs().set_int(keys::LastTodayHour(4, 2), 10);
  prefs().set_int(keys::LastTodayDay(4, 2), 27);
  prefs().set_int(keys::LastTodayMonth(4, 2), 12);
  prefs().set_int(keys::LastTodayYear(4, 2), 2026);
  // No date is stored for this one: the due flag alone makes it count.
  prefs().set_int(keys::UpgradeDeliveryInProgress(6, 1), 1);  // paid for: counted
  prefs().set_int(keys::UpgradeDeliveryDue(6, 1), 1);
  prefs().set_int(keys::UpgradeDeliveryCounter, 40);
  e.step(1 / 60.0f);
  // Three deliveries from an earlier hour plus the paid one make 4, reported to the menu in a
  // single call.
  EXPECT_EQ(menu->badge_counts, std::vector<int>{4});
  // The start-up also derives the wait from the stored counter, 40 / 2 = 20, without a purchase.
  EXPECT_EQ(panel->UpgradeDeliveryMinutes, 20);
}

TEST_F(Delivery, EachCrateCountsItsOwnTaps) {
  make_panel();
  start_delivery(1);
  start_delivery(3, 7);
  set_clock(11, 0, 0);  // both due by the change of the hour
  select(1);
  ASSERT_TRUE(crate());
  for (int i = 0; i < 3; ++i) panel->TapToDeliverMe();
  EXPECT_FLOAT_EQ(panel->DeliverTapSlider->value(), 0.6f);
  select(3);  // the next crate shown
  ASSERT_TRUE(crate());
  // Showing another crate resets the taps. If the 0.6 were carried over, two taps would open this
  // one.
  EXPECT_EQ(panel->DeliveryTapTimer, 0);
  EXPECT_EQ(panel->DeliverTapSlider->value(), 0);
  for (int i = 0; i < 4; ++i) panel->TapToDeliverMe();
  EXPECT_TRUE(crate()) << "four taps leave the next crate closed";
  EXPECT_TRUE(prefs().get_bool(keys::UpgradeDeliveryInProgress(0, 3)));
  panel->TapToDeliverMe();
  EXPECT_FALSE(crate());
  EXPECT_FALSE(prefs().get_bool(keys::UpgradeDeliveryInProgress(0, 3)));
  // The first crate, shown again, starts from 0 as well.
  select(1);
  ASSERT_TRUE(crate());
  // The 0.6 reached earlier on this crate is not remembered either, so four taps again leave it
  // closed.
  for (int i = 0; i < 4; ++i) panel->TapToDeliverMe();
  EXPECT_TRUE(crate());
  EXPECT_TRUE(prefs().get_bool(keys::UpgradeDeliveryInProgress(0, 1)));
  panel->TapToDeliverMe();
  EXPECT_FALSE(prefs().get_bool(keys::UpgradeDeliveryInProgress(0, 1)));
}

// The start-up takes one reading of the clock for its ticket check, its clock fields and its
// delivery badge: with the clock turning the hour between readings, the start is that of
// 10:59:59 throughout, not a refill of 11:00 beside the fields of 10:59.
TEST_F(Delivery, StartUpReadsTheClockOnce) {
  make_panel(false);
  prefs().set_int(keys::Tickets, 3);
  prefs().set_int(keys::LastTicketsYear, 2026);
  prefs().set_int(keys::LastTicketsMonth, 12);
  prefs().set_int(keys::LastTicketsDay, 27);
  prefs().set_int(keys::LastTicketsHour, 10);
  prefs().set_int(keys::UpgradeDeliveryInProgress(0, 2), 1);  // started this hour
  prefs().set_int(keys::LastTodayHour(0, 2), 10);
  prefs().set_int(keys::LastTodayDay(0, 2), 27);
  prefs().set_int(keys::LastTodayMonth(0, 2), 12);
  prefs().set_int(keys::LastTodayYear(0, 2), 2026);
  set_clock(10, 59, 59);
  // Each reading moves the clock on by one second, so a second reading would already give 11:00:00
  // and a new hour.
  fakes.clock->advance_each_reading(1);
  const int before = fakes.clock->readings();
  e.step(1 / 60.0f);
  // Compared with the count taken just before the step, so readings made while setting up do not
  // matter.
  EXPECT_EQ(fakes.clock->readings() - before, 1);
  const CustomiseControlDeck& p = *panel;
  EXPECT_EQ((std::array{p.TodayHour, p.TodayMinute, p.TodaySecond}), (std::array{10, 59, 59}));
  EXPECT_EQ((std::array{p.TodayYear, p.TodayMonth, p.TodayDay}), (std::array{2026, 12, 27}));
  const TicketRule& rule = *p.MyTicketRule;
  EXPECT_EQ((std::array{rule.TodayHour, rule.TodayMinute, rule.TodaySecond}), (std::array{10, 59, 59}));
  EXPECT_EQ(p.Tickets(), 3) << "no refill: the hour of the stamp is the hour of the start";
  EXPECT_EQ(prefs().get_int(keys::Tickets), 3);
  EXPECT_TRUE(menu->badge_counts.empty()) << "the delivery of this hour is not finished";
}

TEST_F(Delivery, NoAdsMessageKeepsTheSkipButtons) {
  make_panel();
  start_delivery(1);
  panel->ShowAd();
  // ShowAd only asks the menu. The outcome comes back through the two calls tried below: no ad to
  // show, or an ad watched to the end.
  EXPECT_EQ(menu->deliver_now_calls, 1);
  panel->NoAdsAvailable();
  EXPECT_EQ(text(panel->UpgradeMessageLabel), "No Ads To Show, Check your Internet Connection!");
  EXPECT_TRUE(shown(panel->ShowAdsButton) && shown(panel->DeliverNowGeezButton));
  EXPECT_FALSE(crate());
  panel->WatchAdDeliverUpgradeNow();
  // A watched ad delivers as the Geez skip does, with the crate shown and the due flag stored.
  EXPECT_TRUE(crate());
  EXPECT_TRUE(prefs().get_bool(keys::UpgradeDeliveryDue(0, 1)));
  // A skip for a kind with nothing under way delivers nothing.
  select(2);
  panel->WatchAdDeliverUpgradeNow();
  EXPECT_FALSE(crate());
  EXPECT_FALSE(prefs().get_bool(keys::UpgradeDeliveryDue(0, 2)));
}

}  // namespace
}  // namespace game::testing_garage
