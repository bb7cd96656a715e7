// The SDL side of the input system: SDL events translated into the input queue, and the
// accelerometer opened through SDL's sensor API when the device has one.
#include <SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// Sets only the kind; the caller fills the fields that kind uses and the others keep their
// InputEvent defaults.
InputEvent event_of(Kind k) {
  InputEvent e;
  e.kind = k;
  return e;
}

// Letters, digits and function keys are mapped by their distance from the first of their run, so
// those runs must stay unbroken and in order in KeyCode: SDLK_c is 2 past SDLK_a and becomes A +
// 2, which is C. Keys without a code give None, which handle_event() drops.
KeyCode key_of_sdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// SDL counts middle as 2 and right as 3, while InputEvent wants right 1 and middle 2, so a plain
// subtraction would swap them. Other buttons give -1 and are ignored.
int mouse_button_of_sdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// The size positions are flipped and scaled with, in the same window units SDL uses for mouse
// coordinates. Falls back to the stored screen size when the event names no window, video is not
// initialised, the window is gone or its size is not positive.
Vec2 InputSystem::window_size(std::uint32_t window_id) const {
  if (window_id != 0 && SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_Window* w = SDL_GetWindowFromID(window_id)) {
      int width = 0, height = 0;
      SDL_GetWindowSize(w, &width, &height);
      if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
    }
  }
  return screen_size_;
}

// Maps SDL's pair of touch device and finger to a small id that stays the same while the finger is
// down. With `allocate` false an unknown finger gives -1, so a move or lift whose press was not
// taken is dropped too; a new finger also gets -1 when touch_room() refuses it.
int InputSystem::sdl_finger(std::int64_t touch_id, std::int64_t finger_id, bool allocate) {
  for (const SdlFinger& f : sdl_fingers_)
    if (f.touch_id == touch_id && f.finger_id == finger_id) return f.id;
  if (!allocate || !touch_room(sdl_fingers_.size())) return -1;
  // The lowest id no finger holds, as phones number their touches; 0 is kept for the mouse.
  int id = 1;
  // With ids 1 and 3 held, the next finger gets 2. An id also counts as taken while find_touch()
  // still knows it, even if no SDL finger holds it any more, so two touches never share one.
  for (;;) {
    const bool taken = std::any_of(sdl_fingers_.begin(), sdl_fingers_.end(),
                                   [&](const SdlFinger& f) { return f.id == id; }) ||
                       find_touch(id) >= 0;
    if (!taken) break;
    ++id;
  }
  sdl_fingers_.push_back({touch_id, finger_id, id});
  return id;
}

// Turns one SDL event into zero, one or two queued InputEvents. Sensor samples and window sizes
// are the exception: they update state directly and are not queued.
void InputSystem::handle_event(const SDL_Event& ev) {
  // The first event of any type opens the accelerometer; sensor_tried_ keeps this to a single
  // attempt.
  if (!sensor_tried_) open_sensor();
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode k = key_of_sdl(ev.key.keysym.sym);
      if (k == KeyCode::None) break;
      if (ev.key.repeat) {
        // Held keys repeat only as typed text for the input fields.
        if (ev.type == SDL_KEYDOWN && (k == KeyCode::Backspace || k == KeyCode::Return)) {
          InputEvent t = event_of(Kind::Text);
          t.text = k == KeyCode::Backspace ? "\b" : "\n";
          push(t);
        }
        // All other repeats end here, so a held key gives one KeyDown and no more until it is
        // released.
        break;
      }
      InputEvent e = event_of(ev.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
      e.key = k;
      push(e);
      break;
    }
    case SDL_TEXTINPUT: {
      InputEvent e = event_of(Kind::Text);
      e.text = ev.text.text;
      push(e);
      break;
    }
    case SDL_MOUSEMOTION: {
      // SDL also reports touches as a made-up mouse. Those events are skipped here and below
      // because the finger events already carry the touch, which would otherwise count twice.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 size = window_size(ev.motion.windowID);
      InputEvent e = event_of(Kind::MouseMove);
      // SDL's y runs down from the top row. In a window 720 high, y 0 becomes 719 and y 719
      // becomes 0, so the result stays on a pixel row.
      e.position = {static_cast<float>(ev.motion.x), size.y - 1.0f - static_cast<float>(ev.motion.y)};
      push(e);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      const int b = mouse_button_of_sdl(ev.button.button);
      if (b < 0) break;
      // The press happens where the button was, which may be newer than the last motion event.
      const Vec2 size = window_size(ev.button.windowID);
      InputEvent m = event_of(Kind::MouseMove);
      m.position = {static_cast<float>(ev.button.x), size.y - 1.0f - static_cast<float>(ev.button.y)};
      push(m);
      InputEvent e = event_of(ev.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp);
      e.finger = b;
      push(e);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With flipped (natural) scrolling SDL reports the opposite sign; multiplying by -1 undoes
      // it, so steps mean the same under either setting.
      const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent e = event_of(Kind::Scroll);
      e.position = Vec2(ev.wheel.preciseX, ev.wheel.preciseY) * flip;
      push(e);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = ev.type == SDL_FINGERDOWN;
      // Only a press may allocate an id; moves and lifts must find the one given at the press.
      const int id = sdl_finger(ev.tfinger.touchId, ev.tfinger.fingerId, down);
      if (id < 0) break;
      // The entry goes away at the lift, but the local `id` still labels the TouchEnd pushed
      // below.
      if (ev.type == SDL_FINGERUP)
        sdl_fingers_.erase(
            std::remove_if(sdl_fingers_.begin(), sdl_fingers_.end(), [&](const SdlFinger& f) { return f.id == id; }),
            sdl_fingers_.end());
      const Vec2 size = window_size(ev.tfinger.windowID);
      InputEvent e = event_of(down ? Kind::TouchBegin : ev.type == SDL_FINGERUP ? Kind::TouchEnd : Kind::TouchMove);
      e.finger = id;
      // Finger coordinates are fractions of the window, not pixels, so y is flipped before scaling
      // and no 1 is taken off: y 0.25 in a window 720 high gives 540.
      e.position = {ev.tfinger.x * size.x, (1.0f - ev.tfinger.y) * size.y};
      push(e);
      break;
    }
    // A sample of (0, 0, 9.80665) is stored as (0, 0, -1). Each sample replaces the last, and
    // other sensors are told apart by instance id.
    case SDL_SENSORUPDATE:
      // SDL gives the proper acceleration in m/s^2 (+g upward at rest); the game reads the
      // direction of gravity in g, (0, 0, -1) lying face up.
      if (sensor_ && ev.sensor.which == sensor_id_)
        sensor_tilt_ = -Vec3(ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]) / SDL_STANDARD_GRAVITY;
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          InputEvent e = event_of(Kind::Focus);
          e.focused = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          push(e);
          break;
        }
        // SDL sends this for every size change, including those made by the program itself, unlike
        // SDL_WINDOWEVENT_RESIZED.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          set_screen_size(ev.window.data1, ev.window.data2);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// Takes the first accelerometer that opens; one that fails to open is passed over for the next.
// The flag is set first so that a failure is not retried on every event.
void InputSystem::open_sensor() {
  sensor_tried_ = true;
  if (!SDL_WasInit(SDL_INIT_SENSOR)) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    // Remembered so that close_sensor() shuts down the subsystem only if it was started here.
    sensor_subsystem_ours_ = true;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* s = SDL_SensorOpen(i)) {
      sensor_ = s;
      sensor_id_ = SDL_SensorGetInstanceID(s);
      log::debug("Input: accelerometer " + std::string(SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "?"));
      return;
    }
  }
  // No accelerometer was opened, so this gives back the subsystem if it was started above.
  close_sensor();
}

// Works with no sensor open and may be called again, as the fields are reset at the end.
// sensor_tried_ stays set, so later events do not reopen the sensor.
void InputSystem::close_sensor() {
  // After SDL_Quit the sensor is already gone with the subsystem.
  if (SDL_WasInit(SDL_INIT_SENSOR)) {
    // The sensor has to be closed before its subsystem is shut down.
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    if (sensor_subsystem_ours_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  }
  sensor_ = nullptr;
  sensor_id_ = -1;
  sensor_subsystem_ours_ = false;
}

}  // namespace engine
