// An OpenGL 3.3 core context on an SDL window, for drawing without the game's window loop: tests,
// the screenshot tool and benchmarks. Under SDL_VIDEODRIVER=offscreen (no X server) SDL gives a
// real context on Mesa's software rasterizer with the window's picture in a pbuffer; under X
// the window is hidden unless asked for, and a hidden X window's pixels cannot be trusted, so
// offscreen callers should use the offscreen driver.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlContext {
 public:
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Null, with the reason in `error`, when no 3.3 core context can be made. The screen size
  // (Screen::set_size) is set to the window's size.
  static std::unique_ptr<GlContext> create(int width, int height, bool visible = false, std::string* error = nullptr);

  SDL_Window* window() const { return window_; }
  void make_current();
  void swap();
  // The video driver in use ("offscreen", "x11"...).
  std::string driver() const;

 private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
