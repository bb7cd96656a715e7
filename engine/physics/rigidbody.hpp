// Rigidbody: puts its object (and the colliders on it and below it) under the physics world's
// control. After each step a moving body writes its pose to its transform; a transform moved by
// game code between steps teleports the body (velocity kept). A kinematic body is moved only by
// its transform or move_position/move_rotation, pushes dynamic bodies and is not pushed back.
//
// A body on a child of another body moves on its own in world space; the colliders below it
// leave the parent's compound for its own. Values set before the body reaches the world
// (velocities set right after add_component) are kept and applied when it does.
//
// Units: kilograms, metres, seconds, radians for angular values. Velocities are world space.
#pragma once

#include "engine/core/object.hpp"
#include "engine/physics/types.hpp"
#include "engine/physics/world.hpp"

namespace engine {

namespace physics_detail {
struct BodyRec;
}

enum class CollisionDetection {
  Discrete,    // contacts only at the step's start pose: a thin floor can be skipped at speed
  Continuous,  // a body that moves further than about half its size in one step is swept
};

class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }  // kg, at least 1e-7
  void set_mass(float kg);
  // Linear drag, 1/s: each step velocity *= 1 / (1 + drag * dt). Angular drag the same for spin.
  float drag() const { return drag_; }
  void set_drag(float d);
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float d);
  float max_angular_velocity() const { return max_angular_velocity_; }  // rad/s
  void set_max_angular_velocity(float w);

  bool is_kinematic() const { return kinematic_; }
  void set_is_kinematic(bool on);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  CollisionDetection collision_detection_mode() const { return ccd_; }
  void set_collision_detection_mode(CollisionDetection m);

  Vec3 velocity() const;  // m/s, of the centre of mass
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;  // rad/s, world axes
  void set_angular_velocity(const Vec3& w);
  Vec3 get_point_velocity(const Vec3& world_point) const;

  // In the body's local frame (rotated with it, not scaled). Until set, it follows the
  // colliders (their volume-weighted centre); reset_center_of_mass() returns to that.
  Vec3 center_of_mass() const;
  void set_center_of_mass(const Vec3& local);
  void reset_center_of_mass();
  Vec3 world_center_of_mass() const;

  bool is_sleeping() const;
  void sleep();
  void wake_up();

  void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
  void add_relative_force(const Vec3& local_force, ForceMode mode = ForceMode::Force);
  void add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode = ForceMode::Force);
  void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void add_relative_torque(const Vec3& local_torque, ForceMode mode = ForceMode::Force);

  // Moves the body to the pose at the next step; a kinematic body gets the velocity that takes
  // it there, so it carries what rests on it.
  void move_position(const Vec3& p);
  void move_rotation(const Quat& q);

  // The body's pose (the transform's origin, not the centre of mass). Writes teleport at once.
  Vec3 position() const;
  void set_position(const Vec3& p);
  Quat rotation() const;
  void set_rotation(const Quat& q);

  bool in_world() const { return rec_ != nullptr; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  void join();
  void leave();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  float max_angular_velocity_ = 7.0f;
  bool kinematic_ = false;
  bool use_gravity_ = true;
  CollisionDetection ccd_ = CollisionDetection::Continuous;
  bool com_set_ = false;
  Vec3 com_{0};
  // Kept while the body is not in a world yet.
  Vec3 pending_velocity_{0};
  Vec3 pending_angular_velocity_{0};

  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine
