#include "engine/render/screen.hpp"

#include <algorithm>

namespace engine {
namespace {
int g_width = 1280;
int g_height = 720;
float g_dpi = 96.0f;
bool g_fullscreen = false;
int g_sleep_timeout = -2;  // the system's own setting
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::set_size(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}
float Screen::dpi() { return g_dpi; }
void Screen::set_dpi(float dpi) { g_dpi = dpi > 0 ? dpi : 96.0f; }
bool Screen::fullscreen() { return g_fullscreen; }
void Screen::set_fullscreen(bool on) { g_fullscreen = on; }
int Screen::sleep_timeout() { return g_sleep_timeout; }
void Screen::set_sleep_timeout(int seconds) { g_sleep_timeout = seconds; }

}  // namespace engine
