/*
 * Turns measurements of the opponent's truck into steering, gas and brake without touching any
 * engine object. In an arena, sum_rays and nav_steer supply the two steering wishes, StuckTimer
 * the direction, arena_driver blends them into a DriverInput, and feed converts that into what the
 * controller receives. ReverseLatch then decides from the brake whether the truck backs up. Only
 * StuckTimer and ReverseLatch keep state between calls.
 */
#include "game/truck/opponent_rules.hpp"

#include <algorithm>
#include <cmath>

#include "game/common/level_kind.hpp"

namespace game::opponent {

bool race_arena_scene(std::string_view s) { return classify_level(s).race_arena(); }

// Only z is tested, so a truck moving backwards stops at once, sideways and vertical motion
// included. A z of 5 becomes 4; a z of -3 gives a zero vector.
engine::Vec3 finish_stop(const engine::Vec3& v) {
  if (v.z <= 1.0f) return engine::Vec3(0);
  return engine::Vec3(v.x, v.y, v.z - 1.0f);
}

// Slow time adds up across separate spells, as moving again below 25 km/h doesn't clear it.
// Backing up faster than 5 km/h pauses the count, so reverse lasts until 25 is reached or more
// slow time brings the total to 4 s.
void StuckTimer::step(float speed, float forward_velocity, float dt) {
  if (speed <= 5 && forward_velocity < 1) resetTime += dt;
  if (resetTime >= 2) direction = -1;
  if (resetTime >= 4 || speed >= 25) {
    direction = 1;
    resetTime = 0;
  }
}

namespace {
bool left(Ray r) { return r == Ray::WideLeft || r == Ray::TightLeft || r == Ray::SideLeft; }
}  // namespace

float ray_angle(Ray r) {
  switch (r) {
    case Ray::WideLeft:
      return -25;
    case Ray::WideRight:
      return 25;
    case Ray::TightLeft:
      return -7;
    case Ray::TightRight:
      return 7;
    case Ray::SideLeft:
      return -90;
    case Ray::SideRight:
      return 90;
  }
  return 0;
}

float ray_weight(Ray r) { return (r == Ray::WideLeft || r == Ray::WideRight) ? 0.5f : 1.0f; }

// A wide left hit at 5 m on a 10 m ray gives 0.5 × 0.5 = 0.25. A ray without length pushes
// nothing, which also avoids dividing by zero.
float ray_push(Ray r, float distance, float length) {
  if (length <= 0) return 0;
  const float fade = std::clamp(1.0f - distance / length, 0.0f, 1.0f);
  // A hit on the left pushes the steering right (positive), and the other way round.
  return (left(r) ? 1.0f : -1.0f) * ray_weight(r) * fade;
}

// `hits` must be in the order of kRays, since the index alone tells which ray was hit.
RayResult sum_rays(const std::optional<float> (&hits)[6], float wide, float tight, float side) {
  RayResult out;
  for (int i = 0; i < 6; ++i) {
    if (!hits[i]) continue;
    const Ray r = kRays[i];
    const float len = (r == Ray::WideLeft || r == Ray::WideRight)     ? wide
                      : (r == Ray::TightLeft || r == Ray::TightRight) ? tight
                                                                      : side;
    out.rayInput += ray_push(r, *hits[i], len);
    out.raycasting = true;
  }
  // The test uses the sum, so opposite pushes cancel: equal hits on both tight rays give 0, and
  // the waypoint goes on steering although raycasting is true.
  out.ignoreWaypointNow = out.raycasting && std::fabs(out.rayInput) > 0.5f;
  return out;
}

float nav_steer(float local_desired_x) { return std::clamp(local_desired_x * 1.5f, -1.0f, 1.0f); }

DriverInput arena_driver(const DriverState& s) {
  DriverInput in;
  const float nav = s.rays.ignoreWaypointNow ? 0.0f : s.navSteer;
  in.steer = std::clamp(s.rays.rayInput + nav, -1.0f, 1.0f);
  // Both wishes change sign in reverse, because backing up with the wheels turned the other way
  // swings the nose to the same side. The waypoint counts here even when ignoreWaypointNow is set.
  if (s.direction == -1) in.steer = std::clamp(-s.navSteer - s.rays.rayInput, -1.0f, 1.0f);
  if (!s.inBrakeZone) {
    in.brake = s.speed < 25 ? 0.0f : 0.85f * std::fabs(in.steer);
  } else {
    // With a limit of 40, a speed of 60 brakes at 0.5 and 80 or more at full. A limit of 0 brakes
    // fully and avoids the division.
    in.brake = s.zoneLimit > 0 ? std::clamp((s.speed - s.zoneLimit) / s.zoneLimit, 0.0f, 1.0f) : 1.0f;
  }
  if (s.shifting) {
    in.gas = 0;
  } else if (!s.inBrakeZone) {
    in.gas = s.speed < 10
                 ? 1.0f
                 : std::clamp(1.0f - (std::fabs(s.navSteer) - std::fabs(s.rays.rayInput)) / 10.0f, 0.75f, 1.0f);
  } else {
    in.gas = s.zoneLimit > 0 ? std::clamp(1.0f - s.speed / s.zoneLimit, 0.0f, 1.0f) : 0.0f;
  }
  return in;
}

Feed feed(const DriverInput& in, int direction, bool limitSpeed, float speed, float maximumSpeed) {
  Feed f;
  f.gas = direction == 1 ? in.gas : 0.0f;
  if (limitSpeed && maximumSpeed > 0) {
    const float t = std::clamp(speed / maximumSpeed, 0.0f, 1.0f);
    // Gas fades over the last tenth of the range: with a maximum of 100, it is whole up to 90,
    // half at 95 and gone at 100.
    f.gas *= std::clamp(10.0f * (1.0f - t), 0.0f, 1.0f);
  }
  f.brake = direction == 1 ? in.brake : in.gas;
  return f;
}

bool waypoint_passed(const engine::Vec3& p, const engine::Vec3& w, float radius) {
  const float dx = p.x - w.x, dz = p.z - w.z;
  return std::sqrt(dx * dx + dz * dz) < radius;
}

void ReverseLatch::step(bool autoReverse, bool arena, float brake, float speed, float fwd) {
  const bool allowed = autoReverse || arena;
  // Uses the latch as the previous call left it; the change made below takes effect on the next
  // call.
  reversing = allowed && canGoReverseNow && brake > 0.1f && fwd < 1.0f;
  if (autoReverse || (arena && brake < 0.1f && speed < 5))
    canGoReverseNow = true;
  else if (brake > 0 && fwd > 1.0f)
    canGoReverseNow = false;
}

}  // namespace game::opponent
