// The side-view follow camera's rules as plain functions: the critically damped spring, the lead
// ahead of a fast truck, the screen-width tables and one follow step. `SpringFollowCamera` feeds
// them from its scene each physics step; the tests call them directly.
//
// Units: world units (metres) and seconds; velocities in world units per second; angles in degrees.
#pragma once

namespace game::camera {

// The critically damped spring without a speed limit, over the step time `dt` (seconds). With
// T = max(smooth_time, 0.0001), w = 2 / T, x = w dt, k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3),
// d = current - goal and t = (velocity + w d) dt, the velocity becomes (velocity - w t) k and the
// result is goal + (d + t) k. A result that passes the goal is held at the goal with velocity 0.
float spring(float current, float goal, float& velocity, float smooth_time, float dt);

// `whichdirection` while the speed lead is on: minus the whole number of tens in the truck's
// forward speed (its world-z velocity), at most 4, so 25 gives -2 (the camera aims 2 ahead) and
// anything under 10 forward, or backward, gives 0.
int speed_lead(float z_velocity);

// The rear offset of "Backward": 6 on screens exactly 1536, 1334 or 2208 pixels wide, else 4.
int backward_pos(int screen_width);
// Added to the field of view: 10 on screens exactly 2048, 1024 or 2732 pixels wide, else 0.
int ipad_adjustment(int screen_width);
// The camera's vertical field of view from the adjustment: 60 or 70.
float field_of_view(int iPadAdjustment);

// The y smoothing time: slow (0.8 s) to rise after a truck that climbed above the camera, quick
// (0.15 s) to drop after one below it.
float y_smooth_time(float camera_y, float truck_y);

// One follow step. The z spring keeps its velocity in `yVelocity` and the y spring in `zVelocity`
// (the component's names are crosswise). A truck coordinate of exactly 0 puts the camera's at 0.
struct FollowInput {
  float camera_y = 0, camera_z = 0;
  float truck_y = 0, truck_z = 0;
  int whichdirection = 0;  // subtracted from the truck's z: negative aims ahead of it
  float height = 1;        // above the truck's y
  float smoothTime = 0.3f;
  float dt = 0.02f;
};
struct FollowResult {
  float y = 0, z = 0;
  float smoothTime2 = 0;  // the y smoothing time this step used
};
FollowResult follow_step(const FollowInput& in, float& yVelocity, float& zVelocity);

}  // namespace game::camera
