// TorkCarControllerV2: the drive controller of the player's truck (tag "Player"). It turns pedal,
// stick, tilt and key input into wheel-collider torque, braking and steering, runs the engine and
// the automatic gearbox, and hosts the game's own work on the truck: the crush pipeline under the
// wheels, stunt and start judging, boost, the stunt leans and the arena heading control.
//
// The work is split over several files, all of this one class:
//   tork_car_controller_v2.cpp   set-up, the frame and physics-step order, engine, brakes, gears
//   tork_car_input.cpp           the input readers, steering wheel, keys, stunt leans, engine start
//   tork_car_presentation.cpp    sounds, lights, ground material, camber, chassis lean, own damage
//   tork_car_crush.cpp           WheelAlign: what lies under each wheel
//   tork_car_stunts.cpp          anti-roll, jump, wheelie and start judging, the dashboard
//   tork_car_boost.cpp           boost, flames and wheel smoke
// The hooks of the last four are called from the fixed places in the frame and physics order
// below.
//
// Units: torque in N m, `speed` in the game's unit (3 x the body's speed in m/s), angles in
// degrees, angular velocities in rad/s, times in seconds of game time.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "game/truck/dashboard.hpp"
#include "game/truck/input_rules.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/stunt_rules.hpp"

namespace game {

class TorkCarControllerV2 : public engine::Behaviour {
 public:
  enum class MobileGUIType { UIController = 0, DeckController = 1 };
  enum class DashboardType { UIDashboard = 0, DeckDashboard = 1 };
  enum class WheelType { FWD = 0, RWD = 1, AWD = 2 };
  enum class GroundMaterial { Asphalt = 0, Grass = 1, Sand = 2 };

  TorkCarControllerV2();

  // ---- References and parts of the truck ("scene" values are set by the scene builder)
  engine::Ref<engine::Rigidbody> rigid;  // found on the truck at set-up
  engine::TransformRef MyTransform;      // the truck's own transform, taken at set-up
  // scene: the visible wheels (children of the truck; a torn-off one reads empty)
  engine::TransformRef FrontLeftWheelTransform;
  engine::TransformRef FrontRightWheelTransform;
  engine::TransformRef RearLeftWheelTransform;
  engine::TransformRef RearRightWheelTransform;
  // scene: the four driven and steered wheels every drive rule uses
  engine::Ref<engine::WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
      RearRightWheelCollider;
  // Every wheel under the truck, at set-up; a wheel destroyed later reads empty.
  std::vector<engine::Ref<engine::WheelCollider>> allWheelColliders;
  std::vector<engine::TransformRef> ExtraRearWheelsTransform;               // scene, may be empty
  std::vector<engine::Ref<engine::WheelCollider>> ExtraRearWheelsCollider;  // scene, may be empty
  bool applyEngineTorqueToExtraRearWheelColliders = true;
  std::vector<engine::Ref<engine::GameObject>> Suspensions;  // scene: the animated struts ("MMax")
  engine::Ref<engine::GameObject> chassis;                   // scene, may be absent
  engine::TransformRef COM;                                  // scene
  engine::TransformRef SteeringWheel;                        // scene
  engine::Ref<engine::GameObject> MyCamera;                  // scene: gets "Forward" and "Backward"
  // Pedals of the widget kit, and the same for the other UI system; the boost ones may be absent.
  engine::Ref<TorkDeckController> gasPedal, brakePedal, leftArrow, rightArrow, handbrakeGui, boostGui;
  engine::Ref<TorkUIController> gasPedalUI, brakePedalUI, leftArrowUI, rightArrowUI, handbrakeUI, boostUI;
  engine::Ref<engine::AudioSource> MyAudio;                           // the truck's own source, found at set-up
  engine::Ref<engine::AudioSource> MetalBendingSource;                // scene: the crush sound
  engine::Ref<engine::ParticleEmitter> FlameEmitter, FlameEmitter02;  // scene: exhaust flames
  engine::AudioClipPtr FlameSound;                                    // scene
  // Dashboard: the scene's dashboard inputs (found at set-up when `dashBoard` is set) and the
  // needles it hands over.
  engine::Ref<TorkDashboardInputs> UIInputs;
  engine::TransformRef RPMNeedle;
  engine::TransformRef KMHNeedle;
  engine::Ref<engine::GameObject> RPMNeedleDeck, KMHNeedleDeck;
  std::vector<engine::Ref<engine::Light>> headLights, brakeLights, reverseLights;  // scene
  bool headLightsOn = false;

  // ---- Control configuration
  bool mobileController = false;  // touch pedals instead of keys
  MobileGUIType _mobileControllerType = MobileGUIType::UIController;
  bool autoFindButtons = true;
  bool dashBoard = false;
  DashboardType _dashboardType = DashboardType::UIDashboard;
  bool useAccelerometerForSteer = false;
  bool steeringWheelControl = false;  // set in arenas: heading control instead of arrows
  float gyroTiltMultiplier = 2;
  WheelType _wheelTypeChoise = WheelType::RWD;
  bool canControl = true;
  bool runEngineAtAwake = true;
  bool engineRunning = false;
  bool engineStarting = false;
  bool canEngineStall = true;
  bool autoReverse = false;
  bool automaticGear = true;
  bool canGoReverseNow = false;

  // ---- Drive values
  float engineTorque = 2500;   // replaced at set-up and by the launch rule each step
  float OriginalTourqe = 0;    // the truck's own torque after its floor
  float TrouqeHelper = 20000;  // launch torque below speed 10
  float maxEngineRPM = 8000;
  float minEngineRPM = 1000;
  float brake = 4000;  // brake torque
  float maxspeed = 220;
  float SpinSpeed = 0;                           // arena heading-following rate, from the event table
  std::vector<engine::Curve> engineTorqueCurve;  // scene: one per gear, evaluated at `speed`
  std::vector<float> gearSpeed;                  // scene: each gear's top speed
  int totalGears = 6;
  float steerAngle = 40;
  float defSteerAngle = 40;
  float highspeedsteerAngle = 10;
  float highspeedsteerAngleAtspeed = 100;
  float antiRoll = 10000;
  bool useDifferential = true;
  float differentialRatioLeft = 1, differentialRatioRight = 1, differentialDifference = 0;

  // ---- Live state
  float speed = 0;
  float acceleration = 0;
  float lastVelocity = 0;  // truck-local forward velocity of the previous step, m/s
  float engineRPM = 0;
  int currentGear = 0;
  bool changingGear = false;
  bool reversing = false;
  float gasInput = 0, brakeInput = 0, clutchInput = 0, handbrakeInput = 0;
  float steerInput = 0;  // -1..1
  float fuelInput = 1;   // 1 while the engine runs
  float boostInput = 1;  // torque multiplier
  // Target of the upright correction: x and z follow the truck, w stays the set-up rotation's.
  // Kept as the raw parts; the correction normalises a copy.
  engine::Quat targetRot{1, 0, 0, 0};

  // ---- The game's fields
  int CurCar = 0;  // as stored; tables index it through safe_truck_index
  bool Dead = false;
  bool Event = false, IsRacing = false, IsArena = false;
  bool HighQualityDevice = false;
  int DeviceRate = 1;
  bool IsForward = false, RemovedBoostPurchase = false;
  float CurCarRotation = 0, SmoothCurCarRotation = 0;  // arena heading, degrees
  float myVerticalLean01 = 0, myVerticalLean02 = 0, myVerticalLean03 = 0, myVerticalLean04 = 0;
  bool IsBoost = false;
  float BoostTimer = 0, BoostResetTimer = 0;
  bool JumpCycleEnded = false;
  bool useDamage = true;
  GroundMaterial _groundMaterial = GroundMaterial::Asphalt;
  // Visual spin of the wheel models, degrees: the four main wheels and each extra rear wheel.
  float _rotationValueFL = 0, _rotationValueFR = 0, _rotationValueRL = 0, _rotationValueRR = 0;
  std::vector<float> rotationValueExtra;
  // Crush check: the earliest game time of the next check, the car under the wheel now and the
  // one whose dents CarDeformCounter counts (high-quality path), the last sphere overlap.
  float DeformingTimer = 0;
  engine::Ref<engine::GameObject> CurHitGO;
  engine::Ref<engine::GameObject> PreHitGO;
  int CarDeformCounter = 0;
  std::vector<engine::Ref<engine::Collider>> AllCol;

  // ---- Input state
  bool MadeFlameSound = false;
  float steeringWheelsteerAngle = 0;
  bool steeringWheelIsTouching = false;
  float steeringWheelOldAngle = 0;
  int touchId = -1;
  engine::Vec2 touchPos{0};
  drive::ScreenRect steeringWheelTextureRect;
  engine::Vec2 steeringWheelWheelCenter{0};
  float _steeringWheelGuiScale = 0;
  float steeringWheelMaximumsteerAngle = 180;
  float steeringWheelGuiScale = 256;
  float steeringWheelXOffset = 30;
  float steeringWheelYOffset = 30;
  float steeringWheelResetPosspeed = 200;  // degrees per second

  // ---- Stunt judging: the wheel-up flags (every frame) and the wheelies
  bool FrontLeftUp = false, FrontRightUp = false, BackLeftUp = false, BackRightUp = false;
  // Seconds in each pose, and seconds beyond its threshold (the reported value).
  float FrontWheelyTimer = 0, BackWheelyTimer = 0, LeftSideWheelyTimer = 0, RightSideWheelyTimer = 0;
  float FrontWheelyReward = 0, BackWheelyReward = 0, LeftSideWheelyReward = 0, RightSideWheelyReward = 0;

  // ---- Stunt judging: the jump cycle of side-view races (times are game time)
  bool NewJump = false;    // a jump has just begun; taken up in the next judged step
  bool InJump = false;     // between take-off and the first wheel contact
  bool OffGround = false;  // the take-off is open for judging
  float OffGroundTimer = 0;
  bool GasOffForLanding = false;  // the take-off was perfect
  bool GaveOffGroundBoost = false;
  bool Landded = false;  // the landing is open for judging
  float LandedTimer = 0;
  bool GaveLandedBoost = false;
  bool ShowFakeSlack = false;  // the rear wheels shake until FakeLeanTimer

  // ---- Stunt judging: the race start and the dashboard (angles in degrees)
  bool SatPerfectStart = false;
  float PerfectStartValue = 0;  // the shown rev-needle angle just before the start
  float RPMNeedleRotation = 0, smoothedNeedleRotation = 0, KMHNeedleRotation = 0;
  float minimumRPMNeedleAngle = 20, maximumRPMNeedleAngle = 160;
  float minimumKMHNeedleAngle = -25, maximumKMHNeedleAngle = 155;
  // scene: the gas indicator ("Press" in green, "Release" in red) and its holder
  engine::Ref<engine::GameObject> GasIndicatorGO;
  engine::Ref<engine::ui::Sprite> GasIndicator;
  engine::Ref<engine::ui::Label> GasIndicatorLabel;

  // ---- Boost, flames and smoke
  std::vector<engine::Ref<engine::ParticleSystem>> exhaustGas;  // scene, may be empty

  // ---- Presentation and own-body damage (scene values set by the builder)
  // Sounds: the sources made at set-up and on events, their clips, and their levels.
  engine::Ref<engine::AudioSource> engineSoundOn, engineSoundOff, skidSound, windSound, brakeSound, engineStartSound,
      gearShiftingSound, crashSound;
  engine::AudioClipPtr engineClipOn, engineClipOff, engineStartClip, windClip, brakeClip;
  engine::AudioClipPtr asphaltSkidClip, grassSkidClip, sandSkidClip;
  std::vector<engine::AudioClipPtr> gearShiftingClips, crashClips;
  float minEngineSoundPitch = 0.75f, maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f;
  float maxGearShiftingSoundVolume = 0.3f, maxCrashSoundVolume = 1;
  float maxWindSoundVolume = 0.25f, maxBrakeSoundVolume = 0.35f;
  // The holders "All Audio Sources" and "All Contact Particles", made at set-up under the truck.
  engine::Ref<engine::GameObject> allAudioSources, allContactParticles;
  // Ground: the game's grass and sand materials, found by name at set-up (empty when missing).
  std::shared_ptr<engine::PhysicMaterial> grassPhysicsMaterial, sandPhysicsMaterial;
  bool UseTerrainSplatMapForGroundPhysic = false;  // no scene has a terrain
  // Wheel smoke: the templates, and one particle system per wheel of allWheelColliders.
  engine::Template wheelSlipAsphalt, wheelSlipSand;
  std::vector<engine::Ref<engine::ParticleSystem>> _wheelSlipAsphalt, _wheelSlipSand;
  // Chassis lean (degrees, from angular velocities in rad/s).
  float chassisVerticalLean = 4, chassisHorizontalLean = 4;
  float verticalLean = 0, horizontalLean = 0;
  // The start-line revving show: the next nod's game time.
  float FakeLeanTimer = 0;
  // Own-body damage. Filters whose object is gone are skipped.
  std::vector<engine::Ref<engine::MeshFilter>> deformableMeshFilters;  // scene; every body mesh when empty
  std::vector<std::vector<engine::Vec3>> originalMeshData;             // undamaged vertices, per filter
  float damageRadius = 0.5f;                                           // m
  float randomizeVertices = 1;
  float maximumDamage = 0.5f;       // m from the undamaged place
  float minimumCollisionForce = 5;  // m/s of relative speed
  float damageMultiplier = 1;
  float minimumVertDistanceForDamagedMesh = 0.002f;  // m
  engine::Vec3 localVector{0};
  engine::Quat rot{1, 0, 0, 0};
  bool sleep = true;
  bool repairNow = false;           // scene
  engine::Template contactSparkle;  // scene
  int maximumContactSparkle = 5;
  std::vector<engine::Ref<engine::ParticleSystem>> contactSparkeList;
  float resetTime = 0;  // s tipped over (ResetCar)

  // ---- Engine callbacks
  void start() override;  // the set-up pass
  void update() override;
  void fixed_update() override;
  void on_collision_enter(const engine::Collision& c) override;

  // ---- Operations
  // Motor torque for one driven wheel this step.
  float ApplyWheelTorque(bool leftSide) const;
  // Message, desktop key "I", set-up, and the level controller's race start.
  void KillOrStartEngine();
  // Stops the engine whatever its state (running, starting, stalled or stopped): the truck is then
  // `Dead`. Nothing once it is. The rule scripts call it at the finish and at a wreck, where the
  // toggle would start a stopped engine or ignore a starting one.
  void KillEngine();
  engine::Routine StartEngine();
  engine::Routine ChangingGear(int gear);
  // Stunt leans, called each frame by the touch sticks while the move is held, and their resets.
  void CatWalk();
  void ReverseCatWalk();
  void RightSideWalk();
  void LeftSideWalk();
  void ResetCatWalk() { myVerticalLean01 = 0; }
  void ResetReverseCatWalk() { myVerticalLean02 = 0; }
  void ResetRightSideWalk() { myVerticalLean03 = 0; }
  void ResetLeftSideWalk() { myVerticalLean04 = 0; }
  // Boost (messages and calls).
  void BoostOn();
  void GiveBoost();
  void ResetBoost();
  // The exhaust flames and their sound for 2 s (perfect take-offs and landings).
  void MakeBoostFlame();
  // Jump judging: a "JumpingRamp" trigger was entered.
  void JumpingRamp();
  // A one-shot or looping sound on a new object under "All Audio Sources" (see the .cpp).
  engine::AudioSource* CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                         const engine::AudioClipPtr& audioClip, bool loop, bool playNow,
                                         bool destroyAfterFinished);
  // Restarts the engine once the truck has lain tipped over for 3 s at low speed. No caller.
  void ResetCar();
  // The crush check for one wheel's ground hit, with the truck's velocity `v`: what the object
  // under the wheel is told or how it is dented. CrushCheck calls it for each main wheel at most
  // every 0.05 s; tests and the benchmark call it directly.
  void CrushUnderWheel(const engine::WheelHit& hit, const engine::Vec3& v);
  // Clears `NewJump` after 1 s; nothing starts it.
  engine::Routine ResetJump();
  // The boost flame's end, 2 s after MakeBoostFlame.
  engine::Routine DisableBoostFlame();

 protected:
  // ---- The frame and physics-step work, in their order
  void Engine();
  void Braking();
  void Differential();
  void Gearbox();
  void ManualShifting();
  void UprightCorrection();
  void KeyboardControlling();
  void DeckControlling();
  void UIControlling();
  void MobileSteeringInputs();
  void SteeringWheelControlling();
  void SteeringWheelLayout();
  void ExhaustFlames();

  // ---- Hooks of the other parts
  // Presentation: sounds, lights, ground material, camber, chassis, own-body damage.
  void SoundSetup();
  void SmokeSetup();
  void DamageSetup();
  void LoadGroundMaterials();
  void Lights();
  void Sounds();
  void GroundMaterialCheck();
  void WheelCamber();
  void DamageRepair();
  void ChassisLean();
  void RevvingShow();           // start line of a race while control is held
  void DisableDriveSounds();    // wind, brake and skid sources off
  void SilenceEngineSounds();   // engine-on and engine-off volumes to 0
  void PlayEngineStartSound();  // "Engine Start AudioSource"
  void PlayGearShiftSound();    // "Gear Shifting AudioSource"
  void SetFlameEmitters(bool emit);
  void PlayFlameSound();
  void OnContact(const engine::Collision& c);
  // Crush pipeline and wheel models: WheelAlign runs the crush check, then turns the wheel
  // models (the wheel-up test of each wheel before its spin), then judges wheelies.
  void WheelAlign();
  void CrushCheck();
  void SoftBodyDent(engine::GameObject& under, const engine::WheelHit& hit, const engine::Vec3& v);
  void WheelUpTest(int wheel);
  void WheelieJudging();
  // Stunt judging and the dashboard.
  void DashboardSetup();
  void AntiRollBars();
  void DashboardGUI();
  void JumpJudging(bool grounded[4]);
  void ShowGasIndicator(stunt::Indicator text, bool shown);
  void JitterRearWheels();
  // Boost and smoke.
  // The boost step of the pedal reader: a running boost's push, its end with "BoostOff", and
  // while none runs the boost pedal's multiplier.
  void BoostStep();
  void SmokeWeedEveryday(GroundMaterial ground);

  // Motor torque for the main and extra driven wheels, from ApplyWheelTorque.
  void ApplyMotorTorque();
  void SetFrontSteer(float angle);
  float LocalForwardVelocity() const;
  bool StuntLean(float& lean);
  void SetupTruckValues();
  void EngineKilled();  // the kill itself: no control, dead, sounds off, earth's gravity, disabled

  std::string scene_;  // the scene name classified at set-up
};

}  // namespace game
