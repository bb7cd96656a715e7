/*
 * Checks the rewarded and plain video ads and the bottom banner, each in a local and a fake form.
 * Video time moves only when a test advances it, so every countdown is exact and no test waits. A
 * started video ends as finished, skipped or failed, and its handler is told once. LocalVideoAds
 * puts readiness and placement checks in front of a VideoOverlay, while the fake reports whatever
 * result it was given, at once or when asked to deliver. Banners take one slot that the first
 * accepted request keeps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/services/banner.hpp"
#include "engine/services/video.hpp"

using namespace engine::services;

namespace {

// The handler points at this object, so it must live until the video has reported. Keeping a list
// and not just the last result lets the tests catch a second report.
struct Results {
  std::vector<ShowResult> got;
  VideoAds::ResultHandler handler() {
    return [this](ShowResult r) { got.push_back(r); };
  }
};

}  // namespace

TEST(VideoOverlay, CountsDownAndFinishesOnceItsLengthHasPlayed) {
  VideoOverlay overlay;
  Results results;
  // The braces give the length in seconds, then the time after which the skip button appears.
  ASSERT_TRUE(overlay.start("rewardedVideo", results.handler(), {5.0, 0.0}));
  EXPECT_EQ(overlay.view().seconds_left, 5);
  EXPECT_TRUE(overlay.view().visible);
  overlay.advance(0.5);
  EXPECT_EQ(overlay.view().seconds_left, 5);  // 4.5 s left still shows 5
  overlay.advance(1.0);
  // Seconds are rounded up: 3.5 s left shows 4, and 0.25 s left further down still shows 1. The
  // steps are multiples of a quarter, which doubles hold exactly, so they add up to 5.0 without
  // error.
  EXPECT_EQ(overlay.view().seconds_left, 4);
  overlay.advance(3.25);  // 4.75 s played
  EXPECT_TRUE(results.got.empty());
  EXPECT_EQ(overlay.view().seconds_left, 1);
  overlay.advance(0.25);
  ASSERT_EQ(results.got.size(), 1u);
  EXPECT_EQ(results.got[0], ShowResult::Finished);
  EXPECT_FALSE(overlay.view().visible);
  overlay.advance(10);  // nothing more is reported
  EXPECT_EQ(results.got.size(), 1u);
}

TEST(VideoOverlay, SkipReportsSkippedOnlyOnceTheButtonIsShown) {
  VideoOverlay overlay;
  Results results;
  overlay.start("rewardedVideo", results.handler(), {5.0, 2.0});
  EXPECT_FALSE(overlay.view().skip_shown);
  overlay.skip();  // not shown yet: ignored
  EXPECT_TRUE(results.got.empty());
  EXPECT_TRUE(overlay.playing());
  // The button appears at exactly 2.0 s, not just after it.
  overlay.advance(2.0);
  EXPECT_TRUE(overlay.view().skip_shown);
  overlay.skip();
  ASSERT_EQ(results.got, std::vector<ShowResult>{ShowResult::Skipped});
  // The video is already over, so neither another skip nor more time reports again.
  overlay.skip();
  overlay.advance(5);
  EXPECT_EQ(results.got.size(), 1u);
}

TEST(VideoOverlay, OneVideoAtATimeAndTheHandlerMayStartTheNext) {
  VideoOverlay overlay;
  Results first;
  std::optional<ShowResult> second;
  // The overlay must let go of the finished video before it calls the handler. Otherwise the
  // start() inside would be refused, or the new video would be wiped out when the handler returns.
  ASSERT_TRUE(overlay.start("rewardedVideo",
                            [&](ShowResult r) {
                              first.got.push_back(r);
                              // The overlay is free again inside the handler.
                              EXPECT_TRUE(overlay.start("video", [&](ShowResult s) { second = s; }, {1.0, 0.0}));
                            },
                            {1.0, 0.0}));
  // Refused because the first video is playing; that one is left undisturbed.
  EXPECT_FALSE(overlay.start("video", nullptr, {1.0, 0.0}));
  // Ends the first video, whose handler starts "video" before this call returns, so the overlay is
  // playing again on the next lines.
  overlay.fail();
  EXPECT_EQ(first.got, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_TRUE(overlay.playing());
  EXPECT_EQ(overlay.view().placement, "video");
  overlay.advance(1.0);
  EXPECT_EQ(second, ShowResult::Finished);
}

TEST(VideoOverlay, AThrowingHandlerIsLoggedAndTheOverlayCarriesOn) {
  VideoOverlay overlay;
  engine::log::Capture cap;
  overlay.start("rewardedVideo", [](ShowResult) { throw std::runtime_error("boom"); }, {1, 0});
  // The exception is caught inside advance() and logged with its text, so a faulty handler cannot
  // break the caller's loop.
  EXPECT_NO_THROW(overlay.advance(1.0));
  EXPECT_TRUE(cap.contains("boom"));
  EXPECT_FALSE(overlay.playing());
}

TEST(LocalVideoAds, ReadinessOffGivesNoVideoReady) {
  LocalVideoAds ads(5.0);
  EXPECT_TRUE(ads.is_ready());
  EXPECT_TRUE(ads.is_plain_ready());
  ads.set_ready(false);
  EXPECT_FALSE(ads.is_ready(kRewardedPlacement));
  EXPECT_FALSE(ads.is_plain_ready());

  engine::log::Capture cap;
  Results results;
  ads.show(kRewardedPlacement, results.handler());
  // With nothing to play, the failure is reported without waiting for an update.
  EXPECT_EQ(results.got, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_TRUE(cap.contains("no video ready"));
  EXPECT_FALSE(ads.overlay().playing());
  // A plain video has no handler to tell, so the request simply starts nothing.
  ads.show_plain();
  EXPECT_FALSE(ads.overlay().playing());
}

TEST(LocalVideoAds, OnlyTheKnownPlacementsAreReady) {
  LocalVideoAds ads;
  EXPECT_TRUE(ads.is_ready("rewardedVideo"));
  EXPECT_TRUE(ads.is_ready("video"));
  EXPECT_FALSE(ads.is_ready("bonusVideo"));
  EXPECT_FALSE(ads.is_ready(""));
}

TEST(LocalVideoAds, ASkippedVideoReportsSkipped) {
  LocalVideoAds ads(5.0);
  Results results;
  ads.show(kRewardedPlacement, results.handler());
  ASSERT_TRUE(ads.overlay().playing());
  EXPECT_FALSE(ads.is_ready());  // busy while playing
  ads.update(1.0);
  // One second has played, so the local skip button must be showing by then or the skip would be
  // ignored.
  ads.overlay().skip();
  EXPECT_EQ(results.got, std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_TRUE(ads.is_ready());
}

TEST(LocalVideoAds, AVideoPlayedToTheEndReportsFinishedFromUpdate) {
  LocalVideoAds ads(3.0);
  Results results;
  ads.show(kRewardedPlacement, results.handler());
  EXPECT_TRUE(results.got.empty());  // never from inside show()
  // Three steps of 1.0 s add up to the 3.0 s length, so the last one reports the result.
  for (int i = 0; i < 3; ++i) ads.update(1.0);
  EXPECT_EQ(results.got, std::vector<ShowResult>{ShowResult::Finished});
}

TEST(LocalVideoAds, APlainVideoPlaysTheOverlayWithoutAResult) {
  LocalVideoAds ads(2.0);
  ads.show_plain();
  ASSERT_TRUE(ads.overlay().playing());
  EXPECT_EQ(ads.overlay().view().placement, kDefaultPlacement);
  EXPECT_FALSE(ads.is_ready());
  ads.update(2.0);
  EXPECT_FALSE(ads.overlay().playing());
}

TEST(FakeVideoAds, TheFakeDecidesTheResultAndCanHoldIt) {
  FakeVideoAds ads;
  Results results;
  // Set before show(), because without holding the fake reports from inside that call.
  ads.set_result(ShowResult::Skipped);
  ads.show(kRewardedPlacement, results.handler());
  EXPECT_EQ(results.got, std::vector<ShowResult>{ShowResult::Skipped});

  // Held results let a test act between the request and its answer: got stays at 1 until deliver()
  // passes on the waiting one and returns how many it passed.
  ads.set_hold_results(true);
  ads.set_result(ShowResult::Finished);
  ads.show(kRewardedPlacement, results.handler());
  EXPECT_EQ(results.got.size(), 1u);
  EXPECT_EQ(ads.held(), 1u);
  EXPECT_EQ(ads.deliver(), 1);
  EXPECT_EQ(results.got.back(), ShowResult::Finished);
  EXPECT_EQ(ads.shown, (std::vector<std::string>{"rewardedVideo", "rewardedVideo"}));
}

TEST(FakeVideoAds, ReadinessPerPlacement) {
  FakeVideoAds ads;
  // Turns off the rewarded placement alone, so the plain one stays ready until
  // set_all_ready(false).
  ads.set_ready(kRewardedPlacement, false);
  EXPECT_FALSE(ads.is_ready());
  EXPECT_TRUE(ads.is_plain_ready());
  Results results;
  ads.show(kRewardedPlacement, results.handler());
  EXPECT_EQ(results.got, std::vector<ShowResult>{ShowResult::Failed});
  ads.set_all_ready(false);
  EXPECT_FALSE(ads.is_plain_ready());
  ads.show_plain();
  // The fake counts the request even though nothing was ready.
  EXPECT_EQ(ads.plain_shows, 1);
}

// --- banner ---

TEST(Banner, ASecondBannerDoesNotStack) {
  LocalBannerAds local;
  FakeBannerAds fake;
  // The casts give both pointers one type, so the same checks can run on each through the shared
  // interface.
  for (BannerAds* ads : {static_cast<BannerAds*>(&local), static_cast<BannerAds*>(&fake)}) {
    EXPECT_FALSE(ads->banner());
    EXPECT_TRUE(ads->create_bottom_banner("unit-a"));
    EXPECT_FALSE(ads->create_bottom_banner("unit-a"));
    EXPECT_FALSE(ads->create_bottom_banner("unit-b"));
    ASSERT_TRUE(ads->banner());
    // The refused requests did not replace the first ad unit.
    EXPECT_EQ(ads->banner()->ad_unit, "unit-a");
  }
  // The fake counts refused requests as well: one accepted and two turned down.
  EXPECT_EQ(fake.requests, 3);
}

TEST(Banner, LocalRefusesAnEmptyAdUnit) {
  LocalBannerAds ads;
  EXPECT_FALSE(ads.create_bottom_banner(""));
  EXPECT_FALSE(ads.banner());
  // The refused request did not use up the single slot.
  EXPECT_TRUE(ads.create_bottom_banner("unit"));
}

TEST(Banner, SitsFullWidthAtTheBottomWithTheAdaptiveHeight) {
  // The height depends on the screen height: 400 gives 32, 401 already gives 50, 720 still gives
  // 50 and 1080 gives 90.
  struct Case {
    int w, h, height;
  } cases[] = {{320, 400, 32}, {800, 401, 50}, {1280, 720, 50}, {1920, 1080, 90}};
  LocalBannerAds ads;
  EXPECT_FALSE(ads.banner_view(800, 600).visible);
  ads.create_bottom_banner("unit");
  for (const auto& c : cases) {
    const BannerView v = ads.banner_view(c.w, c.h);
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.width, c.w);
    EXPECT_EQ(v.height, c.height) << c.h;
    // The lower edge meets the bottom of the screen: at 720 high with a 50 high banner, y is 670.
    EXPECT_EQ(v.y + v.height, c.h);
  }
}

TEST(Banner, AFailedLoadShowsNothing) {
  FakeBannerAds ads;
  ads.set_load_fails(true);
  // True means the request was accepted, not that an ad loaded. The banner exists with loaded off,
  // and its view stays hidden.
  EXPECT_TRUE(ads.create_bottom_banner("unit"));
  EXPECT_FALSE(ads.banner()->loaded);
  EXPECT_FALSE(ads.banner_view(800, 600).visible);
  EXPECT_FALSE(ads.create_bottom_banner("unit"));  // not retried by asking again
}
