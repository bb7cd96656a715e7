/*
 * Each behaviour here answers engine callbacks on its own and shares no state with the others.
 * Contacts, the GUI pass, frame updates and physics steps are the entry points. References set in
 * the scene are tested before use, so an unset one skips its own action and leaves the rest
 * working. Two of them carry state between calls: a flag that ends the breakable prop's reaction,
 * and a start flag with a timer for the sphere release.
 */
#include "game/crush/test_props.hpp"

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/gui.hpp"

namespace game {

using engine::Input;
using engine::Vec3;

void Hit::on_collision_enter(const engine::Collision& c) {
  // The limit itself does not break the prop: an impulse of length 4 is ignored, while (0, 3, 4),
  // of length 5, passes.
  if (glm::length(c.impulse) <= kHitBreakImpulse || Done) return;
  // Set before the spawn, so a further contact reported before the object is gone cannot make a
  // second broken copy.
  Done = true;
  if (DestroyedObject) engine().instantiate(DestroyedObject, transform().position(), transform().rotation());
  engine().destroy(&game_object());
}

void ActivateTest::on_gui() {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // Sized from the current screen: 1000 by 500 pixels gives a 200 by 100 button. Nothing here
  // clears startTest, so later presses change nothing.
  if (engine::ui::gui::button({10, 10, 0.2f * w, 0.2f * h}, kActivateTestCaption)) startTest = true;
}

void ActivateTest::update() {
  engine::Ref<engine::Rigidbody>* spheres[5] = {&sphere1, &sphere2, &sphere3, &sphere4, &sphere5};
  if (startTest) {
    if (engine::Rigidbody* s = sphere1.get()) s->set_is_kinematic(false);
    timeCounter += engine::Time::delta_time();
  }
  // Starts at index 1 because sphere 1 has release time 0, which the untouched timer already
  // meets; it would fall before the button was pressed. At 4.5 s spheres 2 and 3 have been freed
  // here.
  for (int i = 1; i < 5; ++i)
    if (timeCounter >= kRelease[static_cast<std::size_t>(i)])
      if (engine::Rigidbody* s = spheres[i]->get()) s->set_is_kinematic(false);
}

void test::fixed_update() {
  const float v = Input::get_axis("Vertical"), h = Input::get_axis("Horizontal");
  for (engine::WheelCollider* w : {RL.get(), RR.get()})
    if (w) w->motor_torque = maxTorque * v;
  // The front pair steers, by up to 10 degrees either way for an axis between -1 and 1, while the
  // rear pair drives.
  for (engine::WheelCollider* w : {FL.get(), FR.get()})
    if (w) w->steer_angle = 10 * h;
}

void Force::update() {
  if (Input::mouse_button_down(0)) OnClick(Input::mouse_position());
}

bool Force::OnClick(engine::Vec2 p) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::ViewRay ray = cam->screen_point_to_ray(Vec3(p, 0));
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(ray.origin, ray.direction, &hit)) return false;
  // Compares the collider's own object, so a hit on a child's collider does not count as a click
  // on this one.
  if (!hit.collider || &hit.collider->game_object() != &game_object()) return false;
  engine::Rigidbody* body = game_object().get_component<engine::Rigidbody>();
  if (!body) return false;
  body->add_force(-transform().forward() * kForcePush);
  body->set_use_gravity(true);
  return true;
}

void resetCar::update() {
  if (!Input::key_down(engine::KeyCode::R)) return;
  // The quaternion is written w first, so this is no rotation.
  if (engine::Transform* t = target.get()) t->set_position_and_rotation(kResetPosition, engine::Quat(1, 0, 0, 0));
}

void Throw::update() {
  if (!Input::get_button_down("Fire1") || !ball) return;
  engine::GameObject* copy = engine().instantiate(ball, transform().position(), transform().rotation());
  if (!copy) return;
  // The throw is along this object's forward axis: local (0, 0, throwPower) turned into world
  // space, without scaling the speed by the frame time.
  if (auto* body = copy->get_component<engine::Rigidbody>())
    body->set_velocity(transform().transform_direction(Vec3(0, 0, throwPower)));
}

}  // namespace game
