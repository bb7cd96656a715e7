// Crumplable: the impact deformation of a crushable car on devices not rated high quality. The
// truck's crush check sends "Val01" (the wheel's contact point) and then "Val02" (the truck's
// velocity); each pair becomes a dent with a hardness, radius and per-vertex limits, reported to
// the car's CarDamage2. After four counted dents the car's colliders go off and it explodes.
// Dents of one frame are applied to the mesh together, at the end of the frame.
//
// The undented data of a shared mesh is kept once for every Crumplable that dents a copy of it,
// and lives as long as one of them does. Units: metres, world space unless said local.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/mesh.hpp"

namespace engine {
class MeshCollider;
class MeshFilter;
}  // namespace engine

namespace game {

class CarDamage2;

namespace crush {
// What a shared mesh looked like before any dent, with each vertex's neighbours (the vertices it
// shares a triangle with).
struct UndentedMesh {
  std::uint64_t mesh_id = 0;
  std::vector<engine::Vec3> vertices;
  std::vector<int> triangles;
  std::vector<engine::Vec3> normals;
  engine::Vec3 size_factor{1};  // per axis, 1 / the bounds' size (0 for a flat axis)
  engine::Aabb bounds;
  std::vector<std::vector<int>> neighbours;
};
// The cache entry of `mesh`, made on first use; it goes once no one holds it.
std::shared_ptr<const UndentedMesh> undented_of(const engine::MeshPtr& mesh);
// Entries alive in the cache (for tests).
std::size_t undented_cache_size();
}  // namespace crush

class Crumplable final : public engine::Behaviour {
 public:
  Crumplable();

  // Fields in their declared order.
  bool BoxCollider = false;        // set at creation on a "Cars01" car, whose colliders are boxes
  float Hardness = 1;              // force divisor; raised to 0.01 when used
  float MaxDeformationRadius = 0;  // 0: none
  float MaxVertexMov = 0;          // 0: none
  float RandomFactorDeformation = 0;
  engine::Vec3 DeformationsScale{1};
  bool DeformMeshCollider = false;
  bool LimitDeformationToMeshBounds = true;
  bool RecalculateNormals = true;
  bool OverrideMaster = false;
  std::function<void(Crumplable&, const engine::Vec3&, const engine::Vec3&)> OnDeformForce;
  std::function<void(Crumplable&)> OnDeform;
  engine::Ref<engine::MeshFilter> MeshFilter;
  engine::Vec3 Val1{0};  // last contact point ("Val01"), world
  engine::Vec2 Val2{0};  // x and y of the last truck velocity ("Val02")
  engine::Ref<CarDamage2> CarBody;
  int HitCounter = 0;

  void awake() override;

  void Val01(engine::Vec3 point);
  void Val02(engine::Vec3 point);
  void Deform(const engine::Vec3& point, engine::Vec3 force);
  // Moves displaced vertices (within `radius` of the world `point` when both are given) the
  // share `percentual` back, at once.
  void Repair(float percentual, const engine::Vec3* point = nullptr, const float* radius = nullptr);
  void ProcessCollision(const engine::Collision& c);
  float StructuralDamage();
  float AverageStructuralDamage();

  // Applies a pending change now; the end-of-frame routine then finds nothing left to do.
  void ApplyPendingChange() {
    if (pending_) ApplyChange(false);
  }

  // For tests and the benchmark: the cache entry in use and the changes applied so far.
  const std::shared_ptr<const crush::UndentedMesh>& undented() const { return undented_; }
  int applied_changes() const { return applied_; }
  bool change_pending() const { return pending_; }

 private:
  bool PrepareMesh();
  void ScheduleApply();
  void ApplyChange(bool repair);
  engine::Routine ApplyAtEndOfFrame();

  engine::Ref<engine::MeshFilter> prepared_;  // the filter last prepared
  std::shared_ptr<const crush::UndentedMesh> undented_;
  engine::MeshPtr working_;  // held, so a filter that goes cannot leave it dangling
  std::vector<engine::Vec3> vertices_, normals_;
  engine::Ref<engine::MeshCollider> collider_;
  std::vector<int> moved_;
  float structural_ = -1;  // cached StructuralDamage, -1 when stale
  bool pending_ = false;
  engine::RoutineHandle apply_routine_;
  int applied_ = 0;
};

}  // namespace game
