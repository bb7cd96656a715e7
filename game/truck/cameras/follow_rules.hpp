// The side-view follow camera's rules as plain functions: the critically damped spring, the lead
// ahead of a fast truck, the screen-width tables and one follow step. `SpringFollowCamera` feeds
// them from its scene each physics step; the tests call them directly.
//
// Units: world units (metres) and seconds; velocities in world units per second; angles in degrees.
#pragma once

#include <string_view>

namespace game::camera {

// The critically damped spring without a speed limit, over the step time `dt` (seconds). With
// T = max(smooth_time, 0.0001), w = 2 / T, x = w dt, k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3),
// d = current - goal and t = (velocity + w d) dt, the velocity becomes (velocity - w t) k and the
// result is goal + (d + t) k. A result that passes the goal is held at the goal with velocity 0.
float spring(float current, float goal, float& velocity, float smooth_time, float dt);

// How the speed lead grows: `CarSpeed` = world-z velocity / `divisor`, and the lead is its whole
// part, at most `max_lead` units ahead.
struct LeadRule {
  float divisor = 10;
  float max_lead = 4;
};
inline constexpr LeadRule kCareerLead{10, 4};     // the career camera
inline constexpr LeadRule kEventRaceLead{4, 10};  // the event camera in a side-view race
inline constexpr LeadRule kEventLead{10, 2};      // the event camera elsewhere

// `CarSpeed` under a rule.
float car_speed(float z_velocity, const LeadRule& rule = kCareerLead);
// `whichdirection` while the speed lead is on: minus the whole part of `CarSpeed`, clamped to the
// rule's lead; the career rule makes 25 give -2 (the camera aims 2 ahead), at most 4, and anything
// under 10 forward, or backward, gives 0.
int speed_lead(float z_velocity, const LeadRule& rule = kCareerLead);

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
// (the component's names are crosswise). A truck coordinate of exactly 0 puts the camera's at 0,
// or, with `zero_keeps_last` (the event camera), keeps the last smoothed value.
struct FollowInput {
  float camera_y = 0, camera_z = 0;
  float truck_y = 0, truck_z = 0;
  int whichdirection = 0;  // subtracted from the truck's z: negative aims ahead of it
  float z_offset = 0;      // a further offset subtracted from the truck's z (the street race's)
  float height = 1;        // above the truck's y
  float smoothTime = 0.3f;
  float dt = 0.02f;
  bool zero_keeps_last = false;
  float last_y = 0, last_z = 0;  // the values kept at a truck coordinate of 0
};
struct FollowResult {
  float y = 0, z = 0;
  float smoothTime2 = 0;  // the y smoothing time this step used
};
FollowResult follow_step(const FollowInput& in, float& yVelocity, float& zVelocity);

// ---- the event levels' camera

// The event camera's race test: a side-view race of any state, by the shared level classifier, or
// one of the three street races.
bool event_camera_racing(std::string_view scene_name);
bool street_race(std::string_view scene_name);  // "RacingStreetScene01" to "03"
// `StreetRaceAdjust`: -13 (13 units further ahead) in a street race, else 0.
float street_race_adjust(std::string_view scene_name);

// One "Zoom" from step `camerazoom`: steps 1 to 4 set the field of view to 75, 85, 75, 65 (plus
// the screen's `iPadAdjustment`) and move to the next step (4 back to 1); any other step changes
// nothing.
struct ZoomStep {
  bool changed = false;
  float field_of_view = 0;
  int next = 0;
};
ZoomStep zoom_step(int camerazoom, int iPadAdjustment);

}  // namespace game::camera
