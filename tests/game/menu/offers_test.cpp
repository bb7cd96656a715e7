// The menu's rewarded-video and ticket offers: free coins by video, the video wait and its end,
// the free ticket, one ticket for two Geez, the ticket-gain animation and the delivery badge.
// Each video's handler is its own offer's, so what is pressed meanwhile changes nothing.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "game/common/messages.hpp"
#include "menu_rig.hpp"

namespace game::testing_menu {
namespace {

using engine::services::ShowResult;

// Fixture for the offers. open() brings the menu to a quiet state with a chosen set of ready
// videos; after that a visible pop-up or a granted ticket is the work of the offer under test.
class Offers : public MenuTest {
 protected:
  // The menu after its start-up message has gone, with the given videos ready.
  void open(bool rewarded, bool plain) {
    // A fixed seed makes the random amounts repeat from run to run; the tests still check ranges
    // and not exact sums.
    engine::random::seed(7);
    load_menu();
    // Longer than the 5 s for which the pop-up shows a message, so the start-up message is gone.
    run(5.5f);
    fakes.video->set_ready(engine::services::kRewardedPlacement, rewarded);
    fakes.video->set_plain_ready(plain);
  }
  int ticket_grants() const {
    // Counts calls and not tickets, so a second grant is noticed even when the count is already
    // full.
    return static_cast<int>(std::count(m.garage->calls.begin(), m.garage->calls.end(), "GetFreeTicket"));
  }
};

// One row of the free-coins table. An empty message means that the pop-up stays hidden. For a paid
// row the text only has to be non-empty, because the real message contains the random amount and
// is checked separately.
struct CoinCase {
  const char* name;
  bool rewarded, plain;
  ShowResult result;
  bool paid;
  const char* message;  // "" for no message
  bool waiting;
};

class FreeCoins : public Offers, public testing::WithParamInterface<CoinCase> {};

TEST_P(FreeCoins, PayOnlyForAFinishedRewardedVideo) {
  const CoinCase& c = GetParam();
  open(c.rewarded, c.plain);
  fakes.video->set_result(c.result);
  prefs().set_int("MyCash", 100);
  m.deck->FreeCoins();
  // The flag is set whatever the outcome, even when no video was ready, so it does not say that
  // coins were paid.
  EXPECT_TRUE(m.deck->GiveCoins);
  const int gained = prefs().get_int("MyCash") - 100;
  if (c.paid) {
    EXPECT_GE(gained, 10);
    EXPECT_LE(gained, 29);
    // The drawn amount, the deck's cash, the stored cash and the message must agree: a draw of 15
    // gives 115 in cash and "Got $15 Free Coins!".
    EXPECT_EQ(m.deck->RandFreeCoins, gained);
    EXPECT_EQ(m.deck->cash, 100 + gained);
    EXPECT_EQ(m.message->text(), "Got $" + std::to_string(gained) + " Free Coins!");
  } else {
    EXPECT_EQ(gained, 0);
  }
  EXPECT_EQ(m.coins_effect->active_self(), c.paid);
  EXPECT_EQ(m.popup->active_self(), std::string(c.message) != "");
  // The paid row is left out here, since its text was already compared with the amount above.
  if (std::string(c.message) != "" && !c.paid) {
    EXPECT_EQ(m.message->text(), c.message);
  }
  EXPECT_EQ(m.deck->processing, c.waiting);
  // The plain video is a fallback: it is shown only when the rewarded one is missing, and it pays
  // nothing.
  EXPECT_EQ(fakes.video->plain_shows, !c.rewarded && c.plain ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FreeCoins,
                         testing::Values(CoinCase{"finished", true, true, ShowResult::Finished, true, "paid", false},
                                         CoinCase{"skipped", true, true, ShowResult::Skipped, false,
                                                  "Watch full add to get the Free Coins!", false},
                                         CoinCase{"failed", true, true, ShowResult::Failed, false, "Error Eccured!",
                                                  false},
                                         CoinCase{"plain_only", false, true, ShowResult::Finished, false, "", false},
                                         CoinCase{"none", false, false, ShowResult::Finished, false,
                                                  "No Ad. Ready Yet!, try again later", true}),
                         [](const testing::TestParamInfo<CoinCase>& i) { return std::string(i.param.name); });

TEST_F(Offers, ArabicCoinMessages) {
  // Stored before the menu is loaded, so the deck is in Arabic from its start.
  prefs().set_int("ArabicLanguage", 1);
  open(true, true);
  m.deck->FreeCoins();
  EXPECT_EQ(m.message->text(), "حصلت على $" + std::to_string(m.deck->RandFreeCoins) + " نقود مجانيه");
  // With no video left the second call takes the other branch, and its message replaces the first.
  fakes.video->set_all_ready(false);
  m.deck->FreeCoins();
  EXPECT_EQ(m.message->text(), "ليش هناك اعلان حاليه");
}

TEST_F(Offers, TheVideoWaitHoldsThePopUpThirtySecondsThenTimesOutAndShowsTheButtons) {
  // Both rounds run in one fixture; open() loads the menu again, so m refers to new objects in the
  // second.
  for (bool online : {true, false}) {
    fakes.reachability->value = online ? engine::services::NetworkReachability::ViaLocalAreaNetwork
                                       : engine::services::NetworkReachability::NotReachable;
    open(false, false);
    // Hidden by hand, so that finding them shown later proves that the time-out did it.
    for (engine::GameObject* g : {m.play, m.customise}) g->set_active(false);
    m.deck->FreeCoins();
    run(29.5f);
    EXPECT_TRUE(m.deck->processing);
    EXPECT_TRUE(m.popup->active_self()) << "past its 5 s while the wait is pending";
    EXPECT_EQ(m.message->text(), "No Ad. Ready Yet!, try again later");
    // Goes from 29.5 s to 30.5 s, across the end of the wait.
    run(1);
    EXPECT_FALSE(m.deck->processing);
    EXPECT_EQ(m.message->text(), "Transaction Timed Out! Please Try Again...");
    EXPECT_TRUE(m.play->active_self());
    EXPECT_TRUE(m.customise->active_self());
    // These four follow the network and are hidden offline, while play and customise come back in
    // both rounds.
    for (engine::GameObject* g : {m.leaderboard, m.achievement, m.friendrequest, m.movie})
      EXPECT_EQ(g->active_self(), online) << g->name;
    // The time-out message has its own 5 s. It began at about 30 s, so it is gone by 35.6 s.
    run(5.1f);
    EXPECT_FALSE(m.popup->active_self());
  }
}

TEST_F(Offers, AHeldCoinVideoAndAFreeTicketEachPayTheirOwnOnce) {
  open(true, true);
  m.garage->tickets = 0;
  // With results held, both videos are pending at once, and deliver() then hands out the two
  // results together.
  fakes.video->set_hold_results(true);
  m.deck->FreeCoins();
  m.deck->FreeTicketWatchAd();  // clears GiveCoins while the coin video still plays
  EXPECT_EQ(fakes.video->deliver(), 2);
  // Nothing was stored under this key before, so the value is the whole gain; one more payment by
  // the ticket video would show up in the range or in the grants.
  const int gained = prefs().get_int("MyCash");
  EXPECT_GE(gained, 10);
  EXPECT_LE(gained, 29);
  EXPECT_EQ(ticket_grants(), 1);
  EXPECT_EQ(m.garage->tickets, 1);
}

TEST_F(Offers, AVideoResultAfterTheMenuIsGonePaysNothing) {
  open(true, true);
  fakes.video->set_hold_results(true);
  m.deck->FreeCoins();
  m.deck->FreeTicketWatchAd();
  // Loading this scene replaces the menu while both videos are still pending.
  registry.add("Other", 2, [](engine::Engine& eng) { eng.create_object("Other"); });
  e.load_scene("Other");
  e.step(kFrame);
  EXPECT_EQ(fakes.video->deliver(), 2);
  // The store outlives the scene, so it can be read here, whereas the pointers in m cannot.
  EXPECT_EQ(prefs().get_int("MyCash"), 0);
}

TEST_F(Offers, TheCompletedNotificationPaysOnlyAfterTheFreeCoinsButton) {
  open(true, true);
  // Sent by name to the deck's object, as a notification arrives, with GiveCoins still false:
  // neither cash nor the watched flag may change.
  m.deck->game_object().send(msg::moviePlaybackCompletedEvent);
  EXPECT_EQ(prefs().get_int("MyCash"), 0);
  EXPECT_FALSE(prefs().has_key("DoneWatchingMovie"));

  // Set directly, because calling FreeCoins() would also show a video and pay for it. The
  // notification has its own range of 50 to 99, apart from the 10 to 29 of a rewarded video.
  m.deck->GiveCoins = true;
  m.deck->game_object().send(msg::moviePlaybackCompletedEvent);
  const int gained = prefs().get_int("MyCash");
  EXPECT_GE(gained, 50);
  EXPECT_LE(gained, 99);
  EXPECT_EQ(m.message->text(), "Got $" + std::to_string(gained) + " Free Coins!");
  EXPECT_TRUE(m.deck->DoneWatchingMovie);
  EXPECT_EQ(prefs().get_int("DoneWatchingMovie"), 1);
  EXPECT_EQ(m.movie_text->text(), "Download\nFree Game!");
}

// ---- tickets

struct TicketCase {
  const char* name;
  bool rewarded, plain;
  ShowResult result;
  bool ticket;
};

class FreeTicket : public Offers, public testing::WithParamInterface<TicketCase> {};

TEST_P(FreeTicket, OnlyAFinishedRewardedVideoGivesIt) {
  const TicketCase& c = GetParam();
  open(c.rewarded, c.plain);
  m.garage->tickets = 0;
  fakes.video->set_result(c.result);
  // Set to true first, so that a ticket video which left the flag alone would be noticed.
  m.deck->GiveCoins = true;
  m.deck->FreeTicketWatchAd();
  EXPECT_FALSE(m.deck->GiveCoins);
  EXPECT_EQ(ticket_grants(), c.ticket ? 1 : 0);
  EXPECT_EQ(m.ticket_anim->active_self(), c.ticket);
  EXPECT_EQ(prefs().get_int("MyCash"), 0) << "a ticket video pays no coins";
  // Unlike free coins, the ticket offer has no fallback to the plain video.
  EXPECT_EQ(fakes.video->plain_shows, 0);
  if (!c.rewarded) {
    EXPECT_EQ(m.message->text(), "No Ad. Ready Yet!, try again later");
    EXPECT_FALSE(m.deck->processing) << "a message, no wait";
    // No wait is pending to hold the pop-up, so it goes after its usual 5 s.
    run(5.1f);
    EXPECT_FALSE(m.popup->active_self());
  }
  run(1.1f);
  EXPECT_FALSE(m.ticket_anim->active_self()) << "the animation hides after 1 s";
}

INSTANTIATE_TEST_SUITE_P(Table, FreeTicket,
                         testing::Values(TicketCase{"finished", true, true, ShowResult::Finished, true},
                                         TicketCase{"skipped", true, true, ShowResult::Skipped, false},
                                         TicketCase{"failed", true, true, ShowResult::Failed, false},
                                         TicketCase{"plain_only", false, true, ShowResult::Finished, false},
                                         TicketCase{"none", false, false, ShowResult::Finished, false}),
                         [](const testing::TestParamInfo<TicketCase>& i) { return std::string(i.param.name); });

// One row of the purchase: Geez and tickets before, then after. The rows cover too few Geez, the
// exact price of two, a normal purchase, and a full count of ten, where nothing is taken and no
// message appears.
struct BuyCase {
  int geez, tickets;
  int geez_after, tickets_after;
  const char* message;  // "" when none
};

class BuyTicket : public Offers, public testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTicket, TwoGeezForOneTicket) {
  const BuyCase& c = GetParam();
  open(true, true);
  prefs().set_int("Geez", c.geez);
  m.garage->tickets = c.tickets;
  m.deck->BuyOneTicket();
  EXPECT_EQ(prefs().get_int("Geez"), c.geez_after);
  EXPECT_EQ(m.garage->tickets, c.tickets_after);
  // For the full row this demands no call at all, so the deck has to look at the ticket count
  // before it asks for a grant.
  EXPECT_EQ(ticket_grants(), c.tickets_after - c.tickets);
  EXPECT_EQ(m.popup->active_self(), std::string(c.message) != "");
  if (std::string(c.message) != "") {
    EXPECT_EQ(m.message->text(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BuyTicket,
                         testing::Values(BuyCase{1, 0, 1, 0, "Not Enough Geez!"}, BuyCase{2, 0, 0, 1, ""},
                                         BuyCase{5, 1, 3, 2, ""}, BuyCase{5, 10, 5, 10, ""}));

TEST_F(Offers, TheOffersShowWhileFewTicketsAreHeldAndHideFromTwo) {
  open(true, true);
  m.garage->tickets = 0;
  m.deck->ShowFreeTicketsOffer();
  EXPECT_TRUE(m.free_tickets->active_self());
  EXPECT_TRUE(m.one_ticket->active_self());
  prefs().set_int("Geez", 10);
  // Leaves 8 Geez and one ticket, which is still below the two at which the offers go away.
  m.deck->BuyOneTicket();
  EXPECT_TRUE(m.free_tickets->active_self()) << "one ticket: the offers stay";
  EXPECT_TRUE(m.one_ticket->active_self());
  // The video adds the second ticket, and both offers are hidden.
  m.deck->FreeTicketWatchAd();
  EXPECT_FALSE(m.free_tickets->active_self());
  EXPECT_FALSE(m.one_ticket->active_self());

  // Two tickets are held now, yet a direct call brings the offers back: hiding from two is done
  // when a ticket is gained, not here.
  m.deck->ShowFreeTicketsOffer();
  m.deck->HideFreeTicketsOffer();
  EXPECT_FALSE(m.free_tickets->active_self());
  EXPECT_TRUE(m.one_ticket->active_self()) << "the Geez offer keeps its state";
  fakes.video->set_all_ready(false);
  m.free_tickets->set_active(false);
  // The free-ticket button needs a ready video, which has just been taken away.
  m.deck->ShowFreeTicketsOffer();
  EXPECT_FALSE(m.free_tickets->active_self()) << "no video, no free-ticket button";
}

TEST_F(Offers, TheBadgeShowsItsCount) {
  open(true, true);
  // The count is kept as passed in.
  m.deck->ShowDeliveryReadyIndecator(3);
  EXPECT_TRUE(m.badge->active_self());
  EXPECT_EQ(m.deck->AmountOfReadyDelivery, 3);
  m.deck->HideDeliveryReadyIndecator();
  EXPECT_FALSE(m.badge->active_self());
}

}  // namespace
}  // namespace game::testing_menu
