// The career truck's rules (`CarNew`) as plain functions over plain values: the set-up tables, the
// truck's own level clock, the wheelie pay, the per-frame stunt logic over one sample of the truck
// (ray hit and distance, pitch x, roll z, up.down, game time and step, the device tilt), the
// camera-flash choice, the finish grading and the wreck's debris speeds. The component measures
// and applies; the tests call these directly.
//
// Angles are Euler degrees in [0, 360) as the engine gives them (z, then x, then y); in the
// side-view levels the truck runs along world z, so x is its pitch and z its roll.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace game::career {

// Whole-dollar sums for the level cash and the crush count, held at the int limits.
int add_whole(int a, int b);

// ---- set-up

// The rigid body's mass of a truck; an index outside 0 to 12 is truck 0, as the drive controller
// reads it.
float truck_mass(int truck);
// The wheel models' scale from the stored wheel size: max(size, 1.56) + 0.54.
float wheel_scale(float stored_wheel_size);

// ---- level clock: the truck's own, from its creation

struct LevelClock {
  int seconds = 0;  // within the current minute; 60 for the one step after the minute turned
  int minutes = 0;  // whole minutes, back to 0 at 60
};
// One physics step of the clock, `elapsed` the game time since creation.
void clock_step(LevelClock& clock, float elapsed);

// ---- wheelies, paid into the level cash

enum class Wheelie { Front, Back, Side };
// The integer part of seconds x factor, capped: front 10/70, back 20/140, side 30/210.
int wheelie_pay(Wheelie kind, float seconds);

// ---- the per-frame stunt logic

struct StuntSample {
  bool hit = false;        // the downward ray hit something
  float distance = 0;      // its length, metres
  float x = 0, z = 0;      // pitch and roll, degrees
  float up_dot_down = -1;  // 1 upside down, -1 upright
  float time = 0;          // game time
  float dt = 0;            // this frame's game-time step
  engine::Vec3 tilt{0};    // the device's acceleration
};

struct StuntState {
  float distanceToGround = 0;
  bool flying = false;
  bool FlipInProgress = false, BackFlipInProgress = false;
  float FlipTimer = 0, BackFlipTimer = 0;
  float HighestJumpPoint = 0;
  bool flue = false;  // this jump's apex is reported
  float resetTimer = 0;
  float resetTime = 6;  // seconds tipped over before the wreck
};

struct StuntFrame {
  bool flip = false, back_flip = false;
  std::optional<int> airborne;  // the apex: "Airborne" with whole metres
  int pay = 0;                  // the apex's pay into the level cash
  bool pitch_hint = false, roll_hint = false;
  engine::Vec3 torque{0};  // angular acceleration from the tilt, world axes
  bool wreck = false;      // tipped over too long
};

// Runs one frame of the stunt logic in its fixed order and says what to do.
StuntFrame stunt_frame(StuntState& state, const StuntSample& sample);

// Tipped over: x or z strictly between 110 and 300.
bool tipped_over(float x, float z);

// ---- camera flashes

struct FlashSpot {
  bool on = false;  // already switched on
  float z = 0;      // its local z (the scenes put flashes at the root)
};
// One flash attempt: the first spot from `CurFlash` on that is off and 5 to 30 ahead of the
// truck (both ends excluded); `CurFlash` becomes the next index, or 0 when none was found.
std::optional<std::size_t> make_flash(const std::vector<FlashSpot>& flashes, float truck_z, int& CurFlash);

// ---- the finish

// The finish bonus: (carsleft / cars) x 3000 / t in whole numbers, t the level time in seconds
// (60 x minutes + seconds, a seconds of 60 counting as 0); nothing with no cars or at t = 0.
int finish_bonus(int carsleft, int cars, const LevelClock& clock);
// The crushed share in whole per cent (carsleft x 100 / cars), or `kept` when cars is 0.
float crushed_share(int carsleft, int cars, float kept);
// 1 below 90 per cent, 2 below 96, else 3.
int stars_for(float share);
// "DBLevel7" for "Scene07", up to "DBLevel21" for "Scene021"; nothing for other names.
std::optional<std::string> level_achievement(std::string_view scene_name);

// ---- the wreck

// A whole number drawn from `from` toward `to`, `to` excluded: (-1, -3) gives -1 or -2.
int draw_toward(int from, int to);
// The thrown velocity of wheel 0 to 3 (front left, front right, rear left, rear right).
engine::Vec3 debris_wheel_velocity(int wheel);

}  // namespace game::career
