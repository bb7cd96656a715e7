// The arena chase camera's rules as plain functions: the roll from the truck's slide, the field of
// view from its speed, the start easing, the placement on the leash, the final pitch and roll, and
// the presets' easing. `TorkCarCamera` feeds them each frame; the tests call them directly.
//
// Angles are Euler angles in degrees in [0, 360) for a turn about z (roll), then x (pitch, positive
// looks down), then y (heading); easing between angles goes the shortest way round. Distances in
// world units, speeds in units per second, dt the frame time in seconds.
#pragma once

#include "engine/core/math.hpp"

namespace game::chase {

// `tiltAngle` one frame on: toward minus the truck's sideways velocity (in its own axes, x),
// clamped to 35 either way, by the factor 2 dt.
float tilt_step(float tiltAngle, float local_side_velocity, float dt);

// The field of view: `minimumFOV` at rest to `maximumFOV` from 50 units per second.
float field_of_view(float speed, float minimumFOV = 50, float maximumFOV = 70);

struct Angles {
  float pitch = 0, heading = 0, roll = 0;
};
// The start easing, one frame: while `ChangeToPlayerTimer` is under 1 it grows by 0.025 (40
// frames, whatever their length) and the angles move toward (`RotationAngle02`, `GameOrient`,
// `RotationAngle03`) the shortest way by the factor `rotationDamping` dt; after that, unchanged.
Angles start_easing(const Angles& now, float& ChangeToPlayerTimer, float GameOrient, float RotationAngle02,
                    float RotationAngle03, float rotationDamping, float dt);

// The height one frame on: toward truck y + `height` by the factor `heightDamping` dt.
float height_step(float camera_y, float truck_y, float height, float heightDamping, float dt);

// Where the camera stands: `distance` back along the forward direction of `angles` from the truck,
// at height `y` (so with a pitch p it is `distance` cos p behind the truck horizontally).
engine::Vec3 placement(const engine::Vec3& truck, const Angles& angles, float distance, float y);

// The camera's rotation once placed: the heading of a look from `camera` at `look_at`, with the
// pitch forced to `LimitCamAngle` and the roll `tiltAngle` clamped to 10 either way.
engine::Quat final_rotation(const engine::Vec3& camera, const engine::Vec3& look_at, float LimitCamAngle,
                            float tiltAngle);

// The presets and their targets; one frame moves the leash and the pitch by the factor dt and the
// height by 5 dt.
struct Presets {
  float distance = 6, height = 2, LimitCamAngle = 0;
};
Presets preset_step(const Presets& now, const Presets& target, float dt);

}  // namespace game::chase
