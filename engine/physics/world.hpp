// PhysicsWorld: the engine system that runs Bullet for one Engine. The host makes one, adds it
// (engine.add_system(&world)) and keeps it alive while the engine runs; physics components find
// it through Engine::get_system<PhysicsWorld>() when they wake.
//
// Each fixed step (after every fixed_update), in order:
//   1. kinematic bodies, teleported bodies and moved static colliders are pushed into Bullet;
//   2. every wheel collider's forces are worked out, then applied as impulses;
//   3. Bullet steps once by the fixed step (a step of 0 never comes: the engine pauses instead);
//   4. moving bodies write their poses back to their transforms;
//   5. contacts and trigger overlaps found during the step are delivered: collision
//      enter/stay/exit and trigger enter/exit, once per pair of colliders, to every component of
//      the collider's object and of its body's object (disabled components too, inactive objects
//      not). A callback may destroy objects: delivery re-checks every handle before each call.
//
// Gravity and the layer collision matrix belong to the world and stay as set across scene
// loads. With nothing kept across a load, the next scene starts in a fresh Bullet world, so a
// scene replayed with the same inputs ends in the same state.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/types.hpp"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;  // m/s^2
  void set_gravity(const Vec3& g);

  // Layers 0..31; every pair collides until told otherwise.
  void ignore_layer_collision(int a, int b, bool ignore = true);
  bool get_ignore_layer_collision(int a, int b) const;
  bool queries_hit_triggers() const;
  void set_queries_hit_triggers(bool on);

  // Queries (the Physics facade forwards here). Direction need not be unit length; an infinite
  // max_distance is cut to 2 km. Shapes that contain the start are not reported.
  bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float max_distance, int layer_mask,
               QueryTriggers triggers) const;
  std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction, float max_distance, int layer_mask,
                                      QueryTriggers triggers) const;
  bool sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float max_distance,
                   int layer_mask, QueryTriggers triggers) const;
  std::vector<Collider*> overlap_sphere(const Vec3& center, float radius, int layer_mask, QueryTriggers triggers) const;

  // Pushes moved transforms into Bullet now instead of at the next step (queries see poses as
  // of the last step otherwise).
  void sync_transforms();

  std::size_t body_count() const;
  std::size_t collider_count() const;
  // Triangle surfaces (mesh colliders that are no hulls) alive: colliders with the same mesh at
  // the same scale share one, so this counts distinct mesh and scale pairs in use.
  std::size_t shared_surface_count() const;
  // Times a collider's triangle surface served a new mesh of the same triangles (a dent) by a
  // refit of its tree, in place or on a copy, instead of a new build.
  std::size_t surface_refits() const;

  void physics_step(float dt) override;
  void scene_unloading() override;

  struct Impl;  // defined in detail/world_impl.hpp, for the module's own files

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class WheelCollider;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
