/*
 * Dents a car's mesh by moving the vertices in `softVerts`, a local-space list that is written
 * back to the working mesh after each dent. Crush calls, collisions and random impacts each change
 * that list and then go through ApplyVertices, which renews bounds and normals and marks the
 * collider stale when it should follow. The collider itself is rebuilt later, in fixed_update, so
 * a run of dents costs one rebuild. Crush dents also drive the damage component through a shared
 * hit count. awake must have filled the vertices and triangles before any of this has an effect.
 */
#include "game/crush/mollo_body.hpp"

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "game/crush/car_damage2.hpp"
#include "game/crush/dent_rules.hpp"
#include "game/crush/mesh_tools.hpp"

namespace game {

using engine::Vec3;

// Finds the sibling components, replaces the colliders if they are to follow the dents, and takes
// the first copy of the vertices. A skinned mesh sets `inert_`, and the dent, lerp and reset
// methods then return without doing anything.
void MolloBody::awake() {
  if (game_object().get_component<engine::SkinnedMeshRenderer>()) {
    engine::log::error("MolloBody: Skinned meshes are not supported");
    inert_ = true;
    return;
  }
  CarBody = game_object().get_component<CarDamage2>();
  MyAudio = game_object().get_component<engine::AudioSource>();
  mF = game_object().get_component<engine::MeshFilter>();
  mC = game_object().get_component<engine::MeshCollider>();
  engine::MeshFilter* filter = mF.get();

  // The object's colliders are all removed in favour of one mesh collider, the only kind here that
  // can take a dented shape. While undented it uses the shared collision mesh, so cars of one
  // shape do not build their own.
  if (dynamicMeshCollision) {
    for (engine::Collider* c : game_object().get_components<engine::Collider>()) engine().destroy(c);
    auto* fresh = game_object().add_component<engine::MeshCollider>();
    if (filter && filter->shared_mesh()) fresh->set_shared_mesh(crush::shared_collision_mesh(*filter->shared_mesh()));
    mC = fresh;
  }
  // Remembered so that ColliderCheck can undo a later change of the setting: the colliders were
  // chosen here, once.
  startUpCol = dynamicMeshCollision;

  if (!filter) return;
  // Taken before the working copy is asked for, so that it keeps the undented shape for
  // LerpTowardsOriginal and ResetMesh.
  originalMesh = filter->shared_mesh();
  engine::Mesh* working = filter->mesh();
  working->mark_dynamic();
  softVerts = working->vertices();
  triangles_ = working->triangles();
  // The copy has the shared mesh's vertices and triangles, so it has its groups too.
  groups_ = originalMesh ? crush::shared_normal_groups(*originalMesh)
                         : std::make_shared<const crush::NormalGroups>(crush::normal_groups(softVerts, triangles_));
  if (originalMesh && recalculateNormals && betterRecalculateNormals)
    start_normals_ = crush::shared_dent_normals(*originalMesh, *groups_);
}

// Runs in a fixed order: explosion, cap, glass and lights, size test, damage, vertices. The count
// tested for the explosion is the one left by earlier hits, and once it is due no more vertices
// move.
void MolloBody::DeformAtPoint(const Vec3& worldPoint, const Vec3& impactNormal, float impactForce, float scale,
                              bool inverseImpacts, float custForceMult) {
  if (inert_) return;
  CarDamage2* body = CarBody.get();  // a soft body without a damage component still dents
  if (crush::explosion_due(DeformingCounter)) {
    if (body) body->Explode();
    return;
  }
  crush::CrushDent dent = crush::crush_dent(impactForce, scale);
  if (dent.capped) {
    DeformingCounter += crush::kCappedDentCount;
    FixMesh = true;
  }
  // The light test sits inside the glass test, so lights break only when the glass is due as well.
  if (body && crush::glass_due(DeformingCounter)) {
    body->BrakeRestOfGlass();
    if (crush::lights_due(DeformingCounter)) body->BrakeFrontTailLights();
  }
  // A dent this small leaves the mesh and the damage alone, but whatever the cap and the glass
  // test did above stands.
  if (crush::dent_too_small(dent.radius)) return;
  if (body) body->Damage(crush::crush_damage(scale));

  const float k = crush::dent_factor(custForceMult, forceMultiplier);
  const float r = dent.radius;
  const engine::Mat4 to_world = transform().local_to_world();
  const engine::Mat4 to_local = transform().world_to_local();
  // Without `inverseImpacts` the vertices move against the impact normal, with it along the
  // normal.
  const Vec3 push = impactNormal * (inverseImpacts ? k : -k);
  for (Vec3& v : softVerts) {
    Vec3 w = Vec3(to_world * engine::Vec4(v, 1.0f));
    const float d = glm::distance(worldPoint, w);
    if (d >= r) continue;
    // The shift falls off linearly to zero at the rim: with r = 1 and a factor of 0.5, a vertex
    // 0.4 away moves 0.3 and one at 1 or beyond stays put.
    w += push * (r - d);
    // The floor is a world height, so it is applied before the vertex goes back to local space.
    if (w.y < crush::kDentFloorHeight) w.y = crush::kDentFloorHeight;
    v = Vec3(to_local * engine::Vec4(w, 1.0f));
  }
  // Counted before ApplyVertices, which reads the count to decide whether the collider is due.
  ++DeformingCounter;
  ApplyVertices();
}

void MolloBody::on_collision_enter(const engine::Collision& c) {
  if (deformOnCollision) CollisionDent(c, true);
}

void MolloBody::on_collision_stay(const engine::Collision& c) {
  if (useCollisionStay) CollisionDent(c, false);
}

// Shared by enter and stay; only an enter counts and plays the sound. Both happen before the speed
// test, so a touch below `minSoftVelocity` still adds one to the count but moves nothing.
void MolloBody::CollisionDent(const engine::Collision& c, bool starting) {
  if (inert_) return;
  const float v = glm::length(c.relative_velocity);
  if (starting) {
    ++DeformingCounter;
    if (engine::AudioSource* audio = MyAudio.get()) {
      audio->set_volume(crush::collision_volume(v));
      audio->play();
    }
  }
  if (v < minSoftVelocity) return;
  float size = 1;
  // Scales the dent by the other object's size, 0.7 of its bounding box diagonal: a 2 x 1 x 2 box
  // has a diagonal of 3 and gives 2.1. Without a rigid body or collider the size stays 1, as the
  // mass does below.
  if (useColliderScale && c.rigidbody && c.collider) size = 0.7f * glm::length(c.collider->bounds().size());
  const float r = crush::collision_dent_radius(v, size, impactScale);
  const float m = useColliderMass && c.rigidbody ? c.rigidbody->mass() : 1.0f;
  const float k = forceMultiplier / crush::kForceDivisor;
  const Vec3 u = c.relative_velocity / crush::kRadiusDivisor;
  const engine::Mat4 to_world = transform().local_to_world();
  const engine::Mat4 to_local = transform().world_to_local();
  for (const engine::ContactPoint& p : c.contacts) {
    // With this check on, contacts that belong to a collider on another object, or to none, are
    // skipped.
    if (checkColliderIsThisObject && (!p.this_collider || &p.this_collider->game_object() != &game_object())) continue;
    // The normal gives a direction without speed, while the scaled relative velocity makes faster
    // hits push further.
    const Vec3 dir = useCollisionNormal ? p.normal : u;
    // Contacts are applied one after another, so a vertex near two of them is measured for the
    // second from where the first left it.
    for (Vec3& local : softVerts) {
      Vec3 w = Vec3(to_world * engine::Vec4(local, 1.0f));
      const float d = glm::distance(p.point, w);
      if (d >= r) continue;
      // Collision dents have no height floor and pay nothing, as the game always had it.
      w += dir * (m * k * (r - d));
      local = Vec3(to_local * engine::Vec4(w, 1.0f));
    }
  }
  ApplyVertices();
}

// The common end of every dent. Without a mesh filter it does nothing.
void MolloBody::ApplyVertices() {
  engine::MeshFilter* filter = mF.get();
  if (!filter) return;
  engine::Mesh& mesh = *filter->mesh();
  mesh.set_vertices(softVerts);
  mesh.recalculate_bounds();
  if (recalculateNormals)
    Normals(mesh);
  else
    normals_.forget();  // the vertices moved without it
  // This is the way a collider gets the dents when `dynamicMeshCollision` is off. With it on,
  // ColliderCheck marks the collider stale after each change anyway.
  if (crush::collider_refresh_due(DeformingCounter, FixMesh)) {
    GiveColliderWorkingMesh();
    FixMesh = false;
  }
  ColliderCheck();
}

// Uses the incremental smoothing-angle normals or the mesh's own plain ones. The first use starts
// from the shared normals of the undented mesh when there are any, which saves working them out
// per car. After plain normals the incremental state no longer fits the mesh, so it is dropped.
void MolloBody::Normals(engine::Mesh& mesh) {
  static const crush::NormalGroups kNone;  // before awake found the mesh's
  if (betterRecalculateNormals) {
    if (!normals_.started() && start_normals_ && groups_) normals_.start_from(*start_normals_, *groups_, triangles_);
    mesh.set_normals(normals_.update(mesh.vertices(), triangles_, groups_ ? *groups_ : kNone, crush::kSmoothingAngle));
  } else {
    mesh.recalculate_normals();
    normals_.forget();
  }
}

void MolloBody::ColliderCheck() {
  if (dynamicMeshCollision != startUpCol) {
    engine::log::warning("MolloBody: Dyanamic collision should not be changed at runtime.");
    dynamicMeshCollision = startUpCol;
  }
  if (dynamicMeshCollision) GiveColliderWorkingMesh();
}

// Only raises a flag; RefreshCollider does the costly part.
void MolloBody::GiveColliderWorkingMesh() { collider_stale_ = true; }

void MolloBody::fixed_update() { RefreshCollider(); }

void MolloBody::RefreshCollider() {
  if (!collider_stale_) return;
  // Cleared even if the collider or filter is gone, so a request that cannot be met is not retried
  // at every step.
  collider_stale_ = false;
  engine::MeshCollider* collider = mC.get();
  engine::MeshFilter* filter = mF.get();
  // Uses the unshared collision_mesh, because a dented shape belongs to this car alone.
  if (collider && filter) collider->set_shared_mesh(crush::collision_mesh(*filter->mesh()));
}

// Blends from the mesh's current vertices, so repeated calls add up: t = 0 changes nothing, t = 1
// restores the shape, and t = 0.25 leaves three quarters of each offset. The collider is not
// marked here.
void MolloBody::LerpTowardsOriginal(float t) {
  engine::MeshFilter* filter = mF.get();
  if (inert_ || !filter || !originalMesh) return;
  engine::Mesh& mesh = *filter->mesh();
  std::vector<Vec3> v = mesh.vertices();
  const std::vector<Vec3>& o = originalMesh->vertices();
  for (std::size_t i = 0; i < v.size() && i < o.size(); ++i) v[i] = glm::mix(v[i], o[i], t);
  mesh.set_vertices(std::move(v));
  mesh.recalculate_bounds();
  if (recalculateNormals)
    Normals(mesh);
  else
    normals_.forget();
}

// Puts the shared mesh back and takes a new working copy from it, then rereads what depends on the
// copy. The hit count is left as it is, so a repaired look does not delay the next breakage.
void MolloBody::ResetMesh() {
  engine::MeshFilter* filter = mF.get();
  if (inert_ || !filter || !originalMesh) return;
  filter->set_shared_mesh(originalMesh);
  filter->mesh()->mark_dynamic();
  softVerts = filter->mesh()->vertices();
  triangles_ = filter->mesh()->triangles();
  groups_ = crush::shared_normal_groups(*originalMesh);
  start_normals_ = crush::shared_dent_normals(*originalMesh, *groups_);
  normals_.forget();
  ColliderCheck();
}

// Picks a vertex and dents around it along its normal. It works in local space throughout, so
// `scale` is a radius in the mesh's own units and no height floor applies.
void MolloBody::RandomImpact(float /*impactForce*/, float scale, bool inverseImpacts) {
  engine::MeshFilter* filter = mF.get();
  if (inert_ || !filter || softVerts.empty()) return;
  const engine::Mesh& mesh = *filter->mesh();
  const auto picked = static_cast<std::size_t>(engine::random::range(0, static_cast<int>(softVerts.size())));
  // A copy, since the loop moves the picked vertex itself and the distances must be taken from
  // where it was.
  const Vec3 centre = softVerts[picked];
  const Vec3 normal = picked < mesh.normals().size() ? mesh.normals()[picked] : engine::math::kUp;
  const float k = forceMultiplier / crush::kForceDivisor;
  for (Vec3& v : softVerts) {
    const float d = glm::distance(v, centre);
    if (d < scale) v += normal * ((inverseImpacts ? k : -k) * (scale - d));
  }
  ApplyVertices();
}

}  // namespace game
