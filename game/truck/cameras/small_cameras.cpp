/*
 * Moves cameras and other objects by pointer, time, device tilt or a target to look at. The
 * components share no state with one another. CameraRotate keeps the most of its own: Init seeds
 * its angles, distances and rotation, then late_update turns input into goals, eases toward them
 * and places the object behind its target. The tilt components turn on from the current rotation,
 * so their rolls add up over the frames.
 */
#include "game/truck/cameras/small_cameras.hpp"

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"

namespace game {

namespace m = engine::math;

// Takes off one turn at most: with limits of -80 and 80, 400 becomes 40, but 800 becomes 440 and
// ends at 80.
float camera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return m::clamp(angle, min, max);
}

// ---- CameraRotate

void CameraRotate::on_enable() {
  // Right after creation start() sets it up; later switch-ons set it up again.
  if (started_) Init();
}

void CameraRotate::Init() {
  started_ = true;
  engine::Transform& t = transform();
  // The made target lies averageDistance straight ahead, so with no targetOffset the position
  // worked out below is where the object already stands. A later Init finds the reference set and
  // makes no second target.
  if (!targetObject) {
    engine::GameObject* go = engine().create_object("Cam Target");
    go->transform().set_position(t.position() + t.forward() * averageDistance);
    targetObject = go->transform();
  }
  currentDistance = desiredDistance = averageDistance;
  rotation = currentRotation = desiredRotation = t.rotation();
  xDeg = m::angle(m::kRight, t.right());
  yDeg = m::angle(m::kUp, t.up());
  position = targetObject->position() - (rotation * m::kForward * currentDistance + targetOffset);
  // Forgets the last pointer position, so the first frame after a switch-on counts no motion
  // instead of everything moved in between.
  have_mouse_ = false;
}

void CameraRotate::late_update() {
  using engine::Input;
  using engine::KeyCode;
  engine::Transform& t = transform();
  const engine::Vec2 mouse = Input::mouse_position();
  const engine::Vec2 motion = have_mouse_ ? (mouse - last_mouse_) * camera::kPointerScale : engine::Vec2(0);
  last_mouse_ = mouse;
  have_mouse_ = true;
  const float step = 0.02f;

  // Clamps the pitch but not the heading, then eases from the object's actual rotation. With the
  // default damping the factor is 0.1 while dragging and 0.2 otherwise.
  auto form = [&](float factor) {
    yDeg = camera::ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    desiredRotation = m::euler(yDeg, xDeg, 0);
    currentRotation = t.rotation();
    rotation = m::lerp(currentRotation, desiredRotation, factor);
    t.set_rotation(rotation);
  };
  if (Input::mouse_button(2) && Input::key(KeyCode::LeftAlt) && Input::key(KeyCode::LeftControl)) {
    // Scaling by the distance makes the zoom finer close up: 10 pixels at distance 5 change the
    // goal by 0.5.
    desiredDistance -= motion.y * step * static_cast<float>(zoomSpeed) * 0.125f * std::fabs(desiredDistance);
  } else if (Input::mouse_button(0)) {
    xDeg += motion.x * xSpeed * step;
    yDeg -= motion.y * ySpeed * step;
    form(step * zoomDampening);
    idleTimer = idleSmooth = 0;
  } else {
    idleTimer += step;
    if (idleTimer > rotateOnOff && rotateOnOff > 0) {
      // The growth feeds on itself for a gentle start: the first step adds 0.0001, and at 1 the
      // default speed turns 0.2 degrees a frame.
      idleSmooth = m::clamp(idleSmooth + (idleSmooth + step) * 0.005f, 0, 1);
      xDeg += idleSmooth * xSpeed * 0.001f;
    }
    form(step * zoomDampening * 2);
  }
  desiredDistance -= Input::mouse_scroll_delta().y * step * static_cast<float>(zoomSpeed) * std::fabs(desiredDistance);
  desiredDistance = m::clamp(desiredDistance, minDistance, maxDistance);
  currentDistance = m::lerp(currentDistance, desiredDistance, step * zoomDampening);
  // When the target is gone, position keeps its last value and the object stays there.
  if (engine::Transform* target = targetObject.get())
    position = target->position() - (rotation * m::kForward * currentDistance + targetOffset);
  t.set_position(position);
}

// ---- CarCamAround

void CarCamAround::late_update() {
  engine::Transform* tt = target.get();
  if (!tt) return;
  const float dt = engine::Time::delta_time();
  engine::Transform& t = transform();
  rot += dt;
  wantedRotationAngle = rot * -30 - 45;
  // The height is eased here and again by the position lerp: with the defaults at dt 0.02 it
  // closes 0.04 x 0.2, or 0.008, of the gap per frame.
  const float height = m::lerp(t.position().y, 1.25f, heightDamping * dt);
  const engine::Vec3 goal = tt->position() - (m::angle_axis(wantedRotationAngle, m::kUp) * m::kForward) * distance;
  t.set_position(m::lerp(t.position(), engine::Vec3(goal.x, height, goal.z), 10 * dt));
  const engine::Vec3 at = tt->position();
  t.look_at(engine::Vec3(at.x, 0, at.z));
}

// ---- the tilt rolls

void CameraControl::update() {
  steercamera = engine::Input::acceleration().y * 30;
  // A held reading of 0.1 rolls the object 3 degrees further each frame.
  transform().set_rotation(transform().rotation() * m::angle_axis(steercamera, m::kForward));
}

void CameraFollowZOnly::update() {
  const float y = engine::Input::acceleration().y;
  steercamera = y * 1.3f;
  // Since the roll adds up, tiny readings would make the object drift without this threshold.
  if (std::fabs(y) > 0.01f) transform().set_rotation(transform().rotation() * m::angle_axis(steercamera, m::kForward));
}

// ---- LookAtCamera

void LookAtCamera::start() {
  // With no main camera either, the reference stays empty and the looks below are skipped.
  if (!lookAtCamera)
    if (engine::Camera* main = engine::Camera::main()) lookAtCamera = main->transform();
  if (lookOnlyOnAwake)
    if (engine::Transform* c = lookAtCamera.get()) transform().look_at(c->position());
}

void LookAtCamera::update() {
  if (lookOnlyOnAwake) return;
  if (engine::Transform* c = lookAtCamera.get()) transform().look_at(c->position());
}

}  // namespace game
