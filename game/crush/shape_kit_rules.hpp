// The rules of the blend-shape destruction kit as data: the body's thirteen channels, the weight
// thresholds at which glass breaks, mirrors drop and tyres burst, the followers' share of the
// body's weights, and the collider pose a weight gives. The components (shape_meshes.hpp,
// shape_followers.hpp, shape_breakage.hpp) feed these from the scene.
#pragma once

#include <array>
#include <span>

#include "engine/core/math.hpp"

namespace game::shape_kit {

// The body's blend shapes, in index order.
enum Channel : int {
  Front,
  FrontL,
  FrontR,
  SideFL,
  SideFR,
  DoorL,
  DoorR,
  SideBackL,
  SideBackR,
  Top,
  Back,
  BackL,
  BackR,
};
inline constexpr int kChannels = 13;
using BodyWeights = std::array<float, kChannels>;  // the hub's read-backs

struct Threshold {
  Channel channel;
  float at_least;
};

// A piece that breaks once, when any of its thresholds is reached.
struct BreakRule {
  const char* name;
  std::array<Threshold, 6> when;
  int count;  // thresholds used
};

bool breaks(const BreakRule& rule, const BodyWeights& w);

// The ten panes in the order they are tested: front left and right reflectors, windscreen, rear
// left and right windows, rear window, rear right and left reflectors, rear right and left lights.
enum Pane : int {
  ReflectorFL,
  ReflectorFR,
  Windscreen,
  WindowRearL,
  WindowRearR,
  WindowRear,
  ReflectorRearR,
  ReflectorRearL,
  LightRearR,
  LightRearL,
};
inline constexpr int kPanes = 10;
std::span<const BreakRule> glass_rules();

// The tyres by corner: front left, front right, rear left, rear right.
enum Corner : int { CornerFL, CornerFR, CornerRL, CornerRR };
std::span<const BreakRule> tyre_rules();
inline constexpr float kBurstTyreRadius = 0.038f;  // m

// A door's thresholds on its own read-backs: the mirror drops at side front 5; the window breaks
// at top 10, side back 4 or side front 3.
inline constexpr float kMirrorSideFront = 5, kWindowTop = 10, kWindowSideBack = 4, kWindowSideFront = 3;
bool door_drops_mirror(float side_front);
bool door_breaks_window(float top, float side_back, float side_front);

// The share of a body read-back that a follower writes into its panel's pressure: the read-back
// over the sensitivity, or 0 when the sensitivity is 0 or not finite (a quotient that would morph
// the panel's vertices to NaN).
float follower_pressure(float body_weight, float sensitivity);
// The sensitivity a mesh drives its weights with: a non-finite one drives nothing.
float usable_sensitivity(float sensitivity);

// The collider step: the pose for a weight d. Nothing for d below 0 (and once destroyed, nothing
// for d above 100 either); the travel along the set axes is d × full / 100 up to 100, full beyond.
struct ColliderPose {
  engine::Vec3 position;
  engine::Vec3 scale;
  bool destroyed;  // the pose above 100
};
bool collider_pose(float d, bool already_destroyed, bool x, bool y, bool z, float full_travel, float shrink,
                   const engine::Vec3& base_position, const engine::Vec3& base_scale, ColliderPose& out);

// `HitMe`'s energy: half of each body's mass times its speed (the speed, not its square).
float hit_energy(float car_mass, float car_speed, float other_mass, float other_speed);
inline constexpr float kHitEnergyPerPressure = 500;  // energy / 500 is the pressure added

}  // namespace game::shape_kit
