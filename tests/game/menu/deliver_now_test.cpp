// The garage's skip by video through the menu: delivered only after a finished rewarded video.
#include <gtest/gtest.h>

#include "menu_rig.hpp"

namespace game::testing_menu {
namespace {

using engine::services::ShowResult;

// One row of the table: which videos are ready, how a shown one ends, then the garage calls and
// the wait expected. The two readiness flags are separate so that a row can offer a plain video
// alone, which must count as no video at all.
struct VideoCase {
  const char* name;
  bool rewarded_ready, plain_ready;
  ShowResult result;
  std::vector<std::string> garage_calls;
  bool message;  // the menu's no-video message and wait
};

class DeliverNow : public MenuTest, public testing::WithParamInterface<VideoCase> {};

TEST_P(DeliverNow, OnlyAFinishedRewardedVideoDelivers) {
  const VideoCase& c = GetParam();
  load_menu();
  fakes.video->set_ready(engine::services::kRewardedPlacement, c.rewarded_ready);
  fakes.video->set_plain_ready(c.plain_ready);
  fakes.video->set_result(c.result);
  // Set to true first, so that finding it false afterwards proves that DeliverUpgradeNow clears
  // it.
  m.deck->GiveCoins = true;
  // Drops whatever start-up recorded, because the whole list is compared below.
  m.garage->calls.clear();
  m.deck->DeliverUpgradeNow();
  EXPECT_FALSE(m.deck->GiveCoins);
  EXPECT_EQ(m.garage->calls, c.garage_calls);
  // Holds in the plain_only row too: a plain video is not shown in place of a missing rewarded
  // one.
  EXPECT_EQ(fakes.video->plain_shows, 0);
  EXPECT_EQ(m.deck->processing, c.message);
  if (c.message) {
    EXPECT_EQ(m.message->text(), "No Ad. Ready Yet!, try again later");
    EXPECT_TRUE(m.popup->active_self());
  }
  EXPECT_EQ(prefs().get_int("MyCash"), 0);  // a delivery video pays no coins
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeliverNow,
    testing::Values(VideoCase{"finished", true, true, ShowResult::Finished, {"WatchAdDeliverUpgradeNow"}, false},
                    VideoCase{"skipped", true, true, ShowResult::Skipped, {}, false},
                    VideoCase{"failed", true, true, ShowResult::Failed, {}, false},
                    VideoCase{"plain_only", false, true, ShowResult::Finished, {"NoAdsAvailable"}, true},
                    VideoCase{"none", false, false, ShowResult::Finished, {"NoAdsAvailable"}, true}),
    [](const testing::TestParamInfo<VideoCase>& i) { return std::string(i.param.name); });

TEST_F(MenuTest, ADeliveryVideoEndingAfterTheMenuIsGoneDeliversNothing) {
  load_menu();
  fakes.video->set_hold_results(true);
  m.deck->DeliverUpgradeNow();
  // Calls from start-up may still be in the list, so only the last one matters; the empty check
  // comes first because back() on an empty vector is undefined.
  EXPECT_TRUE(m.garage->calls.empty() || m.garage->calls.back() != "WatchAdDeliverUpgradeNow");
  registry.add("Other", 2, [](engine::Engine& eng) { eng.create_object("Other"); });
  e.load_scene("Other");
  e.step(kFrame);
  // The held result is still handed out, after the scene has changed. The pointers in m date from
  // the old scene, so they are not read from here on.
  EXPECT_EQ(fakes.video->deliver(), 1);
  e.run_frames(2);
}

}  // namespace
}  // namespace game::testing_menu
