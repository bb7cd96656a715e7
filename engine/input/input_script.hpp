// A scripted input feed: a list of timed input events (keys, touches, the mouse, tilt, typed
// text, focus) that the input system plays as if a person did them. Tests, the screenshot tool
// and replays use it; it can be written in code or read from a small text file.
//
// Timing. A script starts at the first frame after InputSystem::play() and keeps its own clock:
// that first frame is time 0 and frame 0, and each later frame adds the engine's unscaled frame
// time (so a paused game still gets its input). An event is applied in the first frame whose
// script time has reached the event's time, or whose frame number has reached its frame; events
// due in the same frame are applied in the order of the script.
//
// File format: one event per line; blank lines and lines starting with '#' are ignored. A line
// starts with the time, either seconds ("0.5") or a frame number ("f30"), then a verb and its
// arguments, separated by spaces. Positions are screen pixels with the origin at the bottom-left
// and y up; keys by their names (engine/input/keycode.hpp); mouse buttons 0 left, 1 right,
// 2 middle.
//
//   0.0   key_down Space              key held from this frame
//   0.5   key_up Space
//   f3    key_press Return            down this frame, up the next
//   0.1   touch_begin 0 100 200       finger x y
//   0.2   touch_move 0 140 200
//   0.3   touch_end 0 140 200         (touch_cancel 0 x y ends it as cancelled)
//   0.3   mouse_move 320 240
//   0.3   mouse_down 0                (mouse_up 0)
//   0.4   scroll 0 -1                 wheel steps: x y
//   1.0   tilt 0.3 0 -0.95            accelerometer in g: x y z; held until the next tilt
//   1.0   tilt_release                back to the keys or sensor
//   1.5   text Hello world            the rest of the line, typed this frame (\n \r \t \s \\)
//   2.0   focus 0                     application focus lost (1 gained)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/keycode.hpp"

namespace engine {

struct InputEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    KeyPress,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    MouseMove,
    MouseDown,
    MouseUp,
    Scroll,
    Tilt,
    TiltRelease,
    Text,
    Focus,
  };

  Kind kind = Kind::KeyDown;
  double time = 0;  // seconds of script time (see above)
  int frame = -1;   // a frame number instead of a time when >= 0
  KeyCode key = KeyCode::None;
  int finger = 0;    // touches: the finger id; mouse: the button
  Vec2 position{0};  // touches and mouse moves: pixels, bottom-left origin; scroll: steps x, y
  Vec3 tilt{0};      // g
  std::string text;  // typed text (UTF-8)
  bool focused = true;
};

class InputScript {
 public:
  InputScript() = default;
  explicit InputScript(std::vector<InputEvent> events) : events_(std::move(events)) {}

  // Reads the text form; nullopt on the first bad line, with "line N: why" in `error` (words of
  // the file quoted there have their control characters escaped, as the log does).
  static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);
  // Reads a script file; nullopt when it cannot be read or does not parse.
  static std::optional<InputScript> load(const std::string& path, std::string* error = nullptr);
  // The text form of the events (parse(to_text()) gives the same script).
  std::string to_text() const;

  // Building in code; each returns *this so calls chain: s.key_down(0, KeyCode::Space).key_up(0.5, ...).
  InputScript& add(InputEvent e);
  InputScript& key_down(double t, KeyCode k);
  InputScript& key_up(double t, KeyCode k);
  InputScript& key_press(double t, KeyCode k);
  InputScript& touch_begin(double t, int finger, Vec2 position);
  InputScript& touch_move(double t, int finger, Vec2 position);
  InputScript& touch_end(double t, int finger, Vec2 position);
  InputScript& touch_cancel(double t, int finger, Vec2 position);
  InputScript& mouse_move(double t, Vec2 position);
  InputScript& mouse_down(double t, int button);
  InputScript& mouse_up(double t, int button);
  InputScript& scroll(double t, Vec2 steps);
  InputScript& tilt(double t, Vec3 g);
  InputScript& tilt_release(double t);
  InputScript& text(double t, std::string utf8);
  InputScript& focus(double t, bool focused);
  // The same by frame number: the last added event is moved to frame `f` instead of its time.
  InputScript& at_frame(int f);

  const std::vector<InputEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // Script time of the last event (frames count as unknown and give 0 here).
  double duration() const;

 private:
  std::vector<InputEvent> events_;
};

}  // namespace engine
