// Touch dual-stick driving of the arenas, on the engine's touch controller: the left stick gives
// gas, brake, steering and the arena heading; the right stick, while the left is held, the four
// stunt leans. `DemoDualStickShooterCharaVx` sits on an object under the truck;
// `DemoDualStickShooterGameVx` on a scene object owns the touch controller and calls it each frame.
// On a desktop the keys move the sticks: arrows or W, A, S, D the left, I, J, K, L the right.
//
// The kit's shooter leftovers (weapon zones 3 to 9, the help pop-up, the escape-key menu load)
// have no effect on the truck and are left out.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

// One stick as the driving reads it.
struct StickReading {
  bool pressed = false;
  engine::Vec2 vector{0};  // x right, y up, length at most 1
  float angle = 0;         // degrees clockwise from straight up
};
StickReading read_stick(const engine::ui::TouchStick* stick);
// A stick pushed by keys (up, down, left, right held), as a full deflection.
StickReading key_stick(bool up, bool down, bool left, bool right);

namespace dual_stick {
// The stick is pressed and deflected past d on either axis.
bool deflected(const StickReading& s, float d);
// Damped step of an angle (degrees).
float DampAngle(float cur, float target, float smoothingTime, float maxSpeed, float dt);
}  // namespace dual_stick

class DemoDualStickShooterGameVx;

class DemoDualStickShooterCharaVx : public engine::Behaviour {
 public:
  engine::Ref<TorkCarControllerV2> CurCarController;
  engine::TransformRef CarTransform;
  bool InCar = false, GameOver = false;
  bool useAccelerometerForSteer = false;
  float GameOrient = 0;    // degrees added to every target
  float CurCarOrient = 0;  // the damped stick angle
  float turnInput = 0;     // target heading
  float CurRotation = 0;   // commanded heading
  float CarVel = 0;
  float angleSmoothingTime = 0.6f;
  float turnMaxSpeed = 400;  // degrees per second
  float turnSpeed = 50000;   // the arenas set 6: 50000 would hold the heading still
  bool UsingRightStick = false;

  void awake() override;
  void start() override;
  void Init(DemoDualStickShooterGameVx& game);
  // One frame of driving from the two sticks.
  void ControlByTouch(const StickReading& walk, const StickReading& fire, float camOrbitalAngle, float dt);
};

class DemoDualStickShooterGameVx : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::TouchController> ctrl;
  engine::Ref<DemoDualStickShooterCharaVx> player;
  float camOrbitalAngle = 0;
  bool GameOver = false;
  bool keys = true;  // the desktop keys move the sticks

  void start() override;
  void update() override;
  void SetGameOver() { GameOver = true; }
};

}  // namespace game
