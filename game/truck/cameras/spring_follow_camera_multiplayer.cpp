/*
 * Keeps this camera level with the truck along z until `carexploded` is set, then circles the
 * truck from wherever the camera stood. `LookAtMe` sets that flag at once; `rotate` and
 * `TotalDamage` start routines that turn to the truck, wait a second and then set it. Nothing here
 * clears the flag, so the orbit goes on while the object lives.
 */
#include "game/truck/cameras/spring_follow_camera_multiplayer.hpp"

#include "engine/prefs/prefs.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/truck/cameras/follow_rules.hpp"

namespace game {

SpringFollowCameraMultiPlayer::SpringFollowCameraMultiPlayer() {
  on(msg::Forward, &SpringFollowCameraMultiPlayer::Forward);
  on(msg::Backward, &SpringFollowCameraMultiPlayer::Backward);
  on(msg::LookAtMe, &SpringFollowCameraMultiPlayer::LookAtMe);
  on(msg::rotate, &SpringFollowCameraMultiPlayer::rotate);
  // Sent with the truck's integer, which this camera does not take.
  on(msg::TotalDamage, &SpringFollowCameraMultiPlayer::TotalDamage);
}

void SpringFollowCameraMultiPlayer::start() {
  whichdirection = 5;
  for (const auto* card : {&gameover, &totaldamage})
    if (engine::ui::ScreenTexture* t = card->get()) t->set_enabled(false);
}

void SpringFollowCameraMultiPlayer::late_update() {
  engine::GameObject* truck = target.get();
  if (!truck) return;
  engine::Transform& t = transform();
  const engine::Vec3 at = truck->transform().position();
  // The orbit returns early, so the spring below never pulls against it. At 20 degrees per second
  // a full circle takes 18 seconds.
  if (carexploded) {
    t.rotate_around(at, engine::math::kUp, kOrbitDegreesPerSecond * engine::Time::delta_time());
    face_target();
    return;
  }
  engine::Vec3 p = t.position();
  // With the truck at z 20 and an offset of 5 the spring aims at 25. A truck z of exactly 0 skips
  // the spring and puts the camera at 0 at once.
  p.z = at.z == 0 ? 0.0f
                  : camera::spring(p.z, at.z + static_cast<float>(whichdirection), yVelocity, smoothTime,
                                   engine::Time::delta_time());
  t.set_position(p);
}

void SpringFollowCameraMultiPlayer::face_target() {
  if (engine::GameObject* truck = target.get()) transform().look_at(truck->transform().position());
}

void SpringFollowCameraMultiPlayer::LookAtMe() {
  carexploded = true;
  face_target();
}

void SpringFollowCameraMultiPlayer::rotate() { start_routine("rotate", WreckEnd()); }

void SpringFollowCameraMultiPlayer::TotalDamage() { start_routine("TotalDamage", Finish()); }

void SpringFollowCameraMultiPlayer::show(const engine::Ref<engine::ui::ScreenTexture>& card) {
  engine::ui::ScreenTexture* t = card.get();
  if (!t) return;
  t->set_enabled(true);
  engine::send(&t->game_object(), msg::FadeIn);
}

engine::Routine SpringFollowCameraMultiPlayer::WreckEnd() {
  face_target();
  co_await engine::wait_seconds(1);
  carexploded = true;
  engine::Time::set_time_scale(1);
  show(gameover);
  co_await engine::wait_seconds(10);
}

engine::Routine SpringFollowCameraMultiPlayer::Finish() {
  face_target();
  // Stored before the first wait, so the cash is written even if the routine is cut short during
  // its pauses.
  if (StoreCash) engine::prefs().set_int(keys::MyCash, handoff::Car::Cash);
  co_await engine::wait_seconds(1);
  carexploded = true;
  engine::Time::set_time_scale(1);
  show(totaldamage);
  co_await engine::wait_seconds(10);
}

}  // namespace game
