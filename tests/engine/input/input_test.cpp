// The input system as the game sees it through a frame loop: scripted feeds, key and button
// edges, touches and the mouse as a finger, smoothed axes, tilt, text and focus.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The order of the members matters: the input system is given the engine's address, so it is built
// after the engine and destroyed before it.
struct InputFixture : ::testing::Test {
  Engine engine;
  InputSystem input{&engine};

  // Runs one whole frame. The tests query Input after it returns and still see the edges, touches
  // and text of that frame.
  void frame() { engine.step(kDt); }
};

// What a key did in each of the first n frames, as "d" (down), "h" (held), "u" (up), "." (none).
std::string key_trace(InputFixture& f, KeyCode k, int frames) {
  std::string out;
  for (int i = 0; i < frames; ++i) {
    f.frame();
    // The order of the tests matters: a key is also held in the frame it goes down, so asking for
    // held first would hide the press behind an "h".
    out += Input::key_down(k) ? 'd' : Input::key_up(k) ? 'u' : Input::key(k) ? 'h' : '.';
  }
  return out;
}

}  // namespace

using ScriptedKeys = InputFixture;

TEST_F(ScriptedKeys, EventsLandOnTheFrameTheirTimeIsReached) {
  // Frames come at script times 0, 1/60, 2/60, 3/60 = 0.05, ...: 0.05 is reached exactly at frame 3
  // (summed float frame times fall just short of it) and 0.06 at frame 4.
  input.play(InputScript().key_down(0.05, KeyCode::Space).key_up(0.06, KeyCode::Space));
  // The trace has one character per frame counted from 0: the press shows at index 3 and the
  // release, due at 0.06, at index 4, which is about 0.067 s.
  EXPECT_EQ(key_trace(*this, KeyCode::Space, 7), "...du..");
  EXPECT_FALSE(input.script_playing());
}

TEST_F(ScriptedKeys, FrameNumbersAreCountedFromTheFirstFrameOfTheScript) {
  frame();
  frame();  // frames before play() do not count
  // at_frame() applies to the event added just before it and puts a frame number in place of its
  // time. Frame 0 is the first one after play(), so the press shows at index 2 and the release at
  // index 4.
  input.play(InputScript().key_down(0, KeyCode::A).at_frame(2).key_up(0, KeyCode::A).at_frame(4));
  EXPECT_EQ(key_trace(*this, KeyCode::A, 6), "..dhu.");
}

TEST_F(ScriptedKeys, APressIsDownOneFrameAndUpTheNext) {
  // One call stands for both events, and the release comes a frame after the press, so the game
  // gets to see the key down.
  input.play(InputScript().key_press(0, KeyCode::Return));
  EXPECT_EQ(key_trace(*this, KeyCode::Return, 3), "du.");
}

TEST_F(ScriptedKeys, DownAndUpBetweenTwoFramesAreStillSeenInTurn) {
  InputEvent down;
  down.kind = InputEvent::Kind::KeyDown;
  down.key = KeyCode::Z;
  InputEvent up = down;
  up.kind = InputEvent::Kind::KeyUp;
  input.push(down);
  input.push(up);
  // Three events wait before a single frame has run. A key changes once per frame, so they are
  // spread out as down, up, down, and the fourth frame shows it held because no release follows.
  input.push(down);
  EXPECT_EQ(key_trace(*this, KeyCode::Z, 4), "dudh");
}

TEST_F(ScriptedKeys, ARepeatedDownWhileHeldIsNoNewPress) {
  // The second press arrives at frame 1, as a platform's key repeat would. It shows as held, so a
  // game waiting for a press does not act twice.
  input.play(InputScript().key_down(0, KeyCode::W).key_down(kDt, KeyCode::W));
  EXPECT_EQ(key_trace(*this, KeyCode::W, 3), "dhh");
}

TEST_F(ScriptedKeys, ALoadedFilePlaysLikeTheSameScriptInCode) {
  // In the text form an "f" before the number marks a frame count, so the key goes down at frame 0
  // and up at frame 2. The result is checked before it is dereferenced.
  const auto s = InputScript::parse("f0 key_down LeftArrow\nf2 key_up LeftArrow\n");
  ASSERT_TRUE(s);
  input.play(*s);
  EXPECT_EQ(key_trace(*this, KeyCode::LeftArrow, 4), "dhu.");
}

using Touches = InputFixture;

TEST_F(Touches, PhasesRunBeganStationaryMovedEndedThenTheTouchIsGone) {
  input.play(InputScript()
                 .touch_begin(0, 3, {10, 20})
                 .touch_move(2 * kDt, 3, {15, 22})
                 .touch_move(2 * kDt, 3, {18, 30})
                 .touch_end(3 * kDt, 3, {18, 30}));
  frame();
  ASSERT_EQ(Input::touch_count(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::touch(0).finger_id, 3);
  EXPECT_EQ(Input::touch(0).position, Vec2(10, 20));
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::touch(0).delta_position, Vec2(0, 0));
  // Both moves fall on frame 2, so the change is measured from the last frame's position: (18, 30)
  // - (10, 20) = (8, 10).
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touch(0).delta_position, Vec2(8, 10));  // both moves of the frame summed
  EXPECT_NEAR(Input::touch(0).delta_time, 2 * kDt, 1e-5);  // since it began
  // An ended touch stays readable for this one frame, so that the game can react to it, and is
  // gone in the next.
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::touch(0).delta_position, Vec2(0, 0));
  frame();
  EXPECT_EQ(Input::touch_count(), 0);
  EXPECT_EQ(Input::touch(0).finger_id, 0);  // a bad index reads a default touch
}

TEST_F(Touches, ATapWithinOneFrameBeginsAndEndsInTwoFrames) {
  // Both events are due at time 0. The end is held back a frame, or the touch would be over before
  // the game had seen it begin.
  input.play(InputScript().touch_begin(0, 1, {5, 5}).touch_end(0, 1, {5, 5}));
  frame();
  ASSERT_EQ(Input::touch_count(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
}

// The second tap starts about 0.08 s after the first one ended and some 11 units away, and counts
// as 2. The third comes at the same spot but 1.35 s after the second ended, so counting starts
// again at 1.
TEST_F(Touches, QuickTapsInOnePlaceCountUp) {
  InputScript s;
  s.touch_begin(0, 0, {100, 100}).touch_end(kDt, 0, {100, 100});
  s.touch_begin(0.1, 0, {110, 95}).touch_end(0.15, 0, {110, 95});
  s.touch_begin(1.5, 0, {110, 95});  // too late for a third
  input.play(s);
  std::vector<int> counts;
  // 100 frames cover about 1.67 s, enough to reach the last touch at 1.5 s. A touch is in the
  // Began phase for one frame, so each tap adds one number.
  for (int i = 0; i < 100; ++i) {
    frame();
    if (Input::touch_count() == 1 && Input::touch(0).phase == TouchPhase::Began)
      counts.push_back(Input::touch(0).tap_count);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

// The left button drives the touch through its phases, and the mouse calls go on reporting the
// same events beside it, so a game may use either.
TEST_F(Touches, TheMouseIsFingerZeroWhileItsLeftButtonIsDown) {
  input.play(InputScript()
                 .mouse_move(0, {50, 60})
                 .mouse_down(0, 0)
                 .mouse_move(kDt, {70, 60})
                 .mouse_up(2 * kDt, 0)
                 .mouse_down(3 * kDt, 1));
  frame();
  ASSERT_EQ(Input::touch_count(), 1);
  EXPECT_EQ(Input::touch(0).finger_id, 0);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::touch(0).position, Vec2(50, 60));
  EXPECT_TRUE(Input::mouse_button_down(0));
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::mouse_position(), Vec2(70, 60));
  EXPECT_TRUE(Input::mouse_button(0));
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::mouse_button_up(0));
  frame();
  EXPECT_EQ(Input::touch_count(), 0);  // the right button is no finger
  EXPECT_TRUE(Input::mouse_button(1));
}

TEST_F(Touches, WithoutTouchEmulationTheMouseMakesNoTouch) {
  // This stops only the made-up touch; the button itself is still reported.
  Input::set_mouse_as_touch(false);
  EXPECT_FALSE(Input::mouse_as_touch());
  input.play(InputScript().mouse_down(0, 0));
  frame();
  EXPECT_TRUE(Input::mouse_button(0));
  EXPECT_EQ(Input::touch_count(), 0);
}

// The two scrolls of a frame add up to 1 + 2 = 3. The sum starts again from zero in the next
// frame, so a wheel at rest reads as no movement.
TEST_F(Touches, ScrollIsSummedForOneFrame) {
  input.play(InputScript().scroll(0, {0, 1}).scroll(0, {0, 2}));
  frame();
  EXPECT_EQ(Input::mouse_scroll_delta(), Vec2(0, 3));
  frame();
  EXPECT_EQ(Input::mouse_scroll_delta(), Vec2(0, 0));
}

using Axes = InputFixture;

TEST_F(Axes, HorizontalRisesAtSensitivityAndFallsAtGravity) {
  // Defaults: 3 per second each way; so 1/20 a frame at 60 frames a second.
  input.play(InputScript().key_down(0, KeyCode::RightArrow).key_up(30 * kDt, KeyCode::RightArrow));
  std::vector<float> v;
  for (int i = 0; i < 34; ++i) {
    frame();
    v.push_back(Input::get_axis("Horizontal"));
  }
  // Frame 0 already contains one step of 0.05, so index 9 holds 10 * 0.05 = 0.5 and index 19
  // reaches 1. The release at frame 30 takes off one step at once, and index 33 is 1 - 4 * 0.05 =
  // 0.8.
  EXPECT_NEAR(v[0], 0.05f, 1e-5);
  EXPECT_NEAR(v[9], 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(v[19], 1.0f);
  EXPECT_FLOAT_EQ(v[29], 1.0f);     // capped
  EXPECT_NEAR(v[30], 0.95f, 1e-5);  // released: falls
  EXPECT_NEAR(v[33], 0.8f, 1e-5);
  // The raw axis ignores the smoothing and is back at 0 while the smoothed one is still falling.
  EXPECT_FLOAT_EQ(Input::get_axis_raw("Horizontal"), 0.0f);
}

TEST_F(Axes, TheOppositeKeySnapsThroughZero) {
  // D goes up and A goes down in the same frame. Without the snap the axis would move from 0.5 to
  // 0.45 and go on pushing the wrong way for several frames.
  input.play(InputScript().key_down(0, KeyCode::D).key_up(10 * kDt, KeyCode::D).key_down(10 * kDt, KeyCode::A));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_NEAR(Input::get_axis("Horizontal"), 0.5f, 1e-5);
  frame();
  EXPECT_NEAR(Input::get_axis("Horizontal"), -0.05f, 1e-5);  // from 0, not from 0.5
  EXPECT_FLOAT_EQ(Input::get_axis_raw("Horizontal"), -1.0f);
}

TEST_F(Axes, BothKeysOfAnAxisCancel) {
  // The up arrow and S belong to opposite ends of the same axis, so the raw value is 1 - 1 = 0 and
  // the smoothed one has nothing to move toward.
  input.play(InputScript().key_down(0, KeyCode::UpArrow).key_down(0, KeyCode::S));
  frame();
  EXPECT_FLOAT_EQ(Input::get_axis_raw("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0.0f);
}

TEST_F(Axes, ButtonsHaveEdgesAndJumpIsAlsoAnAxis) {
  input.play(InputScript().key_down(0, KeyCode::Space).key_up(2 * kDt, KeyCode::Space).mouse_down(0, 0));
  frame();
  EXPECT_TRUE(Input::get_button_down("Jump"));
  EXPECT_TRUE(Input::get_button("Jump"));
  EXPECT_FLOAT_EQ(Input::get_axis("Jump"), 1.0f);  // a button axis is at once full
  EXPECT_TRUE(Input::get_button_down("Fire1"));    // the left mouse button
  frame();
  EXPECT_FALSE(Input::get_button_down("Jump"));
  EXPECT_TRUE(Input::get_button("Jump"));
  frame();
  EXPECT_TRUE(Input::get_button_up("Jump"));
  EXPECT_FALSE(Input::get_button("Jump"));
  // The way back is just as sudden: the axis is 0 in the frame of the release.
  EXPECT_FLOAT_EQ(Input::get_axis("Jump"), 0.0f);
}

// Left Alt and the right mouse button both drive Fire2. The edges belong to the button as a whole:
// it goes down with the first of them and comes up when none is held any more.
TEST_F(Axes, ASecondKeyOfAHeldButtonIsNoNewPress) {
  input.play(InputScript().key_down(0, KeyCode::LeftAlt).mouse_down(kDt, 1).key_up(2 * kDt, KeyCode::LeftAlt));
  frame();
  EXPECT_TRUE(Input::get_button_down("Fire2"));
  frame();
  EXPECT_FALSE(Input::get_button_down("Fire2"));
  frame();
  EXPECT_FALSE(Input::get_button_up("Fire2"));  // the right mouse button still holds it
  EXPECT_TRUE(Input::get_button("Fire2"));
}

TEST_F(Axes, AnAxisSetUpByTheGameReplacesTheDefault) {
  input.set_axis({"Horizontal", {KeyCode::L}, {KeyCode::J}, {}, 1000, 1000, 0.001f, true});
  input.play(InputScript().key_down(0, KeyCode::RightArrow).key_down(0, KeyCode::L));
  frame();
  EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 1.0f);
  ASSERT_NE(input.axis_binding("Horizontal"), nullptr);
  // The binding is replaced and not merged: L is the one positive key left, and the right arrow of
  // the default is gone.
  EXPECT_EQ(input.axis_binding("Horizontal")->positive, std::vector<KeyCode>{KeyCode::L});
}

TEST_F(Axes, AnUnknownAxisReadsZeroAndIsReportedOnce) {
  // The capture has to be in place before the first read, since that is when the message is
  // logged. The second read, as a button, uses the same name and adds no further report.
  log::Capture cap;
  EXPECT_FLOAT_EQ(Input::get_axis("Mouse Z"), 0.0f);
  EXPECT_FALSE(Input::get_button("Mouse Z"));
  EXPECT_EQ(cap.count("Input Axis Mouse Z is not setup."), 1u);
}

using Tilt = InputFixture;

TEST_F(Tilt, FlatFaceUpWithNothingPressed) {
  frame();
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
}

TEST_F(Tilt, ArrowKeysTiltTowardHalfAGAndBack) {
  input.play(InputScript().key_down(0, KeyCode::RightArrow).key_up(30 * kDt, KeyCode::RightArrow));
  frame();
  // One frame adds 2 / 60, about 0.033, so the limit of 0.5 is reached after 15 frames and the
  // rest of the 30 hold it there.
  EXPECT_NEAR(Input::acceleration().x, 2.0f * kDt, 1e-5);  // 2 g per second
  for (int i = 0; i < 29; ++i) frame();
  const Vec3 a = Input::acceleration();
  EXPECT_FLOAT_EQ(a.x, 0.5f);
  // The z part shrinks as x grows: with x at 0.5 it has to be about -0.866 for the length to stay
  // 1.
  EXPECT_NEAR(glm::length(a), 1.0f, 1e-5);  // still gravity's length
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
}

TEST_F(Tilt, AScriptedTiltWinsUntilReleased) {
  // The left arrow is held the whole time. The scripted vector is reported exactly as given in
  // frame 0, and once it is released in frame 1 the key shows through as a negative x.
  input.play(InputScript().tilt(0, {0.3f, -0.1f, -0.9f}).key_down(0, KeyCode::LeftArrow).tilt_release(kDt));
  frame();
  EXPECT_EQ(Input::acceleration(), Vec3(0.3f, -0.1f, -0.9f));
  frame();
  EXPECT_LT(Input::acceleration().x, 0.0f);  // the keys again
}

using TextAndFocus = InputFixture;

// Text and editing keys share one string and keep the order they came in, so the backspace lands
// between the two pieces of text. The release of that key falls in the second frame and adds
// nothing.
TEST_F(TextAndFocus, TypedTextLastsOneFrameWithEditingKeysAsControlCharacters) {
  input.play(
      InputScript().text(0, "سلام").key_press(0, KeyCode::Backspace).text(0, "!").key_press(kDt, KeyCode::Return));
  frame();
  EXPECT_EQ(Input::input_string(), "سلام\b!");
  frame();
  EXPECT_EQ(Input::input_string(), "\n");
  frame();
  EXPECT_EQ(Input::input_string(), "");
}

TEST_F(TextAndFocus, LosingFocusReleasesEverythingAndTellsTheComponents) {
  testing_support::Journal j;
  auto* rec = engine.create_object("R")->add_component<testing_support::Recorder>(&j, "R");
  rec->only = {"focus", "blur"};
  // Drops what the recorder wrote before its filter was set, so the journal compared at the end
  // holds the two focus events alone.
  j.clear();
  input.play(
      InputScript().key_down(0, KeyCode::D).touch_begin(0, 1, {1, 1}).focus(5 * kDt, false).focus(6 * kDt, true));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_GT(Input::get_axis("Horizontal"), 0.0f);
  frame();
  // The key is let go through a normal release edge, so code that waits for key_up is not left
  // hanging. The axis falls to 0 at once instead of by its usual 0.05 a frame.
  EXPECT_TRUE(Input::key_up(KeyCode::D));
  EXPECT_FALSE(Input::key(KeyCode::D));
  EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 0.0f);
  ASSERT_EQ(Input::touch_count(), 1);
  // The touch is marked Canceled and not Ended, so a game can tell an interruption from a finger
  // being lifted. Like an ended touch it lasts one more frame.
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(input.focused());
  frame();
  EXPECT_EQ(Input::touch_count(), 0);
  EXPECT_EQ(j, (testing_support::Journal{"R:blur", "R:focus"}));
}

TEST(InputWithoutASystem, ReadsNothingHeld) {
  Engine e;
  EXPECT_EQ(InputSystem::current(), nullptr);
  EXPECT_FALSE(Input::key(KeyCode::Space));
  EXPECT_EQ(Input::touch_count(), 0);
  EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 0.0f);
  // Even without a system the tilt reads as a device lying flat, the same as with no key pressed,
  // and not as a zero vector.
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
  EXPECT_EQ(Input::input_string(), "");
  Input::set_mouse_as_touch(false);  // no system: nothing to switch, and no crash
}

TEST(InputSystemLife, ASystemDestroyedFirstLeavesTheEngineRunning) {
  Engine e;
  {
    InputSystem in(&e);
    EXPECT_EQ(InputSystem::current(), &in);
  }
  EXPECT_EQ(InputSystem::current(), nullptr);
  // The step shows that the engine no longer calls into the system destroyed above.
  e.step(kDt);
}
