/*
 * Eases and places a camera that trails a truck, one frame per call. Nothing is remembered between
 * calls: the caller stores each result and passes it back, while the start timer is advanced
 * through its reference. final_rotation takes the camera's position, so it comes after placement.
 */
#include "game/truck/cameras/chase_rules.hpp"

#include <cmath>

namespace game::chase {

namespace m = engine::math;

float tilt_step(float tiltAngle, float local_side_velocity, float dt) {
  // The tilt can go as far as 35 although final_rotation shows 10 at most. From 0, a slide of 10
  // at dt 0.02 gives -0.4.
  return m::lerp(tiltAngle, m::clamp(-local_side_velocity, -35.0f, 35.0f), 2.0f * dt);
}

float field_of_view(float speed, float minimumFOV, float maximumFOV) {
  return m::lerp(minimumFOV, maximumFOV, m::clamp01(std::fabs(speed) * 3.0f / 150.0f));
}

Angles start_easing(const Angles& now, float& ChangeToPlayerTimer, float GameOrient, float RotationAngle02,
                    float RotationAngle03, float rotationDamping, float dt) {
  // Forty steps of 0.025 sum to just under 1 in floats; the margin keeps the easing at 40 frames.
  if (ChangeToPlayerTimer >= 1.0f - 1e-5f) return now;
  ChangeToPlayerTimer += 0.025f;
  const float t = rotationDamping * dt;
  return {m::lerp_angle(now.pitch, RotationAngle02, t), m::lerp_angle(now.heading, GameOrient, t),
          m::lerp_angle(now.roll, RotationAngle03, t)};
}

float height_step(float camera_y, float truck_y, float height, float heightDamping, float dt) {
  return m::lerp(camera_y, truck_y + height, heightDamping * dt);
}

engine::Vec3 placement(const engine::Vec3& truck, const Angles& angles, float distance, float y) {
  const engine::Quat currentRotation = m::euler(angles.pitch, angles.heading, angles.roll);
  engine::Vec3 p = truck - (currentRotation * m::kForward) * distance;
  // Replaces the height the pitched leash gave, but the pitch still shortens the reach: a distance
  // of 6 at pitch 60 stands 3 behind.
  p.y = y;
  return p;
}

engine::Quat final_rotation(const engine::Vec3& camera, const engine::Vec3& look_at, float LimitCamAngle,
                            float tiltAngle) {
  const float heading = m::to_euler(m::look_rotation(look_at - camera)).y;
  return m::euler(LimitCamAngle, heading, m::clamp(tiltAngle, -10.0f, 10.0f));
}

Presets preset_step(const Presets& now, const Presets& target, float dt) {
  // Pitch is eased as a plain number, without the wrap at 360 that start_easing has.
  return {m::lerp(now.distance, target.distance, dt), m::lerp(now.height, target.height, 5.0f * dt),
          m::lerp(now.LimitCamAngle, target.LimitCamAngle, dt)};
}

}  // namespace game::chase
