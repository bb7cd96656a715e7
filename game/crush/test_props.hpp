// Props for trying destruction out in a test scene: `Hit`, a prop that swaps itself for its broken
// version on a hard enough contact, and five test helpers: `ActivateTest` (five spheres released
// one after another once its button is pressed), `test` (a small car on four wheel colliders
// driven by the axes), `Force` (a push when the object is clicked), `resetCar` (key "r" puts a
// target back at the start) and `Throw` (a ball thrower on "Fire1"). No other code refers to them.
#pragma once

#include <array>

#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"

namespace game {

inline constexpr float kHitBreakImpulse = 4;  // N s: a contact must exceed it

class Hit final : public engine::Behaviour {
 public:
  engine::Template DestroyedObject;  // scene: the broken version, or none
  bool Done = false;
  void on_collision_enter(const engine::Collision& c) override;
};

// The button's caption: two lines joined by CR LF, as written.
inline constexpr const char* kActivateTestCaption = "Click to began \r\nthe test";

class ActivateTest final : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> sphere1, sphere2, sphere3, sphere4, sphere5;  // held kinematic until freed
  bool startTest = false;
  float timeCounter = 0;  // s since the start
  void on_gui() override;
  void update() override;
  // Seconds after the start at which sphere 1 to 5 is freed.
  static constexpr std::array<float, 5> kRelease = {0, 2, 4, 6, 8};
};

class test final : public engine::Behaviour {
 public:
  engine::Ref<engine::WheelCollider> FL, FR, RL, RR;
  float maxTorque = 50;  // N m at full input
  void fixed_update() override;
};

inline constexpr float kForcePush = 600;  // N along the object's backward axis

class Force final : public engine::Behaviour {
 public:
  void update() override;
  // A click at a screen point (pixels, bottom-left): a ray from the main camera; the push only
  // when the first collider it hits is this object's.
  bool OnClick(engine::Vec2 screen_point);
};

inline constexpr engine::Vec3 kResetPosition{0, 0.2f, 0};

class resetCar final : public engine::Behaviour {
 public:
  engine::TransformRef target;
  void update() override;
};

class Throw final : public engine::Behaviour {
 public:
  engine::Template ball;  // scene: a template with a rigid body
  float throwPower = 10;  // m/s
  void update() override;
};

}  // namespace game
