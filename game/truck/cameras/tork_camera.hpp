// The race camera `Tork_Camera`, a camera with seven modes (chase, gate fly-through in place of
// the hood view, wheel mount, fixed point, cinematic rig, top-down, orbit), its mounts and rigs,
// and the wheel mount `Tork_WheelCamera`.
//
// The component's own object is the camera rig: its child "Pivot" carries the shake and the top
// view's turn, and the engine camera `cam` sits under the pivot. Mounts and rigs take the rig's
// object as their child (WHEEL, FIXED, CINEMATIC); the other modes move it freely.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/truck/cameras/race_camera_rules.hpp"

namespace game {

using race_camera::CameraMode;

// A hood mount among the truck's children: the FPS step's condition (the view itself is the
// gates' fly-through in this game).
class Tork_HoodCamera : public engine::Behaviour {};

// A chase distance and height for the truck it sits on.
class Tork_CameraConfig : public engine::Behaviour {
 public:
  float distance = 8;
  float height = 2.5f;
};

// A fixed-point rig: stands beside the road and turns to keep the truck in view; once the truck
// is `relocateDistance` away it moves on ahead of it.
class Tork_FixedCamera : public engine::Behaviour {
 public:
  engine::TransformRef player;
  bool canTrackNow = false;
  float relocateDistance = 40;
  float sideOffset = 8, heightOffset = 3;
  void late_update() override;
  void relocate();
};

// A cinematic rig: its pivot circles the truck slowly at a distance, looking at it, with a narrow
// field of view.
class Tork_CinematicCamera : public engine::Behaviour {
 public:
  engine::TransformRef player;
  engine::TransformRef pivot;  // made in awake() when not set
  float targetFOV = 30;
  float distance = 14, height = 3, turnSpeed = 12;  // m, m, degrees per second
  void awake() override;
  void late_update() override;

 private:
  float angle_ = 30;
};

class Tork_Camera : public engine::Behaviour {
 public:
  // ---- scene values
  engine::TransformRef playerCar;
  engine::Ref<engine::Rigidbody> playerRigid;
  engine::Ref<engine::Camera> cam;
  engine::TransformRef pivot;
  CameraMode cameraMode = CameraMode::TPS;
  bool useTopCameraMode = false, useHoodCameraMode = true, useWheelCameraMode = true, useFixedCameraMode = true,
       useOrbitCameraMode = false, useCinematicCameraMode = false, useOrthoForTopCamera = true;
  float TPSDistance = 6, TPSHeight = 1.5f, TPSHeightDamping = 5, TPSRotationDamping = 3;
  float TPSMinimumFOV = 50, TPSMaximumFOV = 60, maximumTilt = 15;
  engine::Vec3 topCameraAngle{45, 45, 0};
  float maximumZDistanceOffset = 10, topCameraDistance = 100, minimumOrtSize = 10, maximumOrtSize = 20;
  float wheelCameraFOV = 60, orbitCameraFOV = 50, hoodCameraFOV = 65;
  float minOrbitY = -20, maxOrbitY = 80, orbitXSpeed = 10, orbitYSpeed = 10;
  bool useSmoothOrbit = true, useOnlyWhenHold = false;
  // ---- state
  float targetFieldOfView = 60;
  float speed = 0;  // the truck's smoothed forward speed, km/h
  float index = 0;  // shake phase, decays
  float tiltAngle = 0;
  int cameraSwitchCount = 0;
  engine::Vec3 pivotShake{0};
  float orbitX = 0, orbitY = 0;
  engine::Vec3 topTarget{0}, topPastPosition{0};
  float orgTimeScale = 1;
  float FOVSpeed = 1;
  bool SpeedUp = false;
  std::vector<engine::Ref<engine::GameObject>> Gates;  // the race arena's gates in driving order
  int Curgate = 0;
  float ChangeCamRate = 1;
  float ChangeCamNext = 0;
  // ---- found with the truck
  engine::Ref<Tork_HoodCamera> hoodCam;
  engine::Ref<class Tork_WheelCamera> wheelCam;
  engine::Ref<Tork_FixedCamera> fixedCam;
  engine::Ref<Tork_CinematicCamera> cinematicCam;

  void awake() override;
  void late_update() override;

  void ChangeCamera(CameraMode mode);
  void ChangeCamera();  // the step-through of the camera button and the change-camera key
  void SetPlayerCar(engine::GameObject& truck);
  void StartSlowMotion();
  engine::Routine SlowMotion();
  void Collision(const engine::Collision& c);
  void OnDrag(const engine::Vec2& delta);  // orbit by the pointer's drag

  race_camera::Availability availability() const;

 private:
  void acquire();
  void reset_mode();
  void tps_step(float dt);
  void fly_through_step(float dt);
  void top_step(float dt);
  void orbit_step(float dt);
  void show_only(int gate);
};

// The wheel mount: a child of the player's truck that the race camera rides in WHEEL mode. A
// fixed pose over the truck; with `RaceStarted` it pans to keep the opponent in view as well.
class Tork_WheelCamera : public engine::Behaviour {
 public:
  engine::TransformRef PlayerCar;
  engine::TransformRef AiCar;
  bool RaceStarted = false;
  engine::Vec3 v3To{15, 30, 0};
  engine::Vec3 v3Current{15, 340, 0};
  float CurViewPoint = 0;
  engine::Ref<engine::Rigidbody> CarRig;
  engine::Vec3 TempVel{0};

  void awake() override;
  void start() override;
  void update() override;
  void StartRace() { RaceStarted = true; }
  void RaceEnd() { RaceStarted = false; }
};

}  // namespace game
