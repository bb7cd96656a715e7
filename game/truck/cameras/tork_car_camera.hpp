// `TorkCarCamera`: the 3D chase camera of the arenas. Every frame it trails the truck on a
// horizontal leash: it keeps its own heading, stands `distance` back along it at a damped height
// above the truck, looks at a point just above the truck, then forces its pitch to
// `LimitCamAngle` and rolls a little with the truck's sideways slide; its field of view widens
// with speed. `CarNewEvent` steers the leash, the height and the pitch by preset messages, and at
// the finish the camera plays the end music and switches itself off.
//
// The component sits on the camera object, with the camera and an audio source. Its rules are
// `chase_rules.hpp`.
#pragma once

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"

namespace game {

class TorkCarCamera : public engine::Behaviour {
 public:
  TorkCarCamera();

  // ---- scene values
  engine::TransformRef playerCar;               // replaced at start by `PlayerTruck`'s transform
  engine::Ref<engine::GameObject> PlayerTruck;  // the player's truck; must be set
  float distance = 6;                           // leash length
  float height = 2;                             // above the truck
  float heightOffset = 0.75f;                   // the look-at point above the truck's origin
  float heightDamping = 2;                      // rate of the height smoothing, 1/s
  float rotationDamping = 3;                    // rate of the start easing, 1/s
  float minimumFOV = 50, maximumFOV = 70;       // degrees
  float LimitCamAngle = 0;                      // the pitch forced every frame, degrees
  float GameOrient = 0;                         // the heading eased toward at the start, degrees
  float RotationAngle02 = 55;                   // the pitch eased toward at the start
  float RotationAngle03 = 10;                   // the roll eased toward at the start
  bool IsInHideZone = false;
  engine::AudioClipPtr EndMusic;

  // ---- state
  engine::Ref<engine::Rigidbody> playerChar;  // the truck's body: speed and slide
  engine::TransformRef PlayerTransform;       // the scene's `playerCar`
  bool PlayerIsCurTarget = false;
  bool IsHeli = false;
  float tiltAngle = 0;            // the smoothed slide, degrees of roll
  float ChangeToPlayerTimer = 0;  // the start easing, +0.025 a frame up to 1
  engine::Quat currentRotation{1, 0, 0, 0};
  float NewDistance = 0, NewHeight = 0, NewLimitCamAngle = 0;  // the presets' targets
  engine::Ref<engine::AudioSource> MyAudio;
  engine::Ref<engine::Camera> cam;
  engine::TransformRef MyTrans;

  void start() override;
  void update() override;
  void late_update() override;

  // ---- messages
  void ChangeDirection() { NewDistance = 25; }
  void ResetDirection() { NewDistance = 18; }
  void ChangeHeight() { NewHeight = 4; }
  void ResetHeight() { NewHeight = 8; }
  void ChangeAngle() { NewLimitCamAngle = 25; }
  void ResetAngle() { NewLimitCamAngle = 15; }
  void CloseUp() { NewDistance = 8; }
  void TotalDamage(int value);
  void PlayRaceEndSound();
  // The truck's wreck sends these to every camera; the chase camera does nothing with them.
  void LookAtMe() {}
  void rotate() {}

 private:
  engine::Routine EndRoutine();
};

}  // namespace game
