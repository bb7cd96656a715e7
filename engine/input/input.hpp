// Input: touches, the mouse, keys, named axes and buttons, tilt and typed text, as the game reads
// them through the static `Input` facade. The state belongs to an InputSystem plugged into the
// engine; it changes only at the start of a frame (frame_begin), so everything that runs in one
// frame sees the same input. Without an InputSystem the facade reads a state with nothing held.
//
// Sources: SDL events handed to InputSystem::handle_event() by the window loop, and scripted feeds
// (engine/input/input_script.hpp) for tests and tools. Both go through the same queue.
//
// Rules worth knowing:
// - Screen positions are pixels with the origin at the bottom-left corner and y up.
// - The mouse acts as finger 0 while its left button is down (on by default; see
//   set_mouse_as_touch). SDL's own mouse events synthesised from real touches are ignored, so a
//   finger is never counted twice.
// - A touch is Began in the frame it comes down, Moved in a frame it moved, Stationary otherwise,
//   and Ended or Canceled for exactly one frame before it goes away. A key, button or touch that
//   goes down and up between two frames is still seen down for one frame: its release waits
//   for the next frame.
// - Losing application focus releases every key, button and touch (so nothing stays stuck) and
//   is delivered to the components through Engine::application_focus at the next frame start.
// - At most kMaxTouches touches are tracked at once (more than a screen has fingers); a touch
//   beyond them is ignored for its whole life, with one log line each time the limit is reached.
// - Axes (get_axis) move toward their keys' target at `sensitivity` per second and fall back to 0
//   at `gravity` per second, in unscaled time; with `snap` a press of the opposite key starts
//   from 0. get_axis_raw is -1, 0 or 1. Defaults: "Horizontal" (left/right arrows, A/D),
//   "Vertical" (up/down arrows, W/S), "Jump" (space), "Fire1" (left control, left mouse button),
//   "Fire2" (left alt, right mouse button), "Fire3" (left shift, middle mouse button).
// - acceleration() is the device tilt in g, the way a phone reports it: (0, 0, -1) lying flat
//   face up, x toward the right edge, y toward the top edge. From an SDL accelerometer when one is
//   present, else from the tilt keys (by default the arrow keys tilt x and y up to ~0.5 g), else
//   from a scripted tilt, which wins while it is set.
// - input_string() is the text typed this frame; a backspace adds '\b' and return adds '\n', as
//   input fields expect.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/keycode.hpp"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
std::string_view to_string(TouchPhase p);

struct Touch {
  int finger_id = 0;
  Vec2 position{0};        // pixels, bottom-left origin, y up
  Vec2 delta_position{0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
  float delta_time = 0;  // seconds since this touch last changed
  int tap_count = 1;     // quick taps in one place count up: 1, 2, 3...
};

// A named axis or button and the keys behind it.
struct AxisBinding {
  std::string name;
  std::vector<KeyCode> positive;
  std::vector<KeyCode> negative;
  std::vector<int> mouse_buttons;  // count as positive keys
  float gravity = 3;               // per second back toward 0
  float sensitivity = 3;           // per second toward the target
  float dead = 0.001f;             // |value| below this reads 0
  bool snap = true;
};

class InputSystem final : public EngineSystem {
 public:
  static constexpr int kMouseButtons = 3;
  static constexpr int kMaxTouches = 32;

  // Plugs itself into `engine` (may be null: attach later with Engine::add_system).
  explicit InputSystem(Engine* engine = nullptr);
  ~InputSystem() override;

  // The system of the current engine, or null.
  static InputSystem* current();

  // ---- sources
  // Translates one SDL event (keys, text, mouse, fingers, sensor, window focus and size) into the
  // queue; anything else is ignored. Safe to call between frames from the window's event loop.
  void handle_event(const SDL_Event& event);
  // Plays a script from the next frame on, replacing one already playing.
  void play(InputScript script);
  void stop_script();
  bool script_playing() const;
  // Queues one event for the next frame (its time is ignored).
  void push(const InputEvent& event);
  // The screen size used to flip SDL's top-left y; kept up to date from window size events and
  // read from the event's window when SDL knows it.
  void set_screen_size(int width, int height);
  Vec2 screen_size() const { return screen_size_; }

  // ---- settings
  void set_mouse_as_touch(bool on) { mouse_as_touch_ = on; }
  bool mouse_as_touch() const { return mouse_as_touch_; }
  void set_axis(AxisBinding binding);  // replaces one of the same name
  const AxisBinding* axis_binding(std::string_view name) const;
  // Keys that tilt the device when there is no sensor: -x, +x, -y, +y.
  std::array<KeyCode, 4> tilt_keys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow, KeyCode::UpArrow};
  float tilt_key_max = 0.5f;    // g at full key tilt
  float tilt_key_speed = 2.0f;  // g per second toward the keys' tilt

  // ---- state (as of the current frame)
  int touch_count() const { return static_cast<int>(touches_.size()); }
  Touch touch(int i) const;  // a default Touch for a bad index
  const std::vector<Touch>& touches() const { return touches_; }
  Vec2 mouse_position() const { return mouse_position_; }
  bool mouse_button(int b) const;
  bool mouse_button_down(int b) const;
  bool mouse_button_up(int b) const;
  Vec2 mouse_scroll_delta() const { return scroll_; }
  bool key(KeyCode k) const;
  bool key_down(KeyCode k) const;
  bool key_up(KeyCode k) const;
  bool any_key() const;
  bool any_key_down() const;
  float get_axis(std::string_view name) const;
  float get_axis_raw(std::string_view name) const;
  bool get_button(std::string_view name) const;
  bool get_button_down(std::string_view name) const;
  bool get_button_up(std::string_view name) const;
  Vec3 acceleration() const { return acceleration_; }
  bool has_accelerometer() const { return sensor_ != nullptr; }
  const std::string& input_string() const { return input_string_; }
  bool focused() const { return focused_; }
  std::uint64_t frames() const { return frames_; }  // frame_begin calls so far

  // EngineSystem
  void frame_begin() override;

 private:
  struct AxisState {
    AxisBinding binding;
    float value = 0;
    int raw = 0;
    bool held = false, down = false, up = false;
  };

  void open_sensor();
  void close_sensor();
  void begin_frame_state();
  void take_due_script_events();
  void process_queue();
  bool apply(const InputEvent& e, std::vector<std::int64_t>& changed, std::vector<InputEvent>& later);
  void release_all();
  void update_touch_times();
  void update_axes(float dt);
  void update_tilt(float dt);
  int find_touch(int finger) const;
  void index_touches();
  // False when `tracked` is at kMaxTouches: logged once until the count falls below it again.
  bool touch_room(std::size_t tracked);
  const AxisState* axis(std::string_view name) const;
  Vec2 window_size(std::uint32_t window_id) const;
  int sdl_finger(std::int64_t touch_id, std::int64_t finger_id, bool allocate);

  // The queue of events for the next frame, and the script being played.
  std::deque<InputEvent> queue_;
  InputScript script_;
  std::vector<bool> script_done_;
  std::size_t script_left_ = 0;
  bool script_active_ = false;
  bool script_started_ = false;
  double script_time_ = 0;
  int script_frame_ = 0;

  std::array<bool, kKeyCodeCount> held_{};
  std::array<bool, kKeyCodeCount> down_{};
  std::array<bool, kKeyCodeCount> up_{};
  std::array<bool, kMouseButtons> mouse_held_{};
  std::array<bool, kMouseButtons> mouse_down_{};
  std::array<bool, kMouseButtons> mouse_up_{};
  Vec2 mouse_position_{0};
  Vec2 scroll_{0};
  Vec2 pending_scroll_{0};
  std::vector<Touch> touches_;
  std::vector<double> touch_changed_;                 // clock_ at each touch's last change, parallel to touches_
  std::unordered_map<int, std::size_t> touch_index_;  // finger id -> index in touches_
  bool touch_limit_logged_ = false;
  struct SdlFinger {
    std::int64_t touch_id, finger_id;
    int id;
  };
  std::vector<SdlFinger> sdl_fingers_;
  struct LastTap {
    Vec2 position{0};
    double time = -1;
    int count = 0;
  } last_tap_;
  std::vector<AxisState> axes_;
  Vec3 acceleration_{0, 0, -1};
  Vec3 key_tilt_{0};
  Vec3 sensor_tilt_{0, 0, -1};
  Vec3 script_tilt_{0};
  bool script_tilt_on_ = false;
  std::string input_string_;
  std::string pending_text_;
  bool focused_ = true;
  std::vector<bool> focus_changes_;
  Vec2 screen_size_{0};
  bool mouse_as_touch_ = true;
  bool mouse_touch_active_ = false;
  void* sensor_ = nullptr;  // SDL_Sensor*
  std::int32_t sensor_id_ = -1;
  bool sensor_tried_ = false;
  bool sensor_subsystem_ours_ = false;
  double clock_ = 0;  // real seconds as the system sees them (sum of unscaled frame times)
  std::uint64_t frames_ = 0;
  mutable std::vector<std::string> unknown_axes_logged_;
};

// Static reads of the current engine's input, as the game's components use them.
struct Input {
  static int touch_count();
  static Touch touch(int i);
  static Vec2 mouse_position();
  static bool mouse_button(int b);
  static bool mouse_button_down(int b);
  static bool mouse_button_up(int b);
  static Vec2 mouse_scroll_delta();
  static bool key(KeyCode k);
  static bool key_down(KeyCode k);
  static bool key_up(KeyCode k);
  static bool any_key();
  static bool any_key_down();
  static float get_axis(std::string_view name);
  static float get_axis_raw(std::string_view name);
  static bool get_button(std::string_view name);
  static bool get_button_down(std::string_view name);
  static bool get_button_up(std::string_view name);
  static Vec3 acceleration();
  static std::string input_string();
  static bool mouse_as_touch();
  static void set_mouse_as_touch(bool on);
};

}  // namespace engine
