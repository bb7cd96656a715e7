// The scene's walkable mesh and the navigation agent that plans on it.
//
// `bake_scene_nav_mesh` is called once by a scene builder, after its colliders are placed: it
// takes every static (no body above it), non-trigger, enabled box and mesh collider whose object
// is active and lies inside the given bounds, and builds the mesh. Other collider kinds enter as
// their local box. A scene load drops the mesh.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace engine::nav {

class SceneNavMesh : public EngineState {
 public:
  void scene_loading() override { mesh_.reset(); }
  const NavMesh* mesh() const { return mesh_.get(); }
  void set(std::unique_ptr<NavMesh> m) { mesh_ = std::move(m); }

 private:
  std::unique_ptr<NavMesh> mesh_;
};

// The geometry of the scene's static colliders inside [lo, hi] (for tests and the bench).
NavGeometry gather_static_geometry(Engine& engine, const Vec3& lo, const Vec3& hi);
// Builds and keeps the scene's mesh; false (and an error line) when nothing walkable came out.
bool bake_scene_nav_mesh(Engine& engine, const Vec3& lo, const Vec3& hi, const NavBuildSettings& settings = {});
const NavMesh* scene_nav_mesh(Engine& engine);

// Plans from where its object stands to `destination` and offers the velocity it would like to
// have; it never moves its object (the driver turns that velocity into steering).
class NavMeshAgent : public Behaviour {
 public:
  float radius = 0.5f;
  float speed = 3.5f;           // m/s
  float angularSpeed = 120.0f;  // degrees per second (kept for the owner; the agent turns nothing)
  float height = 2.0f;
  int avoidancePriority = 50;
  float acceleration = 8.0f;      // m/s², how fast the desired velocity may change
  float replan_interval = 0.25f;  // seconds between plans while the destination holds

  // Sets the goal and plans at once; false when no path could be found (off the mesh).
  bool SetDestination(const Vec3& destination);
  const Vec3& destination() const { return destination_; }
  // World velocity towards the next corner of the path at `speed`, eased by `acceleration`; zero
  // without a path.
  const Vec3& desiredVelocity() const { return desired_; }
  bool hasPath() const { return corners_.size() > 1; }
  const std::vector<Vec3>& path() const { return corners_; }

  void update() override;

 private:
  bool plan();
  Vec3 destination_{0};
  Vec3 desired_{0};
  std::vector<Vec3> corners_;
  bool has_destination_ = false;
  float since_plan_ = 0;
};

}  // namespace engine::nav
