/*
 * Builds the scene's navigation mesh from its static colliders and steers agents along paths on
 * it. Baking stores one mesh in the engine's state; each agent looks it up whenever it plans, so a
 * new bake takes effect at the next plan. Agents keep their corners between plans and turn them
 * into a desired velocity each update; nothing here moves the object.
 */
#include "engine/nav/scene_nav.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"

namespace engine::nav {

namespace {
bool inside(const Vec3& p, const Vec3& lo, const Vec3& hi, float margin) {
  return p.x >= lo.x - margin && p.x <= hi.x + margin && p.z >= lo.z - margin && p.z <= hi.z + margin &&
         p.y >= lo.y - margin && p.y <= hi.y + margin;
}
}  // namespace

NavGeometry gather_static_geometry(Engine& engine, const Vec3& lo, const Vec3& hi) {
  NavGeometry g;
  for (Collider* c : engine.find_objects_of_type<Collider>()) {
    if (!c->enabled() || c->is_trigger()) continue;
    if (c->game_object().get_component_in_parent<Rigidbody>()) continue;  // moving bodies are no ground
    const Transform& t = c->transform();
    const Mat4 m = t.local_to_world();
    const ColliderShape s = c->shape();
    // A shape whose origin lies far outside the bounds is left out; Recast clips the rest.
    const Vec3 scale = t.lossy_scale();
    // The largest edge is a generous margin for a box: its half diagonal is at most 0.87 of that
    // edge, so a rotated box touching the bounds is not lost.
    const float reach = std::max({std::fabs(s.size.x * scale.x), std::fabs(s.size.y * scale.y),
                                  std::fabs(s.size.z * scale.z), s.radius * 2, s.height});
    if (!inside(t.transform_point(s.center), lo, hi, reach)) continue;
    switch (s.kind) {
      case ColliderShape::Kind::Mesh:
        if (s.mesh) g.add_mesh(m, s.mesh->vertices, s.mesh->triangles);
        break;
      case ColliderShape::Kind::Box:
        g.add_box(m, s.center, s.size);
        break;
      case ColliderShape::Kind::Sphere:
        // Spheres and capsules are replaced by the boxes around them, which keeps their top height
        // but makes the footprint square.
        g.add_box(m, s.center, Vec3(s.radius * 2));
        break;
      case ColliderShape::Kind::Capsule: {
        Vec3 size(s.radius * 2);
        // A capsule is never shorter than its own diameter, so a small height gives a cube.
        size[s.direction] = std::max(s.height, s.radius * 2);
        g.add_box(m, s.center, size);
        break;
      }
      case ColliderShape::Kind::Wheel:
        break;
    }
  }
  return g;
}

bool bake_scene_nav_mesh(Engine& engine, const Vec3& lo, const Vec3& hi, const NavBuildSettings& settings) {
  auto mesh = NavMesh::build(gather_static_geometry(engine, lo, hi), lo, hi, settings);
  const bool ok = mesh != nullptr;
  if (!ok) log::error("NavMesh: nothing walkable in the scene's bounds");
  // Handed over even when null, so a failed bake does not leave the earlier mesh in use.
  engine.state<SceneNavMesh>().set(std::move(mesh));
  return ok;
}

const NavMesh* scene_nav_mesh(Engine& engine) { return engine.state<SceneNavMesh>().mesh(); }

bool NavMeshAgent::SetDestination(const Vec3& d) {
  // May be called every frame: a target within 1 cm of the last one replans only once
  // replan_interval has passed. Otherwise the result tells whether the current path exists.
  const bool changed = !has_destination_ || glm::length(d - destination_) > 0.01f;
  destination_ = d;
  has_destination_ = true;
  if (changed || since_plan_ >= replan_interval) return plan();
  return hasPath();
}

bool NavMeshAgent::plan() {
  since_plan_ = 0;
  const NavMesh* mesh = scene_nav_mesh(engine());
  // find_path() may leave old corners behind when it fails, so they are cleared here and the agent
  // slows to a stop.
  if (!mesh || !mesh->find_path(transform().position(), destination_, &corners_)) corners_.clear();
  return hasPath();
}

void NavMeshAgent::update() {
  const float dt = Time::delta_time();
  since_plan_ += dt;
  if (has_destination_ && since_plan_ >= replan_interval) plan();
  Vec3 want(0);
  if (hasPath()) {
    const Vec3 here = transform().position();
    // The first corner that lies more than a stride away on the ground plane.
    for (std::size_t i = 1; i < corners_.size(); ++i) {
      Vec3 to = corners_[i] - here;
      to.y = 0;
      const float len = glm::length(to);
      if (len > 0.25f || i + 1 == corners_.size()) {
        if (len > 1e-4f) want = to / len * speed;
        break;
      }
    }
  }
  const Vec3 dv = want - desired_;
  const float step = acceleration * dt;
  const float len = glm::length(dv);
  // Moves the velocity towards `want` by at most acceleration times dt: 8 and 0.02 s allow a
  // change of 0.16. A zero or negative step jumps straight to `want`, so the division only runs
  // with a positive length.
  desired_ = (len <= step || step <= 0) ? want : desired_ + dv / len * step;
}

}  // namespace engine::nav
