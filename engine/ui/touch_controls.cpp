/*
 * Turns pointer events into sticks and press zones. A control claims a finger when it begins
 * inside its area and keeps it until that finger ends or the control is released, so several
 * fingers can work different controls at once. The component feeds each frame's events once, after
 * clearing the pressed and released flags of the frame before. Positions stay in y-up pixels until
 * drawing.
 */
#include "engine/ui/touch_controls.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui {

// ---- stick

float TouchStick::angle() const {
  if (vector_.x == 0 && vector_.y == 0) return 0;
  // With x as the first argument the angle runs clockwise from straight up: (0, 1) is 0 and (1, 0)
  // is 90.
  return math::normalize_angle(std::atan2(vector_.x, vector_.y) * math::kRad2Deg);
}

float TouchStick::magnitude() const { return std::sqrt(vector_.x * vector_.x + vector_.y * vector_.y); }

void TouchStick::set_enabled(bool on) {
  if (!on) release();
  enabled_ = on;
}

Vec2 TouchStick::rest_center_pixels(Vec2 screen) const {
  // Without an anchor the centre is a fraction of the screen; with one it is an offset from the
  // anchor point, scaled to the screen.
  if (anchor == Anchor::None) return {center.x * screen.x, center.y * screen.y};
  return screen_anchor(anchor, screen) + center * fit_scale(screen);
}

Vec2 TouchStick::center_pixels(Vec2 screen) const {
  // A dynamic stick is centred where the finger landed while it is held, and goes back to its
  // resting place afterwards.
  if (dynamic && pressed()) return origin_;
  return rest_center_pixels(screen);
}

float TouchStick::radius_pixels(Vec2 screen) const {
  return anchor == Anchor::None ? radius * screen.y : radius * fit_scale(screen);
}

Vec2 TouchStick::thumb_pixels(Vec2 screen) const { return center_pixels(screen) + vector_ * radius_pixels(screen); }

// The vector is the offset from the centre in radii, cut to length 1. At radius 100, a finger 150
// to the right gives (1, 0), and one 10 away gives 0.1, which a dead zone of 0.2 turns into 0.
// Values beyond the dead zone are not rescaled, so the length starts at the dead zone's size.
void TouchStick::set_vector(Vec2 position, Vec2 screen) {
  const float r = radius_pixels(screen);
  Vec2 v = r > 0 ? (position - center_pixels(screen)) / r : Vec2(0);
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > 1) v /= len;
  if (len < dead_zone) v = Vec2(0);
  vector_ = v;
}

bool TouchStick::begin(int finger, Vec2 position, Vec2 screen) {
  if (!enabled_ || pressed()) return false;
  const Vec2 c = rest_center_pixels(screen);
  // The capture area is a square around the resting centre, also for a dynamic stick, whose centre
  // then moves to the finger.
  const float half = radius_pixels(screen) * capture_radii;
  if (std::abs(position.x - c.x) > half || std::abs(position.y - c.y) > half) return false;
  // Finger and origin must be set before set_vector(), which reads them through center_pixels(); a
  // dynamic stick thus starts at zero.
  finger_ = finger;
  origin_ = position;
  just_pressed_ = true;
  set_vector(position, screen);
  return true;
}

bool TouchStick::move(int finger, Vec2 position, Vec2 screen) {
  if (finger != finger_) return false;
  set_vector(position, screen);
  return true;
}

bool TouchStick::end(int finger) {
  // A free stick has finger_ -1, so without the second test a negative id would count as a
  // release.
  if (finger != finger_ || finger < 0) return false;
  release();
  just_released_ = true;
  return true;
}

// Lets go without setting just_released_; only end() reports a release, so disabling a held stick
// does not look like a lifted finger.
void TouchStick::release() {
  finger_ = -1;
  vector_ = Vec2(0);
}

void TouchStick::begin_frame() { just_pressed_ = just_released_ = false; }

// ---- zone

void TouchZone::set_enabled(bool on) {
  if (!on) release();
  enabled_ = on;
}

Rect TouchZone::area_pixels(Vec2 screen) const {
  if (anchor == Anchor::None)
    return {area.x * screen.x, area.y * screen.y, area.width * screen.x, area.height * screen.y};
  const float k = fit_scale(screen);
  const Vec2 at = screen_anchor(anchor, screen) + Vec2(area.x, area.y) * k;
  return {at.x, at.y, area.width * k, area.height * k};
}

// The area matters only at the start: a finger that slides out still holds the zone until it ends.
bool TouchZone::begin(int finger, Vec2 position, Vec2 screen) {
  if (!enabled_ || pressed() || !area_pixels(screen).contains(position)) return false;
  finger_ = finger;
  just_pressed_ = true;
  return true;
}

bool TouchZone::end(int finger) {
  if (finger != finger_ || finger < 0) return false;
  finger_ = -1;
  just_released_ = true;
  return true;
}

void TouchZone::release() { finger_ = -1; }

void TouchZone::begin_frame() { just_pressed_ = just_released_ = false; }

// ---- controls

TouchStick& TouchControls::add_stick() { return *sticks_.emplace_back(std::make_unique<TouchStick>()); }

TouchZone& TouchControls::add_zone(std::string name) {
  // Each zone is allocated on its own, so the returned reference stays valid when the list grows.
  auto& z = *zones_.emplace_back(std::make_unique<TouchZone>());
  z.name = std::move(name);
  return z;
}

TouchStick* TouchControls::stick(std::size_t i) { return i < sticks_.size() ? sticks_[i].get() : nullptr; }
TouchZone* TouchControls::zone(std::size_t i) { return i < zones_.size() ? zones_[i].get() : nullptr; }
const TouchStick* TouchControls::stick(std::size_t i) const { return i < sticks_.size() ? sticks_[i].get() : nullptr; }
const TouchZone* TouchControls::zone(std::size_t i) const { return i < zones_.size() ? zones_[i].get() : nullptr; }

void TouchControls::set_enabled(bool on) {
  if (!on) {
    for (auto& s : sticks_) s->release();
    for (auto& z : zones_) z->release();
  }
  enabled_ = on;
}

void TouchControls::begin_frame() {
  for (auto& s : sticks_) s->begin_frame();
  for (auto& z : zones_) z->begin_frame();
}

// Offers the event to the controls in the order they were added, sticks before zones, and stops at
// the first that takes it. Where a stick and a zone overlap, a free, enabled stick gets the
// finger.
void TouchControls::feed(const PointerEvent& e, Vec2 screen) {
  switch (e.phase) {
    case PointerPhase::Began:
      // Only beginnings are refused while disabled.
      if (!enabled_) return;
      for (auto& s : sticks_)
        if (s->begin(e.finger, e.position, screen)) return;
      for (auto& z : zones_)
        if (z->begin(e.finger, e.position, screen)) return;
      break;
    case PointerPhase::Moved:
    // Zones have no use for movement, so only sticks get these.
    case PointerPhase::Stationary:
      for (auto& s : sticks_)
        if (s->move(e.finger, e.position, screen)) return;
      break;
    case PointerPhase::Ended:
    case PointerPhase::Canceled:
      for (auto& s : sticks_)
        if (s->end(e.finger)) return;
      for (auto& z : zones_)
        if (z->end(e.finger)) return;
      break;
  }
}

// ---- component

TouchControls& TouchController::controls() {
  // Polling here gives a caller this frame's state even if it runs before this component's
  // update().
  poll();
  return controls_;
}

void TouchController::poll() {
  if (!is_active_and_enabled()) return;
  const std::uint64_t frame = Time::frame_count();
  // A second pass in the same frame would clear the flags and feed the same events again.
  if (frame == polled_frame_) return;
  polled_frame_ = frame;
  controls_.begin_frame();
  const Vec2 screen = InputFeed::screen_size();
  for (const PointerEvent& e : InputFeed::events()) controls_.feed(e, screen);
}

void TouchController::update() { poll(); }

// Polling stops while disabled, so the end of a held finger would be missed and the control would
// stay pressed. After enabling, a finger still down must begin again to be taken.
void TouchController::on_disable() { controls_.set_enabled(false); }
void TouchController::on_enable() { controls_.set_enabled(true); }

void TouchController::on_gui() { draw(Canvas::current(), InputFeed::screen_size()); }

void TouchController::draw(Canvas& canvas, Vec2 screen) const {
  for (std::size_t i = 0; i < controls_.stick_count(); ++i) {
    const TouchStick& s = *controls_.stick(i);
    if (!s.shown()) continue;
    const float r = s.radius_pixels(screen);
    const Vec2 c = s.center_pixels(screen);
    const Vec2 t = s.thumb_pixels(screen);
    // The canvas has y down, so the centres are flipped here.
    canvas.fill_circle(Vec2(c.x, screen.y - c.y), r, base_color);
    canvas.fill_circle(Vec2(t.x, screen.y - t.y), r * 0.45f, thumb_color);
  }
  for (std::size_t i = 0; i < controls_.zone_count(); ++i) {
    const TouchZone& z = *controls_.zone(i);
    if (!z.shown()) continue;
    canvas.fill_rect(flip_y(z.area_pixels(screen), screen.y), z.pressed() ? zone_pressed_color : zone_color);
  }
}

}  // namespace engine::ui
