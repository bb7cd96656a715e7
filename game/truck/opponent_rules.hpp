// The race opponent's rules as plain functions: the finish stop, the stuck timer, the obstacle
// rays, the driver's steering, gas and brake, the waypoint pass, the controller's feed and its
// reverse latch. `Tork_CarControllerV3` and `Tork_AICarController` measure the truck and apply
// them; the tests drive them with tables.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.hpp"
#include "game/common/layers.hpp"

namespace game::opponent {

// Scenes whose opponent drives an arena (waypoints, rays, no lane): the race arenas of the shared
// level classifier (game/common/level_kind.hpp), states 4 to 9 included; every other scene is a
// side-view race for the opponent's components.
bool race_arena_scene(std::string_view scene);

// Layers a truck touches without a dead stop (game/common/layers.hpp).
inline bool touches_freely(int l) { return l == layer::Ground || l == layer::Crushable || l == layer::Vehicle; }

// The finish stop, once a frame: 1 m/s off the world z velocity, or dead still once it is at most
// 1 m/s. x and y are kept while it slows.
engine::Vec3 finish_stop(const engine::Vec3& velocity);

// In a side-view race the opponent runs at x = -4.
inline constexpr float kLaneX = -4.0f;

// The stuck timer of the arenas: while `speed` (km/h) is at most 5 and the forward velocity below
// 1 m/s the time grows; from 2 s the opponent backs up; at 4 s, or once `speed` reaches 25, it
// drives forward again and the time starts over.
struct StuckTimer {
  float resetTime = 0;
  int direction = 1;  // 1 forward, -1 reverse
  void step(float speed, float forward_velocity, float dt);
};

// The six obstacle rays, left and right: wide (±25°), tight (±7°), side (±90°).
enum class Ray { WideLeft, WideRight, TightLeft, TightRight, SideLeft, SideRight };
inline constexpr Ray kRays[] = {Ray::WideLeft,   Ray::WideRight, Ray::TightLeft,
                                Ray::TightRight, Ray::SideLeft,  Ray::SideRight};
float ray_angle(Ray r);   // degrees about up, positive to the right
float ray_weight(Ray r);  // the push at zero distance: 0.5 wide, 1 tight and side
// The steering push of one hit at `distance` on a ray of `length`: away from its side, fading
// linearly to 0 at the full length.
float ray_push(Ray r, float distance, float length);

struct RayResult {
  float rayInput = 0;
  bool raycasting = false;
  bool ignoreWaypointNow = false;
};
// From the six hits (no value: no hit) and the rays' lengths (wide, tight, side).
RayResult sum_rays(const std::optional<float> (&hits)[6], float wide, float tight, float side);

// The x of the agent's desired velocity in the truck's frame × 1.5, limited to -1..1.
float nav_steer(float local_desired_x);

struct DriverInput {
  float steer = 0, gas = 0, brake = 0;
};
struct DriverState {
  float speed = 0;     // km/h
  float navSteer = 0;  // from nav_steer
  RayResult rays;
  int direction = 1;
  bool shifting = false;
  bool inBrakeZone = false;
  float zoneLimit = 0;  // km/h
};
// The arena driver's wanted steering, gas and brake.
DriverInput arena_driver(const DriverState& s);

// What the driver hands the controller: gas only while going forward (limited near
// `maximumSpeed` when `limitSpeed`), the driver's gas as brake while reversing.
struct Feed {
  float gas = 0, brake = 0;
};
Feed feed(const DriverInput& in, int direction, bool limitSpeed, float speed, float maximumSpeed);

// Whether the waypoint at `waypoint` counts as passed from `position`: closer than `radius` on the
// ground plane (heights do not count).
bool waypoint_passed(const engine::Vec3& position, const engine::Vec3& waypoint, float radius);

// The controller's reverse: a latch that opens while the brake is released at low speed and shuts
// when braking at speed, so a held brake then reverses (an instant test would never reverse, as
// a reversing driver holds its gas as brake). Outside arenas without `autoReverse` it never opens.
struct ReverseLatch {
  bool canGoReverseNow = false;
  bool reversing = false;
  void step(bool autoReverse, bool arena, float brake, float speed, float forward_velocity);
};

}  // namespace game::opponent
