// `Tork_CarControllerV3`: the race opponent's drive controller, a vehicle model of our own on four
// wheel colliders: an engine whose torque follows a curve over its rpm range, an automatic
// gearbox with timed shifts, a rev limiter, brakes and handbrake, speed-dependent steering and an
// anti-roll bar. `engineTorque`, `brakeTorque`, `minEngineRPM`/`maxEngineRPM` and `maxspeed`
// (km/h) govern acceleration, braking and top speed; the level controller writes them.
//
// The game adds a hold before the start (`CanMove`), a stop after the finish (`StopRightAway`),
// the lane x = -4 in side-view races, a contact rule (anything off layers 8, 9 and 13 stops it
// dead) and an engine heard at half its rpm. The class also drives a player's car by the keys
// when no driver (`Tork_AICarController`) takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "game/truck/opponent_rules.hpp"

namespace game {

class Tork_Camera;
class Tork_Chassis;

class Tork_CarControllerV3 : public engine::Behaviour {
 public:
  // ---- the opponent logic
  bool CanMove = false;        // may move; held until then
  bool StopRightAway = false;  // the race is over: braked to a stop
  bool AIController = false;   // driven by Tork_AICarController
  bool IsArena = false;
  bool canControl = false;
  bool runEngineAtAwake = false, engineRunning = false;
  float fuelInput = 0;
  float gasInput = 0, brakeInput = 0, handbrakeInput = 0, steerInput = 0, boostInput = 1;
  bool cutGas = false;
  float engineRPM = 0;
  float FakeEngineRPM = 0;  // as heard: half of engineRPM
  float speed = 0;          // km/h: 3.6 × the body's speed in m/s
  int direction = 1;
  // Written by the level controller when it picks and starts the opponent.
  float engineTorque = 3000, brakeTorque = 20000, maxEngineRPM = 5000, minEngineRPM = 1000, maxspeed = 40;
  int currentGear = 0;
  engine::Ref<engine::Rigidbody> rigid;
  float minimumCollisionForce = 5, damageMultiplier = 1, maximumDamage = 0.5f;
  bool useDamage = false, repaired = true;
  engine::Ref<Tork_Camera> carCamera;

  // ---- the vehicle (template values)
  engine::Ref<engine::WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
      RearRightWheelCollider;
  engine::TransformRef FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
      RearRightWheelTransform;
  engine::Vec3 centerOfMass{0, 0.3f, 0};
  bool automaticGear = true;
  bool autoReverse = false;
  bool permanentGas = false;
  int totalGears = 5;
  float gearShiftingDelay = 0.35f;  // s without drive while a gear changes
  float steerAngle = 35, highspeedsteerAngle = 12, highspeedsteerAngleAtspeed = 100;  // degrees, km/h
  float antiRoll = 8000;  // N per m of compression difference across an axle
  // The final drive: wheel torque per N m out of the gearbox. A template on larger tyres raises
  // it with the radius, so the same engine pulls the truck as hard.
  float finalDriveRatio = 1;
  // Stability control in a side-view race, where the lane holds the truck to the track's line: a
  // heading left off that line after a landing would drag its tyres sideways for the rest of the
  // race. It is turned back (1/s², per radian off the line) and its yaw rate damped (1/s).
  float laneHeadingStiffness = 25, laneYawDamping = 10;
  bool shifting = false;  // a timed shift is under way (the kit's changingGear)
  // The kit's gear-shift jolt (the on-screen gear buttons): the chassis pitched, the rear wheels'
  // kit colliders (`Tork_WheelCollider` beside the rear wheel colliders) skidding.
  engine::Ref<Tork_Chassis> MyChassis;
  float chassisVerticalLean = 0;  // degrees, the last jolt's drawn lean
  bool reversing() const { return reverse_.reversing; }

  // ---- sounds
  engine::AudioClipPtr engineStartClip, engineClip;
  std::vector<engine::AudioClipPtr> crashClips;
  float maxCrashSoundVolume = 1;
  engine::Ref<engine::AudioSource> engineSoundSource;

  // Listeners told of every controller that is switched on (AI or player).
  using SpawnListener = std::function<void(Tork_CarControllerV3&)>;
  static std::vector<SpawnListener>& ai_spawn_listeners();
  static std::vector<SpawnListener>& player_spawn_listeners();
  // A listener of player-driven announcements that can be taken back (a component that lives
  // shorter than the program). 0 is never an id.
  static std::uint64_t listen_player_spawns(SpawnListener l);
  static void stop_listening(std::uint64_t id);

  Tork_CarControllerV3();
  void awake() override;
  void start() override;
  void on_enable() override;
  void update() override;
  void fixed_update() override;
  void on_collision_enter(const engine::Collision& c) override;

  void KillOrStartEngine();
  void StartEngine();
  engine::Routine StartEngineDelayed();
  void KillEngine();
  void RemoveVelocity();
  // The jolt: a lean drawn for d >= 1 (up) or below (down), the chassis's pitch, both rear
  // wheels' skid.
  void FakeChassisMovement(int d);
  // The kit's timed shift to `gear`.
  void ShiftTo(int gear);

  // The torque share at an engine speed (0..1 of `maxEngineRPM`): rising to its top at 0.75 and
  // falling past the red line.
  static float torque_curve(float rpm_ratio);
  // The engine sound's pitch for the rpm it is heard at (FakeEngineRPM).
  static float engine_pitch(float heard_rpm, float max_rpm);
  // The top speed of a gear (km/h), the last one at `maxspeed`.
  float gear_top_speed(int gear) const;

 private:
  void read_keys();
  void engine_step(float dt);
  void gearbox_step();
  engine::Routine change_gear(int gear);
  void apply_wheels(float dt);
  void anti_roll();
  void stability_control(float dt);
  void sounds();
  void announce();
  float forward_velocity() const;

  opponent::ReverseLatch reverse_;
};

}  // namespace game
