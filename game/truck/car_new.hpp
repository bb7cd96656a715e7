// `CarNew`: the rule component of the player's truck in the career stunt levels, beside the drive
// controller on the object tagged "Player": the truck body shown, mass and wheel size, the level
// clock, the pickups and hazards, the wheelies, the stunt logic, the finish and the wreck.
//
// Its class-wide `Cash` and `carsleft` are its values part, `handoff::CarNew` in game/common, so
// the subsystems that cannot include the truck reach the same two variables there. Here they
// read as `CarNew::Cash`. `Cash` is the level cash (the stored `MyCash` at the start plus what the
// truck pays itself); `carsleft`, despite its name, counts the cars crushed. The rules are plain
// functions in car_new_rules.hpp; this component measures the truck and applies them.
//
// One class over two files: car_new.cpp (set-up, messages, triggers, the clock, the stunt frame)
// and car_new_end.cpp (the finish and the wreck).
#pragma once

#include <vector>

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/particles.hpp"
#include "game/common/handoff.hpp"
#include "game/truck/car_new_rules.hpp"

namespace game {

class TorkCarControllerV2;

class CarNew : public engine::Behaviour, public handoff::CarNew {
 public:
  using Object = engine::Ref<engine::GameObject>;
  using Clip = engine::AudioClipPtr;

  CarNew();

  // ---- references set by the scene (the career truck template)
  std::vector<Object> MyCars;                                 // the thirteen bodies, truck index order
  Object WheelSize01, WheelSize02, WheelSize03, WheelSize04;  // the visible wheels
  engine::TransformRef ComPos;                                // the centre-of-mass marker, a child of the truck
  Object camera1;                                             // the follow camera
  Object CarDeck;                                             // the level controller's object
  engine::Ref<engine::ParticleEmitter> Sparkles01, Sparkles02;
  std::vector<Clip> CheeringSound;
  Clip CoinSound, EndRaceBrake, accelerationexplode, carexplode, carburning, FinishFireWorksSND, scorecount;
  engine::Ref<engine::AudioSource> EffectsAudio, AudienceAudio;
  engine::Template carfire;  // the wreck's fire, copied onto the body
  Object Explosion, FinishFireWorks;
  Object RotateTruckSprite, RotateTruckSprite2;  // turn-the-truck hints
  std::vector<Object> Flash;                     // the crowd's camera flashes along the track

  // ---- instance state
  int CurCar = 0;
  Object CarBody;
  int cars = 0;  // crushable cars of the level, from "carsCount"
  float curseconds = 0;
  career::LevelClock clock;  // `seconds` and `minutes` of the truck's own level clock
  bool queryUserInput = true;
  bool RaceDone = false;
  float myvalue = 0;         // crushed share, whole per cent
  int myvalueconverted = 0;  // stars, 0 before grading
  career::StuntState stunt;  // flight, flips, jump apex, tipped-over timer
  float nextFire1 = 0, fireRate1 = 0;
  int CurFlash = 0;
  bool MadeFlash = false;

  // ---- engine callbacks
  void awake() override;  // set-up, first half
  void start() override;  // set-up, second half
  void update() override;
  void fixed_update() override;
  void on_trigger_enter(engine::Collider& other) override;

  // ---- messages
  void carsCount(int val);
  void AddCash(int val);
  void CarDamaged(int val);
  void FrontWheely(float val);
  void BackWheely(float val);
  void LeftSideWheely(float val);
  void Detonate();
  void SetEnableUserInput(bool on);

  // ---- operations the scene may bind to controls
  void FlipCar();
  engine::Routine loadmenu();
  engine::Routine loadrestart();

  // ---- the end of the level (car_new_end.cpp); each runs once, the first excluding the other
  engine::Routine FinishRoutine();
  engine::Routine DetonateRoutine();
  virtual void MakeFlash();
  bool ended() const { return end_ != End::None; }

  // The class-wide level cash and crush count of this truck's own class (`CarNewEvent` keeps its
  // own pair): the component's code reads and writes them through these.
  virtual int& cash() { return handoff::CarNew::Cash; }
  virtual int& crushed() { return handoff::CarNew::carsleft; }

 protected:
  // ---- variation points of the event truck (`CarNewEvent`); the defaults are the career's
  // The physics step's hold on the track line: x = 0, and a fall through the ground rescued.
  virtual void pin_to_track(engine::Vec3& position);
  // Where "AddCash" goes on to: "SmashedParts" to the level controller.
  virtual void forward_cash(int val);
  // Whether the truck's own level clock runs this step.
  virtual bool clock_running() const { return queryUserInput && !RaceDone; }
  // After the frame's stunt logic and flash attempt.
  virtual void after_stunt_frame() {}
  // The finish, once: the career's routine.
  virtual void start_finish();
  // The wreck's first step, its boost message, its saving after "DisableWheelsFlyStuff", and the
  // argument of its "LookAtMe".
  virtual void wreck_begin() { RaceDone = true; }
  virtual bool wreck_sends_boost_off() const { return true; }
  virtual void wreck_saved() {}
  virtual engine::Value look_at_me_value() const;
  // For a subclass's own finish routine: the end is taken (false when it was already).
  bool take_end_by_finish();
  engine::AudioSource* own_audio() const { return audio_.get(); }
  void stop_engine();  // the drive controller's engine, whatever its state

 private:
  enum class End { None, Finish, Wreck };

  void wheelie(career::Wheelie kind, float val);
  void reward_effects();  // sparkles and a random cheer
  void stunt_frame();
  void start_wreck();
  void ignore_object(engine::ObjectRef) {}

  engine::Ref<engine::AudioSource> audio_;
  engine::Ref<engine::Rigidbody> body_;
  End end_ = End::None;
};

}  // namespace game
