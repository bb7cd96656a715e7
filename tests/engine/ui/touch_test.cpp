// The touch kits as state machines fed with explicit touches: swipes, finger-down events,
// virtual sticks and zones; and the touch controller fed from the input feed frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/touch_controls.hpp"

namespace engine::ui {
namespace {

// Drives the touch kits with made-up touches and checks the events or the state that come out.
// Gestures arrive through subscribed callbacks, while sticks and zones are polled, with
// begin_frame marking where a new frame starts and the just-pressed and just-released flags drop.
// Stick and zone layouts are fractions of the screen, so feeding them also takes its size in
// pixels. The last test goes through the engine's step instead, with a scripted input source
// supplying the touches.
struct SwipeCase {
  const char* name;
  Vec2 move;                // pixels, y up
  double seconds;           // finger down to up
  SwipeDirection expected;  // None: no swipe at all
};

class Swipes : public testing::TestWithParam<SwipeCase> {};

// The touches carry their own timestamps, so no clock is involved and a slow swipe costs no
// waiting. Each case is one finger going down, passing the halfway point at half the time, and
// lifting at the full offset.
TEST_P(Swipes, DirectionByAngleAndNoSwipeWhenTooShortOrSlow) {
  GestureRecognizer g;  // min_distance 50 px, max_duration 0.75 s
  std::vector<SwipeEvent> got;
  g.subscribe_swipe([&](const SwipeEvent& e) { got.push_back(e); });
  const SwipeCase& c = GetParam();
  const Vec2 start{400, 300};
  g.feed({3, PointerPhase::Began, start, 10.0});
  g.feed({3, PointerPhase::Moved, start + c.move * 0.5f, 10.0 + c.seconds / 2});
  g.feed({3, PointerPhase::Ended, start + c.move, 10.0 + c.seconds});
  if (c.expected == SwipeDirection::None) {
    // Leaves here because there is no event to look at below.
    EXPECT_TRUE(got.empty());
    return;
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].direction, c.expected);
  EXPECT_EQ(got[0].finger, 3);
  EXPECT_EQ(got[0].start_position, start);
  const float distance = std::sqrt(c.move.x * c.move.x + c.move.y * c.move.y);
  // Speed is the straight distance from down to up over the time between them, in pixels per
  // second: "Right" gives 200 / 0.2 = 1000.
  EXPECT_NEAR(got[0].speed, distance / c.seconds, 0.5f);
}

// The cases on the diagonals fix which side owns each boundary: 45 degrees is already Up, 135
// already Left, and -45 already Right, so each of these belongs to the direction counterclockwise
// of it. The length limit is inclusive, 50 pixels count and 49 do not. "TooSlow" is long enough
// but takes 0.8 s, over the 0.75 s limit.
INSTANTIATE_TEST_SUITE_P(
    Table, Swipes,
    testing::Values(SwipeCase{"Right", {200, 0}, 0.2, SwipeDirection::Right},
                    SwipeCase{"Left", {-200, 10}, 0.2, SwipeDirection::Left},
                    SwipeCase{"Up", {0, 150}, 0.3, SwipeDirection::Up},  // y up: towards the top of the screen
                    SwipeCase{"Down", {20, -150}, 0.3, SwipeDirection::Down},
                    SwipeCase{"JustUnder45IsRight", {100, 99}, 0.2, SwipeDirection::Right},
                    SwipeCase{"Exactly45IsUp", {100, 100}, 0.2, SwipeDirection::Up},
                    SwipeCase{"Exactly135IsLeft", {-100, 100}, 0.2, SwipeDirection::Left},
                    SwipeCase{"ExactlyMinus45IsRight", {100, -100}, 0.2, SwipeDirection::Right},
                    SwipeCase{"JustLongEnough", {50, 0}, 0.2, SwipeDirection::Right},
                    SwipeCase{"TooShort", {49, 0}, 0.2, SwipeDirection::None},
                    SwipeCase{"TooSlow", {300, 0}, 0.8, SwipeDirection::None}),
    [](const testing::TestParamInfo<SwipeCase>& i) { return std::string(i.param.name); });

TEST(Gestures, DirectionNamesAreTheOnesTheStatusLineShows) {
  EXPECT_EQ(to_string(SwipeDirection::Right), "Right");
  EXPECT_EQ(to_string(SwipeDirection::Left), "Left");
  EXPECT_EQ(to_string(SwipeDirection::Up), "Up");
  EXPECT_EQ(to_string(SwipeDirection::Down), "Down");
  // No movement has no angle, so it must not fall into one of the four directions.
  EXPECT_EQ(direction_of({0, 0}), SwipeDirection::None);
}

// Finger 1 is down from 0.05 to 0.1 s and lifts before finger 0 does, yet it still spoils finger
// 0's 300 pixel move: having been joined at all is what counts. The later touches reuse finger 0
// to show that neither the spoiled gesture nor the cancelled one leaves state behind that blocks
// the next swipe.
TEST(Gestures, TwoFingersMakeNoOneFingerSwipe) {
  GestureRecognizer g;
  int swipes = 0;
  g.subscribe_swipe([&](const SwipeEvent&) { ++swipes; });
  g.feed({0, PointerPhase::Began, {100, 100}, 0});
  g.feed({1, PointerPhase::Began, {600, 100}, 0.05});
  g.feed({1, PointerPhase::Ended, {600, 100}, 0.1});
  g.feed({0, PointerPhase::Ended, {400, 100}, 0.2});  // a fine swipe, but not alone
  EXPECT_EQ(swipes, 0);
  g.feed({0, PointerPhase::Began, {100, 100}, 1});
  g.feed({0, PointerPhase::Canceled, {400, 100}, 1.1});  // a cancelled touch is no swipe
  EXPECT_EQ(swipes, 0);
  g.feed({0, PointerPhase::Began, {100, 100}, 2});
  g.feed({0, PointerPhase::Ended, {400, 100}, 2.1});
  EXPECT_EQ(swipes, 1);
}

TEST(Gestures, FingerDownAndUnsubscribe) {
  GestureRecognizer g;
  std::vector<FingerDownEvent> downs;
  int swipes = 0;
  const int down_id = g.subscribe_finger_down([&](const FingerDownEvent& e) { downs.push_back(e); });
  const int swipe_id = g.subscribe_swipe([&](const SwipeEvent&) { ++swipes; });
  EXPECT_NE(down_id, swipe_id);
  g.feed({2, PointerPhase::Began, {10, 20}, 0});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].finger, 2);
  EXPECT_EQ(downs[0].position, Vec2(10, 20));
  // Unsubscribed while the finger is down: the release would make a swipe of 290 pixels in 0.1 s,
  // but the listener is gone by then. The finger-down listener is the one still counted.
  g.unsubscribe(swipe_id);
  g.feed({2, PointerPhase::Ended, {300, 20}, 0.1});
  EXPECT_EQ(swipes, 0);
  EXPECT_EQ(g.listener_count(), 1u);
  // A handler may unsubscribe itself while the event is handed out.
  int once = 0, id = 0;
  // The handler captures id by reference because its value is not known until subscribe_swipe
  // returns; a copy would still hold 0.
  id = g.subscribe_swipe([&](const SwipeEvent&) {
    ++once;
    g.unsubscribe(id);
  });
  // Two good swipes one second apart; the second finds the handler already removed, so once stays
  // at 1.
  for (int i = 0; i < 2; ++i) {
    g.feed({0, PointerPhase::Began, {0, 0}, 5.0 + i});
    g.feed({0, PointerPhase::Ended, {300, 0}, 5.1 + i});
  }
  EXPECT_EQ(once, 1);
}

// Sticks: centre at (0.2, 0.3) of a 1000x500 screen = (200, 150) pixels, radius 0.2 x 500 = 100.
struct StickCase {
  // The angle is in degrees clockwise from straight up: right is 90, down 180, left 270. At rest
  // it is 0, the same as straight up, so a caller needs the vector to tell the two apart.
  const char* name;
  Vec2 touch;  // pixels
  Vec2 vector;
  float angle;
};

class StickVectors : public testing::TestWithParam<StickCase> {};

// The finger comes down on the centre and then moves, since a touch starting as far out as (500,
// 550) would not be captured. That case is off by (300, 400), 500 pixels long or 5 radii, and is
// scaled back to length 1 as (0.6, 0.8), keeping its direction. "DiagonalSmall" is off by (30,
// 40), inside the radius, and gives (0.3, 0.4) at the same angle.
TEST_P(StickVectors, DeflectionIsTheOffsetOverTheRadiusClampedToOne) {
  TouchStick stick;
  stick.center = {0.2f, 0.3f};
  stick.radius = 0.2f;
  const Vec2 screen{1000, 500};
  const StickCase& c = GetParam();
  ASSERT_TRUE(stick.begin(0, {200, 150}, screen));
  stick.move(0, c.touch, screen);
  EXPECT_NEAR(stick.vector().x, c.vector.x, 1e-4f);
  EXPECT_NEAR(stick.vector().y, c.vector.y, 1e-4f);
  EXPECT_NEAR(stick.angle(), c.angle, 1e-3f);
  EXPECT_LE(stick.magnitude(), 1.0f + 1e-6f);
  EXPECT_TRUE(stick.pressed());
}

INSTANTIATE_TEST_SUITE_P(Table, StickVectors,
                         testing::Values(StickCase{"Centre", {200, 150}, {0, 0}, 0},
                                         StickCase{"HalfUp", {200, 200}, {0, 0.5f}, 0},
                                         StickCase{"FullRight", {300, 150}, {1, 0}, 90},
                                         StickCase{"Down", {200, 90}, {0, -0.6f}, 180},
                                         StickCase{"Left", {170, 150}, {-0.3f, 0}, 270},
                                         StickCase{"DiagonalSmall", {230, 190}, {0.3f, 0.4f}, 36.8699f},
                                         StickCase{"FarOutIsClamped", {500, 550}, {0.6f, 0.8f}, 36.8699f}),
                         [](const testing::TestParamInfo<StickCase>& i) { return std::string(i.param.name); });

TEST(TouchSticks, TakeOnlyFingersThatComeDownNearThemAndLetGoOnRelease) {
  TouchStick stick;
  stick.center = {0.2f, 0.3f};
  stick.radius = 0.2f;  // capture square: 150 pixels each side of (200, 150)
  const Vec2 screen{1000, 500};
  EXPECT_FALSE(stick.begin(0, {600, 150}, screen));
  // 140 pixels from the centre: outside the radius of 100 but within the capture square. The
  // refused finger before it was 400 pixels away.
  EXPECT_TRUE(stick.begin(1, {340, 150}, screen));
  EXPECT_TRUE(stick.just_pressed());
  EXPECT_FALSE(stick.begin(2, {200, 150}, screen));  // one finger at a time
  EXPECT_FALSE(stick.move(2, {300, 150}, screen));
  stick.move(1, {900, 150}, screen);  // followed however far it goes
  EXPECT_EQ(stick.vector(), Vec2(1, 0));
  // The just-pressed flag lasts until the next begin_frame, while the press itself goes on.
  stick.begin_frame();
  EXPECT_FALSE(stick.just_pressed());
  EXPECT_TRUE(stick.end(1));
  EXPECT_FALSE(stick.pressed());
  EXPECT_TRUE(stick.just_released());
  EXPECT_EQ(stick.vector(), Vec2(0, 0));
  EXPECT_EQ(stick.angle(), 0);
}

TEST(TouchSticks, DisablingReleasesAndRefusesTouches) {
  TouchStick stick;
  const Vec2 screen{1000, 500};
  const Vec2 c = stick.center_pixels(screen);
  // Starts 30 pixels off the centre so that there is a deflection for disabling to clear. The
  // centre is asked from the stick, so the test does not depend on its default place.
  ASSERT_TRUE(stick.begin(0, c + Vec2(30, 0), screen));
  stick.set_enabled(false);
  EXPECT_FALSE(stick.pressed());
  EXPECT_EQ(stick.vector(), Vec2(0, 0));
  EXPECT_FALSE(stick.begin(0, c, screen));
}

TEST(TouchZones, PressedJustPressedJustReleasedByFrame) {
  TouchControls controls;
  TouchZone& zone = controls.add_zone("Fire");
  // Left, bottom, width and height as fractions with y up: x 500..1000 and y 0..250 on this
  // screen, so (800, 100) is inside and (100, 400) outside.
  zone.area = {0.5f, 0.0f, 0.5f, 0.5f};  // the lower right quarter
  const Vec2 screen{1000, 500};
  // begin_frame goes before the frame's touches; called after them, it would drop the flags they
  // had just set.
  controls.begin_frame();
  controls.feed({4, PointerPhase::Began, {800, 100}}, screen);
  EXPECT_TRUE(zone.pressed());
  EXPECT_TRUE(zone.just_pressed());
  controls.begin_frame();
  controls.feed({4, PointerPhase::Moved, {100, 400}}, screen);  // a finger that leaves keeps the zone
  EXPECT_TRUE(zone.pressed());
  EXPECT_FALSE(zone.just_pressed());
  controls.begin_frame();
  controls.feed({4, PointerPhase::Ended, {100, 400}}, screen);
  EXPECT_FALSE(zone.pressed());
  EXPECT_TRUE(zone.just_released());
  controls.begin_frame();
  EXPECT_FALSE(zone.just_released());
  zone.set_enabled(false);
  controls.feed({5, PointerPhase::Began, {800, 100}}, screen);
  EXPECT_FALSE(zone.pressed());
  EXPECT_FALSE(zone.enabled());
  zone.set_shown(false);
  EXPECT_FALSE(zone.shown());
}

// The zone covers the stick too, so finger 0 at the stick's centre could go to either, and finger
// 1 is far from the stick. Lifting finger 0 frees the stick and leaves the zone held by finger 1.
// The stick reference is used after add_zone, so adding a control must not move the earlier ones.
TEST(TouchControls, AFingerBelongsToOneControlSticksFirst) {
  TouchControls controls;
  TouchStick& stick = controls.add_stick();
  stick.center = {0.5f, 0.5f};
  stick.radius = 0.1f;
  TouchZone& zone = controls.add_zone();
  zone.area = {0, 0, 1, 1};  // the whole screen
  const Vec2 screen{1000, 500};
  controls.feed({0, PointerPhase::Began, {500, 250}}, screen);
  controls.feed({1, PointerPhase::Began, {900, 400}}, screen);
  EXPECT_TRUE(stick.pressed());
  EXPECT_TRUE(zone.pressed());
  controls.feed({0, PointerPhase::Ended, {500, 250}}, screen);
  EXPECT_FALSE(stick.pressed());
  EXPECT_TRUE(zone.pressed());
  // An index past the last stick gives null.
  EXPECT_EQ(controls.stick(1), nullptr);
  EXPECT_EQ(controls.zone(0), &zone);
}

TEST(TouchController, ReadsTheFramesTouchesBeforeTheFirstQuery) {
  Engine engine;
  ScriptedInput input;
  input.size = {1000, 500};
  // Declared after the input it refers to, so it is destroyed first.
  InputSourceScope scope(input);
  auto* ctrl = engine.create_object("TouchController")->add_component<TouchController>();
  TouchStick& walk = ctrl->controls().add_stick();
  walk.center = {0.2f, 0.3f};
  walk.radius = 0.2f;
  // Touches are queued before the step, and one step must be enough for the stick to show them.
  input.touch(0, PointerPhase::Began, {200, 150});  // the mouse is finger 0
  engine.step(1 / 60.0f);
  EXPECT_TRUE(ctrl->stick(0)->pressed());
  EXPECT_TRUE(ctrl->stick(0)->just_pressed());
  // 100 pixels above the centre is one full radius (0.2 x 500), hence the vector (0, 1).
  input.touch(0, PointerPhase::Moved, {200, 250});
  engine.step(1 / 60.0f);
  EXPECT_EQ(ctrl->stick(0)->vector(), Vec2(0, 1));
  EXPECT_FALSE(ctrl->stick(0)->just_pressed());
  ctrl->set_enabled(false);  // a disabled controller lets go of everything
  EXPECT_FALSE(ctrl->stick(0)->pressed());
}

}  // namespace
}  // namespace engine::ui
