// Collider components: the shapes the physics world collides, triggers and queries.
//
// A collider finds the PhysicsWorld system of its engine when it wakes and leaves it when it is
// disabled, its object goes inactive or it is destroyed. It belongs to the nearest Rigidbody on
// its own object or above it; all colliders of one body form a single compound shape that moves
// with the body. A collider with no body above it is static (it may still be moved by its
// transform: the world notices before the next step). Sizes follow the transform's lossy scale.
//
// A trigger collider takes part in no collision response: it reports on_trigger_enter/exit once
// per overlapping pair, and queries skip it unless asked to report triggers.
#pragma once

#include <memory>

#include "engine/core/object.hpp"
#include "engine/physics/types.hpp"
#include "engine/physics/world.hpp"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
}

// What a collider asks the world to build; filled by each collider kind.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh, Wheel };
  Kind kind = Kind::Box;
  Vec3 center{0};  // in the object's local space (scaled with it)
  Vec3 size{1};    // Box: full edge lengths in local units
  float radius = 0.5f;
  float height = 2.0f;  // Capsule: total length including both caps
  int direction = 1;    // Capsule: its axis, 0 = x, 1 = y, 2 = z
  std::shared_ptr<const CollisionMesh> mesh;
  bool convex = false;  // Mesh: build a convex hull instead of a triangle surface
};

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool is_trigger() const { return trigger_; }
  void set_is_trigger(bool on);

  // The material this collider shares with others (null: friction 0.6, bounciness 0).
  const std::shared_ptr<PhysicMaterial>& shared_material() const { return shared_material_; }
  void set_shared_material(std::shared_ptr<PhysicMaterial> m);
  // This collider's own copy, made on first use from the shared one (or a default) and named
  // after it with " (Instance)" appended; changing it leaves other colliders alone.
  PhysicMaterial* material();

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attached_rigidbody() const;
  // World-space box around the shape; empty (zero extents at the transform) while not in a world.
  Bounds bounds() const;
  bool in_world() const { return rec_ != nullptr; }

  virtual ColliderShape shape() const = 0;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 protected:
  // Subclasses call this after any change of shape(): the world rebuilds the shape.
  void shape_changed();
  // Before shape_changed(), when the mesh set is the one already held: the world builds its
  // triangle surface anew rather than reusing the one built from the mesh before.
  void mesh_contents_changed();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  void join();
  void leave();

  bool trigger_ = false;
  std::shared_ptr<PhysicMaterial> shared_material_;
  std::shared_ptr<PhysicMaterial> instance_material_;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  const Vec3& center() const { return center_; }
  void set_center(const Vec3& c);
  const Vec3& size() const { return size_; }  // edge lengths, local units
  void set_size(const Vec3& s);
  ColliderShape shape() const override;

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

class SphereCollider : public Collider {
 public:
  const Vec3& center() const { return center_; }
  void set_center(const Vec3& c);
  float radius() const { return radius_; }  // local units; scaled by the largest axis of the scale
  void set_radius(float r);
  ColliderShape shape() const override;

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  const Vec3& center() const { return center_; }
  void set_center(const Vec3& c);
  float radius() const { return radius_; }
  void set_radius(float r);
  float height() const { return height_; }  // total length including the caps, local units
  void set_height(float h);
  int direction() const { return direction_; }  // 0 = x, 1 = y, 2 = z
  void set_direction(int axis);
  ColliderShape shape() const override;

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A triangle surface or, with convex set, the convex hull of the mesh's vertices. A triangle
// surface on a moving (non-kinematic) body collides as its hull, since two triangle surfaces
// cannot be resolved against each other. Triangle surfaces are hit by rays from both sides.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const CollisionMesh>& shared_mesh() const { return mesh_; }
  // Swapping the mesh at run time rebuilds the shape before the next step or query; setting the
  // same mesh again rebuilds it from the mesh's present contents. Colliders showing one mesh at
  // one scale share its triangle surface in the world (until one of them gets another mesh).
  void set_shared_mesh(std::shared_ptr<const CollisionMesh> mesh);
  bool convex() const { return convex_; }
  void set_convex(bool on);
  ColliderShape shape() const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
