/*
 * Turns gas, brake and steer inputs into torques and steer angles on four wheel colliders, and
 * corrects the body's velocity around them. The frame step fills the inputs for a player, sets the
 * engine sound, then applies the hold, the brake clearing and the finish stop. The physics step
 * goes in order through speed, rpm, gear, body forces, gas cut and wheels, each stage reading
 * fields the earlier ones wrote. An AI driver writes the same input fields, so both kinds of truck
 * share one path. Gear shifts and engine starts are timed routines that hold back the drive
 * through shared flags.
 */
#include "game/truck/tork_car_controller_v3.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/truck/cameras/tork_camera.hpp"
#include "game/truck/kit_rules.hpp"
#include "game/truck/kit_wheels.hpp"

namespace game {

using engine::Vec3;

namespace {
// Prints without padding zeros: 3000 becomes "3000.000000", then "3000.", then "3000". The point
// stops the zero search, so the zeros of the whole part stay.
std::string num(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

// The list is built on the first call, so code that runs during static initialisation can already
// register. Callers get the list itself and append to it.
std::vector<Tork_CarControllerV3::SpawnListener>& Tork_CarControllerV3::ai_spawn_listeners() {
  static std::vector<SpawnListener> l;
  return l;
}
std::vector<Tork_CarControllerV3::SpawnListener>& Tork_CarControllerV3::player_spawn_listeners() {
  static std::vector<SpawnListener> l;
  return l;
}

namespace {
std::vector<std::pair<std::uint64_t, Tork_CarControllerV3::SpawnListener>>& removable_player_listeners() {
  static std::vector<std::pair<std::uint64_t, Tork_CarControllerV3::SpawnListener>> l;
  return l;
}
}  // namespace

// Ids are counted up before use, so the first is 1, and no id is given out twice, even after its
// listener is removed.
std::uint64_t Tork_CarControllerV3::listen_player_spawns(SpawnListener l) {
  static std::uint64_t next = 0;
  removable_player_listeners().emplace_back(++next, std::move(l));
  return next;
}

// An id that is unknown or already removed matches nothing and changes nothing.
void Tork_CarControllerV3::stop_listening(std::uint64_t id) {
  auto& l = removable_player_listeners();
  std::erase_if(l, [id](const auto& e) { return e.first == id; });
}

Tork_CarControllerV3::Tork_CarControllerV3() { on("KillOrStartEngine", &Tork_CarControllerV3::KillOrStartEngine); }

void Tork_CarControllerV3::awake() {
  rigid = game_object().get_component<engine::Rigidbody>();
  // The low, fixed centre of mass replaces the one the body would otherwise have, so it has to be
  // set before the first physics step.
  if (engine::Rigidbody* r = rigid.get()) r->set_center_of_mass(centerOfMass);
  if (!engineClip) engineClip = sounds::engine_on();
  if (!engineStartClip) engineStartClip = sounds::engine_start();
  // A source assigned beforehand is kept with its own settings. A new one starts at volume 0, and
  // sounds() raises it once the engine runs.
  if (!engineSoundSource) {
    auto* src = game_object().add_component<engine::AudioSource>();
    src->set_clip(engineClip);
    src->set_loop(true);
    src->set_spatial_blend(1);
    src->set_min_distance(5);
    src->set_max_distance(80);
    src->set_volume(0);
    engineSoundSource = src;
  }
  // Both values are needed for drive: engineRunning opens the torque path in apply_wheels(), and
  // fuelInput multiplies the rpm target and the torque.
  if (runEngineAtAwake) {
    engineRunning = true;
    fuelInput = 1;
  }
}

void Tork_CarControllerV3::start() {
  // The driver marks the controller in its own awake(), before this runs.
  if (AIController) {
    automaticGear = true;
    IsArena = opponent::race_arena_scene(engine().scene_name());
    engine::log::debug("AI  Engine Tourque: " + num(engineTorque) + "===================");
  } else {
    engine::log::debug("Player  Engine Tourque: " + num(engineTorque) + "===================");
  }
  // The loop plays from here on, even with the engine off; sounds() mutes it by volume instead of
  // stopping it.
  if (engine::AudioSource* s = engineSoundSource.get()) s->play();
}

void Tork_CarControllerV3::on_enable() {
  currentGear = 0;
  announce();
}

// AIController as it stands at this moment picks the list. The permanent lists are walked in
// place, so a listener must not add to the one being walked.
void Tork_CarControllerV3::announce() {
  for (const SpawnListener& l : AIController ? ai_spawn_listeners() : player_spawn_listeners()) l(*this);
  if (AIController) return;
  // A copy: a listener may add or take back listeners.
  const auto removable = removable_player_listeners();
  for (const auto& [id, l] : removable) l(*this);
}

// Neither the range nor a shift already under way is checked here; change_gear() clamps the gear
// when its delay is over.
void Tork_CarControllerV3::ShiftTo(int gear) { start_routine("ChangeGear", change_gear(gear)); }

void Tork_CarControllerV3::FakeChassisMovement(int d) {
  // An upward shift draws a lean between -20 and -10 degrees, any other between 10 and 20, so the
  // sign tells the two apart.
  chassisVerticalLean = d >= 1 ? engine::random::range(-20.0f, -10.0f) : engine::random::range(10.0f, 20.0f);
  if (Tork_Chassis* chassis = MyChassis.get()) chassis->SetVerticalLean(chassisVerticalLean);
  for (engine::WheelCollider* w : {RearLeftWheelCollider.get(), RearRightWheelCollider.get()})
    if (w)
      if (auto* kit = w->game_object().get_component<Tork_WheelCollider>()) kit->FakeSkid();
}

// Signed metres per second along the nose, negative when rolling backwards, unlike `speed`, which
// is km/h and has no sign.
float Tork_CarControllerV3::forward_velocity() const {
  const engine::Rigidbody* r = rigid.get();
  return r ? glm::dot(r->velocity(), transform().forward()) : 0.0f;
}

// Both branches meet at 1.0 for x = 0.75. A stalled engine still gives 0.55, the red line (x = 1)
// gives 0.6, and the torque reaches zero at 1.375.
float Tork_CarControllerV3::torque_curve(float x) {
  x = std::max(x, 0.0f);
  if (x <= 0.75f) return 0.55f + 0.45f * std::sin(x / 0.75f * 1.5707963f);
  return std::max(0.0f, 1.0f - (x - 0.75f) * 1.6f);
}

float Tork_CarControllerV3::engine_pitch(float rpm, float max_rpm) {
  // With a maximum of 5000, a heard rpm of 500 gives 0.65 and 2500 gives 1.25. The floor of 1 on
  // the divisor guards against a zero maximum.
  return std::clamp(0.5f + rpm / std::max(max_rpm, 1.0f) * 1.5f, 0.5f, 2.0f);
}

float Tork_CarControllerV3::gear_top_speed(int gear) const {
  const int n = std::max(totalGears, 1);
  const int g = std::clamp(gear, 0, n - 1);
  // Five gears and a maxspeed of 40 give 8, 16, 24, 32 and 40 km/h. Gear -1 is clamped and shares
  // the first gear's 8.
  return maxspeed * static_cast<float>(g + 1) / static_cast<float>(n);
}

// ---- frame

void Tork_CarControllerV3::read_keys() {
  using engine::Input;
  using engine::KeyCode;
  // One axis serves both pedals, so gas and brake are never pressed together: -0.4 gives gas 0 and
  // brake 0.4.
  const float v = Input::get_axis("Vertical");
  gasInput = std::clamp(v, 0.0f, 1.0f);
  brakeInput = std::clamp(-v, 0.0f, 1.0f);
  steerInput = Input::get_axis("Horizontal");
  handbrakeInput = Input::key(KeyCode::Space) ? 1.0f : 0.0f;
  boostInput = Input::key(KeyCode::LeftShift) ? 2.5f : 1.0f;
  if (Input::key_down(KeyCode::I)) KillOrStartEngine();
  // Keys are ignored during a shift, so a second press cannot start another routine before the
  // first has set its gear.
  if (!automaticGear && !shifting) {
    if (Input::key_down(KeyCode::LeftControl) || Input::key_down(KeyCode::E)) {
      if (currentGear < totalGears - 1) start_routine("ChangeGear", change_gear(direction == -1 ? 0 : currentGear + 1));
    } else if (Input::key_down(KeyCode::Q)) {
      // From the keys, gear -1 can be reached only in an arena and only from gear 0.
      if (currentGear >= 1 || (IsArena && currentGear == 0)) start_routine("ChangeGear", change_gear(currentGear - 1));
    }
  }
}

void Tork_CarControllerV3::update() {
  engine::Rigidbody* body = rigid.get();
  if (!AIController) {
    if (!canControl) {
      gasInput = 0;
      brakeInput = 0;
      handbrakeInput = 1;
      boostInput = 1;
    } else if (Tork_Settings::controllerType == Tork_Settings::ControllerType::Keyboard) {
      read_keys();  // other control types: the kit's on-screen buttons feed it
    }
    if (IsArena && permanentGas) gasInput = 1;
  }
  sounds();

  // The hold returns before the brakes are cleared below, so they stay on for the physics steps,
  // and the finish stop is not reached while it lasts.
  if (!CanMove) {
    handbrakeInput = 1;
    brakeInput = 1;
    // Keeps falling, never rolls.
    if (body && !body->is_kinematic()) body->set_velocity(Vec3(0, body->velocity().y, 0));
    return;
  }
  // The driver writes its brake in the physics step, which runs before this; the template adds
  // the driver ahead of this controller, so the wheels take the driver's brake first.
  if (engine().scene_name() != "Menu") {
    handbrakeInput = 0;
    brakeInput = 0;
  }
  if (!IsArena) {
    handbrakeInput = 0;
    brakeInput = 0;
  }
  // Comes after the clearing above, or its brakes would be wiped in the same frame. fixed_update()
  // leaves cutGas alone while this flag is set, so the gas stays cut.
  if (StopRightAway) {
    handbrakeInput = 1;
    brakeInput = 1;
    cutGas = true;
    if (body && !body->is_kinematic()) body->set_velocity(opponent::finish_stop(body->velocity()));
  }
}

void Tork_CarControllerV3::sounds() {
  engine::AudioSource* s = engineSoundSource.get();
  if (!s) return;
  // Heard at half its rpm: pitch and volume follow FakeEngineRPM.
  s->set_pitch(engine_pitch(FakeEngineRPM, maxEngineRPM));
  // At a maximum of 5000, a heard rpm of 2500 gives 0.35 + 0.65 × 0.5 = 0.675. A stopped engine is
  // silent at once, though its rpm is still falling.
  s->set_volume(engineRunning ? std::clamp(0.35f + 0.65f * FakeEngineRPM / std::max(maxEngineRPM, 1.0f), 0.0f, 1.0f)
                              : 0.0f);
}

// ---- physics step

void Tork_CarControllerV3::fixed_update() {
  engine::Rigidbody* body = rigid.get();
  if (!body) return;
  const float dt = engine::Time::fixed_delta_time();
  // The whole velocity counts, falling included: 10 m/s in any direction reads as 36 km/h and acts
  // on gears, steering and the speed limit.
  speed = glm::length(body->velocity()) * 3.6f;
  // Without control the rpm and gear keep their last values, while the forces, the lane and the
  // brakes below still work.
  if (canControl) {
    engine_step(dt);
    gearbox_step();
  }
  anti_roll();
  stability_control(dt);
  // Rev limiter.
  if (engineRPM >= 1.05f * maxEngineRPM)
    cutGas = true;
  else if (!StopRightAway)
    cutGas = speed >= maxspeed;
  // Comes after the gas cut is decided, so the limiter acts on the wheels in the same step.
  apply_wheels(dt);
  // The lane: x = -4 every step. The sideways velocity goes too, or a knock would carry it
  // vx × step off the lane in every step until friction ate the push.
  if (!IsArena && AIController) {
    Vec3 p = transform().position();
    if (p.x != opponent::kLaneX) {
      p.x = opponent::kLaneX;
      transform().set_position(p);
    }
    if (!body->is_kinematic()) {
      const Vec3 v = body->velocity();
      if (v.x != 0) body->set_velocity(Vec3(0, v.y, v.z));
    }
  }
}

void Tork_CarControllerV3::engine_step(float dt) {
  const float fwd = forward_velocity();
  // The latch is updated first because reversing() is read further down here, in gearbox_step()
  // and in apply_wheels().
  reverse_.step(autoReverse, IsArena, brakeInput, speed, fwd);
  const float top = gear_top_speed(currentGear);
  // While reversing, the brake pedal is the throttle.
  const float input = reversing() ? brakeInput : gasInput;
  // The ratio may go to 1.1 so the limiter can trip: with 1000 to 5000 rpm the target reaches
  // 5400, above the 5250 at which gas is cut. Capped at 1.0 it never would.
  float r = minEngineRPM + (maxEngineRPM - minEngineRPM) * std::clamp(speed / std::max(top, 1.0f), 0.0f, 1.1f);
  // At a standstill in the first gear the clutch slips: the engine revs with the pedal.
  if (currentGear == 0) r = std::max(r, minEngineRPM + input * (maxEngineRPM - minEngineRPM) * 0.6f);
  // With the fuel off the target is 0, so the rpm runs down smoothly instead of dropping.
  r *= fuelInput;
  // Closes a share of the gap per step: at 0.02 s that is 0.16, so 1000 heading for 5000 becomes
  // 1640. The clamp keeps a long step from overshooting.
  engineRPM += (r - engineRPM) * std::clamp(8.0f * dt, 0.0f, 1.0f);
  FakeEngineRPM = 0.5f * engineRPM;
}

void Tork_CarControllerV3::gearbox_step() {
  if (!automaticGear || shifting || reversing()) return;
  // The shift points lie apart so the box does not hunt. With 8 km/h as the first gear's top, it
  // shifts up above 7.6 and back down below 5.6. Shifting up also needs gas; shifting down does
  // not.
  if (currentGear < totalGears - 1 && speed > gear_top_speed(currentGear) * 0.95f && gasInput > 0.1f)
    start_routine("ChangeGear", change_gear(currentGear + 1));
  else if (currentGear > 0 && speed < gear_top_speed(currentGear - 1) * 0.7f)
    start_routine("ChangeGear", change_gear(currentGear - 1));
}

// The old gear stays in force during the delay while `shifting` cuts the drive; the new one counts
// only afterwards. The clamp lets -1 through and stops at the last gear.
engine::Routine Tork_CarControllerV3::change_gear(int gear) {
  shifting = true;
  co_await engine::wait_seconds(gearShiftingDelay);
  currentGear = std::clamp(gear, -1, totalGears - 1);
  shifting = false;
}

void Tork_CarControllerV3::apply_wheels(float) {
  // The order matters: indices 0 and 1 are the front wheels that steer, 2 and 3 the rear ones that
  // take the handbrake. A missing wheel is skipped.
  engine::WheelCollider* w[4] = {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                                 RearLeftWheelCollider.get(), RearRightWheelCollider.get()};
  const bool drive = canControl && engineRunning && !shifting && !cutGas;
  const float input = reversing() ? brakeInput : gasInput;
  // Lower gears multiply the engine's torque more: 1.6 in the first down to 0.8 in the top gear.
  const int n = std::max(totalGears, 1);
  const float ratio = 1.6f - 0.8f * static_cast<float>(std::clamp(currentGear, 0, n - 1)) / std::max(n - 1, 1);
  // In first gear at 3750 of 5000 rpm with full gas, 3000 × 1.0 × 1.6 = 4800, so 1200 per wheel.
  // Reversing flips the sign and halves the torque.
  const float torque = drive ? engineTorque * torque_curve(engineRPM / std::max(maxEngineRPM, 1.0f)) * ratio *
                                   finalDriveRatio * input * fuelInput * (reversing() ? -0.5f : 1.0f) * boostInput
                             : 0.0f;
  // With the default values the limit is 35 degrees at rest, 23.5 at 50 km/h and 12 from 100 km/h
  // up. highspeedsteerAngleAtspeed is a divisor and must stay above zero.
  const float steer_limit = steerAngle + (highspeedsteerAngle - steerAngle) *
                                             std::clamp(speed / highspeedsteerAngleAtspeed, 0.0f, 1.0f);
  for (int i = 0; i < 4; ++i) {
    if (!w[i]) continue;
    w[i]->motor_torque = torque / 4;
    // While reversing, the pedal drives, so it must not brake as well.
    float brake = reversing() ? 0.0f : brakeTorque * std::clamp(brakeInput, 0.0f, 1.0f) / 4;
    // The larger of the two brakes wins; they do not add up. At 20000 the pedal gives each wheel
    // 5000 and the handbrake each rear wheel 10000.
    if (i >= 2) brake = std::max(brake, brakeTorque * std::clamp(handbrakeInput, 0.0f, 1.0f) / 2);
    w[i]->brake_torque = brake;
    if (i < 2) w[i]->steer_angle = std::clamp(steerInput, -1.0f, 1.0f) * steer_limit;
  }
  // Wheel models at their colliders.
  const engine::TransformRef* m[4] = {&FrontLeftWheelTransform, &FrontRightWheelTransform, &RearLeftWheelTransform,
                                      &RearRightWheelTransform};
  for (int i = 0; i < 4; ++i) {
    engine::Transform* t = m[i]->get();
    if (!t || !w[i]) continue;
    Vec3 p;
    engine::Quat q;
    w[i]->get_world_pose(p, q);
    t->set_position_and_rotation(p, q);
  }
}

void Tork_CarControllerV3::anti_roll() {
  engine::Rigidbody* body = rigid.get();
  if (!body || antiRoll <= 0) return;
  const std::pair<engine::WheelCollider*, engine::WheelCollider*> axles[2] = {
      {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get()},
      {RearLeftWheelCollider.get(), RearRightWheelCollider.get()}};
  for (auto [l, r] : axles) {
    if (!l || !r) continue;
    // A wheel in the air counts as fully extended, so the loaded side gets the full correction.
    const float travel_l = l->is_grounded() ? l->suspension_compression() : 0.0f;
    const float travel_r = r->is_grounded() ? r->suspension_compression() : 0.0f;
    // If the left side is 0.05 m more compressed, f is 400 N: the body is pushed up at the left
    // wheel and down at the right, against the roll.
    const float f = (travel_l - travel_r) * antiRoll;
    const Vec3 up = transform().up();
    if (l->is_grounded()) body->add_force_at_position(up * f, l->transform().position());
    if (r->is_grounded()) body->add_force_at_position(up * -f, r->transform().position());
  }
}

void Tork_CarControllerV3::stability_control(float dt) {
  engine::Rigidbody* body = rigid.get();
  // Only for AI trucks in side-view races; elsewhere the heading belongs to the steering.
  if (IsArena || !AIController || !body || body->is_kinematic()) return;
  if (std::fabs(body->velocity().z) < 1) return;  // standing: nothing to hold
  const Vec3 f = transform().forward();
  if (f.x * f.x + f.z * f.z < 1e-4f) return;  // nose straight up or down: no heading to correct
  // The line is the track's (world z), whichever way along it the nose points; `off` is measured
  // as if the nose pointed along +z (a half turn about up keeps the sense of a turn about up),
  // positive when the nose is off towards +x, where a positive turn about up takes it further.
  const float along = f.z >= 0 ? 1.0f : -1.0f;
  // A nose at x = 0.1, z = -1 is mirrored to x = -0.1, z = 1 and gives about -0.1, a small error
  // instead of nearly half a turn.
  const float off = std::atan2(f.x * along, f.z * along);  // radians
  Vec3 w = body->angular_velocity();
  // A damped spring on the heading: 0.1 rad off with no yaw rate changes it by -0.05 rad/s in a
  // 0.02 s step. Damping 10 is twice the square root of stiffness 25, the point where the nose
  // returns without swinging past; raising the stiffness alone makes it swing.
  w.y += (-laneHeadingStiffness * off - laneYawDamping * w.y) * dt;
  body->set_angular_velocity(w);
}

// ---- contacts

void Tork_CarControllerV3::on_collision_enter(const engine::Collision& c) {
  engine::Rigidbody* body = rigid.get();
  // Comes before the force threshold, so even a light touch stops the truck.
  if (body && !opponent::touches_freely(c.layer) && !body->is_kinematic()) {
    body->set_velocity(Vec3(0));
    body->set_angular_velocity(Vec3(0));
  }
  // Also guarantees a first contact for the code below.
  if (c.contacts.empty() || glm::length(c.relative_velocity) < minimumCollisionForce) return;
  const engine::ContactPoint& first = c.contacts.front();
  // A contact on the parent object's own collider makes no crash sound; without a parent, any
  // collider of the truck does.
  if (!crashClips.empty() && first.this_collider &&
      &first.this_collider->game_object() != (transform().parent() ? &transform().parent()->game_object() : nullptr)) {
    engine::GameObject* holder = engine().create_object("Crash Sound AudioSource");
    holder->transform().set_parent(&transform(), false);
    auto* src = holder->add_component<engine::AudioSource>();
    src->set_min_distance(5);
    src->set_max_distance(20);
    src->set_volume(maxCrashSoundVolume);
    src->set_clip(crashClips[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(crashClips.size())))]);
    if (!src->is_playing()) src->play();
    // Each crash has its own source, so sounds can overlap; a clip longer than 2 s is cut off.
    engine().destroy(holder, 2.0f);
  }
  if (useDamage) {
    const Vec3 n = first.normal;
    // A hit along the truck's up axis, such as landing on its wheels, weighs 0, and a level side
    // hit weighs 1. So a 10 m/s side impact straight along the normal passes the threshold of 5,
    // and a flat landing never does.
    const float weight = 1.0f - std::fabs(glm::dot(transform().up(), n));
    const Vec3 rel = c.relative_velocity * weight;
    const float len = glm::length(rel);
    if (len > 0 && len * std::fabs(glm::dot(n, rel / len)) >= minimumCollisionForce) repaired = false;
  }
  if (!AIController) {
    if (!carCamera) {
      carCamera = engine().find_object_of_type<Tork_Camera>();
    } else if (Tork_Camera* cam = carCamera.get()) {
      // The camera may be following another truck, whose view must not react to this one's hits.
      if (cam->playerCar.get() == &transform()) cam->Collision(c);
    }
  }
}

// ---- engine start and stop

void Tork_CarControllerV3::KillOrStartEngine() {
  // Stopping takes effect at once; starting goes through the delayed routine.
  if (engineRunning) {
    engineRunning = false;
    fuelInput = 0;
  } else {
    StartEngine();
  }
}

void Tork_CarControllerV3::StartEngine() { start_routine("StartEngineDelayed", StartEngineDelayed()); }

engine::Routine Tork_CarControllerV3::StartEngineDelayed() {
  // Off during the first second, so there is no drive and no engine loop under the start sound.
  // The second wait only lets that sound finish before its holder is destroyed.
  engineRunning = false;
  engine::GameObject* holder = engine().create_object("Engine Start AudioSource");
  holder->transform().set_parent(&transform(), false);
  auto* src = holder->add_component<engine::AudioSource>();
  src->set_clip(engineStartClip);
  src->play();
  co_await engine::wait_seconds(1);
  engineRunning = true;
  fuelInput = 1;
  co_await engine::wait_seconds(1);
  engine().destroy(holder);
}

void Tork_CarControllerV3::KillEngine() {
  engineRunning = false;
  fuelInput = 0;
}

// Does not touch the velocity itself: update() brings it down frame by frame once it sees the
// flag.
void Tork_CarControllerV3::RemoveVelocity() {
  StopRightAway = true;
  engineRunning = false;
  fuelInput = 0;
  engine::log::debug("StopRightAway is called");
}

}  // namespace game
