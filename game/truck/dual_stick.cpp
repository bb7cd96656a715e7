/*
 * Turns two stick readings into truck commands once a frame. `update` reads the touch sticks, lets
 * keys stand in for a stick that is not pressed, and passes both to `ControlByTouch`, which writes
 * gas, brake, steer and `CurCarRotation` to the controller `awake` found on the parent. The
 * heading passes two filters: `DampAngle` moves `CurCarOrient` towards the stick's angle, then
 * `CurRotation` eases towards `turnInput`, and the remaining gap sets the steer.
 */
#include "game/truck/dual_stick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"

namespace game {

namespace m = engine::math;
using engine::Vec2;

StickReading read_stick(const engine::ui::TouchStick* stick) {
  StickReading r;
  if (!stick || !stick->enabled()) return r;
  r.pressed = stick->pressed();
  r.vector = stick->vector();
  r.angle = stick->angle();
  return r;
}

StickReading key_stick(bool up, bool down, bool left, bool right) {
  StickReading r;
  Vec2 v((right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f));
  // Opposite keys cancel, so left and right together read as not pressed; returning here also
  // keeps a zero vector out of the normalisation, which would divide by zero.
  if (v == Vec2(0)) return r;
  r.pressed = true;
  r.vector = glm::normalize(v);
  // With x before y the angle runs clockwise from up: right (1, 0) gives 90, and left gives -90,
  // which becomes 270.
  float a = glm::degrees(std::atan2(r.vector.x, r.vector.y));
  if (a < 0) a += 360;
  r.angle = a;
  return r;
}

namespace dual_stick {

bool deflected(const StickReading& s, float d) {
  return s.pressed && (s.vector.y > d || s.vector.x > d || s.vector.y < -d || s.vector.x < -d);
}

float DampAngle(float cur, float target, float smoothingTime, float maxSpeed, float dt) {
  float d = m::delta_angle(cur, target);
  // With `smoothingTime` 0.6, s is 0.12 seconds: a step of 0.02 covers a sixth of the gap, so 90
  // degrees gives 15, which `maxSpeed` 400 cuts to 8. A `smoothingTime` of 0 skips the division.
  const float s = 0.2f * smoothingTime;
  if (dt < s) d = d * dt / s;
  d = std::clamp(d, -maxSpeed * dt, maxSpeed * dt);
  return cur + d;
}

}  // namespace dual_stick

void DemoDualStickShooterCharaVx::awake() {
  InCar = true;
  if (engine::Transform* parent = transform().parent()) {
    CurCarController = parent->game_object().get_component<TorkCarControllerV2>();
    CarTransform = parent;
    // The kit takes the y of the rotation's quaternion (a number in -1..1) as degrees.
    if (CurRotation == 0) CurRotation = parent->rotation().y;
  }
  if (TorkCarControllerV2* car = CurCarController.get()) car->CurCarRotation = GameOrient;
}

void DemoDualStickShooterCharaVx::start() { useAccelerometerForSteer = false; }

void DemoDualStickShooterCharaVx::Init(DemoDualStickShooterGameVx&) {}

void DemoDualStickShooterCharaVx::ControlByTouch(const StickReading& walk, const StickReading& fire,
                                                 float camOrbitalAngle, float dt) {
  // Returning here writes nothing, so the controller keeps its last gas, brake and steer.
  if (!enabled() || !InCar || GameOver) return;
  TorkCarControllerV2* car = CurCarController.get();
  if (!car) return;
  TorkDeckController* gas = car->gasPedal.get();
  if (dual_stick::deflected(walk, 0.1f)) {
    // The axes are summed, so a full diagonal (0.71, 0.71) clamps to full gas, while (0.12, 0.05)
    // adds up to 0.17 and still brakes.
    const float mag = std::clamp(std::fabs(walk.vector.y) + std::fabs(walk.vector.x), 0.0f, 1.0f);
    if (mag <= 0.2f) {
      car->brakeInput = 1;
      if (gas) gas->input = 0;
    } else {
      car->brakeInput = 0;
      if (gas) gas->input = mag;
    }
    if (car->canControl && dual_stick::deflected(walk, 0.2f)) {
      CurCarOrient = dual_stick::DampAngle(CurCarOrient, walk.angle + camOrbitalAngle, angleSmoothingTime, turnMaxSpeed,
                                           dt);
      turnInput = CurCarOrient + GameOrient;
      // The smoothing time scales with the frame time: `turnSpeed` 6 at 0.02 seconds gives 0.12
      // seconds. `CarVel` carries the smoothing's velocity between calls.
      CurRotation = m::smooth_damp(CurRotation, turnInput, CarVel, dt * turnSpeed, dt);
      car->CurCarRotation = CurRotation;
    }
    if (!useAccelerometerForSteer)
      car->steerInput = std::clamp(m::delta_angle(CurRotation, turnInput) / 70.0f, -1.0f, 1.0f);
  } else {
    if (gas) gas->input = 0;
    car->brakeInput = 1;
    if (!useAccelerometerForSteer)
      car->steerInput = m::move_towards(car->steerInput, 0.0f, 5.0f * engine::Time::fixed_delta_time());
  }
  UsingRightStick = false;
  const bool both = fire.pressed && walk.pressed;
  // Each call runs either the lean or its reset, so releasing either stick resets all four leans.
  const auto lean = [&](bool on, void (TorkCarControllerV2::*act)(), void (TorkCarControllerV2::*reset)()) {
    if (both && on) {
      (car->*act)();
      UsingRightStick = true;
    } else {
      (car->*reset)();
    }
  };
  // The stick's length is at most 1, so two axes cannot both pass 0.95; a key diagonal gives 0.71
  // on each and starts no lean.
  lean(fire.vector.y > 0.95f, &TorkCarControllerV2::CatWalk, &TorkCarControllerV2::ResetCatWalk);
  lean(fire.vector.y < -0.95f, &TorkCarControllerV2::ReverseCatWalk, &TorkCarControllerV2::ResetReverseCatWalk);
  lean(fire.vector.x > 0.95f, &TorkCarControllerV2::RightSideWalk, &TorkCarControllerV2::ResetRightSideWalk);
  lean(fire.vector.x < -0.95f, &TorkCarControllerV2::LeftSideWalk, &TorkCarControllerV2::ResetLeftSideWalk);
}

void DemoDualStickShooterGameVx::start() {
  if (!ctrl) ctrl = game_object().get_component<engine::ui::TouchController>();
  if (DemoDualStickShooterCharaVx* p = player.get()) p->Init(*this);
}

void DemoDualStickShooterGameVx::update() {
  engine::ui::TouchController* c = ctrl.get();
  DemoDualStickShooterCharaVx* p = player.get();
  if (!c || !p) return;
  StickReading walk = read_stick(c->stick(0));
  StickReading fire = read_stick(c->stick(1));
  if (keys) {
    using engine::Input;
    using K = engine::KeyCode;
    const StickReading kw = key_stick(
        Input::key(K::UpArrow) || Input::key(K::W), Input::key(K::DownArrow) || Input::key(K::S),
        Input::key(K::LeftArrow) || Input::key(K::A), Input::key(K::RightArrow) || Input::key(K::D));
    const StickReading kf = key_stick(Input::key(K::I), Input::key(K::K), Input::key(K::J), Input::key(K::L));
    if (!walk.pressed && kw.pressed) walk = kw;
    if (!fire.pressed && kf.pressed) fire = kf;
  }
  p->ControlByTouch(walk, fire, camOrbitalAngle, engine::Time::delta_time());
  if (GameOver) {
    if (auto* s = c->stick(0)) s->set_enabled(false);
    if (auto* s = c->stick(1)) s->set_enabled(false);
    if (auto* z = c->zone(0)) z->set_enabled(false);
    if (auto* z = c->zone(1)) z->set_enabled(false);
  }
}

}  // namespace game
