// Where the UI kits read input and the screen size: the frame's pointer events (touches, the
// mouse as finger 0), the text typed this frame (a backspace as '\b', return as '\n', as the
// input service writes them) and the size of the screen in pixels. By default they come from the
// input service and the renderer's screen; a test or a tool installs its own source to script
// them.
//
// Events are gathered once per frame (the first read in a frame takes them), so every kit that
// reads them in one frame sees the same list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::ui {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // This frame's pointer changes, in the order they happened.
  virtual std::vector<PointerEvent> pointer_events() = 0;
  // UTF-8 text typed this frame, with '\b' for backspace and '\n' for return.
  virtual std::string typed_text() { return {}; }
  // Fingers on the screen now.
  virtual int touch_count() { return 0; }
  virtual Vec2 screen_size() = 0;  // pixels
};

// A source a test fills by hand; what it holds is handed out once, in the next frame.
class ScriptedInput final : public InputSource {
 public:
  Vec2 size{1280, 720};
  std::vector<PointerEvent> pending;
  std::string text;
  int touches = 0;

  void touch(int finger, PointerPhase phase, Vec2 position, double time = 0) {
    pending.push_back({finger, phase, position, time});
  }
  std::vector<PointerEvent> pointer_events() override;
  std::string typed_text() override;
  int touch_count() override { return touches; }
  Vec2 screen_size() override { return size; }
};

class InputFeed {
 public:
  static const std::vector<PointerEvent>& events();
  static const std::string& typed_text();
  static int touch_count();
  static Vec2 screen_size();

  // Null puts the input service back.
  static void set_source(InputSource* source);
  static InputSource* source();

  // Grows with every gathering of a frame's input (readers that keep their own per-frame state
  // compare it), and `epoch` with every engine the feed starts serving.
  static std::uint64_t generation();
  static std::uint64_t epoch();
  // Makes the next read gather again (the UI's engine system calls it at each frame's start).
  static void invalidate();
};

// Installs a source for the lifetime of the scope.
class InputSourceScope {
 public:
  explicit InputSourceScope(InputSource& s) : previous_(InputFeed::source()) { InputFeed::set_source(&s); }
  ~InputSourceScope() { InputFeed::set_source(previous_); }
  InputSourceScope(const InputSourceScope&) = delete;
  InputSourceScope& operator=(const InputSourceScope&) = delete;

 private:
  InputSource* previous_;
};

}  // namespace engine::ui
