// SDL events as the window loop hands them over: keys by their key code, the mouse and fingers
// flipped to a bottom-left origin, SDL's mouse copies of real touches dropped, focus and size.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

using namespace engine;

namespace {

// Feeds hand-made SDL events straight to handle_event, so no window is needed, and reads the
// result through the static Input functions after a step. The screen size is set first because
// both the flip of y and the scaling of fingers depend on it.
struct SdlEvents : ::testing::Test {
  Engine engine;
  InputSystem input{&engine};
  void SetUp() override { input.set_screen_size(800, 600); }
  void frame() { engine.step(1.0f / 60.0f); }

  void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    input.handle_event(e);
  }
  // SDL sets which to SDL_TOUCH_MOUSEID on mouse events it makes from touches; the default 0
  // stands for a real mouse.
  void mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    input.handle_event(e);
  }
  // SDL gives finger positions as fractions of the window, with y growing downwards, so (0, 1) is
  // the bottom-left corner.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input.handle_event(e);
  }
  void window(Uint8 event, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = a;
    e.window.data2 = b;
    input.handle_event(e);
  }
};

}  // namespace

TEST_F(SdlEvents, KeysMapByKeyCode) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  const Case cases[] = {{SDLK_a, KeyCode::A},
                        {SDLK_z, KeyCode::Z},
                        {SDLK_0, KeyCode::Alpha0},
                        {SDLK_9, KeyCode::Alpha9},
                        {SDLK_UP, KeyCode::UpArrow},
                        {SDLK_SPACE, KeyCode::Space},
                        {SDLK_ESCAPE, KeyCode::Escape},
                        {SDLK_KP_ENTER, KeyCode::Return},
                        {SDLK_LCTRL, KeyCode::LeftControl},
                        {SDLK_RALT, KeyCode::RightAlt},
                        {SDLK_F1, KeyCode::F1},
                        {SDLK_F12, KeyCode::F12}};
  // key_down and key_up hold only for the frame of the change, so each press and each release gets
  // its own step.
  for (const Case& c : cases) {
    key(SDL_KEYDOWN, c.sym);
    frame();
    EXPECT_TRUE(Input::key_down(c.key)) << key_name(c.key);
    key(SDL_KEYUP, c.sym);
    frame();
    EXPECT_TRUE(Input::key_up(c.key)) << key_name(c.key);
  }
}

// The two Backspace repeats add two "\b" to the frame's string, while the repeat of x adds
// nothing. A repeat is not a new press, so key_down stays false while key stays true.
TEST_F(SdlEvents, KeyRepeatsOnlyRepeatTheEditingCharacters) {
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  frame();
  key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
  key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
  key(SDL_KEYDOWN, SDLK_x, true);
  frame();
  EXPECT_FALSE(Input::key_down(KeyCode::Backspace));
  EXPECT_TRUE(Input::key(KeyCode::Backspace));
  EXPECT_EQ(Input::input_string(), "\b\b");
}

TEST_F(SdlEvents, MouseYIsFlippedToABottomLeftOrigin) {
  mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0);
  frame();
  // Mouse rows are whole pixels, flipped as height - 1 - y: 600 - 1 - 0 = 599, and row 599 below
  // becomes 0.
  EXPECT_EQ(Input::mouse_position(), Vec2(10, 599));  // the top row
  // A held left button also counts as a touch.
  ASSERT_EQ(Input::touch_count(), 1);
  EXPECT_EQ(Input::touch(0).position, Vec2(10, 599));
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 20;
  m.motion.y = 599;
  input.handle_event(m);
  frame();
  EXPECT_EQ(Input::touch(0).position, Vec2(20, 0));
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
}

TEST_F(SdlEvents, MouseCopiesOfRealTouchesAreDropped) {
  // The copy is sent before the finger, so it has to be dropped by its which value and not by
  // matching a touch already seen.
  mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 12345, 0.5f, 0.5f);
  frame();
  ASSERT_EQ(Input::touch_count(), 1);
  EXPECT_FALSE(Input::mouse_button(0));
  EXPECT_EQ(Input::touch(0).position, Vec2(400, 300));
}

TEST_F(SdlEvents, FingersGetSmallIdsThatAreFreedWhenLifted) {
  finger(SDL_FINGERDOWN, 900, 0.0f, 1.0f);
  finger(SDL_FINGERDOWN, 901, 1.0f, 0.0f);
  frame();
  ASSERT_EQ(Input::touch_count(), 2);
  EXPECT_EQ(Input::touch(0).finger_id, 1);  // 0 is the mouse's
  EXPECT_EQ(Input::touch(1).finger_id, 2);
  EXPECT_EQ(Input::touch(0).position, Vec2(0, 0));
  // Fingers scale by the full size, (1 - 0) * 600 = 600, so they reach one past the mouse's top
  // row.
  EXPECT_EQ(Input::touch(1).position, Vec2(800, 600));
  finger(SDL_FINGERUP, 900, 0.0f, 1.0f);
  // Two steps: an ended touch is still listed in the frame of its end and gone in the next. After
  // that the finger with id 2 comes first and the new one second.
  frame();
  frame();
  finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f);
  frame();
  ASSERT_EQ(Input::touch_count(), 2);
  EXPECT_EQ(Input::touch(1).finger_id, 1);  // reused
}

TEST_F(SdlEvents, WindowFocusAndSize) {
  window(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720);
  // The new size is seen at once, without a step, unlike focus and keys, which are checked after
  // one.
  EXPECT_EQ(input.screen_size(), Vec2(1280, 720));
  key(SDL_KEYDOWN, SDLK_w);
  frame();
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  EXPECT_FALSE(input.focused());
  // No SDL_KEYUP was sent: losing focus releases the held keys.
  EXPECT_TRUE(Input::key_up(KeyCode::W));
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  frame();
  EXPECT_TRUE(input.focused());
}

TEST_F(SdlEvents, TextInputIsTakenAsTyped) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // No key event goes with it, so typed characters come from the text event alone, including those
  // of more than one byte.
  SDL_strlcpy(e.text.text, "é1", sizeof e.text.text);
  input.handle_event(e);
  frame();
  EXPECT_EQ(Input::input_string(), "é1");
}
