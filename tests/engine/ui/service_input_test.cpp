// The kits fed by the real input service: a scripted mouse click (the mouse is finger 0) and a
// scripted finger reach a button through the frame loop, and typed text reaches a focused field.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/input_field.hpp"

namespace engine::ui {
namespace {

// Plays timed input scripts through the input system and the engine's frame loop, then checks what
// the widgets and the gesture kit made of them. The engine is declared first because the input
// system and the UI root are both built from it and must be destroyed before it. A run has to last
// longer than its script, or the late events would not have come due when the test looks.
class ServiceInput : public testing::Test {
 protected:
  void SetUp() override {
    Screen::set_size(1280, 720);
    input.set_screen_size(1280, 720);
  }
  void run(InputScript script, int frames) {
    input.play(std::move(script));
    engine.run_frames(frames, 1 / 60.0f);
  }
  Engine engine;
  InputSystem input{&engine};
  UiRootParts ui = make_ui_root(engine, {1280, 720});
};

TEST_F(ServiceInput, MouseClickAndFingerTapPressTheButton) {
  Button* play = add_widget<Button>(ui.parent(), "Play", {300, -200});  // x 840..1040, y 120..200
  play->size = {200, 80};
  InputScript mouse;
  mouse.mouse_move(0, {900, 150}).mouse_down(0.05, 0).mouse_up(0.1, 0);
  // Twelve frames at 1/60 s are 0.2 s, past the release at 0.1 s.
  run(mouse, 12);
  EXPECT_EQ(play->click_count(), 1u);
  InputScript finger;
  finger.touch_begin(0, 3, {1000, 190}).touch_end(0.05, 3, {1000, 190});
  run(finger, 8);
  EXPECT_EQ(play->click_count(), 2u);
}

TEST_F(ServiceInput, TypedTextAndBackspaceReachTheFocusedField) {
  InputField* field = add_widget<InputField>(ui.parent(), "registerEmail", {0, 0});
  InputScript s;
  // The tap comes first because typed text needs a focused field; the backspace then takes off the
  // final "e".
  s.touch_begin(0, 0, {640, 360})
      .touch_end(0.05, 0, {640, 360})
      .text(0.1, "sam@dune")
      .key_press(0.15, KeyCode::Backspace);
  run(s, 15);
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(field->text(), "sam@dun");
}

TEST_F(ServiceInput, GestureKitSeesAScriptedSwipe) {
  auto* kit = engine.create_object("Gestures")->add_component<GestureKit>();
  SwipeDirection seen = SwipeDirection::None;
  kit->recognizer().subscribe_swipe([&](const SwipeEvent& e) { seen = e.direction; });
  InputScript s;
  // 400 pixels to the left in 0.2 s.
  s.touch_begin(0, 0, {900, 300}).touch_move(0.1, 0, {700, 300}).touch_end(0.2, 0, {500, 300});
  run(s, 20);
  EXPECT_EQ(seen, SwipeDirection::Left);
}

}  // namespace
}  // namespace engine::ui
