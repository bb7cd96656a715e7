// `Car`: the older player truck of the multiplayer level, one component that both drives (the
// older force model, older_truck.hpp) and holds the level rules: the class-wide level cash and
// crush count, the level clock, the pay for crushed cars, coins and high flights, the finish
// tally that reports the results row by row to the level controller, and the wreck.
//
// Its driver is the scene's on-screen pedals (`TorkMobileButtons`, held by a finger or their
// keys), read before each physics step. Its class-wide `Cash` and `carsleft` are its values part,
// `handoff::Car` in game/common. One class over two files: car.cpp (set-up, the physics step,
// messages, triggers, the airborne award) and car_end.cpp (the finish tally and the wreck).
#pragma once

#include "engine/core/engine.hpp"
#include "game/common/handoff.hpp"
#include "game/truck/older_truck.hpp"

namespace game {

class TorkDeckController;

class Car : public OlderTruck, public handoff::Car {
 public:
  using Clip = engine::AudioClipPtr;

  Car();

  // ---- references set by the scene
  Object CarDeck;             // the level controller's object
  Object camera1;             // the follow camera (with its audio source)
  engine::Template Points3D;  // the floating text: a cash label
  engine::Ref<engine::ParticleEmitter> Sparkles01, Sparkles02, FinishFireWorks, accelerationfire;
  engine::Template carfire;  // the wreck's fire
  Clip CoinSound, FinishFireWorksSND, scorecount, carexplode, carburning;

  // ---- level rules
  int CashEarned = 0;  // the "AddCash" sum of the level
  int cars = 0;        // objects tagged "Cars" right after creation
  float curseconds = 0;
  older::Clock clock;  // `seconds`, `minutes`, `hours`
  float distanceToGround = 0;
  float fireRate = 3, nextFire = 0;
  float resetTimer = 0, resetTime = 5;
  float myvalue = 0;
  float fireRate1 = 0.1f, nextFire1 = 0;

  void awake() override;
  void start() override;
  void update() override;
  void fixed_update() override;
  void on_trigger_enter(engine::Collider& other) override;

  // ---- messages
  void AddCash(int val);
  void CarDamaged();
  void Detonate();
  void SetEnableUserInput(bool on);

  // The tipped check, once per wheel off the ground.
  void Check_If_Car_Is_Flipped();

  bool finished() const { return end_ == End::Finish; }
  bool wrecked() const { return end_ == End::Wreck; }

 protected:
  void wheel_off_ground() override { Check_If_Car_Is_Flipped(); }

 private:
  enum class End { None, Finish, Wreck };

  engine::Routine FinishTally();
  engine::Routine DetonateRoutine();
  void read_pedals();
  void hold_still();
  void airborne_award();
  void sparkle();
  void ignore_object(engine::ObjectRef) {}

  End end_ = End::None;
  engine::Ref<TorkDeckController> gas_, brake_, left_, right_, handbrake_;
};

}  // namespace game
