// The truck's presentation as pure rules over plain values: the engine, wind and brake sound
// levels, the skid test and its volume, wheel camber, the lights, the chassis lean, the dents of
// the truck's own body with their repair, and the tipped-over timer. The drive controller
// (tork_car_presentation.cpp) feeds them each frame; tests call them directly.
//
// Units: `speed` in the game's unit (3 x m/s), world speeds in m/s, rpm, angles in degrees,
// angular velocities in rad/s, times in seconds, forces in N, lengths in metres.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace game::drive {

using engine::Vec3;

// ---- Sounds

struct SoundLevels {
  float minEngineSoundPitch = 0.75f, maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f;
  float maxWindSoundVolume = 0.25f, maxBrakeSoundVolume = 0.35f;
};

struct VolumePitch {
  float volume = 0, pitch = 0;
};

// What the engine-on and engine-off sources move toward (`pedal` is the brake while reversing,
// else the gas).
VolumePitch engine_on_target(const SoundLevels& l, float pedal, float engineRPM, float maxEngineRPM, bool running);
VolumePitch engine_off_target(const SoundLevels& l, float pedal, float engineRPM, float maxEngineRPM, bool running);
// One frame's move of a level toward its target: a linear interpolation by 5 x frame time.
float sound_move(float current, float target, float dt);
float wind_volume(const SoundLevels& l, float speed, float maxspeed);
float brake_volume(const SoundLevels& l, bool reversing, float brakeInput, float front_left_rpm);

// ---- Ground material and skid

enum class Ground { Asphalt = 0, Grass = 1, Sand = 2 };

// The ground under the truck from the hit collider's own material name: "<grass name> (Instance)"
// is grass, the same with the sand material's name is sand, anything else asphalt. An empty
// material name never matches.
Ground ground_from_material(const std::string& hit_material, const std::string& grass, const std::string& sand);

struct Slip {
  float sideways = 0, forward = 0;
};

// The lowest skid volume while skidding: 0 on asphalt, 0.35 x speed / 35 (clamped) elsewhere.
float skid_floor(Ground g, float speed);
bool skidding(Ground g, Slip front_right, Slip rear_right, float world_speed);
// The skid volume after one frame: clamp(s, floor..1) while skidding faster than 1 m/s, else
// 1.25 per second lower (never below 0).
float skid_volume(Ground g, Slip front_right, Slip rear_right, float world_speed, float floor, float current, float dt);

// ---- Camber, lights, chassis

// The local z rotation of a wheel collider from its ground-hit force: -c on the left, +c on the
// right, c running -1..1 over 0..8000 N.
float camber(float ground_force, bool left_side);
float brake_light(bool reversing, float brakeInput);
float reverse_light(bool reversing, float brakeInput, float current, float dt);

struct ChassisLeanIn {
  float verticalLean = 0, horizontalLean = 0;
  float chassisVerticalLean = 4, chassisHorizontalLean = 4;
  Vec3 world_angular_velocity{0};
  float local_angular_velocity_y = 0;
  float rear_right_sideways_slip = 0;
  float local_forward_velocity = 0;
  float dt = 0;
};
struct ChassisLeanOut {
  float verticalLean = 0, horizontalLean = 0;
  bool apply = false;  // both finite and neither about 0
};
ChassisLeanOut chassis_lean(const ChassisLeanIn& in);

// ---- Own-body dents

struct DentSettings {
  float damageRadius = 0.5f;
  float randomizeVertices = 1;
  float maximumDamage = 0.5f;
};

// Deforms `vertices` (the mesh's local space) around each contact point: every vertex closer
// than the radius moves by rot x (push x (radius - d) / radius x factor + a random unit vector x
// randomizeVertices / 500), then, when maximumDamage > 0, is pulled back onto maximumDamage from
// its undamaged place if it went farther. `random_unit` gives the random unit vectors.
void dent_vertices(std::vector<Vec3>& vertices, const std::vector<Vec3>& original, const std::vector<Vec3>& points,
                   const Vec3& push, float factor, const engine::Quat& rot, const DentSettings& s,
                   const std::function<Vec3()>& random_unit);

// One frame of the repair: each vertex moves toward its undamaged place by (u - v) x 2 x dt.
// True when no vertex is still `min_distance` or more away.
bool repair_vertices(std::vector<Vec3>& vertices, const std::vector<Vec3>& original, float dt, float min_distance);

// ---- Tipped over

// The reset timer after one frame: the frame time added once while the roll z lies strictly
// between 110 and 300 degrees and once more while the pitch x does.
float tipped_time(float resetTime, const Vec3& euler_degrees, float dt);

}  // namespace game::drive
