// The dent rules of a crushable car, as pure functions: how hard the truck presses on what lies
// under a wheel, how big a soft-body dent is and what its hit count breaks, how an
// impact-deformation hit turns into a dent, and the smoothing-angle normals of a dented mesh.
// MolloBody, Crumplable and the truck's crush check apply them; tests check them directly.
#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace game::crush {

using engine::Vec3;

// ---- The truck's crush check (what it presses with)

inline constexpr float kCrushCheckInterval = 0.05f;  // seconds between two checks of all wheels
inline constexpr float kCrushSphereRadius = 1.0f;    // metres around a contact point
inline constexpr int kDentStreakLimit = 20;          // dents one car takes in one streak
inline constexpr float kLeastImpactForce = 1.0f;     // a slower sink makes no dent

// F: the truck's sink speed while it comes down, else 3 (level or rising).
float impact_force(const Vec3& truck_velocity);
// S: the sink speed (else 1) plus half the forward speed, at least 1.
float impact_scale(const Vec3& truck_velocity);
// "Damage" of a race or arena car: |v| x speed / 45.
inline float race_damage(float velocity_magnitude, float speed) { return velocity_magnitude * speed / 45.0f; }

// ---- MolloBody (soft-body dents)

inline constexpr float kRadiusDivisor = 40.0f;
inline constexpr float kForceDivisor = 12.5f;
inline constexpr float kMaxCrushRadius = 2.0f;
inline constexpr int kCappedDentCount = 5;  // added to the hit count by a capped dent
inline constexpr float kLeastCrushRadius = 0.1f;
inline constexpr int kBreakGlassCount = 51;      // at or above: the remaining glass breaks
inline constexpr int kBreakLightsCount = 76;     // at or above: the lights break
inline constexpr int kExplodeAboveCount = 100;   // above: the next crush dent explodes the car
inline constexpr float kDentFloorHeight = 0.1f;  // metres of world height a crush dent stops at
inline constexpr int kColliderRefreshEvery = 10;
inline constexpr float kSmoothingAngle = 60.0f;  // degrees

struct CrushDent {
  float radius = 0;
  bool capped = false;  // the radius was above 2: counts 5 more and refreshes the collider
};
// r = impactForce x impactScale^2 / 40, capped at 2.
CrushDent crush_dent(float impact_force, float impact_scale);
inline bool dent_too_small(float radius) { return radius < kLeastCrushRadius; }
// The strength a crush dent reports to the car's damage component.
inline float crush_damage(float impact_scale) { return impact_scale * 10.0f; }
// How far a vertex moves per metre inside the radius: a custom multiplier of 0 means the
// component's own.
inline float dent_factor(float cust_force_mult, float force_multiplier) {
  return (cust_force_mult == 0.0f ? force_multiplier : cust_force_mult) / kForceDivisor;
}
inline bool glass_due(int counter) { return counter >= kBreakGlassCount; }
inline bool lights_due(int counter) { return counter >= kBreakLightsCount; }
inline bool explosion_due(int counter) { return counter > kExplodeAboveCount; }
inline bool collider_refresh_due(int counter, bool fix_mesh) {
  return counter % kColliderRefreshEvery == 0 || fix_mesh;
}
// A collision dent: radius s x (impactScale / 40) x v, capped at s + 0.25.
float collision_dent_radius(float relative_speed, float size, float impact_scale);
// The collision sound's volume: speed / 10, clamped to 0..1.
float collision_volume(float relative_speed);

// ---- Crumplable (impact deformation)

inline constexpr int kCrumpleDents = 4;  // counted dents before the car gives up and explodes
inline constexpr float kLeastCrumpleRadius = 0.025f;
inline constexpr float kLeastHardness = 0.01f;

// "Val02" keeps x and y of the truck's velocity; z is dropped, as the game always did.
inline Vec3 val02_force(const Vec3& truck_velocity) { return {truck_velocity.x, truck_velocity.y, 0}; }
inline bool crumple_dents(int hit_counter) { return hit_counter < kCrumpleDents; }
// The strength every impact reports to the car's damage component: 10 x |force|.
float crumple_damage(const Vec3& force);
// The dent force: y made positive and capped at 1.
Vec3 crumple_dent_force(const Vec3& force);
// The share of the local force a vertex at squared distance `q` of a dent of radius `r` takes,
// with any backward z cut off.
Vec3 crumple_vertex_move(const Vec3& local_force, float q, float r);

// ---- Normals

// Whether face `face` of `triangles` names only vertices below `vertex_count`; the normals leave
// out any face that does not.
bool valid_face(const std::vector<int>& triangles, std::size_t face, std::size_t vertex_count);

// Smoothing-angle normals: vertices whose positions agree after x 100000 and rounding share a
// normal, the area-weighted average of those faces around the point whose normals lie within
// `angle_degrees` of the vertex's own faces. Hard edges sharper than the angle stay split.
std::vector<Vec3> smoothing_angle_normals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                          float angle_degrees = kSmoothingAngle);

// Which vertices sit at one place and which faces lie around each place, found once for a mesh. A
// dent moves vertices at one place alike, so a dented mesh keeps its groups and the normals of
// every later dent need no search.
struct NormalGroups {
  std::vector<std::size_t> first;         // group g: members[first[g] .. first[g + 1])
  std::vector<std::size_t> members;       // vertex indices
  std::vector<std::size_t> around_first;  // group g: around[around_first[g] .. around_first[g + 1])
  std::vector<std::size_t> around;        // face indices, each once per group
  // The faces at each vertex in their order (a face naming it twice twice): vertex v has
  // vertex_faces[vertex_first[v] .. vertex_first[v + 1]]; and the group of each vertex.
  std::vector<std::size_t> vertex_first;
  std::vector<std::size_t> vertex_faces;
  std::vector<std::size_t> group_of;
};
NormalGroups normal_groups(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);
// The same normals from groups found earlier for this mesh's topology.
std::vector<Vec3> smoothing_angle_normals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                          const NormalGroups& groups, float angle_degrees = kSmoothingAngle);

}  // namespace game::crush
