// MolloBody: the soft body of a crushable car on devices rated high quality. It keeps a private
// working copy of its object's mesh and moves vertices of that copy where something presses: the
// truck's crush check calls DeformAtPoint under a wheel, and a collision with a moving body dents
// it too. Every real crush dent counts, drives the car's CarDamage2 hit rule, and through the
// count breaks the remaining glass (51), the lights (76) and finally explodes the car (above 100).
//
// Units: metres, m/s; the working vertices `softVerts` are in the object's local space.
#pragma once

#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/mesh.hpp"
#include "game/crush/dent_normals.hpp"
#include "game/crush/dent_rules.hpp"

namespace engine {
class AudioSource;
class MeshCollider;
class MeshFilter;
}  // namespace engine

namespace game {

class CarDamage2;

class MolloBody final : public engine::Behaviour {
 public:
  // Fields in their declared order.
  float minSoftVelocity = 4;  // m/s: least relative speed of a collision that dents
  float impactScale = 1;      // collision dent radius per unit of speed, / 40
  float forceMultiplier = 1;  // how far vertices move, / 12.5
  bool recalculateNormals = true;
  bool betterRecalculateNormals = true;  // smoothing-angle normals (60 degrees)
  bool deformOnCollision = true;
  // The collider follows the dented mesh after every change; on by default, as the game has it.
  bool dynamicMeshCollision = true;
  bool useColliderMass = true;
  bool useColliderScale = true;
  bool useCollisionNormal = false;
  bool useCollisionStay = false;
  bool checkColliderIsThisObject = false;
  engine::Ref<engine::MeshFilter> mF;
  engine::Ref<engine::MeshCollider> mC;
  engine::MeshPtr originalMesh;  // the undented shared mesh
  bool startUpCol = true;
  engine::Ref<engine::AudioSource> MyAudio;
  engine::Ref<CarDamage2> CarBody;
  int DeformingCounter = 0;  // the car's hit count; only grows
  bool FixMesh = false;      // the collider takes the dented mesh at the next change
  std::vector<engine::Vec3> softVerts;

  void awake() override;
  void fixed_update() override;  // before each physics step: the collider takes the dents
  void on_collision_enter(const engine::Collision& c) override;
  void on_collision_stay(const engine::Collision& c) override;

  // The crush dent under a wheel (the truck passes inverseImpacts false and custForceMult 0).
  void DeformAtPoint(const engine::Vec3& worldPoint, const engine::Vec3& impactNormal, float impactForce,
                     float impactScale, bool inverseImpacts, float custForceMult);
  void LerpTowardsOriginal(float t);
  void ResetMesh();
  void RandomImpact(float impactForce, float impactScale, bool inverseImpacts);
  void ReduceSound() {}

  bool inert() const { return inert_; }
  // Gives the collider the dented mesh now when a change asked for it. Dents only mark the
  // collider stale, so that several dents in one frame cost one rebuild; the physics step always
  // sees the new shape, as this runs in fixed_update before it.
  void RefreshCollider();
  bool collider_stale() const { return collider_stale_; }

 private:
  void CollisionDent(const engine::Collision& c, bool starting);
  void ApplyVertices();
  void Normals(engine::Mesh& mesh);
  void ColliderCheck();
  void GiveColliderWorkingMesh();

  bool inert_ = false;  // a skinned mesh: the component does nothing
  bool collider_stale_ = false;
  std::shared_ptr<const crush::NormalGroups> groups_;  // of the working mesh, found once (shared by its kind)
  std::vector<int> triangles_;                         // of the working mesh, read once
  crush::DentNormals normals_;  // the smoothing-angle normals, worked out again only where a dent moved vertices
  std::shared_ptr<const crush::DentNormals> start_normals_;  // of the undented mesh (shared by its kind)
};

}  // namespace game
