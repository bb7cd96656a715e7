#include "game/truck/cameras/spring_follow_camera_event.hpp"

#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "game/common/keys.hpp"

namespace game {

void SpringFollowCameraEvent::start() {
  SpringFollowCamera::start();
  const std::string_view scene = engine().scene_name();
  IsRacing = camera::event_camera_racing(scene);
  StreetRaceAdjust = camera::street_race_adjust(scene);
}

void SpringFollowCameraEvent::Zoom() {
  SpringFollowCamera::Zoom();
  const camera::ZoomStep z = camera::zoom_step(camerazoom, iPadAdjustment);
  if (!z.changed) return;
  if (auto* lens = game_object().get_component<engine::Camera>()) lens->field_of_view = z.field_of_view;
  camerazoom = z.next;
  // Written for the record only: every level starts at step 1 and nothing reads it back.
  engine::prefs().set_int(keys::CameraZoom, camerazoom);
}

void SpringFollowCameraEvent::LookAtMe(engine::GameObject* /*what*/) {
  // The event truck's wreck sends it without a transform: freeze, no turn.
  carexploded = true;
}

camera::LeadRule SpringFollowCameraEvent::lead_rule() const {
  return IsRacing ? camera::kEventRaceLead : camera::kEventLead;
}

void SpringFollowCameraEvent::adjust_follow(camera::FollowInput& in) const {
  in.z_offset = StreetRaceAdjust;
  in.zero_keeps_last = true;
  in.last_y = newPositiony;
  in.last_z = newPosition;
}

void SpringFollowCameraEvent::followed(const camera::FollowResult& r) {
  newPosition = r.z;
  newPositiony = r.y;
}

}  // namespace game
