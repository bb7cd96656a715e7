/*
 * Works out sound, light, lean, dent and reset values from plain arguments and keeps no state
 * between calls. Whatever lasts from frame to frame, such as a volume, a lean or the timer, is
 * passed in and the new value returned, while the mesh functions edit the vertex list in place.
 * For skids the data runs from material name to Ground, which then selects the floor, the slip
 * limits and the mixing formula.
 */
#include "game/truck/presentation_rules.hpp"

#include <algorithm>
#include <cmath>

namespace game::drive {

namespace math = engine::math;

// The volume follows the pedal within its limits whether or not the engine runs; only the pitch
// target drops to 0 when it stops. With the default levels, half of maxEngineRPM gives a pitch of
// 1.25.
VolumePitch engine_on_target(const SoundLevels& l, float pedal, float engineRPM, float maxEngineRPM, bool running) {
  VolumePitch t;
  t.volume = std::clamp(pedal, l.minEngineSoundVolume, l.maxEngineSoundVolume);
  t.pitch = running ? math::lerp(l.minEngineSoundPitch, l.maxEngineSoundPitch, engineRPM / maxEngineRPM) : 0.0f;
  return t;
}

// Shares the pitch of the engine-on sound but runs its volume against the pedal, so the two
// cross-fade: pedal 0 gives 0.5, 0.7 gives 0.3, and 1 gives the 0.05 minimum.
VolumePitch engine_off_target(const SoundLevels& l, float pedal, float engineRPM, float maxEngineRPM, bool running) {
  VolumePitch t = engine_on_target(l, pedal, engineRPM, maxEngineRPM, running);
  t.volume = std::clamp(1.0f - pedal, l.minEngineSoundVolume, 0.5f);
  return t;
}

float sound_move(float current, float target, float dt) { return math::lerp(current, target, 5.0f * dt); }

float wind_volume(const SoundLevels& l, float speed, float maxspeed) {
  // A maxspeed of 0 or less means silence instead of a division by zero.
  return l.maxWindSoundVolume * math::clamp01(maxspeed > 0 ? speed / maxspeed : 0.0f);
}

float brake_volume(const SoundLevels& l, bool reversing, float brakeInput, float front_left_rpm) {
  if (reversing) return 0;
  // The wheel factor is full from 50 rpm and 0 for a wheel turning backward. Half brake at 25 rpm
  // gives 0.35 x 0.5 x 0.5 = 0.0875.
  return l.maxBrakeSoundVolume * math::clamp01(brakeInput) * math::clamp01(front_left_rpm / 50.0f);
}

Ground ground_from_material(const std::string& hit_material, const std::string& grass, const std::string& sand) {
  // Without the empty check, a material called just " (Instance)" would match an unset name. Grass
  // is tested first and wins if both names are equal.
  if (!grass.empty() && hit_material == grass + " (Instance)") return Ground::Grass;
  if (!sand.empty() && hit_material == sand + " (Instance)") return Ground::Sand;
  return Ground::Asphalt;
}

float skid_floor(Ground g, float speed) { return g == Ground::Asphalt ? 0.0f : 0.35f * math::clamp01(speed / 35.0f); }

bool skidding(Ground g, Slip f, Slip r, float world_speed) {
  if (g == Ground::Asphalt)
    return std::fabs(f.sideways) > 0.25f || std::fabs(r.sideways) > 0.25f || std::fabs(f.forward) > 0.7f ||
           std::fabs(r.forward) > 0.7f;
  // Off asphalt the sideways limit is tighter, and moving faster than 5 m/s counts as skidding
  // even without slip.
  return std::fabs(f.sideways) > 0.2f || std::fabs(r.sideways) > 0.2f || std::fabs(f.forward) > 0.7f ||
         std::fabs(r.forward) > 0.7f || world_speed > 5.0f;
}

float skid_volume(Ground g, Slip f, Slip r, float world_speed, float floor, float current, float dt) {
  if (skidding(g, f, r, world_speed) && world_speed > 1.0f) {
    // Asphalt divides only the rear slip by 10, the other grounds the sum of both: as the game has it.
    const float side = g == Ground::Asphalt ? std::fabs(f.sideways) + std::fabs(r.sideways) / 10.0f
                                            : (std::fabs(f.sideways) + std::fabs(r.sideways)) / 10.0f;
    const float s = side + std::fabs(f.forward) + 0.5f * std::fabs(r.forward);
    // The volume jumps straight to this value, while the fade below takes 0.8 s from full to
    // silent. On grass, sideways slips of 0.4 and 0.6 with forward slips of 0.1 and 0.2 give 0.1 +
    // 0.1 + 0.1 = 0.3, which a floor of 0.35 would raise.
    return std::clamp(s, floor, 1.0f);
  }
  return std::max(0.0f, current - 1.25f * dt);
}

float camber(float ground_force, bool left_side) {
  // 4000 N is the neutral load; 6000 N gives c = 0.5, so +0.5 on the right and -0.5 on the left.
  const float c = math::lerp(-1.0f, 1.0f, ground_force / 8000.0f);
  return left_side ? -c : c;
}

float brake_light(bool reversing, float brakeInput) { return reversing ? 0.0f : math::clamp01(2.0f * brakeInput); }

float reverse_light(bool reversing, float brakeInput, float current, float dt) {
  return reversing ? math::clamp01(2.0f * brakeInput) : math::lerp(current, 0.0f, 5.0f * dt);
}

ChassisLeanOut chassis_lean(const ChassisLeanIn& in) {
  ChassisLeanOut out;
  out.verticalLean = std::clamp(
      math::lerp(in.verticalLean, in.world_angular_velocity.x * in.chassisVerticalLean, 3.0f * in.dt), -3.0f, 3.0f);
  const float slip = std::clamp(in.rear_right_sideways_slip, -1.0f, 1.0f);
  const float a = in.local_angular_velocity_y;
  // Rolling backward, the lean's sign comes from the rear slip, not the yaw. With a yaw rate of
  // 0.5 and a factor of 4 the target is 2 going forward, but -2 in reverse with positive slip.
  const float target = in.local_forward_velocity >= 0
                           ? a * in.chassisHorizontalLean
                           : (slip > 0 ? -1.0f : 1.0f) * std::fabs(a) * in.chassisHorizontalLean;
  out.horizontalLean = std::clamp(math::lerp(in.horizontalLean, target, 3.0f * in.dt), -3.0f, 3.0f);
  auto usable = [](float v) { return std::isfinite(v) && std::fabs(v) > 1e-6f; };
  // One lean near 0 is enough to withhold both, as for a truck at rest; the values are returned
  // either way so the easing can go on.
  out.apply = usable(out.verticalLean) && usable(out.horizontalLean);
  return out;
}

void dent_vertices(std::vector<Vec3>& vertices, const std::vector<Vec3>& original, const std::vector<Vec3>& points,
                   const Vec3& push, float factor, const engine::Quat& rot, const DentSettings& s,
                   const std::function<Vec3()>& random_unit) {
  const std::size_t n = std::min(vertices.size(), original.size());
  for (const Vec3& p : points) {
    for (std::size_t i = 0; i < n; ++i) {
      Vec3& v = vertices[i];
      const float d = math::distance(v, p);
      // Written as a negation so that a NaN distance is skipped too; a radius of 0 lets nothing
      // through and never reaches the division.
      if (!(d < s.damageRadius)) continue;
      // With a radius of 0.5, a vertex 0.2 away takes 0.6 of the push. The random part is not
      // weakened by distance or factor.
      v += rot *
           (push * ((s.damageRadius - d) / s.damageRadius) * factor + random_unit() * (s.randomizeVertices / 500.0f));
      if (s.maximumDamage > 0) {
        const Vec3 off = v - original[i];
        const float len = math::magnitude(off);
        // Applied after each point, so many contacts together cannot carry a vertex past the
        // limit.
        if (len > s.maximumDamage) v = original[i] + off * (s.maximumDamage / len);
      }
    }
  }
}

bool repair_vertices(std::vector<Vec3>& vertices, const std::vector<Vec3>& original, float dt, float min_distance) {
  bool all_back = true;
  const std::size_t n = std::min(vertices.size(), original.size());
  for (std::size_t i = 0; i < n; ++i) {
    Vec3& v = vertices[i];
    // Closes a share of the gap, 4% at a dt of 0.02, so a vertex nears its place without landing
    // on it; hence the min_distance test.
    v += (original[i] - v) * (2.0f * dt);
    if (math::distance(v, original[i]) >= min_distance) all_back = false;
  }
  return all_back;
}

float tipped_time(float resetTime, const Vec3& e, float dt) {
  // Expects angles in 0..360: a roll of -70 must arrive as 290 to count. Upright frames leave the
  // timer as it is, so clearing it is up to the caller.
  auto tipped = [](float a) { return a > 110.0f && a < 300.0f; };
  if (tipped(e.z)) resetTime += dt;
  if (tipped(e.x)) resetTime += dt;
  return resetTime;
}

}  // namespace game::drive
