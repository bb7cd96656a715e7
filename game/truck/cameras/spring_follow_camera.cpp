/*
 * Follows a truck from the side on the physics step until a wreck or the finish freezes it. start
 * finds the components and the screen's offsets; fixed_update then reads the truck's position,
 * applies the offset left by Forward or Backward, runs both springs and moves the camera. The
 * messages bound in the constructor set that offset, drive the audio or end the follow through
 * carexploded, which nothing here clears. The endings run as routines because they wait before
 * they restore the time scale or switch the object off.
 */
#include "game/truck/cameras/spring_follow_camera.hpp"

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "game/common/messages.hpp"
#include "game/truck/cameras/follow_rules.hpp"

namespace game {

SpringFollowCamera::SpringFollowCamera() {
  on(msg::Forward, &SpringFollowCamera::Forward);
  on(msg::Backward, &SpringFollowCamera::Backward);
  on(msg::Zoom, &SpringFollowCamera::Zoom);
  on(msg::StopAudio, &SpringFollowCamera::StopAudio);
  on(msg::ResumeAudio, &SpringFollowCamera::ResumeAudio);
  on(msg::LookAtMe, &SpringFollowCamera::LookAtMe);
  on(msg::rotate, &SpringFollowCamera::rotate);
  on(msg::TotalDamage, &SpringFollowCamera::TotalDamage);
  on(msg::PlayRaceEndSound, &SpringFollowCamera::PlayRaceEndSound);
}

void SpringFollowCamera::start() {
  camerazoom = 1;
  MyAudio = game_object().get_component<engine::AudioSource>();
  MyRig = game_object().get_component<engine::Rigidbody>();
  MyTransform = transform();
  const int width = engine::Screen::width();
  BackwardPos = camera::backward_pos(width);
  iPadAdjustment = camera::ipad_adjustment(width);
  if (auto* lens = game_object().get_component<engine::Camera>())
    lens->field_of_view = camera::field_of_view(iPadAdjustment);
  // The target has to be set by now for the speed lead to find its body; without one fixed_update
  // takes the speed as 0.
  if (const engine::GameObject* truck = target.get()) CarRigid = truck->get_component<engine::Rigidbody>();
}

void SpringFollowCamera::fixed_update() {
  // Tested before the target, so a frozen camera neither moves nor warns when its truck is gone.
  if (carexploded) return;
  engine::GameObject* truck = target.get();
  if (!truck) {
    // A scene without its truck (or one whose truck is gone) keeps the camera where it is.
    if (!warned_no_target_) engine::log::warning("SpringFollowCamera has no target to follow");
    // Keeps the warning to one, as this branch runs again on each physics step.
    warned_no_target_ = true;
    return;
  }
  if (GoingForward) {
    // A truck without a body has no speed to lead by.
    const engine::Rigidbody* body = CarRigid.get();
    const float z_velocity = body ? body->velocity().z : 0.0f;
    // Recomputed each step while the lead is on, overwriting whichdirection. With the career rule
    // a velocity of 37 gives 3.7 and an offset of -3, so the camera aims 3 ahead.
    CarSpeed = camera::car_speed(z_velocity, lead_rule());
    whichdirection = camera::speed_lead(z_velocity, lead_rule());
  }
  const engine::Vec3 truck_pos = truck->transform().position();
  const engine::Vec3 here = transform().position();
  camera::FollowInput in;
  in.camera_y = here.y;
  in.camera_z = here.z;
  in.truck_y = truck_pos.y;
  in.truck_z = truck_pos.z;
  in.whichdirection = whichdirection;
  in.height = height;
  in.smoothTime = smoothTime;
  in.dt = engine::Time::fixed_delta_time();
  // Runs between filling the input and using it, so changes made to it here count in this same
  // step.
  adjust_follow(in);
  // The order of the velocities matters: the first belongs to the z spring and the second to the y
  // spring, against their names. Swapped, each spring would carry on with the other's speed.
  const camera::FollowResult r = camera::follow_step(in, yVelocity, zVelocity);
  followed(r);
  smoothTime2 = r.smoothTime2;
  const engine::Vec3 next(distance, r.y, r.z);
  // Without a body of its own the camera moves its transform.
  if (engine::Rigidbody* rig = MyRig.get()) {
    rig->move_position(next);
  } else {
    transform().set_position(next);
  }
}

void SpringFollowCamera::Forward() {
  GoingForward = true;
  // Drops a rear offset at once; the next physics step puts the speed lead in its place.
  whichdirection = 0;
}

void SpringFollowCamera::Backward() {
  // The lead must go off here, or the next physics step would overwrite the rear offset. The
  // offset is positive, so the camera aims 4 or 6 behind the truck.
  GoingForward = false;
  whichdirection = BackwardPos;
}

void SpringFollowCamera::Zoom() {
  if (engine::AudioSource* audio = MyAudio.get()) audio->play_one_shot(camerasound);
}

void SpringFollowCamera::StopAudio() {
  if (engine::AudioSource* audio = MyAudio.get()) audio->stop();
}

void SpringFollowCamera::ResumeAudio() {
  if (engine::AudioSource* audio = MyAudio.get()) audio->play();
}

void SpringFollowCamera::LookAtMe(engine::GameObject* what) {
  NewTarget = what;
  // Sent without a transform (the senders meant for the other camera variants) it cannot turn the
  // camera; it still freezes it, as the wreck it announces ends the follow either way.
  if (what) transform().look_at(what->transform().position());
  carexploded = true;
}

void SpringFollowCamera::rotate() { start_routine("rotate", WreckEnd()); }

void SpringFollowCamera::TotalDamage(int value) { start_routine("TotalDamage", Finish(value)); }

void SpringFollowCamera::PlayRaceEndSound() { start_routine("PlayRaceEndSound", EndMusicRoutine()); }

// Swaps whatever the source was playing for the end music, played once through. The audio is
// optional: without a source the freeze and the time reset still happen.
engine::Routine SpringFollowCamera::WreckEnd() {
  camerazoom = 1;
  if (engine::AudioSource* audio = MyAudio.get()) {
    audio->stop();
    audio->set_clip(EndMusic);
    audio->set_loop(false);
    audio->play();
  }
  carexploded = true;
  co_await engine::wait_seconds(1.0f);
  // Ends any slow motion still running a second after the wreck.
  engine::Time::set_time_scale(1.0f);
}

engine::Routine SpringFollowCamera::Finish(int value) {
  myvalueconverted = value;
  if (engine::AudioSource* audio = MyAudio.get()) audio->stop();
  // Set before the wait, so the camera stops at once and not a second later.
  carexploded = true;
  co_await engine::wait_seconds(1.0f);
  engine::Time::set_time_scale(1.0f);
}

engine::Routine SpringFollowCamera::EndMusicRoutine() {
  carexploded = true;
  // Played as a one-shot, which leaves the source's current clip in place, unlike WreckEnd.
  if (engine::AudioSource* audio = MyAudio.get()) audio->play_one_shot(EndMusic);
  co_await engine::wait_seconds(end_music_wait());
  // The follow view ends; the level controller's results stay on screen.
  game_object().set_active(false);
}

// Without end music the wait is 0, so EndMusicRoutine goes on to switch the object off with no
// pause for a clip.
float SpringFollowCamera::end_music_wait() const { return EndMusic ? EndMusic->length() : 0.0f; }

}  // namespace game
