// The offer after the end of a level, through the real end messages and payout: every kind of end
// (won and lost race, career, free-style win and loss, wreck) against every video (rewarded
// ready, plain only, none) and result (finished, skipped, failed, finished before the payout
// starts); and a property over random taps and results: the stored cash is the cash before the
// level, less what the offers took and did not give back, plus the total shown; never below
// zero; at most one video paid.
#include <gtest/gtest.h>

#include <random>

#include "game/common/messages.hpp"
#include "offers_fixture.hpp"

namespace game::testing_level {
namespace {

using engine::services::ShowResult;

enum class End { WonRace, LostRace, Career, FreeStyleWin, FreeStyleLoss, Wreck };
enum class Ready { Rewarded, PlainOnly, None };
enum class Result { Finished, Skipped, Failed, FinishedBeforePayout };

constexpr int kCash = 500, kPrize = 200, kCoins = 100;

const char* scene_of(End end) {
  switch (end) {
    case End::WonRace:
    case End::LostRace:
      return "RacingScene01";
    case End::FreeStyleWin:
    case End::FreeStyleLoss:
      return "FreeStyleArenaScene01";
    default:
      return "Scene01";
  }
}

class OfferFlowTest : public OffersTest {
 protected:
  void start_level(End end) {
    open_level(scene_of(end), kCash, kPrize);
    if (end == End::LostRace) deck->PlayerPos = 1;  // the opponent finished first
    deck->RequiredPoints = 35;
    deck->Points = end == End::FreeStyleWin ? 35 : 34;
    send(msg::GotCash, kCoins);
  }
  // The level's end up to its payout's start (a wreck has no payout).
  void finish(End end) {
    if (end == End::Wreck) {
      send(msg::GameOver);
    } else {
      send(msg::GameWon, 3);
    }
  }
  void pay_out(End end) {
    if (end != End::Wreck) send(msg::ShowGameOverBack);
  }
  // The payout's total: the coins, the prize when won, no counters for a bonus.
  static int level_total(End end) {
    switch (end) {
      case End::WonRace:
      case End::Career:
      case End::FreeStyleWin:
        return kCoins + kPrize;
      case End::LostRace:
      case End::FreeStyleLoss:
        return kCoins;
      case End::Wreck:
        return 0;
    }
    return 0;
  }
  static int cash_before_video(End end) { return end == End::Wreck ? kCash - kPrize : kCash + level_total(end); }
};

struct FlowCase {
  End end;
  Ready ready;
  Result result;
};

class OfferFlows : public OfferFlowTest, public testing::WithParamInterface<FlowCase> {};

TEST_P(OfferFlows, TheVideoPaysOnlyWhenFinishedAndThenExactlyOnce) {
  const FlowCase& c = GetParam();
  fakes.video->set_ready("rewardedVideo", c.ready == Ready::Rewarded);
  fakes.video->set_plain_ready(c.ready != Ready::None);
  fakes.video->set_result(c.result == Result::Skipped  ? ShowResult::Skipped
                          : c.result == Result::Failed ? ShowResult::Failed
                                                       : ShowResult::Finished);
  start_level(c.end);
  finish(c.end);
  ASSERT_EQ(active(deck->OfferPanel), c.ready != Ready::None) << "the end offers a video when one is ready";
  const bool before_payout = c.result == Result::FinishedBeforePayout;
  const bool shown = c.ready == Ready::Rewarded;
  const bool paid = shown && c.result != Result::Skipped && c.result != Result::Failed;
  if (before_payout) deck->ShowAds();
  pay_out(c.end);
  // A finished video is watched while the rows come in (two are shown); one that sends the
  // player on is watched once they are all in, so the level is whole when it is checked.
  frames(paid ? 1.0f : 6.0f);
  if (!before_payout) deck->ShowAds();
  frames(paid ? 5.0f : 0.05f);

  const int T = level_total(c.end);
  const int video = !paid ? 0 : c.end == End::WonRace ? T : kPrize;
  EXPECT_EQ(stored_cash(), cash_before_video(c.end) + video);
  EXPECT_EQ(deck->EarnedCash, T + video);
  const bool total_shown = c.end != End::Wreck || paid;  // a wreck has no payout
  EXPECT_EQ(text_of(deck->GameOverTotal), total_shown ? "$" + std::to_string(T + video) : "");
  EXPECT_EQ(active(deck->OfferPanel), c.ready == Ready::PlainOnly) << "a plain video only leaves the panel up";
  EXPECT_EQ(active(deck->CoinsEffect), paid);
  EXPECT_EQ(fakes.video->plain_shows, 0);
  if (paid && c.end == End::LostRace) {
    EXPECT_EQ(text_of(deck->PrizeLabel), std::to_string(kPrize));
    EXPECT_EQ(deck->PrizeLabel->color, engine::Color::white());
  }
  const bool back_to_menu = shown && !paid;
  frames(2.1f);  // the level may be gone from here on
  EXPECT_EQ(loads, back_to_menu ? std::vector<std::string>{"Menu"} : std::vector<std::string>{});
  EXPECT_EQ(stored_cash(), cash_before_video(c.end) + video);
}

std::vector<FlowCase> all_flows() {
  std::vector<FlowCase> out;
  for (End end : {End::WonRace, End::LostRace, End::Career, End::FreeStyleWin, End::FreeStyleLoss, End::Wreck})
    for (Ready ready : {Ready::Rewarded, Ready::PlainOnly, Ready::None})
      for (Result result : {Result::Finished, Result::Skipped, Result::Failed, Result::FinishedBeforePayout})
        out.push_back({end, ready, result});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Table, OfferFlows, testing::ValuesIn(all_flows()));

TEST_F(OfferFlowTest, TheNoButtonAfterACareerWinLeavesThePlayerOnTheResults) {
  start_level(End::Career);
  finish(End::Career);
  pay_out(End::Career);
  deck->RemovePanel();
  frames(3);
  EXPECT_FALSE(active(deck->OfferPanel));
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(builds, 1);
}

TEST_F(OfferFlowTest, APurchasedBoostIsNotRefundedByThePayout) {
  fakes.video->set_all_ready(false);
  open_level("Scene01", 150, kPrize);
  deck->PurchaseBoost();
  send(msg::GameWon, 3);
  send(msg::ShowGameOverBack);
  frames(6);
  EXPECT_EQ(stored_cash(), 50 + kPrize);
  EXPECT_EQ(deck->EarnedCash, kPrize);
}

// Random taps, some twice, in any order, with any result held until the end.
TEST_F(OfferFlowTest, StoredCashIsWhatWasHeldLessWhatWasKeptPlusTheTotalShown) {
  std::mt19937 rng(20261227);
  const End ends[] = {End::WonRace, End::LostRace, End::Career, End::Wreck};
  const ShowResult results[] = {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed};
  for (int run = 0; run < 60; ++run) {
    const End end = ends[rng() % 4];
    const int cash = static_cast<int>(rng() % 400);
    fakes = engine::services::use_fakes();
    fakes.video->set_result(results[rng() % 3]);
    fakes.video->set_hold_results(true);
    loads.clear();
    builds = 0;
    open_level(scene_of(end), cash, kPrize);
    const bool race_lost = end == End::LostRace;
    if (race_lost) deck->PlayerPos = 1;
    send(msg::GotCash, kCoins);
    finish(end);
    const bool early = rng() % 2;  // the taps and the result before the payout starts
    if (!early) {
      pay_out(end);
      frames(6);
    }

    // The offers as the player sees them: each take is at most the cash held, each yes gives
    // back what its opening took.
    int kept = 0;  // taken and not given back
    int held = engine::prefs().get_int("MyCash");
    bool open[2] = {false, false};
    int taken[2] = {0, 0};
    const int taps = 1 + static_cast<int>(rng() % 10);
    for (int i = 0; i < taps; ++i) {
      const int which = static_cast<int>(rng() % 2);
      switch (rng() % 3) {
        case 0:
          deck->ShowAds();
          break;
        case 1:
          which ? deck->MenuOffer() : deck->RestartOffer();
          if (!open[which]) {
            open[which] = true;
            taken[which] = std::min(kPrize, held);
            held -= taken[which];
            kept += taken[which];
          }
          break;
        case 2:
          which ? deck->MenuOfferYes() : deck->RestartOfferYes();
          if (open[which]) {
            open[which] = false;
            held += taken[which];
            kept -= taken[which];
          }
          break;
      }
      EXPECT_GE(stored_cash(), 0);
    }
    EXPECT_LE(fakes.video->held(), 1u) << "one video a level";
    fakes.video->deliver();
    // The scene changes the buttons and results started are held off, to see the whole payout.
    for (const char* r : {"ShowMenu", "ShowRestartLevel", "HeadBacktoMenu"}) deck->stop_routine(r);
    if (early) {
      pay_out(end);
      frames(6);
    }
    ASSERT_EQ(builds, 1);
    ASSERT_TRUE(loads.empty());
    const int before = end == End::Wreck ? std::max(cash - kPrize, 0) : cash;
    EXPECT_EQ(stored_cash(), before - kept + deck->EarnedCash) << "run " << run;
    EXPECT_GE(stored_cash(), 0);
  }
}

}  // namespace
}  // namespace game::testing_level
