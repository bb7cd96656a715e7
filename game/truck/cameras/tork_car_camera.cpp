/*
 * Follows `PlayerTruck` in two passes: the update reads the rigid body's velocity to set the lens
 * and the tilt, and the late update turns the truck's position into a camera pose with that tilt.
 * Both passes rely on `start` having found the truck and do nothing without it. Distance, height
 * and angle limit ease toward their `New` counterparts instead of jumping. The race-end message
 * starts a routine that finally switches the whole object off.
 */
#include "game/truck/cameras/tork_car_camera.hpp"

#include "engine/core/log.hpp"
#include "game/common/messages.hpp"
#include "game/truck/cameras/chase_rules.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

TorkCarCamera::TorkCarCamera() {
  on(msg::ChangeDirection, &TorkCarCamera::ChangeDirection);
  on(msg::ResetDirection, &TorkCarCamera::ResetDirection);
  on(msg::ChangeHeight, &TorkCarCamera::ChangeHeight);
  on(msg::ResetHeight, &TorkCarCamera::ResetHeight);
  on(msg::ChangeAngle, &TorkCarCamera::ChangeAngle);
  on(msg::ResetAngle, &TorkCarCamera::ResetAngle);
  on(msg::CloseUp, &TorkCarCamera::CloseUp);
  on(msg::TotalDamage, &TorkCarCamera::TotalDamage);
  on(msg::PlayRaceEndSound, &TorkCarCamera::PlayRaceEndSound);
  on(msg::LookAtMe, &TorkCarCamera::LookAtMe);
  on(msg::rotate, &TorkCarCamera::rotate);
}

void TorkCarCamera::start() {
  PlayerIsCurTarget = true;
  PlayerTransform = playerCar;
  MyAudio = game_object().get_component<engine::AudioSource>();
  // A controller found here only proves that the scene has a truck; the reference is replaced by
  // `PlayerTruck` further down.
  if (!playerCar) {
    auto* controller = engine().find_object_of_type<TorkCarControllerV2>();
    // No truck to follow anywhere in the scene: the camera never moves.
    if (!controller) return;
    playerCar = controller->transform();
  }
  cam = game_object().get_component<engine::Camera>();
  MyTrans = transform();
  PlayerIsCurTarget = false;
  engine::GameObject* truck = PlayerTruck.get();
  if (!truck) {
    // The leash is on the player's truck alone: without it the camera stays where it stands.
    engine::log::error("TorkCarCamera has no PlayerTruck to follow");
    // Clearing the reference is what stops `late_update`, which tests nothing else before moving
    // the camera.
    playerCar.reset();
    return;
  }
  playerCar = truck->transform();
  playerChar = truck->get_component<engine::Rigidbody>();
  // The targets start equal to the present values, so `preset_step` has nothing to ease until one
  // of them changes.
  NewDistance = distance;
  NewLimitCamAngle = LimitCamAngle;
  NewHeight = height;
}

void TorkCarCamera::update() {
  const engine::Rigidbody* body = playerChar.get();
  if (!body) return;
  const float dt = engine::Time::delta_time();
  const engine::Vec3 v = body->velocity();
  // In the body's own frame x is the sideways slide, whichever way the truck faces. The lens below
  // takes the full speed instead, falls included.
  const engine::Vec3 local = body->game_object().transform().inverse_transform_direction(v);
  tiltAngle = chase::tilt_step(tiltAngle, local.x, dt);
  if (engine::Camera* lens = cam.get())
    lens->field_of_view = chase::field_of_view(engine::math::magnitude(v), minimumFOV, maximumFOV);
}

void TorkCarCamera::late_update() {
  const engine::Transform* truck = playerCar.get();
  // A truck destroyed mid-level: the camera stops where it is.
  if (!truck) return;
  const float dt = engine::Time::delta_time();
  const engine::Vec3 target = truck->position();
  engine::Transform& me = transform();
  const float y = chase::height_step(me.position().y, target.y, height, heightDamping, dt);
  // The easing continues from the pose the camera really has, which is last frame's result with
  // its aim and tilt included.
  const engine::Vec3 e = me.euler_angles();
  const chase::Angles angles = chase::start_easing({e.x, e.y, e.z}, ChangeToPlayerTimer, GameOrient, RotationAngle02,
                                                   RotationAngle03, rotationDamping, dt);
  currentRotation = engine::math::euler(angles.pitch, angles.heading, angles.roll);
  const engine::Vec3 at = chase::placement(target, angles, distance, y);
  // The rotation depends on the finished position, since it is worked out from there to a point
  // `heightOffset` above the truck.
  me.set_position_and_rotation(
      at, chase::final_rotation(at, target + engine::Vec3(0, heightOffset, 0), LimitCamAngle, tiltAngle));
  // Eased after the pose is set, so a new distance or height first shows in the next frame.
  const chase::Presets p = chase::preset_step({distance, height, LimitCamAngle},
                                              {NewDistance, NewHeight, NewLimitCamAngle}, dt);
  distance = p.distance;
  height = p.height;
  LimitCamAngle = p.LimitCamAngle;
}

void TorkCarCamera::TotalDamage(int /*value*/) {
  if (engine::AudioSource* audio = MyAudio.get()) audio->stop();
}

void TorkCarCamera::PlayRaceEndSound() {
  // Without an audio source the music is skipped, but the closing routine still runs.
  if (engine::AudioSource* audio = MyAudio.get()) audio->play_one_shot(EndMusic);
  start_routine("PlayRaceEndSound", EndRoutine());
}

engine::Routine TorkCarCamera::EndRoutine() {
  co_await engine::wait_seconds(1.0f);
  // Normal speed returns after the first pause, ending any slow motion still in force before the
  // object goes off.
  engine::Time::set_time_scale(1.0f);
  co_await engine::wait_seconds(2.0f);
  // The chase view ends; the level controller's results stay on screen.
  game_object().set_active(false);
}

}  // namespace game
