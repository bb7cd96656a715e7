/*
 * Works out a truck's engine, clutch, gear, brake and torque values from plain inputs. The
 * functions don't call one another except for small helpers such as `gear_top_speed`, so the
 * caller carries results from one to the next: the clutch value feeds the rpm target and the wheel
 * torques, and the flag from `reverse_step` goes back in on the next call. Several guards let
 * missing gear data through without dividing by zero or reading outside a table.
 */
#include "game/truck/drive_rules.hpp"

#include <algorithm>
#include <cmath>

namespace game::drive {

using engine::math::clamp;
using engine::math::clamp01;
using engine::math::lerp;
using engine::math::move_towards;

namespace {

// v / top for the interpolations that follow a gear's top speed; a gear configured without a top
// speed counts as already at it instead of dividing by zero.
float fraction_of(float v, float top) { return top > 0 ? v / top : 1.0f; }

}  // namespace

float launch_torque(float speed, float OriginalTourqe, float TrouqeHelper) {
  return speed >= kLaunchSpeed ? OriginalTourqe : TrouqeHelper;
}

float speed_of(const engine::Vec3& world_velocity) { return 3.0f * engine::math::magnitude(world_velocity); }

float wheel_speed(float front_left_rpm, float front_left_radius, float front_right_rpm, float front_right_radius) {
  // The absolute value is taken after the sum, so front wheels spinning in opposite directions
  // cancel out. Both at 300 rpm with radius 0.5 give 150 / 3.25, about 46.
  return std::fabs(front_left_rpm * front_left_radius + front_right_rpm * front_right_radius) * 0.5f / 3.25f;
}

// Slowing down gives no drag, an acceleration of 6 gives 0.2, and from 12 upwards it stays at 0.4.
float drag_from_acceleration(float acceleration) { return clamp(acceleration / 30.0f, 0.0f, 0.4f); }

float steer_limit(float defSteerAngle, float highspeedsteerAngle, float highspeedsteerAngleAtspeed, float speed) {
  return lerp(defSteerAngle, highspeedsteerAngle, fraction_of(speed, highspeedsteerAngleAtspeed));
}

float engine_rpm_target(float wheel_speed, int gear, float gear_top_speed, float minEngineRPM, float maxEngineRPM,
                        float clutchInput, float pedal) {
  // At a standstill in gear 0 this is -minEngineRPM, so with the clutch engaged (input 0) the
  // target falls to 0. With the input at 1 the wheels drop out and the pedal alone sets it.
  const float r = lerp(-(minEngineRPM * static_cast<float>(gear + 1)), maxEngineRPM,
                       fraction_of(wheel_speed, gear_top_speed * 1.25f));
  const float t = (r + minEngineRPM) * (1.0f - clutchInput) + clutchInput * pedal * maxEngineRPM;
  // The floor follows the clutch: the idle speed is guaranteed only at input 1, so an engaged
  // clutch can drag the engine below the limit in `engine_stalls`.
  return clamp(t, minEngineRPM * clutchInput, maxEngineRPM);
}

bool engine_stalls(float engineRPM, float minEngineRPM, bool engineStarting, bool canEngineStall) {
  return engineRPM < minEngineRPM * 0.5f && !engineStarting && canEngineStall;
}

ReverseState reverse_step(bool is_arena, float brakeInput, float local_forward_velocity, float speed, bool autoReverse,
                          bool canGoReverseNow) {
  ReverseState s;
  // Tests the flag passed in, not the one set below, so a change to it takes effect on the next
  // call.
  s.reversing = !is_arena && brakeInput > 0.1f && local_forward_velocity < 1.0f && canGoReverseNow;
  if (autoReverse || (brakeInput < 0.1f && speed < 5.0f)) {
    s.canGoReverseNow = true;
  } else if (brakeInput > 0.0f && local_forward_velocity > 1.0f) {
    // Braking while still rolling forward blocks reverse. Without `autoReverse` the driver must
    // let go of the brake below speed 5 before pressing it again to back up.
    s.canGoReverseNow = false;
  } else {
    s.canGoReverseNow = canGoReverseNow;
  }
  return s;
}

float career_wheel_torque(const CareerTorque& in) {
  if (in.speed > in.maxspeed) return 0;
  if (std::fabs(in.front_left_rpm) > 3000.0f || std::fabs(in.rear_left_rpm) > 3000.0f) return 0;
  if (!in.engine_running) return 0;
  if (in.reversing) {
    if (in.speed > 30.0f) return 0;
    // In reverse the brake pedal acts as the gas and the sign turns the wheels backwards; boost,
    // curve and differential play no part.
    return -(in.engineTorque * (1.0f - in.clutchInput)) * in.brakeInput;
  }
  return in.engineTorque * (1.0f - in.clutchInput) * clamp01(in.gasInput * in.differential_ratio) * in.boostInput *
         in.curve_value;
}

float race_gear_factor(int gear) {
  switch (gear) {
    case 0:
      return 10;
    case 1:
      return 14;
    case 2:
      return 15;
    case 3:
      return 4;
    default:
      return static_cast<float>(gear + 1);
  }
}

float race_wheel_torque(bool reversing, float speed, bool engine_running, int gear, float boostInput, float gasInput,
                        float engineTorque, int totalGears, float clutchInput) {
  if (reversing && speed > 30.0f) return 0;
  if (!engine_running) return 0;
  // A truck configured with no gears drives as if it had one.
  const float gears = static_cast<float>(std::max(totalGears, 1));
  // Gear 1 with full gas, boost 1, torque 600 and six gears gives 14 x 100 = 1400. The clutch term
  // comes on top and doesn't depend on the gas.
  return race_gear_factor(gear) * boostInput * gasInput * (engineTorque / gears) + clutchInput * 100.0f;
}

BrakeTorques brake_torques(float handbrakeInput, float brakeInput, float gasInput, bool reversing, float brake) {
  BrakeTorques b;
  if (handbrakeInput > 0.1f) {
    // The handbrake takes precedence over the pedal and sets the rear pair alone.
    b.rear_left = b.rear_right = brake * handbrakeInput;
  } else if (brakeInput > 0.1f) {
    if (reversing) {
      // The pedal is driving the truck backwards here, so braking would work against it.
      b.front_left = b.front_right = b.rear_left = b.rear_right = 0.0f;
    } else {
      b.front_left = b.front_right = brake * brakeInput;
      b.rear_left = b.rear_right = brake * brakeInput * 0.5f;
    }
  } else if (brakeInput < 0.1f) {
    // With both pedals released, a fiftieth of the brake torque slows the truck: 20 for a `brake`
    // of 1000.
    const float hold = gasInput < 0.1f ? brake / 50.0f : 0.0f;
    b.front_left = b.front_right = b.rear_left = b.rear_right = hold;
  }
  // A brake input of exactly 0.1 matches no branch and leaves every wheel as it was.
  return b;
}

DifferentialRatios differential(float left_rpm, float right_rpm, bool useDifferential) {
  DifferentialRatios d;
  if (!useDifferential) return d;
  const float L = std::fabs(left_rpm);
  const float R = std::fabs(right_rpm);
  d.difference = clamp(R - L, -50.0f, 50.0f);
  const float sum = R + L;
  if (sum <= 0.0f) return d;  // both at rest: full torque to both, no division by zero
  // Left at 100 rpm and right at 120: the difference is 20 and the sum 220, so right is 245 / 220,
  // cut to 1, and left is 205 / 220, about 0.93.
  d.right = clamp((d.difference + sum + 5.0f) / sum, 0.0f, 1.0f);
  d.left = clamp((sum + 5.0f - d.difference) / sum, 0.0f, 1.0f);
  return d;
}

float clutch_step(const ClutchIn& in) {
  float c = in.clutchInput;
  if (in.speed <= in.first_gear_top_speed) {
    if (in.handbrakeInput >= 0.1f) {
      c = move_towards(c, 1.0f, 10.0f * in.dt);
    } else {
      const float t = lerp(0.25f, 0.0f, fraction_of(in.wheel_speed, in.first_gear_top_speed));
      // Without gas the target is 5, far beyond the range, so the clutch opens at the full rate
      // and the clamp at the end stops it at 1. Full gas aims for 0.25 at rest, falling to 0 as
      // the wheels near first gear's top speed.
      const float target = lerp(5.0f, t, in.pedal);
      c = move_towards(c, target, 50.0f * in.dt);
    }
  } else {
    c = move_towards(c, in.changingGear ? 1.0f : 0.0f, 10.0f * in.dt);
  }
  return clamp01(c);
}

float gear_top_speed(const std::vector<float>& gearSpeed, int gear) {
  if (gearSpeed.empty()) return 0;
  // A gear outside the table takes the nearest entry.
  const int i = std::clamp(gear, 0, static_cast<int>(gearSpeed.size()) - 1);
  return gearSpeed[static_cast<std::size_t>(i)];
}

std::optional<int> automatic_shift(int currentGear, int totalGears, bool changingGear, float speed,
                                   const std::vector<float>& gearSpeed, float front_left_rpm) {
  if (changingGear) return std::nullopt;
  // The two margins keep the gearbox from hunting: if gear 0 tops out at 40, it shifts up at 44
  // and gear 1 drops back only below 36.
  if (currentGear < totalGears - 1 && speed >= gear_top_speed(gearSpeed, currentGear) * 1.1f && front_left_rpm >= 0.0f)
    return currentGear + 1;
  if (currentGear >= 1 && speed < gear_top_speed(gearSpeed, currentGear - 1) * 0.9f) return currentGear - 1;
  return std::nullopt;
}

engine::Vec3 capped_velocity(const engine::Vec3& world_velocity, bool racing_or_arena) {
  engine::Vec3 v = world_velocity;
  // Takes off 1 per call rather than cutting to the limit, so a z of 40 needs five calls to reach
  // 35 if nothing speeds it up again.
  if (!racing_or_arena && v.z > 35.0f) v.z -= 1.0f;
  if (v.y > 15.0f) v.y -= 1.0f;
  return v;
}

engine::Quat upright_target(engine::Quat& targetRot, const engine::Quat& local_rotation) {
  // Writes into the caller's quaternion. Its w is left as it was, so the result depends on what
  // the caller stored there.
  targetRot.x = local_rotation.x;
  targetRot.y = 0.0f;
  targetRot.z = local_rotation.z;
  return engine::math::quat(targetRot.x, targetRot.y, targetRot.z, targetRot.w);
}

}  // namespace game::drive
