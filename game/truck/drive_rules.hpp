// The drive controller's rules that are tables or formulas, as small pure functions: the engine
// and torque rules, brakes, differential, clutch and gearbox thresholds, launch torque, reverse
// latch and speed caps. `TorkCarControllerV2` feeds them from its wheels and body each step; the
// tests call them directly.
//
// Units: torque in newton-metres, rpm in turns per minute, `speed` in the game's speed unit
// (3 x the body's speed in m/s), world and truck-local velocities in m/s, times in seconds.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace game::drive {

// Below this speed the launch torque replaces the truck's own torque.
inline constexpr float kLaunchSpeed = 10.0f;

// The truck's own torque from speed 10 up, else the launch torque (`TrouqeHelper`, 20000).
float launch_torque(float speed, float OriginalTourqe, float TrouqeHelper);

// `speed`: 3 x the magnitude of the world velocity.
float speed_of(const engine::Vec3& world_velocity);

// The wheel speed the engine and clutch follow: |fl rpm x fl radius + fr rpm x fr radius| x 0.5 / 3.25.
float wheel_speed(float front_left_rpm, float front_left_radius, float front_right_rpm, float front_right_radius);

// The body's drag from the forward acceleration (m/s^2): acceleration / 30 within 0..0.4.
float drag_from_acceleration(float acceleration);

// The steering limit shrinks from `defSteerAngle` to `highspeedsteerAngle` as speed reaches
// `highspeedsteerAngleAtspeed`.
float steer_limit(float defSteerAngle, float highspeedsteerAngle, float highspeedsteerAngleAtspeed, float speed);

// Engine speed the engine heads for this step, before the random flutter and fuel. `pedal` is the
// brake input while reversing, else the gas input; `gear_top_speed` is `gearSpeed` of the gear.
float engine_rpm_target(float wheel_speed, int gear, float gear_top_speed, float minEngineRPM, float maxEngineRPM,
                        float clutchInput, float pedal);

// The engine stalls below half its idle speed, unless it is starting or cannot stall.
bool engine_stalls(float engineRPM, float minEngineRPM, bool engineStarting, bool canEngineStall);

struct ReverseState {
  bool reversing = false;
  bool canGoReverseNow = false;
};
// The reverse latch: reversing needs a brake above 0.1 below 1 m/s forward and the latch, which
// opens once the brake is off (below 0.1) under speed 5 and closes when braking while rolling
// forward faster than 1 m/s. Arenas never reverse.
ReverseState reverse_step(bool is_arena, float brakeInput, float local_forward_velocity, float speed, bool autoReverse,
                          bool canGoReverseNow);

// Motor torque of one driven wheel in career levels and plain events (neither racing nor arena).
struct CareerTorque {
  float speed = 0, maxspeed = 0;
  float front_left_rpm = 0, rear_left_rpm = 0;
  bool engine_running = false;
  bool reversing = false;
  float engineTorque = 0;
  float clutchInput = 0, gasInput = 0, brakeInput = 0, boostInput = 1;
  float differential_ratio = 1;  // `differentialRatioLeft` for a left wheel, else the right one
  float curve_value = 1;         // `engineTorqueCurve` of the gear at `speed`
};
float career_wheel_torque(const CareerTorque& in);

// The race rule's gear factor: 10, 14, 15, 4, then gear + 1.
float race_gear_factor(int gear);
// Motor torque of every driven wheel in racing and arena levels: no speed cap, no reverse torque.
float race_wheel_torque(bool reversing, float speed, bool engine_running, int gear, float boostInput, float gasInput,
                        float engineTorque, int totalGears, float clutchInput);

// Brake torques of the four main wheels; an empty value keeps that wheel's last torque.
struct BrakeTorques {
  std::optional<float> front_left, front_right, rear_left, rear_right;
};
BrakeTorques brake_torques(float handbrakeInput, float brakeInput, float gasInput, bool reversing, float brake);

struct DifferentialRatios {
  float left = 1, right = 1;
  float difference = 0;  // `differentialDifference`, clamped to -50..50
};
// From the absolute rpm of the driven pair; both wheels at rest give ratios 1.
DifferentialRatios differential(float left_rpm, float right_rpm, bool useDifferential);

// The clutch for one frame (`dt` the frame time).
struct ClutchIn {
  float clutchInput = 0;
  float speed = 0;
  float first_gear_top_speed = 0;  // `gearSpeed`[0]
  float wheel_speed = 0;
  float handbrakeInput = 0;
  float pedal = 0;  // brake input while reversing, else gas input
  bool changingGear = false;
  float dt = 0;
};
float clutch_step(const ClutchIn& in);

// The automatic gearbox: the gear to change to, or nothing. `gearSpeed` holds each gear's top speed.
std::optional<int> automatic_shift(int currentGear, int totalGears, bool changingGear, float speed,
                                   const std::vector<float>& gearSpeed, float front_left_rpm);

// `gearSpeed`[gear], with the gear held inside the list (0 for an empty list).
float gear_top_speed(const std::vector<float>& gearSpeed, int gear);

// Velocity after the per-step caps: outside racing and arena levels world z above 35 m/s loses
// 1 m/s; everywhere an upward speed above 15 m/s loses 1 m/s.
engine::Vec3 capped_velocity(const engine::Vec3& world_velocity, bool racing_or_arena);

// The upright correction's target. `targetRot` keeps the w of the set-up rotation and takes the
// x and z of the truck's local rotation, with y 0; the result is normalised, since parts of two
// different quaternions do not make a unit one.
engine::Quat upright_target(engine::Quat& targetRot, const engine::Quat& local_rotation);

}  // namespace game::drive
