// The garage's share of the ticket rule: stop at 2, the menu's offer calls, no animation on the
// entry refill, the focus check and the free ticket.
#include <gtest/gtest.h>

#include "game/common/keys.hpp"
#include "garage_fixture.hpp"

namespace game::testing_garage {
namespace {

class Tickets : public GarageTest {
 protected:
  // A stored count stamped at 10:00:00 of the fixture's day.
  void stored(int tickets, int hour = 10, int minute = 0) {
    prefs().set_int(keys::Tickets, tickets);
    prefs().set_int(keys::LastTicketsYear, 2026);
    prefs().set_int(keys::LastTicketsMonth, 12);
    prefs().set_int(keys::LastTicketsDay, 27);
    prefs().set_int(keys::LastTicketsHour, hour);
    prefs().set_int(keys::LastTicketsMinute, minute);
    prefs().set_int(keys::LastTicketsSecond, 0);
  }
  int count(const char* call) const {
    int n = 0;
    for (const std::string& c : menu->calls) n += c == call;
    return n;
  }
};

TEST_F(Tickets, BelowTwoTheCheckOffersAndCountsDownAtTwoItStops) {
  stored(1);
  make_panel();
  EXPECT_EQ(text(panel->TicketsLabel), "1");
  EXPECT_EQ(panel->Tickets(), 1);
  frames(1.05f);
  EXPECT_GE(count("ShowFreeTicketsOffer"), 1);
  EXPECT_TRUE(panel->TicketsTimerLabel->game_object().active_self());
  EXPECT_EQ(text(panel->TicketsTimerLabel), "8:30");  // 10:00:30, stamped 10:00
  set_clock(10, 9, 0);                                // nine minutes: one more ticket, then 2 stops the check
  frames(1.0f);
  EXPECT_EQ(panel->Tickets(), 2);
  EXPECT_EQ(prefs().get_int(keys::Tickets), 2);
  frames(1.0f);
  EXPECT_EQ(count("HideFreeTicketsOffer"), 1);
  EXPECT_FALSE(panel->MyTicketRule->checking());
  EXPECT_FALSE(panel->TicketsTimerLabel->game_object().active_self());
}

TEST_F(Tickets, EntryRefillOfAnEarlierHourPlaysNoAnimation) {
  stored(3, 9);
  make_panel();
  EXPECT_EQ(prefs().get_int(keys::Tickets), 10);
  EXPECT_EQ(text(panel->TicketsLabel), "10");
  EXPECT_FALSE(shown(panel->TicketAnim));
  EXPECT_FALSE(panel->MyTicketRule->checking());
}

TEST_F(Tickets, FocusWithTicketsAbsentStoresTenWithoutAnimation) {
  make_panel();
  prefs().delete_key(keys::Tickets);
  e.application_focus(false);
  e.application_focus(true);
  EXPECT_EQ(prefs().get_int(keys::Tickets), 10);
  EXPECT_EQ(panel->Tickets(), 10);
  EXPECT_FALSE(shown(panel->TicketAnim));
  // A count of an earlier hour refills with the animation on focus.
  stored(4, 8);
  e.application_focus(true);
  EXPECT_EQ(prefs().get_int(keys::Tickets), 10);
  EXPECT_TRUE(shown(panel->TicketAnim));
}

TEST_F(Tickets, FreeTicketAddsOneStampsAndStopsTheCheck) {
  stored(0);
  make_panel();
  frames(1.05f);
  EXPECT_TRUE(panel->MyTicketRule->checking());
  set_clock(10, 2, 15);
  panel->GetFreeTicket();
  EXPECT_EQ(panel->Tickets(), 1);
  EXPECT_EQ(prefs().get_int(keys::Tickets), 1);
  EXPECT_EQ(prefs().get_int(keys::LastTicketsMinute), 2);
  EXPECT_EQ(prefs().get_int(keys::LastTicketsSecond), 15);
  EXPECT_EQ(text(panel->TicketsLabel), "1");
  EXPECT_FALSE(panel->MyTicketRule->checking());
  EXPECT_FALSE(panel->TicketsTimerLabel->game_object().active_self());
}

}  // namespace
}  // namespace game::testing_garage
