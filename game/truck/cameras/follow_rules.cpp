#include "game/truck/cameras/follow_rules.hpp"

#include <cmath>

#include "engine/core/math.hpp"

namespace game::camera {

float spring(float current, float goal, float& velocity, float smooth_time, float dt) {
  // The engine's smoothing is this spring; with no speed limit its clamp of the change is a no-op.
  return engine::math::smooth_damp(current, goal, velocity, smooth_time, dt, INFINITY);
}

int speed_lead(float z_velocity) {
  const float CarSpeed = z_velocity / 10.0f;
  // A NaN speed (a body that blew up) must not reach the int conversion.
  if (std::isnan(CarSpeed)) return 0;
  return static_cast<int>(engine::math::clamp(-CarSpeed, -4.0f, 0.0f));
}

int backward_pos(int screen_width) {
  return (screen_width == 1536 || screen_width == 1334 || screen_width == 2208) ? 6 : 4;
}

int ipad_adjustment(int screen_width) {
  return (screen_width == 2048 || screen_width == 1024 || screen_width == 2732) ? 10 : 0;
}

float field_of_view(int iPadAdjustment) { return 60.0f + static_cast<float>(iPadAdjustment); }

float y_smooth_time(float camera_y, float truck_y) { return camera_y < truck_y ? 0.8f : 0.15f; }

FollowResult follow_step(const FollowInput& in, float& yVelocity, float& zVelocity) {
  FollowResult out;
  out.smoothTime2 = y_smooth_time(in.camera_y, in.truck_y);
  out.z = in.truck_z == 0.0f ? 0.0f
                             : spring(in.camera_z, in.truck_z - static_cast<float>(in.whichdirection), yVelocity,
                                      in.smoothTime, in.dt);
  out.y = in.truck_y == 0.0f ? 0.0f : spring(in.camera_y, in.truck_y + in.height, zVelocity, out.smoothTime2, in.dt);
  return out;
}

}  // namespace game::camera
