/*
 * Computes single-frame results for pedals, steering, leans and the engine button from the
 * arguments alone. Nothing is stored here: callers keep values such as the lean, the smoothed
 * heading and `WheelDrag`, and pass them back on the next frame.
 */
#include "game/truck/input_rules.hpp"

#include <cmath>

namespace game::drive {

using engine::math::clamp;
using engine::math::clamp01;

float pedal_step(float input, bool pressing, float sensitivity, float dt) {
  return clamp01(pressing ? input + dt * sensitivity : input - dt * sensitivity);
}

float deck_boost_multiplier(float boost_pedal) { return clamp(boost_pedal * 10.0f, 1.0f, 15.0f); }
float ui_boost_multiplier(float boost_pedal) { return clamp(2.0f * boost_pedal, 1.0f, 1.5f); }
float ui_handbrake(float handbrake_pedal) { return handbrake_pedal > 0.1f ? 1.0f : 0.0f; }
float keyboard_boost(bool held) { return held ? 1.5f : 1.0f; }

float front_steer(float steerAngle, float steerInput) {
  // The absolute value keeps the clamp's lower bound below its upper one when `steerAngle` is
  // negative.
  const float limit = std::fabs(steerAngle);
  return clamp(steerAngle * steerInput, -limit, limit);
}

float steering_wheel_steer(float steerAngle, float wheel_angle, float maximum_wheel_angle) {
  if (maximum_wheel_angle == 0.0f) return 0.0f;
  return steerAngle * (-wheel_angle / maximum_wheel_angle);
}

bool heading_control_paused(float pitch) {
  // Expects pitch in 0..360: a tilt of -80 has to arrive as 280 to match the first band.
  return (pitch >= 250.0f && pitch <= 290.0f) || (pitch >= 50.0f && pitch <= 90.0f);
}

float heading_follow(float SmoothCurCarRotation, float CurCarRotation, float dt, float SpinSpeed) {
  return engine::math::lerp(SmoothCurCarRotation, CurCarRotation, dt * SpinSpeed);
}

float tilt_yaw_divisor(float local_forward_velocity) { return 3.0f * local_forward_velocity < -2.0f ? -10.0f : 10.0f; }

float stunt_lean_bound(int DeviceRate) { return static_cast<float>(DeviceRate) * 0.4f; }

std::optional<float> stunt_lean_step(float lean, float dt, float bound) {
  // The test comes before the growth, so the result can pass the bound by up to one frame: 0.39
  // plus 0.03 gives 0.42 against 0.4.
  if (lean >= bound) return std::nullopt;
  return lean + dt;
}

SteeringWheelLayout steering_wheel_layout(float screen_width, float screen_height, float steeringWheelGuiScale,
                                          float steeringWheelXOffset, float steeringWheelYOffset) {
  SteeringWheelLayout l;
  l.gui_scale = screen_width / 2.7f * steeringWheelGuiScale / 256.0f;
  const float side = l.gui_scale;
  // The left edge adds the scale over the screen width, a fraction of a pixel: deliberate.
  l.rect.x = steeringWheelXOffset + (screen_width > 0 ? l.gui_scale / screen_width : 0.0f);
  l.rect.y = screen_height - side - steeringWheelYOffset;
  l.rect.width = l.rect.height = side;
  // Flips y back to bottom-up: on a 720-pixel screen with side 200 and y offset 20, the
  // rectangle's top is 500 and the centre's y is 120.
  l.center = {l.rect.x + side / 2.0f, screen_height - l.rect.y - side / 2.0f};
  return l;
}

float angle_from_up(engine::Vec2 center, engine::Vec2 touch) {
  const engine::Vec2 d = touch - center;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0.0f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos has no result, hence the clamp.
  return std::acos(clamp(d.y / len, -1.0f, 1.0f)) * engine::math::kRad2Deg;
}

float steering_wheel_return(float wheel_angle, float speed, float dt) {
  return engine::math::move_towards(wheel_angle, 0.0f, speed * dt);
}

WheelDrag steering_wheel_drag(WheelDrag s, engine::Vec2 center, engine::Vec2 touch, float maximum_wheel_angle) {
  const engine::Vec2 d = touch - center;
  if (std::sqrt(d.x * d.x + d.y * d.y) <= 20.0f) return s;
  const float now = angle_from_up(center, touch);
  const float change = now - s.old_angle;
  // The angle from up is unsigned and grows clockwise only on the right half, so the sign depends
  // on the side: right of the centre, 30 to 40 turns the wheel by -10. `old_angle` must hold the
  // grab angle when a drag begins, or the first frame adds the whole difference.
  s.wheel_angle += touch.x > center.x ? -change : change;
  s.wheel_angle = clamp(s.wheel_angle, -maximum_wheel_angle, maximum_wheel_angle);
  s.old_angle = now;
  return s;
}

EngineCommand kill_or_start(bool engineStarting, bool engineRunning, bool Dead) {
  if (engineStarting) return EngineCommand::Ignore;
  if (engineRunning && !Dead) return EngineCommand::Kill;
  return EngineCommand::Start;
}

}  // namespace game::drive
