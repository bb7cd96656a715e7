// `Damper`: the animated suspension strut of a truck. The strut's pose is the normalized time of
// its animation state "move", held at speed 0 and set afresh every frame. In a level the pose
// follows the local height of the strut's wheel between `mMinLocalY` (pose 0) and `mMaxLocalY`
// (pose 1; the drive controller sends "MMax" with 1.9 right after creation). On the garage's
// display truck (`IsMenu`) the strut ignores its wheel and shows a fixed pose per truck, set by
// "SetSuspension" with the truck index.
#pragma once

#include <optional>

#include "engine/anim/animation.hpp"
#include "engine/core/object.hpp"

namespace game {

// The garage pose of truck 0 to 12 (trucks 5 to 12 share the lowest); none for another index,
// which leaves the pose as it stands.
std::optional<float> garage_strut_pose(int truck_index);

// The level pose: the wheel's local height between the pose-0 and pose-1 heights, clamped to 0..1.
// Equal bounds give pose 0 rather than a division by zero.
float wheel_strut_pose(float wheel_local_y, float min_local_y, float max_local_y);

inline constexpr float kMenuStrutPose = 0.666f;  // truck 0, the display truck as the scene holds it

class Damper : public engine::Behaviour {
 public:
  Damper();

  engine::TransformRef mWheel;           // scene: the wheel followed in a level
  engine::Ref<engine::Animation> mAnim;  // scene: holds the state "move"
  float mMinLocalY = -0.755f;
  float mMaxLocalY = -0.68f;
  bool IsMenu = false;  // scene: a strut of the garage's display truck
  float poshelper = 0;  // the current pose, 0..1

  void MMax(float value) { mMaxLocalY = value; }
  void SetSuspension(int truck_index);

  void awake() override;
  void update() override;

 private:
  void apply_pose();
};

}  // namespace game
