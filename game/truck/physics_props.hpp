// Two small physics props: `SpringDown`, a board that dips 0.1 m for every contact on it (so
// overlapping contacts stack) and comes back as they end, and `ConstrainMotion`, which cancels a
// rigid body's velocity along the chosen axes of its own frame in every physics step.
#pragma once

#include "engine/core/object.hpp"
#include "engine/physics/physics.hpp"

namespace game {

inline constexpr float kSpringDownDip = 0.1f;  // m per contact

class SpringDown final : public engine::Behaviour {
 public:
  void on_collision_enter(const engine::Collision& c) override;
  void on_collision_exit(const engine::Collision& c) override;
};

// The velocity change (own axes) that cancels `local_velocity` on the set axes.
engine::Vec3 constrained_change(const engine::Vec3& local_velocity, bool x, bool y, bool z);

class ConstrainMotion final : public engine::Behaviour {
 public:
  bool xMotion = true, yMotion = true, zMotion = true;  // cancel the velocity along own x, y, z
  void fixed_update() override;
};

}  // namespace game
