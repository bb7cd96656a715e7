#include "game/truck/cameras/follow_rules.hpp"

#include <cmath>

#include "engine/core/math.hpp"
#include "game/common/level_kind.hpp"

namespace game::camera {

float spring(float current, float goal, float& velocity, float smooth_time, float dt) {
  // The engine's smoothing is this spring; with no speed limit its clamp of the change is a no-op.
  return engine::math::smooth_damp(current, goal, velocity, smooth_time, dt, INFINITY);
}

float car_speed(float z_velocity, const LeadRule& rule) { return z_velocity / rule.divisor; }

int speed_lead(float z_velocity, const LeadRule& rule) {
  const float CarSpeed = car_speed(z_velocity, rule);
  // A NaN speed (a body that blew up) must not reach the int conversion.
  if (std::isnan(CarSpeed)) return 0;
  return static_cast<int>(engine::math::clamp(-CarSpeed, -rule.max_lead, 0.0f));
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
  const float z_goal = in.truck_z - static_cast<float>(in.whichdirection) - in.z_offset;
  out.z = in.truck_z == 0.0f ? (in.zero_keeps_last ? in.last_z : 0.0f)
                             : spring(in.camera_z, z_goal, yVelocity, in.smoothTime, in.dt);
  out.y = in.truck_y == 0.0f ? (in.zero_keeps_last ? in.last_y : 0.0f)
                             : spring(in.camera_y, in.truck_y + in.height, zVelocity, out.smoothTime2, in.dt);
  return out;
}

bool street_race(std::string_view scene_name) {
  return scene_name == "RacingStreetScene01" || scene_name == "RacingStreetScene02" ||
         scene_name == "RacingStreetScene03";
}

bool event_camera_racing(std::string_view scene_name) {
  return classify_level(scene_name).side_view_race() || street_race(scene_name);
}

float street_race_adjust(std::string_view scene_name) { return street_race(scene_name) ? -13.0f : 0.0f; }

ZoomStep zoom_step(int camerazoom, int iPadAdjustment) {
  constexpr float kFov[4] = {75, 85, 75, 65};
  if (camerazoom < 1 || camerazoom > 4) return {};
  return {true, kFov[camerazoom - 1] + static_cast<float>(iPadAdjustment), camerazoom % 4 + 1};
}

}  // namespace game::camera
