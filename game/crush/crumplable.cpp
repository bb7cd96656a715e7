/*
 * Dents a mesh where it is hit and can blend it back to its first shape. Hits arrive through the
 * Val01 and Val02 messages, ProcessCollision() or direct Deform() calls. Deform() edits the
 * vertices_ copy at once, while the upload to the mesh and collider waits for the end of the
 * frame. Limits, repair and damage figures are all measured against an undented snapshot, shared
 * between components that start from the same mesh. PrepareMesh() must succeed before either array
 * is used.
 */
#include "game/crush/crumplable.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/crush/car_damage2.hpp"
#include "game/crush/dent_rules.hpp"
#include "game/crush/mesh_tools.hpp"

namespace game {

using engine::Vec3;

namespace crush {
namespace {

// Holds weak references, so a snapshot lives only as long as some user keeps its shared pointer.
std::map<std::uint64_t, std::weak_ptr<const UndentedMesh>>& cache() {
  static std::map<std::uint64_t, std::weak_ptr<const UndentedMesh>> entries;
  return entries;
}

std::shared_ptr<const UndentedMesh> build_undented(const engine::Mesh& mesh) {
  auto u = std::make_shared<UndentedMesh>();
  u->mesh_id = mesh.id();
  u->vertices = mesh.vertices();
  u->triangles = mesh.triangles();
  u->normals = mesh.normals();
  u->bounds = mesh.bounds();
  const Vec3 size = u->bounds.size();
  // A flat mesh has no size along one axis. Zero there avoids a division by zero and leaves that
  // axis out of the damage figure.
  for (int a = 0; a < 3; ++a) u->size_factor[a] = size[a] > 0 ? 1.0f / size[a] : 0.0f;
  u->neighbours.resize(u->vertices.size());
  const auto n = static_cast<int>(u->vertices.size());
  // Links each corner to the other two: triangle 4, 7, 9 gives 4 the neighbours 7 and 9. Indices
  // outside the vertex list are skipped, as is an incomplete triangle at the end.
  for (std::size_t t = 0; t + 2 < u->triangles.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const int a = u->triangles[t + static_cast<std::size_t>(k)];
      if (a < 0 || a >= n) continue;
      for (int j = 1; j < 3; ++j) {
        const int b = u->triangles[t + static_cast<std::size_t>((k + j) % 3)];
        if (b >= 0 && b < n) u->neighbours[static_cast<std::size_t>(a)].push_back(b);
      }
    }
  // Triangles that share an edge add the same neighbour twice, so duplicates are removed.
  for (auto& list : u->neighbours) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return u;
}

}  // namespace

std::shared_ptr<const UndentedMesh> undented_of(const engine::MeshPtr& mesh) {
  if (!mesh) return nullptr;
  auto& entries = cache();
  // Expired entries are cleared on each lookup, which keeps ids of dead meshes from piling up.
  for (auto it = entries.begin(); it != entries.end();) it = it->second.expired() ? entries.erase(it) : std::next(it);
  if (auto found = entries[mesh->id()].lock()) return found;
  auto made = build_undented(*mesh);
  entries[mesh->id()] = made;
  return made;
}

std::size_t undented_cache_size() {
  std::size_t alive = 0;
  for (const auto& [id, entry] : cache()) alive += entry.expired() ? 0 : 1;
  return alive;
}

}  // namespace crush

Crumplable::Crumplable() {
  on(msg::Val01, &Crumplable::Val01);
  on(msg::Val02, &Crumplable::Val02);
}

void Crumplable::awake() {
  // A part without its own rigidbody takes its settings from the nearest ancestor that has both a
  // Crumplable and a rigidbody. Ancestors with only one of them are passed over, and
  // OverrideMaster keeps the part's own values.
  if (!game_object().get_component<engine::Rigidbody>()) {
    for (engine::Transform* p = transform().parent(); p; p = p->parent()) {
      Crumplable* master = p->game_object().get_component<Crumplable>();
      if (!master || !p->game_object().get_component<engine::Rigidbody>()) continue;
      if (!OverrideMaster) {
        RecalculateNormals = master->RecalculateNormals;
        Hardness = master->Hardness;
        MaxVertexMov = master->MaxVertexMov;
        RandomFactorDeformation = master->RandomFactorDeformation;
        DeformationsScale = master->DeformationsScale;
        DeformMeshCollider = master->DeformMeshCollider;
      }
      break;
    }
  }
  if (!MeshFilter) MeshFilter = game_object().get_component<engine::MeshFilter>();
  PrepareMesh();
  collider_ = game_object().get_component<engine::MeshCollider>();
  CarBody = game_object().get_component<CarDamage2>();
  if (game_object().compare_tag(tag::Cars01)) BoxCollider = true;
}

// Cheap to call again: it returns early while the filter is unchanged, and starts over with fresh
// arrays when MeshFilter points to another one.
bool Crumplable::PrepareMesh() {
  engine::MeshFilter* filter = MeshFilter.get();
  if (!filter) return false;
  if (filter == prepared_.get() && working_) return true;
  const engine::MeshPtr shared = filter->shared_mesh();
  if (!shared) return false;
  // Must come before filter->mesh(), while the filter still holds the common mesh. Its id is what
  // lets equal cars find the same snapshot.
  undented_ = crush::undented_of(shared);
  filter->mesh();  // the filter's own copy, from now on its shared mesh
  working_ = filter->shared_mesh();
  working_->mark_dynamic();
  vertices_ = working_->vertices();
  normals_ = working_->normals();
  // Missing or mismatched normals are replaced by up vectors, so both arrays have the same length.
  if (normals_.size() != vertices_.size()) normals_.assign(vertices_.size(), engine::math::kUp);
  prepared_ = filter;
  return true;
}

// Only stores the contact point. Val02() uses it, so this message has to arrive first.
void Crumplable::Val01(Vec3 point) { Val1 = point; }

// Completes the hit begun by Val01(). While crumple_dents() accepts the hit count, the hit makes a
// dent. After that the colliders are switched off and the car explodes.
void Crumplable::Val02(Vec3 point) {
  const Vec3 force = crush::val02_force(point);
  Val2 = {force.x, force.y};
  if (crush::crumple_dents(HitCounter)) {
    Deform(Val1, force);
    return;
  }
  if (BoxCollider) {
    // A car short of its second box simply has one less to switch off.
    const auto boxes = game_object().get_components<engine::BoxCollider>();
    for (std::size_t i = 0; i < boxes.size() && i < 2; ++i) boxes[i]->set_enabled(false);
  } else if (auto* mesh_collider = game_object().get_component<engine::MeshCollider>()) {
    mesh_collider->set_enabled(false);
  }
  if (CarDamage2* body = CarBody.get()) body->Explode();
}

void Crumplable::Deform(const Vec3& point, Vec3 force) {
  // Reported before any mesh test, so a hit too weak to dent still reaches the car's damage count.
  if (CarDamage2* body = CarBody.get()) body->Damage(crush::crumple_damage(force));
  force = crush::crumple_dent_force(force);
  if (!PrepareMesh()) return;

  const Vec3 p = transform().inverse_transform_point(point);
  Hardness = std::max(Hardness, crush::kLeastHardness);
  RandomFactorDeformation = std::clamp(RandomFactorDeformation, 0.0f, 1.0f);
  Vec3 f = transform().inverse_transform_direction(force) / Hardness;
  const Vec3 scale = transform().local_scale();
  if (scale != Vec3(1)) f /= scale;
  // The length of the local force is also the dent's reach, so harder hits spread wider.
  // MaxDeformationRadius shortens the reach but not f itself.
  float r = glm::length(f);
  if (MaxDeformationRadius > 0) r = std::min(r, MaxDeformationRadius);
  if (r < crush::kLeastCrumpleRadius) return;

  // Hits below the least radius have returned by now and don't bring the explosion nearer.
  ++HitCounter;
  moved_.clear();
  const bool scaled = DeformationsScale != Vec3(1);
  const Vec3 s = scaled ? transform().inverse_transform_direction(DeformationsScale) / transform().lossy_scale()
                        : Vec3(1);
  const float rr = r * r;
  const engine::Aabb& box = undented_->bounds;
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    Vec3& v = vertices_[i];
    const Vec3 delta = v - p;
    // Compared as squares, which saves a square root for each vertex out of reach.
    const float q = glm::dot(delta, delta);
    if (q > rr) continue;
    Vec3 m = crush::crumple_vertex_move(f, q, r);
    if (RandomFactorDeformation > 0)
      m = m * (1 - RandomFactorDeformation) + m * RandomFactorDeformation * engine::random::value();
    if (scaled) m *= s;
    v += m;
    if (LimitDeformationToMeshBounds) v = glm::clamp(v, box.min(), box.max());
    if (MaxVertexMov > 0 && i < undented_->vertices.size()) {
      const Vec3& o = undented_->vertices[i];
      // Measured from the undented place, so repeated hits can't add up past the limit. With a
      // limit of 0.2, a vertex 0.5 away is scaled by 0.4 and ends 0.2 away.
      const float moved = glm::distance(v, o);
      if (moved > MaxVertexMov) v = o + (v - o) * (MaxVertexMov / moved);
    }
    moved_.push_back(static_cast<int>(i));
  }
  if (moved_.empty()) return;
  ScheduleApply();
  // Runs at once with the local point and force, before the mesh itself has changed. OnDeform
  // follows after the upload.
  if (OnDeformForce) OnDeformForce(*this, p, f);
}

// Several dents in one frame share a single upload, since rebuilding bounds, normals and the
// collision mesh for each would be costly.
void Crumplable::ScheduleApply() {
  // A routine stopped with its object (switched off mid-frame) leaves the change pending: restart.
  if (pending_ && is_running(apply_routine_)) return;
  pending_ = true;
  apply_routine_ = start_routine(ApplyAtEndOfFrame());
}

engine::Routine Crumplable::ApplyAtEndOfFrame() {
  co_await engine::end_of_frame();
  // A Repair() in the meantime has already uploaded everything and cleared the flag.
  if (pending_) ApplyChange(false);
}

void Crumplable::ApplyChange(bool repair) {
  pending_ = false;
  if (!working_) return;
  // Marks the stored damage figure as stale, so StructuralDamage() works it out again.
  structural_ = -1;
  working_->mark_dynamic();
  working_->set_vertices(vertices_);
  working_->recalculate_bounds();
  if (engine::MeshCollider* c = collider_.get(); c && DeformMeshCollider)
    c->set_shared_mesh(crush::collision_mesh(*working_));
  if (RecalculateNormals) {
    if (!repair) {
      working_->recalculate_normals();
      const std::vector<Vec3>& fresh = working_->normals();
      // Takes new normals only for the moved vertices and their neighbours. The rest keep the
      // normals they had, so smoothing far from the dent is not disturbed. The copy must finish
      // before set_normals(), because fresh refers to the mesh's own array.
      for (int i : moved_) {
        const auto u = static_cast<std::size_t>(i);
        if (u < normals_.size() && u < fresh.size()) normals_[u] = fresh[u];
        if (u < undented_->neighbours.size())
          for (int j : undented_->neighbours[u])
            if (static_cast<std::size_t>(j) < normals_.size())
              normals_[static_cast<std::size_t>(j)] = fresh[static_cast<std::size_t>(j)];
      }
    }
    working_->set_normals(normals_);
  }
  ++applied_;
  if (OnDeform) OnDeform(*this);
}

// Moves vertices back by the share percentual: 0 changes nothing and 1 restores the shape. With
// both point and radius given, only vertices within that local distance move. The result is
// uploaded at once and HitCounter stays as it is.
void Crumplable::Repair(float percentual, const Vec3* point, const float* radius) {
  if (!PrepareMesh()) return;
  const bool local_only = point && radius;
  const Vec3 p = local_only ? transform().inverse_transform_point(*point) : Vec3(0);
  for (std::size_t i = 0; i < vertices_.size() && i < undented_->vertices.size(); ++i) {
    if (i < normals_.size() && i < undented_->normals.size())
      normals_[i] = glm::mix(normals_[i], undented_->normals[i], percentual);
    if (local_only && glm::distance(vertices_[i], p) > *radius) continue;
    vertices_[i] = glm::mix(vertices_[i], undented_->vertices[i], percentual);
  }
  ApplyChange(true);
}

void Crumplable::ProcessCollision(const engine::Collision& c) {
  const float speed = glm::length(c.relative_velocity);
  // Drops light touches: at hardness 1, speeds under 0.5 do nothing. The zero test protects the
  // division that follows.
  if (speed * speed / std::max(Hardness, crush::kLeastHardness) < 0.25f || speed <= 0) return;
  const Vec3 dir = c.relative_velocity / speed;
  for (const engine::ContactPoint& p : c.contacts) {
    const float along = glm::dot(dir, p.normal);
    if (along <= 0) continue;
    // The dent goes to the part whose collider was touched, if it has its own Crumplable, and
    // otherwise to this one.
    Crumplable* target = this;
    if (p.this_collider)
      if (auto* own = p.this_collider->game_object().get_component<Crumplable>()) target = own;
    // At speed 10 and along 0.5, the force has a length of 10 * 0.5 * 0.02 = 0.1.
    target->Deform(p.point, p.normal * along * speed * 0.02f);
  }
}

// Gives the mean vertex shift as a share of the mesh's size and keeps it until the next
// ApplyChange().
float Crumplable::StructuralDamage() {
  if (structural_ >= 0) return structural_;
  if (!working_ || !undented_ || vertices_.empty()) return 0;
  Vec3 sum(0);
  // Absolute values keep shifts in opposite directions from cancelling out.
  for (std::size_t i = 0; i < vertices_.size() && i < undented_->vertices.size(); ++i)
    sum += glm::abs(vertices_[i] - undented_->vertices[i]);
  // A mean shift of 0.02 along an axis 2 units long counts as 0.01.
  structural_ = glm::length(sum / static_cast<float>(vertices_.size()) * undented_->size_factor);
  return structural_;
}

// Each part with a mesh filter weighs the same, whatever its vertex count. With no such part the
// result is 0.
float Crumplable::AverageStructuralDamage() {
  float sum = 0;
  int count = 0;
  for (Crumplable* c : game_object().get_components_in_children<Crumplable>()) {
    if (!c->game_object().get_component<engine::MeshFilter>()) continue;
    sum += c->StructuralDamage();
    ++count;
  }
  return count ? sum / static_cast<float>(count) : 0.0f;
}

}  // namespace game
