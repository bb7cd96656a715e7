// `SpringFollowCameraEvent`: the side-view camera of the event levels and the side-view races,
// where the truck carries `CarNewEvent`. It is `SpringFollowCamera` with these differences: in a
// race it leads further ahead of a fast truck (one unit per 4 units a second, up to 10; elsewhere
// up to 2), a street race puts it 13 units further ahead, a truck coordinate of exactly 0 keeps
// the last smoothed value, "Zoom" steps through four fields of view, "LookAtMe" (sent without a
// transform) only freezes it, and the end music switches it off after a fixed 3 s.
#pragma once

#include "game/truck/cameras/spring_follow_camera.hpp"

namespace game {

class SpringFollowCameraEvent : public SpringFollowCamera {
 public:
  bool IsRacing = false;         // a side-view race, from the scene name at start
  float newPosition = 0;         // the last smoothed z
  float newPositiony = 0;        // the last smoothed y
  float StreetRaceAdjust = -13;  // further z offset; 0 at start unless a street race

  void start() override;

  void Zoom() override;
  void LookAtMe(engine::GameObject* what) override;

 protected:
  camera::LeadRule lead_rule() const override;
  void adjust_follow(camera::FollowInput& in) const override;
  void followed(const camera::FollowResult& r) override;
  float end_music_wait() const override { return 3.0f; }
};

}  // namespace game
