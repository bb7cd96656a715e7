/*
 * Contact callbacks shift a board by equal steps down and up, and a physics-step callback turns a
 * body's velocity into its own frame and pushes back the negated part.
 */
#include "game/truck/physics_props.hpp"

namespace game {

using engine::Vec3;

namespace {
void move_by(engine::Transform& t, float dy) {
  Vec3 p = t.position();
  p.y += dy;
  t.set_position(p);
}
}  // namespace

void SpringDown::on_collision_enter(const engine::Collision&) { move_by(transform(), -kSpringDownDip); }
void SpringDown::on_collision_exit(const engine::Collision&) { move_by(transform(), kSpringDownDip); }

Vec3 constrained_change(const Vec3& v, bool x, bool y, bool z) {
  return -Vec3(x ? v.x : 0.0f, y ? v.y : 0.0f, z ? v.z : 0.0f);
}

void ConstrainMotion::fixed_update() {
  engine::Rigidbody* body = game_object().get_component<engine::Rigidbody>();
  if (!body || body->is_kinematic()) return;
  const Vec3 local = transform().inverse_transform_direction(body->velocity());
  const Vec3 change = constrained_change(local, xMotion, yMotion, zMotion);
  // VelocityChange ignores mass, so the value needs no scaling: a local velocity of (2, 0, 5) with
  // only xMotion set gives (-2, 0, 0) and leaves z at 5.
  if (change != Vec3(0)) body->add_relative_force(change, engine::ForceMode::VelocityChange);
}

}  // namespace game
