// WheelCollider: a suspended, driven wheel under a Rigidbody (docs/wheel-model.md has the
// equations). Each step, before the solver, the world casts a ray down the suspension from the
// wheel's top point, works out every wheel's spring, damper and tyre forces from the same start
// state, and only then applies them as impulses to the body and, when it is dynamic, to the body
// under the wheel. The wheel's spin is its own state, driven by motor and brake torque and by
// the tyre's force, so rpm is a real reading.
//
// The wheel's frame is its transform: it hangs along the transform's -up, rolls along forward
// turned by steer_angle about up, and its top point (fully compressed centre) is settings.center.
// Lengths scale with the transform's vertical scale. A wheel with no body above it does nothing.
#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// Tyre force per newton of load as a function of slip: rising from 0 to the extremum, then
// easing to the asymptote, flat after it; stiffness multiplies both values.
struct WheelFrictionCurve {
  float extremum_slip = 0.4f;    // slip at the peak (ratio forward, tan of slip angle sideways)
  float extremum_value = 1.0f;   // N of tyre force per N of load at the peak
  float asymptote_slip = 0.8f;   // slip from which the force stays flat
  float asymptote_value = 0.5f;  // N per N of load when sliding
  float stiffness = 1.0f;        // multiplier of both values (1 = as given)

  float evaluate(float slip) const;  // for |slip|, in N per N of load
  float peak() const;                // the largest value the curve reaches, N per N
};

struct JointSpring {
  float spring = 35000.0f;       // N/m around the target position
  float damper = 4500.0f;        // N s/m
  float target_position = 0.5f;  // 0..1 of the travel: where the body rests (0 = fully extended)
};

// What the game sets up once per wheel.
struct WheelSettings {
  float radius = 0.5f;               // m
  float mass = 20.0f;                // kg, of the wheel alone (its spin inertia is m r^2 / 2)
  float suspension_distance = 0.3f;  // m, full travel below the top point
  JointSpring suspension_spring;
  float force_app_point_distance = 0;  // m, up from the resting wheel's lowest point, where the
                                       // suspension and tyre forces act on the body
  float damping_rate = 0.25f;          // N m s/rad, spin damping of the free wheel
  WheelFrictionCurve forward_friction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sideways_friction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  Vec3 center{0};  // local units: the wheel's top point on its transform
};

struct WheelHit {
  Vec3 point{0};         // world, m: where the tyre touches the ground
  Vec3 normal{0};        // unit, of the ground
  Vec3 forward_dir{0};   // unit, the rolling direction in the ground plane
  Vec3 sideways_dir{0};  // unit, to the wheel's right in the ground plane
  float force = 0;       // N, the suspension force pressing the wheel on the ground
  // Ratio: (ground speed - rim speed) / the larger of the two (at least 1 m/s); negative while
  // the tyre drives faster than the ground, positive while it brakes or is locked.
  float forward_slip = 0;
  // Sideways speed / forward speed (at least 1 m/s): the tangent of the slip angle; positive
  // while the contact slides toward sideways_dir.
  float sideways_slip = 0;
  float forward_force = 0;   // N, tyre force on the body along forward_dir this step
  float sideways_force = 0;  // N, tyre force on the body along sideways_dir this step
  Collider* collider = nullptr;
};

class WheelCollider : public Collider {
 public:
  WheelSettings settings;

  // Written by the game each frame.
  float motor_torque = 0;  // N m, positive drives forward
  float brake_torque = 0;  // N m, at least 0; slows the spin and never reverses it
  float steer_angle = 0;   // degrees about the wheel's up; positive turns toward +x (right)

  float rpm() const;                                 // revolutions per minute, positive rolling forward
  float angular_velocity() const { return omega_; }  // rad/s
  bool is_grounded() const;
  // False (and hit untouched) when the wheel touches nothing or the collider under it is gone.
  bool get_ground_hit(WheelHit& hit) const;
  // The centre and rotation of the wheel's model: the tyre's circle resting on the ground under
  // it (placed from the transform as it is now, so it never dips in, also on a tilted truck), or
  // hanging at full travel; never above the top point. Steered and turned by its spin.
  void get_world_pose(Vec3& position, Quat& rotation) const;
  float sprung_mass() const { return sprung_mass_; }             // kg this wheel carries at rest
  float suspension_compression() const { return compression_; }  // m, 0 = fully extended

  ColliderShape shape() const override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;

  float omega_ = 0;        // rad/s
  float spin_angle_ = 0;   // rad, wrapped to one turn
  float compression_ = 0;  // m
  float sprung_mass_ = 0;  // kg
  bool grounded_ = false;
  // The ground plane the pose sits the tyre on, from the last step's cast.
  bool pose_on_ground_ = false;
  Vec3 pose_point_{0}, pose_normal_{0, 1, 0};
  WheelHit hit_;
  Ref<Collider> hit_collider_;
};

}  // namespace engine
