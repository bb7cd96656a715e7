/*
 * Reads and writes the current engine's ScreenState, correcting bad sizes and densities on the way
 * in.
 */
#include "engine/render/screen.hpp"

#include <algorithm>

namespace engine {
namespace {
// Looked up on each call, so a change of current engine takes effect at once.
ScreenState& screen() { return Engine::current().state<ScreenState>(); }
}  // namespace

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
void Screen::set_size(int width, int height) {
  ScreenState& s = screen();
  s.width = std::max(1, width);
  s.height = std::max(1, height);
}
float Screen::dpi() { return screen().dpi; }
// Zero, negative and NaN values all fail the test and become 96.
void Screen::set_dpi(float dpi) { screen().dpi = dpi > 0 ? dpi : 96.0f; }
bool Screen::fullscreen() { return screen().fullscreen; }
void Screen::set_fullscreen(bool on) { screen().fullscreen = on; }
int Screen::sleep_timeout() { return screen().sleep_timeout; }
void Screen::set_sleep_timeout(int seconds) { screen().sleep_timeout = seconds; }

}  // namespace engine
