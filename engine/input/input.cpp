// The input system's frame (the queue, key and button edges, touches, axes and tilt) and the
// static Input facade over it.
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

constexpr double kScriptEpsilon = 1e-6;  // float frame times summed never quite reach 0.5
constexpr double kDoubleTapSeconds = 0.5;
constexpr float kDoubleTapPixels = 40;
constexpr auto kTouchLimit = static_cast<std::size_t>(InputSystem::kMaxTouches);

// What an event changes, so two changes of one thing in one frame can be told apart.
std::int64_t resource_of(const InputEvent& e) {
  // The group sits above the lower 32 bits, so mouse button 0 (2^32) and finger 0 (2^33) stay
  // apart. A press and its release share one number, because both change the same thing.
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::KeyPress:
      return static_cast<std::int64_t>(e.key);
    case Kind::MouseDown:
    case Kind::MouseUp:
      return (std::int64_t{1} << 32) + e.finger;
    case Kind::TouchBegin:
    case Kind::TouchMove:
    case Kind::TouchEnd:
    case Kind::TouchCancel:
      return (std::int64_t{2} << 32) + e.finger;
    default:
      // Mouse moves, scroll, text, tilt and focus are not limited to one change a frame, so
      // apply() does not defer them.
      return -1;
  }
}

bool contains(const std::vector<std::int64_t>& v, std::int64_t x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

std::vector<AxisBinding> default_axes() {
  using K = KeyCode;
  // At a rate of 3 per second the direction axes need a third of a second from 0 to 1. At 1000 the
  // button axes get there within any frame of 1 ms or longer.
  std::vector<AxisBinding> a;
  a.push_back({"Horizontal", {K::RightArrow, K::D}, {K::LeftArrow, K::A}, {}, 3, 3, 0.001f, true});
  a.push_back({"Vertical", {K::UpArrow, K::W}, {K::DownArrow, K::S}, {}, 3, 3, 0.001f, true});
  a.push_back({"Jump", {K::Space}, {}, {}, 1000, 1000, 0.001f, false});
  a.push_back({"Fire1", {K::LeftControl}, {}, {0}, 1000, 1000, 0.001f, false});
  a.push_back({"Fire2", {K::LeftAlt}, {}, {1}, 1000, 1000, 0.001f, false});
  a.push_back({"Fire3", {K::LeftShift}, {}, {2}, 1000, 1000, 0.001f, false});
  return a;
}

}  // namespace

std::string_view to_string(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

InputSystem::InputSystem(Engine* engine) {
  for (AxisBinding& b : default_axes()) axes_.push_back({std::move(b)});
  if (engine) engine->add_system(this);
}

InputSystem::~InputSystem() { close_sensor(); }

InputSystem* InputSystem::current() {
  Engine* e = Engine::current_or_null();
  return e ? e->get_system<InputSystem>() : nullptr;
}

// ---------------------------------------------------------------- sources

void InputSystem::play(InputScript script) {
  // A script in progress is replaced, but events it has already queued stay in the queue.
  script_ = std::move(script);
  script_done_.assign(script_.events().size(), false);
  script_left_ = script_.events().size();
  script_active_ = true;
  script_started_ = false;
  script_time_ = 0;
  script_frame_ = 0;
}

void InputSystem::stop_script() {
  // Queued events still take effect, and a scripted tilt stays on until a TiltRelease event.
  script_active_ = false;
  script_left_ = 0;
}

// Turns false once the last event is queued, so the effects of a deferred event can still follow.
bool InputSystem::script_playing() const { return script_active_ && script_left_ > 0; }

// The event takes effect in the next frame_begin() at the earliest.
void InputSystem::push(const InputEvent& event) { queue_.push_back(event); }

void InputSystem::set_screen_size(int width, int height) {
  screen_size_ = {static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height))};
}

// ---------------------------------------------------------------- the frame

void InputSystem::frame_begin() {
  ++frames_;
  Engine* e = attached_engine();
  // Unscaled time keeps axes, taps and scripts running while the game time is slowed or stopped.
  const float dt = e ? e->time().unscaled_delta_time : 0.0f;
  clock_ += dt;
  // The order matters: the last frame's edges go first, due script events join the queue behind
  // pushed ones, the queue is applied, and only then do the axes and the tilt read the keys now
  // held.
  begin_frame_state();
  if (script_active_) {
    // The first frame after play() is frame 0 at time 0, so the time that passed before it does
    // not count towards the script.
    if (script_started_) {
      script_time_ += dt;
      ++script_frame_;
    }
    script_started_ = true;
    take_due_script_events();
  }
  process_queue();
  update_touch_times();
  update_axes(dt);
  update_tilt(dt);

  // The engine hears of focus changes last, when this frame's edges, touches and axes are
  // complete. The list is taken out first, so a callback cannot disturb the loop.
  const std::vector<bool> changes = std::move(focus_changes_);
  focus_changes_.clear();
  if (e)
    for (bool f : changes) e->application_focus(f);
}

void InputSystem::begin_frame_state() {
  // Edges, scroll and typed text last one frame; what is held carries over.
  down_.fill(false);
  up_.fill(false);
  mouse_down_.fill(false);
  mouse_up_.fill(false);
  scroll_ = {0, 0};
  input_string_.clear();
  // Ended and cancelled touches go in one pass, the others keep their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) continue;
    touches_[kept] = touches_[i];
    // touch_changed_ runs parallel to touches_, so both must be compacted in step.
    touch_changed_[kept] = touch_changed_[i];
    // A touch that goes on counts as resting until an event of this frame moves it, and its delta
    // sums this frame's moves alone.
    touches_[kept].phase = TouchPhase::Stationary;
    touches_[kept].delta_position = {0, 0};
    ++kept;
  }
  if (kept != touches_.size()) {
    touches_.resize(kept);
    touch_changed_.resize(kept);
    // Removing a touch shifts the ones after it, which makes the indices by finger stale.
    index_touches();
  }
  // Room in both lists arms the limit warning again, so it is logged once each time the limit is
  // hit and not for every extra finger.
  if (touches_.size() < kTouchLimit && sdl_fingers_.size() < kTouchLimit) touch_limit_logged_ = false;
}

void InputSystem::take_due_script_events() {
  const auto& events = script_.events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The script need not be sorted: the whole list is scanned each frame, and the flags keep an
    // event from being taken twice.
    if (script_done_[i]) continue;
    const InputEvent& ev = events[i];
    // A frame number of 0 or more takes precedence over the time. The test is "reached" and not
    // "equal", so a long frame skips nothing: with frames at 0.48 s and 0.52 s, an event at 0.5 s
    // is due in the second.
    const bool due = ev.frame >= 0 ? ev.frame <= script_frame_ : ev.time <= script_time_ + kScriptEpsilon;
    if (!due) continue;
    script_done_[i] = true;
    --script_left_;
    queue_.push_back(ev);
  }
  if (script_left_ == 0) script_active_ = false;
}

void InputSystem::process_queue() {
  std::vector<InputEvent> now(queue_.begin(), queue_.end());
  queue_.clear();
  std::vector<std::int64_t> changed;   // changed in this frame already
  std::vector<std::int64_t> deferred;  // has an event waiting for the next frame
  std::vector<InputEvent> later;
  for (const InputEvent& e : now) {
    const std::int64_t r = resource_of(e);
    // Once an event waits, later ones for the same key, button or finger must wait too, or they
    // would overtake it. A queued down, up, down of one key takes three frames: the first down,
    // then the up, then the second down.
    if (r >= 0 && contains(deferred, r)) {
      later.push_back(e);
      continue;
    }
    if (!apply(e, changed, later)) {
      later.push_back(e);
      if (r >= 0) deferred.push_back(r);
    }
  }
  // Deferred events go to the front, ahead of what arrives before the next frame, so the order of
  // input is kept.
  queue_.insert(queue_.begin(), later.begin(), later.end());
}

int InputSystem::find_touch(int finger) const {
  const auto it = touch_index_.find(finger);
  // -1 stands for a finger without a tracked touch.
  return it == touch_index_.end() ? -1 : static_cast<int>(it->second);
}

void InputSystem::index_touches() {
  touch_index_.clear();
  for (std::size_t i = 0; i < touches_.size(); ++i) touch_index_[touches_[i].finger_id] = i;
}

bool InputSystem::touch_room(std::size_t tracked) {
  if (tracked < kTouchLimit) return true;
  if (!touch_limit_logged_)
    log::warning("Input: " + std::to_string(kMaxTouches) +
                 " touches are held; further touches are ignored until one ends");
  touch_limit_logged_ = true;
  return false;
}

// Applies one event; false when it has to wait for the next frame because the same key, button
// or finger already changed in this one.
bool InputSystem::apply(const InputEvent& e, std::vector<std::int64_t>& changed, std::vector<InputEvent>& later) {
  // True means the event is finished with, which includes events that are ignored. False leaves
  // the state as it was, so the same event can be tried again next frame.
  const std::int64_t r = resource_of(e);
  const bool changed_already = r >= 0 && contains(changed, r);
  auto touch_begin = [&](int finger, Vec2 p) -> bool {
    const std::int64_t tr = (std::int64_t{2} << 32) + finger;
    const int i = find_touch(finger);
    if (i >= 0) {
      const TouchPhase ph = touches_[static_cast<std::size_t>(i)].phase;
      // The finger's old touch is still on show as ended; the new one waits until
      // begin_frame_state() has removed it.
      if (ph == TouchPhase::Ended || ph == TouchPhase::Canceled) return false;
      return true;  // already down
    }
    if (!touch_room(touches_.size())) return true;  // ignored for its whole life
    Touch t;
    t.finger_id = finger;
    t.position = p;
    t.phase = TouchPhase::Began;
    // A tap continues a series when it begins within 0.5 s of the last touch's end and within 40
    // pixels of where that ended. Three quick taps on one spot get the counts 1, 2 and 3; a late
    // or distant one starts again at 1.
    const bool again = last_tap_.time >= 0 && clock_ - last_tap_.time <= kDoubleTapSeconds &&
                       glm::length(p - last_tap_.position) <= kDoubleTapPixels;
    t.tap_count = again ? last_tap_.count + 1 : 1;
    // The size before push_back is the index the new touch is about to get.
    touch_index_[finger] = touches_.size();
    touches_.push_back(t);
    touch_changed_.push_back(clock_);
    changed.push_back(tr);
    return true;
  };
  auto touch_move = [&](int finger, Vec2 p) {
    const int i = find_touch(finger);
    if (i < 0) return;
    Touch& t = touches_[static_cast<std::size_t>(i)];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || p == t.position) return;
    // Several moves in one frame add up: from (0,0) to (3,0) to (3,4) gives a delta of (3,4).
    t.delta_position += p - t.position;
    t.position = p;
    // A touch that began in this frame stays Began even when it moves.
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
  };
  auto touch_end = [&](int finger, Vec2 p, bool cancel) -> bool {
    const std::int64_t tr = (std::int64_t{2} << 32) + finger;
    const int i = find_touch(finger);
    if (i < 0) return true;
    // A touch that began in this frame ends in the next, so the game sees it down for at least one
    // frame. Moves are not noted in `changed` and do not hold the end back.
    if (contains(changed, tr)) return false;
    // The last move must come before the phase changes, since touch_move() ignores ended touches.
    touch_move(finger, p);
    Touch& t = touches_[static_cast<std::size_t>(i)];
    t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    // A cancelled touch is no tap and leaves the series as it was. The count is stored so that the
    // next tap can go on from it.
    if (!cancel) last_tap_ = {t.position, clock_, t.tap_count};
    changed.push_back(tr);
    return true;
  };

  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyPress: {
      const auto k = static_cast<std::size_t>(e.key);
      if (e.key == KeyCode::None || k >= held_.size()) return true;
      // A repeated down for a held key is dropped, so it causes no second edge and adds nothing to
      // the text.
      if (held_[k]) return true;
      if (changed_already) return false;
      held_[k] = down_[k] = true;
      changed.push_back(r);
      // These two keys add their control characters here; other text arrives through Text events.
      if (e.key == KeyCode::Backspace) input_string_ += '\b';
      if (e.key == KeyCode::Return) input_string_ += '\n';
      if (e.kind == Kind::KeyPress) {
        // A press is a down now and an up in a later frame. The up goes straight to `later`,
        // because the key has already changed in this frame.
        InputEvent up = e;
        up.kind = Kind::KeyUp;
        later.push_back(up);
      }
      return true;
    }
    case Kind::KeyUp: {
      const auto k = static_cast<std::size_t>(e.key);
      // The key may have been released by release_all() already, in which case its real release
      // has nothing left to do.
      if (e.key == KeyCode::None || k >= held_.size() || !held_[k]) return true;
      if (changed_already) return false;
      held_[k] = false;
      up_[k] = true;
      changed.push_back(r);
      return true;
    }
    case Kind::MouseDown: {
      if (e.finger < 0 || e.finger >= kMouseButtons) return true;
      const auto b = static_cast<std::size_t>(e.finger);
      if (mouse_held_[b]) return true;
      if (changed_already) return false;
      if (b == 0 && mouse_as_touch_) {
        const int i = find_touch(0);
        if (i >= 0 && (touches_[static_cast<std::size_t>(i)].phase == TouchPhase::Ended ||
                       touches_[static_cast<std::size_t>(i)].phase == TouchPhase::Canceled))
          return false;  // the last mouse touch is still ending
        // A real finger 0 that is already down keeps its touch: the button is still recorded
        // below, but the mouse does not take that touch over.
        if (i < 0 && touch_begin(0, mouse_position_)) mouse_touch_active_ = true;
      }
      mouse_held_[b] = mouse_down_[b] = true;
      changed.push_back(r);
      return true;
    }
    case Kind::MouseUp: {
      if (e.finger < 0 || e.finger >= kMouseButtons) return true;
      const auto b = static_cast<std::size_t>(e.finger);
      if (!mouse_held_[b]) return true;
      if (changed_already) return false;
      if (b == 0 && mouse_touch_active_) {
        // When the touch has to wait, the button waits with it, so both releases show in the same
        // frame.
        if (!touch_end(0, mouse_position_, false)) return false;
        mouse_touch_active_ = false;
      }
      mouse_held_[b] = false;
      mouse_up_[b] = true;
      changed.push_back(r);
      return true;
    }
    case Kind::MouseMove:
      mouse_position_ = e.position;
      if (mouse_touch_active_) touch_move(0, e.position);
      return true;
    case Kind::Scroll:
      // For scroll events the position field carries the amount, summed over the frame.
      scroll_ += e.position;
      return true;
    case Kind::TouchBegin:
      return touch_begin(e.finger, e.position);
    case Kind::TouchMove:
      touch_move(e.finger, e.position);
      return true;
    case Kind::TouchEnd:
    case Kind::TouchCancel:
      return touch_end(e.finger, e.position, e.kind == Kind::TouchCancel);
    case Kind::Tilt:
      // The scripted tilt outlasts this frame and overrides the sensor and the keys until a
      // TiltRelease.
      script_tilt_ = e.tilt;
      script_tilt_on_ = true;
      return true;
    case Kind::TiltRelease:
      script_tilt_on_ = false;
      return true;
    case Kind::Text:
      input_string_ += e.text;
      return true;
    case Kind::Focus:
      // Repeated reports are dropped, so the engine is told of real changes only.
      if (e.focused == focused_) return true;
      focused_ = e.focused;
      // Releases may not arrive while another window has the focus, and keys would then stay held.
      if (!focused_) release_all();
      focus_changes_.push_back(focused_);
      return true;
  }
  return true;
}

void InputSystem::release_all() {
  // Releasing sets the up edges, so the game sees an ordinary release. A key pressed earlier in
  // this same frame shows both edges.
  for (std::size_t k = 0; k < held_.size(); ++k)
    if (held_[k]) {
      held_[k] = false;
      up_[k] = true;
    }
  for (std::size_t b = 0; b < mouse_held_.size(); ++b)
    if (mouse_held_[b]) {
      mouse_held_[b] = false;
      mouse_up_[b] = true;
    }
  // Touches are cancelled and not removed, so the game can see the phase for one frame before
  // begin_frame_state() drops them. One that has already ended keeps its phase.
  for (Touch& t : touches_)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
  mouse_touch_active_ = false;
  sdl_fingers_.clear();
  // The axes drop to 0 at once instead of falling back at their gravity rate.
  for (AxisState& a : axes_) a.value = 0;
  key_tilt_ = {0, 0, 0};
  // Whatever was still waiting belongs to the time before the focus went.
  std::erase_if(queue_, [](const InputEvent& e) { return resource_of(e) >= 0; });
}

void InputSystem::update_touch_times() {
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    // This is the time since the touch last changed, read before the stamp is renewed below. With
    // frames of 0.02 s, a touch that rests for five frames and then moves reports 0.12 s; one that
    // began in this frame reports 0.
    t.delta_time = static_cast<float>(clock_ - touch_changed_[i]);
    if (t.phase != TouchPhase::Stationary) touch_changed_[i] = clock_;
  }
}

void InputSystem::update_axes(float dt) {
  for (AxisState& a : axes_) {
    const AxisBinding& b = a.binding;
    const auto any = [&](const std::vector<KeyCode>& keys) {
      return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return key(k); });
    };
    // Mouse buttons count on the positive side only.
    const bool pos = any(b.positive) || std::any_of(b.mouse_buttons.begin(), b.mouse_buttons.end(),
                                                    [&](int m) { return mouse_button(m); });
    const bool neg = any(b.negative);
    // The edges belong to the axis and not to its keys: pressing D while RightArrow is held gives
    // no new down, and the up comes when the last of them is released.
    const bool was_held = a.held;
    a.held = pos || neg;
    a.down = a.held && !was_held;
    a.up = !a.held && was_held;
    // With both sides held this is 0 and the value falls back towards 0, yet the axis still counts
    // as held.
    a.raw = (pos ? 1 : 0) - (neg ? 1 : 0);
    const float target = static_cast<float>(a.raw);
    if (a.raw != 0) {
      // Snapping makes a reversal start from 0: at 0.6 to the right, with right released and left
      // pressed, a frame of 0.02 s at sensitivity 3 gives -0.06. Without it the value would first
      // have to run back through the right side.
      if (b.snap && a.value != 0 && math::sign(a.value) != math::sign(target)) a.value = 0;
      a.value = math::move_towards(a.value, target, b.sensitivity * dt);
    } else {
      a.value = math::move_towards(a.value, 0, b.gravity * dt);
    }
  }
}

void InputSystem::update_tilt(float dt) {
  const auto axis_of = [&](KeyCode neg, KeyCode pos) {
    // Opposite keys held together cancel out to 0.
    return ((key(pos) ? 1.0f : 0.0f) - (key(neg) ? 1.0f : 0.0f)) * tilt_key_max;
  };
  // tilt_keys holds negative x, positive x, negative y and positive y, in that order.
  key_tilt_.x = math::move_towards(key_tilt_.x, axis_of(tilt_keys[0], tilt_keys[1]), tilt_key_speed * dt);
  key_tilt_.y = math::move_towards(key_tilt_.y, axis_of(tilt_keys[2], tilt_keys[3]), tilt_key_speed * dt);
  // z completes a vector of length 1: no tilt gives -1, and x = 0.6 with y = 0 gives -0.8. The
  // max() keeps the root valid when x and y together are longer than 1.
  key_tilt_.z = -std::sqrt(std::max(0.0f, 1.0f - key_tilt_.x * key_tilt_.x - key_tilt_.y * key_tilt_.y));
  // A scripted tilt wins over the sensor, and the sensor over the keys.
  acceleration_ = script_tilt_on_ ? script_tilt_ : sensor_ ? sensor_tilt_ : key_tilt_;
}

// ---------------------------------------------------------------- reads

void InputSystem::set_axis(AxisBinding binding) {
  for (AxisState& a : axes_)
    if (a.binding.name == binding.name) {
      // Only the binding is replaced; value and held state carry over, and the next update_axes()
      // works out the edges with the new keys.
      a.binding = std::move(binding);
      return;
    }
  axes_.push_back({std::move(binding)});
}

const AxisBinding* InputSystem::axis_binding(std::string_view name) const {
  const AxisState* a = axis(name);
  // The pointer shows the live binding, so a later set_axis() of the same name changes what it
  // points to.
  return a ? &a->binding : nullptr;
}

const InputSystem::AxisState* InputSystem::axis(std::string_view name) const {
  for (const AxisState& a : axes_)
    if (a.binding.name == name) return &a;
  // Game code may ask for a wrong name every frame, so each unknown name is logged once and
  // remembered.
  if (std::find(unknown_axes_logged_.begin(), unknown_axes_logged_.end(), name) == unknown_axes_logged_.end()) {
    unknown_axes_logged_.emplace_back(name);
    log::error("Input Axis " + std::string(name) + " is not setup.");
  }
  return nullptr;
}

Touch InputSystem::touch(int i) const {
  // An index out of range gives a default Touch, not an error.
  if (i < 0 || i >= touch_count()) return {};
  return touches_[static_cast<std::size_t>(i)];
}

bool InputSystem::mouse_button(int b) const {
  return b >= 0 && b < kMouseButtons && mouse_held_[static_cast<std::size_t>(b)];
}
bool InputSystem::mouse_button_down(int b) const {
  return b >= 0 && b < kMouseButtons && mouse_down_[static_cast<std::size_t>(b)];
}
bool InputSystem::mouse_button_up(int b) const {
  return b >= 0 && b < kMouseButtons && mouse_up_[static_cast<std::size_t>(b)];
}

namespace {
bool read(const std::array<bool, kKeyCodeCount>& a, KeyCode k) {
  // Index 0 and codes beyond the table read as not pressed, so callers can pass any code.
  const int i = static_cast<int>(k);
  return i > 0 && i < kKeyCodeCount && a[static_cast<std::size_t>(i)];
}
}  // namespace

bool InputSystem::key(KeyCode k) const { return read(held_, k); }
bool InputSystem::key_down(KeyCode k) const { return read(down_, k); }
bool InputSystem::key_up(KeyCode k) const { return read(up_, k); }
bool InputSystem::any_key() const {
  return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
         std::any_of(mouse_held_.begin(), mouse_held_.end(), [](bool b) { return b; });
}
bool InputSystem::any_key_down() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
         std::any_of(mouse_down_.begin(), mouse_down_.end(), [](bool b) { return b; });
}

float InputSystem::get_axis(std::string_view name) const {
  const AxisState* a = axis(name);
  if (!a) return 0;
  // Values inside the dead zone read as exactly 0, while the stored value keeps moving.
  return std::fabs(a->value) < a->binding.dead ? 0.0f : a->value;
}
float InputSystem::get_axis_raw(std::string_view name) const {
  const AxisState* a = axis(name);
  // The raw value is -1, 0 or 1, without smoothing or dead zone.
  return a ? static_cast<float>(a->raw) : 0.0f;
}
bool InputSystem::get_button(std::string_view name) const {
  const AxisState* a = axis(name);
  // Any axis works as a button, and its negative keys count too: "Horizontal" is held while
  // LeftArrow is down.
  return a && a->held;
}
bool InputSystem::get_button_down(std::string_view name) const {
  const AxisState* a = axis(name);
  return a && a->down;
}
bool InputSystem::get_button_up(std::string_view name) const {
  const AxisState* a = axis(name);
  return a && a->up;
}

// ---------------------------------------------------------------- facade

namespace {
const InputSystem& state() {
  if (const InputSystem* s = InputSystem::current()) return *s;
  // Without a current system the reads go to this spare object, so game code need not test for
  // one. It is static because a reference to it is returned.
  static const InputSystem none;
  return none;
}
}  // namespace

int Input::touch_count() { return state().touch_count(); }
Touch Input::touch(int i) { return state().touch(i); }
Vec2 Input::mouse_position() { return state().mouse_position(); }
bool Input::mouse_button(int b) { return state().mouse_button(b); }
bool Input::mouse_button_down(int b) { return state().mouse_button_down(b); }
bool Input::mouse_button_up(int b) { return state().mouse_button_up(b); }
Vec2 Input::mouse_scroll_delta() { return state().mouse_scroll_delta(); }
bool Input::key(KeyCode k) { return state().key(k); }
bool Input::key_down(KeyCode k) { return state().key_down(k); }
bool Input::key_up(KeyCode k) { return state().key_up(k); }
bool Input::any_key() { return state().any_key(); }
bool Input::any_key_down() { return state().any_key_down(); }
float Input::get_axis(std::string_view name) { return state().get_axis(name); }
float Input::get_axis_raw(std::string_view name) { return state().get_axis_raw(name); }
bool Input::get_button(std::string_view name) { return state().get_button(name); }
bool Input::get_button_down(std::string_view name) { return state().get_button_down(name); }
bool Input::get_button_up(std::string_view name) { return state().get_button_up(name); }
Vec3 Input::acceleration() { return state().acceleration(); }
std::string Input::input_string() { return state().input_string(); }
bool Input::mouse_as_touch() { return state().mouse_as_touch(); }
void Input::set_mouse_as_touch(bool on) {
  // Unlike the reads, this does nothing without a current system, since the spare object is const.
  if (InputSystem* s = InputSystem::current()) s->set_mouse_as_touch(on);
}

}  // namespace engine
