// The set-up tables of the drive controller: the truck's values from its stored upgrades with
// their floors, the engine speed range of career levels, the fixed truck table of event, race and
// arena levels, the wheel sizes, the device class, gravity and the headlight scenes. Pure
// functions over plain values; `TorkCarControllerV2` applies them once, right after creation.
#pragma once

#include <string_view>

#include "engine/core/math.hpp"
#include "game/common/device_class.hpp"
#include "game/common/level_kind.hpp"

namespace game::drive {

// Floors of the stored truck values: a missing key reads 0 and drives as these.
inline constexpr float kBrakeFloor = 20000;
inline constexpr float kMaxSpeedFloor = 40;
inline constexpr float kTorqueFloor = 5000;
inline constexpr float kSuspensionFloor = 1.6f;
inline constexpr float kWheelSizeFloor = 1.56f;
inline constexpr float kLaunchTorque = 20000;  // `TrouqeHelper`

// The truck's values as stored for truck n (0 where a key is missing).
struct StoredTruck {
  float brake = 0;         // CarBrake{n}
  float maxspeed = 0;      // Speed{n}
  float engineTorque = 0;  // CarAccel{n}
  float suspension = 0;    // CarSuspension{n}
  float wheel_size = 0;    // CarWheelSize{n}
};
StoredTruck floored(const StoredTruck& stored);

struct RpmRange {
  float minEngineRPM = 0, maxEngineRPM = 0;
};
// Career levels: the engine speed range by truck. Trucks 8 to 12 share the rows of 3 to 7; an index
// outside 0 to 12 is truck 0.
RpmRange career_rpm_range(int truck);

// Event, race and arena levels: a fixed row per truck replaces the upgrade values.
struct EventRow {
  float engineTorque, minEngineRPM, maxEngineRPM, SpinSpeed, brake, maxspeed, maxspeed_racing_or_arena;
};
// Trucks 8 to 12 share the rows of 3 to 7; an index outside 0 to 12 is truck 0.
EventRow event_row(int truck);

// Main wheel colliders and wheel models from the floored suspension setting and wheel size.
struct WheelSetup {
  float mass = 300;               // kg
  float suspension_distance = 0;  // m: setting - 1
  float radius = 0;               // m: the wheel size
  float model_scale = 0;          // uniform local scale of the wheel models: size + 0.54
};
WheelSetup wheel_setup(float suspension, float wheel_size);

// 2 on a device held at 30 frames a second (the menu's four lower quality levels), else 1.
int device_rate(int target_frame_rate);
// Graphics quality level 4 or 5, or the stored flag `ForceHiQuality` (game/common/device_class.hpp).
using game::high_quality_device;

inline constexpr engine::Vec3 kEarthGravity{0, -9.81f, 0};
inline constexpr engine::Vec3 kArenaGravity{0, -30.0f, 0};
// Gravity of the level kind: heavier in race and arena levels.
engine::Vec3 gravity_for(const LevelKind& kind);

// Scenes whose trucks drive with their headlights on (an exact list of career names).
bool headlights_scene(std::string_view scene_name);

}  // namespace game::drive
