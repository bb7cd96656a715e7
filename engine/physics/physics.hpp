// The physics module in one include, and the static Physics facade the game calls: queries,
// gravity and the layer matrix of the current engine's PhysicsWorld. Without a world every
// query finds nothing (an error is logged once per process).
#pragma once

#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/types.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/physics/world.hpp"

namespace engine {

struct Physics {
  static constexpr int kAllLayers = ~0;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  static Vec3 gravity();
  static void set_gravity(const Vec3& g);
  static void ignore_layer_collision(int a, int b, bool ignore = true);
  static bool get_ignore_layer_collision(int a, int b);
  // Whether queries with QueryTriggers::UseGlobal report triggers; false unless set.
  static bool queries_hit_triggers();
  static void set_queries_hit_triggers(bool on);

  static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                      float max_distance = kInfinity, int layer_mask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                      int layer_mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider along the ray, nearest first, one hit each.
  static std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction, float max_distance = kInfinity,
                                             int layer_mask = kDefaultRaycastLayers,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);
  // A sphere swept from origin; colliders it already overlaps at the start are not reported.
  static bool sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                          float max_distance = kInfinity, int layer_mask = kDefaultRaycastLayers,
                          QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider touching or inside the sphere, in the world's registration order.
  static std::vector<Collider*> overlap_sphere(const Vec3& center, float radius, int layer_mask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
  // The first collider between two points.
  static bool linecast(const Vec3& start, const Vec3& end, RaycastHit* hit = nullptr,
                       int layer_mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  static void sync_transforms();
};

}  // namespace engine
