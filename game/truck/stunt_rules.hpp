// Stunt, start and boost judging as small state machines over plain values: the drive controller
// feeds them one sample per frame or physics step (which wheels are up or grounded, the gas
// pedal, the game clock) and carries out what they return (messages, pushes, the gas indicator),
// so a test drives them without physics. The state lives in the controller's own fields, which
// the machines take by reference.
//
// Units: seconds of game time, m/s for world velocities, degrees for needle angles, `speed` in
// the game's unit (3 x the body's speed in m/s).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/math.hpp"

namespace game::stunt {

// ---- Wheelies (every frame, in event levels and arenas) ---------------------------------------

// Which of the four main wheels are off the ground this frame.
struct WheelsUp {
  bool front_left = false, front_right = false, rear_left = false, rear_right = false;
};

enum class Pose { Front, Back, LeftSide, RightSide };

// The poses in the order they are judged, with their threshold (s) and message. The right-side
// wheelie reports under the left-side name: deliberate, the level counts one side wheelie.
struct PoseRule {
  Pose pose;
  float threshold;
  std::string_view message;
};
extern const std::array<PoseRule, 4> kPoses;

// Exactly the pose's two wheels up and the other two down; three or four wheels up is no pose.
bool in_pose(Pose p, WheelsUp up);

// Wheelies are judged in event levels and arenas, not in side-view races or the career.
bool wheelies_judged(bool event, bool is_racing, bool is_arena);

// One pose's clock: the time in the pose and the time held beyond its threshold.
struct PoseClock {
  float& timer;
  float& reward;
};
// One frame of one pose. Returns the value to report when a wheelie of at least 0.1 s beyond its
// threshold has just ended: (time beyond the threshold) + (whole time), summed in frames.
std::optional<float> wheelie_step(PoseClock c, bool held, float threshold, float dt);

// ---- Jumps (every physics step of a side-view race while controllable) -----------------------

// The jump cycle's fields, the controller's own.
struct JumpFlags {
  bool& NewJump;
  bool& InJump;
  bool& OffGround;
  float& OffGroundTimer;
  bool& GasOffForLanding;
  bool& GaveOffGroundBoost;
  bool& Landded;
  float& LandedTimer;
  bool& GaveLandedBoost;
  bool& JumpCycleEnded;
  bool& ShowFakeSlack;
  float& FakeLeanTimer;
};

// A jump begins only with every wheel's bottom (its centre's world height less its radius) at
// 5 m or more above the world's zero: an absolute height, deliberate, the side-view tracks' ramps
// stand on flat ground at zero.
inline constexpr float kJumpHeight = 5;
bool jump_height_reached(const std::array<float, 4>& wheel_bottoms);

// What the truck does in one judged step.
struct JumpSample {
  bool any_grounded = false;  // some main wheel has a ground hit
  bool high_enough = false;   // jump_height_reached()
  float gas = 0;              // the on-screen gas pedal, 0..1
  float now = 0;              // game time
};

enum class Indicator { Keep, Press, Release };  // "Press" in green, "Release" in red

// The step's events, in the order they happen; the controller carries each out.
enum class JumpEvent {
  Began,           // the new jump was taken up ("InJump")
  PerfectTakeOff,  // +10 m/s forward, the boost flame, "PerfectTakeOff"
  BadTakeOff,      // the speed penalty, a rear-wheel jitter, "BadTakeOff"
  TouchDown,       // first wheel contact after take-off
  PerfectLanding,  // +10 m/s forward, the boost flame, "PerfectLanding"
  BadLanding,      // the speed penalty, a rear-wheel jitter, "BadLanding"
  Jitter,          // the rear wheels shake while the slack shows
};

struct JumpStep {
  std::array<JumpEvent, 8> events{};
  int count = 0;
  Indicator indicator = Indicator::Keep;  // the indicator's text at the end of the step
  bool holder_shown = true;               // the indicator's holder at the end of the step
  void add(JumpEvent e) {
    if (count < static_cast<int>(events.size())) events[static_cast<std::size_t>(count++)] = e;
  }
  bool has(JumpEvent e) const;
};

// A jump begins: from the height test, or at once from a "JumpingRamp" trigger.
void begin_jump(JumpFlags f);
// One judged physics step of the jump cycle.
JumpStep jump_step(JumpFlags f, const JumpSample& s);

// The speed penalty of a bad take-off or landing on world velocity `v`: from 15 m/s along z
// forward loses 10 m/s, from 5 m/s the truck goes on at 5 m/s forward (its fall lost too), slower
// is left alone.
engine::Vec3 speed_penalty(engine::Vec3 v, engine::Vec3 forward);

// ---- The race start and the dashboard (every frame) -------------------------------------------

// The smoothed rev-needle angle at the moment of "GO": 70..112 degrees is a perfect start.
bool perfect_start(float needle);

struct NeedleRange {
  float minimum, maximum;
};
inline constexpr NeedleRange kRPMNeedle{20, 160};
inline constexpr NeedleRange kKMHNeedle{-25, 155};

// The rev needle's target from the engine, as the game has it: the rpm less minEngineRPM / 1.5
// (division first, deliberate), over min + max.
float rpm_needle_target(float engine_rpm, float min_rpm, float max_rpm, NeedleRange r);
// Before a race start the needle follows the gas pedal instead.
float rpm_needle_from_pedal(float gas, NeedleRange r);
// The speed needle; races and arenas read up to four times the top speed.
float kmh_needle(float speed, float maxspeed, bool race_or_arena, NeedleRange r);
// The gear readout: -1 while the front-left wheel rolls backwards (-10 rpm or less).
float gear_readout(int current_gear, float front_left_rpm);
// The indicator before the start: "Press" while the needle is below 102 degrees.
Indicator start_indicator(float smoothed_needle);

// ---- Boost (every frame of the pedal reader) and smoke (every physics step) -------------------

inline constexpr float kBoostPush = 10;  // m/s at once
inline constexpr float kBoostSeconds = 3;
inline constexpr float kBoostFlameSeconds = 2;
// The per-frame push of a running boost, m/s: 0.01 on a high-quality device (60 frames a
// second), 0.02 on the others (30), about 1.8 m/s over the 3 s on both.
float boost_frame_push(bool high_quality_device);

enum class BoostPhase { None, Running, Ended };
// Where a boost stands at `now`; Ended clears `IsBoost` (the frame sends "BoostOff").
BoostPhase boost_step(bool& IsBoost, float BoostTimer, float now);

// Exhaust smoke: the emission rate while the engine runs below speed 20 (15 with the gas above
// 0.05, else 4); none at speed or with the engine off.
std::optional<float> exhaust_rate(bool engine_running, float speed, float gas);

enum class Smoke { Keep, Start, Stop };
// One wheel's tyre smoke of one kind (asphalt or sand): on its own ground it starts past a
// sideways slip of 0.25 or a forward slip of 0.5 above speed 1, and stops within both limits; on
// any other ground it stops.
Smoke wheel_smoke(bool on_its_ground, float sideways_slip, float forward_slip, float speed, bool emitting);

}  // namespace game::stunt
