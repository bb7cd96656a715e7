/*
 * Mirrors another truck's reported state on a local truck body. A state message only fills fields;
 * the next physics step applies them as pose and velocity, then runs the inherited force, wheel
 * and sound steps on top. Reaching the finish disables the component, while a wreck only freezes
 * the body.
 */
#include "game/truck/car_enemy_multiplayer.hpp"

#include "engine/core/log.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"

namespace game {

CarEnemyMultiPlayer::CarEnemyMultiPlayer() {
  on(msg::drivervalue, &CarEnemyMultiPlayer::drivervalue);
  on(msg::MyCars, &CarEnemyMultiPlayer::MyCars);
  on(msg::Detonate, &CarEnemyMultiPlayer::Detonate);
  on(msg::SetEnableUserInput, &CarEnemyMultiPlayer::SetEnableUserInput);
}

void CarEnemyMultiPlayer::start() {
  find_parts();
  setup_wheels(suspensionDistance, wheelRadius);
}

void CarEnemyMultiPlayer::drivervalue(const std::string& text) {
  const std::optional<older::DriverValue> d = older::parse_drivervalue(text);
  if (!d) {
    // The text comes from a peer, so control characters are escaped before they reach the log.
    engine::log::warning("CarEnemyMultiPlayer: drivervalue \"" + engine::escape_control(text) +
                         "\" is not seven numbers; the last state stays");
    return;
  }
  // Not cleared in this class: the last good state is applied again each step until a newer one
  // replaces it.
  gotmessage = true;
  posx = d->position.x;
  posy = d->position.y;
  posz = d->position.z;
  rotx = d->rotation.x;
  roty = 0;
  rotz = d->rotation.z;
  rotw = d->rotation.w;
  gotposition = d->position;
  gotrotation = d->rotation;
  gotvel = d->velocity;
}

void CarEnemyMultiPlayer::MyCars(const std::string& text) {
  const std::optional<int> row = older::parse_mycars(text);
  if (!row) {
    engine::log::warning("CarEnemyMultiPlayer: MyCars \"" + engine::escape_control(text) + "\" is not a number");
    return;
  }
  apply_row(*row);
}

void CarEnemyMultiPlayer::Detonate(const std::string&) {
  if (engine::Rigidbody* b = body()) b->set_is_kinematic(true);
  if (engine::AudioSource* a = audio()) a->stop();
  handbrake = 1;
}

void CarEnemyMultiPlayer::on_trigger_enter(engine::Collider& other) {
  // The latch makes the finish run once, even if further finish triggers are entered.
  if (other.game_object().tag != tag::Finish || finished_) return;
  finished_ = true;
  if (engine::AudioSource* a = audio()) a->stop();
  brake = motor = 0;
  set_enabled(false);
  if (engine::Rigidbody* b = body()) b->set_is_kinematic(true);
  handbrake = 1;
}

void CarEnemyMultiPlayer::fixed_update() {
  const float dt = engine::Time::fixed_delta_time();
  engine::Rigidbody* b = body();
  if (gotmessage) {
    transform().set_position_and_rotation(gotposition, gotrotation);
    // After a wreck the steps go on with a kinematic body, so the pose still applies but the
    // velocity is skipped.
    if (b && !b->is_kinematic()) b->set_velocity(gotvel);
  }
  // Comes after the pose so the lane also holds against a received position.
  lane_hold(older::kReplicaLaneX);
  drive_step(dt, false);
  update_wheels(dt, true);
  engine_sound();
}

}  // namespace game
