// The size of the picture the game draws into, in pixels, and the screen's density. The values
// belong to the current engine, as Time does (a new engine starts at 1280x720, 96 dpi). The
// window sets the size when it opens and on every resize; headless runs and tests keep 1280x720
// unless they set another. The game may ask for fullscreen; the window loop applies the request.
#pragma once

#include "engine/core/engine.hpp"

namespace engine {

// One engine's screen.
struct ScreenState final : EngineState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  bool fullscreen = false;
  int sleep_timeout = -2;  // the system's own setting
};

struct Screen {
  static int width();
  static int height();
  static void set_size(int width, int height);  // sizes below 1 are raised to 1
  // Dots per inch of the display; 96 when the platform does not say.
  static float dpi();
  static void set_dpi(float dpi);
  static bool fullscreen();
  static void set_fullscreen(bool on);
  // Seconds of no input before the display may sleep; kNeverSleep keeps it awake (the window
  // then holds off the screensaver).
  static constexpr int kNeverSleep = -1;
  static int sleep_timeout();
  static void set_sleep_timeout(int seconds);
};

}  // namespace engine
