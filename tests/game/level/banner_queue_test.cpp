// The stunt banner's queue: shown at once or queued, one banner per kind, the serving order with
// 2.5 s spacing, the two jump boundaries, and a configuration of another order and texts.
#include "game/level/banner_queue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::level {
namespace {

// Drives a queue the way a controller does, frame by frame, and notes what the banner shows.
struct BannerRun {
  explicit BannerRun(const BannerConfig& config = car_deck_banners()) : queue(config) {}

  void event(BannerKind kind, int air = 0) {
    if (auto text = queue.show_or_queue(kind, up, now, arabic, air)) put_up(*text);
  }
  void frames(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) {
      now += dt;
      const BannerQueue::Frame f = queue.frame(now, up, arabic);
      if (f.hide) up = false;
      if (f.show) put_up(*f.show);
    }
  }
  void put_up(const std::string& text) {
    up = true;
    shown.push_back(text);
    shown_at.push_back(now);
  }

  BannerQueue queue;
  bool up = false;
  bool arabic = false;
  float now = 0;
  std::vector<std::string> shown;
  std::vector<float> shown_at;
};

TEST(BannerQueue, ShowsAtOnceWhenFreeAndHidesAfterTwoAndAHalfSeconds) {
  BannerRun run;
  run.event(BannerKind::Flip);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"Flip"}));
  EXPECT_FLOAT_EQ(run.queue.WheelyHeaderTimer, 2.5f);
  run.frames(2.45f);
  EXPECT_TRUE(run.up);
  run.frames(0.1f);
  EXPECT_FALSE(run.up);
}

TEST(BannerQueue, TwoEventsOfOneKindWhileUpGiveOneBanner) {
  BannerRun run;
  run.event(BannerKind::FrontWheelie);
  run.event(BannerKind::Flip);
  run.event(BannerKind::Flip);
  EXPECT_TRUE(run.queue.pending(BannerKind::Flip));
  run.frames(10);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"Front Wheelie", "Flip"}));
  EXPECT_FALSE(run.queue.any_pending());
}

TEST(BannerQueue, ServesInTheFixedOrderOneEveryTwoAndAHalfSeconds) {
  BannerRun run;
  run.event(BannerKind::BadLanding);  // up at once
  // Queued in reverse of the serving order; served in order, whatever the arrival.
  for (BannerKind k : {BannerKind::AirSpin, BannerKind::Donuts, BannerKind::PerfectLanding, BannerKind::PerfectStart,
                       BannerKind::TotalDamage, BannerKind::BackFlip, BannerKind::Flip, BannerKind::WheelTearing,
                       BannerKind::FrontWheelie})
    run.event(k);
  run.event(BannerKind::Airborne, 12);
  run.frames(40);
  EXPECT_EQ(run.shown,
            (std::vector<std::string>{"Bad Landing", "Front Wheelie", "Wheel Tearing", "Air", "Flip", "Back Flip",
                                      "Total Crush!", "Perfect Start", "Perfect Landing", "Donuts", "Air Spin"}));
  // Each follows the one before without a gap: hidden and served in the same frame, 2.5 s later
  // (to the frame).
  for (std::size_t i = 1; i < run.shown_at.size(); ++i)
    EXPECT_NEAR(run.shown_at[i] - run.shown_at[i - 1], 2.5f, 1.0f / 60.0f + 1e-4f) << i;
}

TEST(BannerQueue, AirAndBigAirHaveDifferentBoundariesShownAndQueued) {
  struct Case {
    int value;
    bool queued;
    const char* text;
  };
  const Case cases[] = {{9, false, "Air"},     {10, false, "Big Air"}, {12, true, "Air"},
                        {13, true, "Big Air"}, {0, false, "Air"},      {-3, true, "Air"}};
  for (const Case& c : cases) {
    BannerRun run;
    if (c.queued) run.event(BannerKind::Flip);
    run.event(BannerKind::Airborne, c.value);
    run.frames(3);
    ASSERT_EQ(run.shown.size(), c.queued ? 2u : 1u);
    EXPECT_EQ(run.shown.back(), c.text) << c.value;
  }
}

TEST(BannerQueue, TheLastQueuedJumpGivesTheValue) {
  BannerRun run;
  run.event(BannerKind::Flip);
  run.event(BannerKind::Airborne, 20);
  run.event(BannerKind::Airborne, 5);
  EXPECT_EQ(run.queue.AirValue, 5);
  run.frames(3);
  EXPECT_EQ(run.shown.back(), "Air");
}

TEST(BannerQueue, ArabicTextsAsWritten) {
  BannerRun run;
  run.arabic = true;
  run.event(BannerKind::BadLanding);
  run.event(BannerKind::Airborne, 13);
  run.event(BannerKind::PerfectShift);  // English only, and never queued
  run.frames(6);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"هيوط غير موفق", "قفزه كبيره"}));
  run.event(BannerKind::PerfectShift);
  EXPECT_EQ(run.shown.back(), "Perfect Shift");
  EXPECT_EQ(run.queue.air_text(10, false, true), "قفزه كبيره");
  EXPECT_EQ(run.queue.air_text(9, false, true), "قفزه");
}

TEST(BannerQueue, KindsOutsideTheOrderAreDroppedWhileUp) {
  BannerRun run;
  run.event(BannerKind::Flip);
  run.event(BannerKind::GoodShift);
  EXPECT_FALSE(run.queue.any_pending());
  run.frames(6);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"Flip"}));
}

TEST(BannerQueue, AnotherControllersOrderAndTexts) {
  const BannerConfig other{
      {{BannerKind::PerfectTakeOff, "Perfect Take Off", ""}, {BannerKind::FrontWheelie, "Front Wheelie", ""}},
      {BannerKind::PerfectTakeOff, BannerKind::FrontWheelie},
      {"Air", "", "Big Air", "", 10, 13},
  };
  BannerRun run(other);
  run.arabic = true;  // no Arabic forms: English shows
  run.event(BannerKind::Airborne, 2);
  run.event(BannerKind::FrontWheelie);
  run.event(BannerKind::PerfectTakeOff);
  run.event(BannerKind::Flip);  // not in this order: dropped
  run.frames(8);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"Air", "Perfect Take Off", "Front Wheelie"}));
}

}  // namespace
}  // namespace game::level
