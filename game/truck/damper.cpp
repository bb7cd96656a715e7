/*
 * Poses a suspension strut by scrubbing a stopped animation. `poshelper` is the shared state:
 * `update` derives it from the wheel in a level, `SetSuspension` sets it in the garage, and
 * `apply_pose` writes it to the animation each frame.
 */
#include "game/truck/damper.hpp"

#include <algorithm>

#include "game/common/messages.hpp"

namespace game {
namespace {
constexpr const char* kMove = "move";
}

std::optional<float> garage_strut_pose(int truck_index) {
  switch (truck_index) {
    case 0:
      return 0.666f;
    case 1:
      return 0.5738f;
    case 2:
      return 0.458f;
    case 3:
      return 0.328f;
    case 4:
      return 0.2f;
    default:
      break;
  }
  if (truck_index >= 5 && truck_index <= 12) return 0.0f;
  return std::nullopt;
}

float wheel_strut_pose(float wheel_local_y, float min_local_y, float max_local_y) {
  const float span = max_local_y - min_local_y;
  if (span == 0) return 0;
  return std::clamp((wheel_local_y - min_local_y) / span, 0.0f, 1.0f);
}

Damper::Damper() {
  on(msg::MMax, &Damper::MMax);
  on(msg::SetSuspension, &Damper::SetSuspension);
}

void Damper::SetSuspension(int truck_index) {
  if (const auto pose = garage_strut_pose(truck_index)) poshelper = *pose;
}

void Damper::awake() {
  // At speed 0 the clip can't advance by itself between two poses.
  if (engine::Animation* anim = mAnim.get())
    if (engine::AnimationState* move = anim->state(kMove)) move->set_speed(0);
  // A truck index that arrives before this point is overwritten, so it has to be sent after
  // `awake`.
  if (IsMenu) poshelper = kMenuStrutPose;
  apply_pose();
}

void Damper::update() {
  if (!IsMenu)
    if (const engine::Transform* wheel = mWheel.get())
      poshelper = wheel_strut_pose(wheel->local_position().y, mMinLocalY, mMaxLocalY);
  // This runs for garage struts as well, which is how a pose stored by `SetSuspension` reaches the
  // screen.
  apply_pose();
}

void Damper::apply_pose() {
  engine::Animation* anim = mAnim.get();
  if (!anim) return;
  engine::AnimationState* move = anim->state(kMove);
  if (!move) return;
  move->set_normalized_time(poshelper);
  anim->play(kMove);
}

}  // namespace game
