// The driving input's rules as pure functions: pedal ramps, boost and handbrake mappings, front
// wheel steering, the on-screen steering wheel's geometry, the arena heading control, the stunt
// lean bound and the engine's kill-or-start decision. The input components and the drive
// controller call them each frame; the tests call them directly.
//
// Screen coordinates are pixels with y up from the bottom edge, as touches arrive; the steering
// wheel's rectangle is kept with y down from the top edge, as it is drawn.
#pragma once

#include <optional>

#include "engine/core/math.hpp"

namespace game::drive {

// An on-screen pedal's value after one frame: up by `sensitivity` per second while pressed, down
// while released, within 0..1.
float pedal_step(float input, bool pressing, float sensitivity, float dt);

// Boost multiplier of the widget-kit boost pedal (1..15) and of the other UI system's (1..1.5).
float deck_boost_multiplier(float boost_pedal);
float ui_boost_multiplier(float boost_pedal);
// The other UI system's handbrake is on or off.
float ui_handbrake(float handbrake_pedal);
// Desktop boost while the boost button is held.
float keyboard_boost(bool held);

// Front-wheel steer angle (degrees) from the steer input, within the current limit.
float front_steer(float steerAngle, float steerInput);
// Front-wheel steer angle from the on-screen steering wheel's angle: turning the wheel clockwise
// (a negative wheel angle) steers right.
float steering_wheel_steer(float steerAngle, float wheel_angle, float maximum_wheel_angle);

// Arena heading control: paused while the truck is pitched steeply nose-up or nose-down.
bool heading_control_paused(float pitch_degrees);
// The smoothed heading follows the target by `SpinSpeed` per second, without wrapping at 360.
float heading_follow(float SmoothCurCarRotation, float CurCarRotation, float dt, float SpinSpeed);

// Tilt steering yaws the truck by tilt x x speed / d per frame, d = -10 while rolling backwards
// faster than 2 speed units (3 x local forward velocity below -2), else 10.
float tilt_yaw_divisor(float local_forward_velocity);

// The stunt leans stop growing at this bound: 0.8 on a 30-frames device, else 0.4.
float stunt_lean_bound(int DeviceRate);
// The lean after one call: grown by the frame time while below the bound, else nothing to do.
std::optional<float> stunt_lean_step(float lean, float dt, float bound);

// --- The on-screen steering wheel ------------------------------------------------------------
struct ScreenRect {
  float x = 0, y = 0;  // left edge; top edge measured down from the top of the screen
  float width = 0, height = 0;
  // `p` in top-down pixels.
  bool contains(engine::Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct SteeringWheelLayout {
  float gui_scale = 0;  // `_steeringWheelGuiScale`: the side of the wheel's square, pixels
  ScreenRect rect;      // `steeringWheelTextureRect`
  engine::Vec2 center;  // `steeringWheelWheelCenter`, bottom-up pixels
};
SteeringWheelLayout steering_wheel_layout(float screen_width, float screen_height, float steeringWheelGuiScale,
                                          float steeringWheelXOffset, float steeringWheelYOffset);

// Unsigned angle (degrees, 0..180) between screen-up and the touch's offset from the centre.
float angle_from_up(engine::Vec2 center, engine::Vec2 touch);

// The released wheel's angle after one frame, back towards 0 at `speed` degrees per second.
float steering_wheel_return(float wheel_angle, float speed, float dt);

struct WheelDrag {
  float wheel_angle = 0;  // `steeringWheelsteerAngle`
  float old_angle = 0;    // `steeringWheelOldAngle`
};
// One frame of a held wheel. Within 20 pixels of the centre nothing changes; further out the
// change of the finger's angle turns the wheel, clockwise to the right of the centre.
WheelDrag steering_wheel_drag(WheelDrag state, engine::Vec2 center, engine::Vec2 touch, float maximum_wheel_angle);

// --- Engine start and kill -------------------------------------------------------------------
enum class EngineCommand { Ignore, Kill, Start };
// "KillOrStartEngine": ignored while the start routine runs, kills a running engine that is not
// yet dead, and otherwise (stopped, or running but dead) plays the start routine again.
EngineCommand kill_or_start(bool engineStarting, bool engineRunning, bool Dead);

}  // namespace game::drive
