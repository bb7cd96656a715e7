// `SpringFollowCamera`: the camera of the career levels. It watches the truck from the side: it
// stands at a fixed world x (`distance`), follows the truck along the track (world z) and in
// height (world y) with critically damped springs, and leads ahead of a fast truck once "Forward"
// has been asked for. It also drives its object's audio source, and freezes for good at the
// finish and after a wreck. The camera's orientation is the scene's; only "LookAtMe" turns it.
//
// The component sits on the camera object, which also carries the camera, an audio source and a
// rigid body of its own.
#pragma once

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"

namespace game {

class SpringFollowCamera : public engine::Behaviour {
 public:
  SpringFollowCamera();

  // ---- scene values
  // The truck body to follow (its transform; a transform travels as its object's handle). Its
  // rigid body's velocity drives the speed lead.
  engine::Ref<engine::GameObject> target;
  float distance = 4;                // the camera's world x, held while following
  float height = 1;                  // how far above the truck's y the camera aims
  engine::AudioClipPtr camerasound;  // the click of "Zoom"
  float smoothTime = 0.3f;           // seconds, the z follow
  int whichdirection = 0;            // offset subtracted from the truck's z: negative aims ahead
  engine::AudioClipPtr EndMusic;     // end-of-level music

  // ---- state
  int camerazoom = 1;                         // zoom step; kept for the event variant's zoom cycle, unused here
  float smoothTime2 = 0.6f;                   // seconds, the y follow, chosen anew each physics step
  float yVelocity = 0;                        // spring velocity of the z follow (the names are crosswise)
  float zVelocity = 0;                        // spring velocity of the y follow
  int BackwardPos = 4;                        // rear offset of "Backward", from the screen width
  int iPadAdjustment = 0;                     // added to the field of view, from the screen width
  bool GoingForward = false;                  // the speed lead is on
  float CarSpeed = 0;                         // the truck's world-z velocity / 10, as last computed
  bool carexploded = false;                   // frozen; never cleared within a level
  int myvalueconverted = 0;                   // the last "TotalDamage" value; stored only
  engine::Ref<engine::GameObject> NewTarget;  // the last "LookAtMe" target; stored only

  // Found right after creation.
  engine::Ref<engine::AudioSource> MyAudio;
  engine::Ref<engine::Rigidbody> MyRig;
  engine::TransformRef MyTransform;
  engine::Ref<engine::Rigidbody> CarRigid;

  void start() override;
  void fixed_update() override;

  // ---- messages
  void Forward();
  void Backward();
  void Zoom();
  void StopAudio();
  void ResumeAudio();
  void LookAtMe(engine::GameObject* what);
  void rotate();
  void TotalDamage(int value);
  void PlayRaceEndSound();

 private:
  engine::Routine WreckEnd();
  engine::Routine Finish(int value);
  engine::Routine EndMusicRoutine();

  bool warned_no_target_ = false;
};

}  // namespace game
