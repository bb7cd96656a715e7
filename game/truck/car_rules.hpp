// The older truck's driving model and level rules (`Car`, and its multiplayer replica
// `CarEnemyMultiPlayer`) as plain functions over plain values: the truck table, the engine and its
// torque curve, the automatic gearbox, the ground forces, the steering, the level clock with hours,
// the finish bonus and grade, the airborne award, and the replica's two peer texts. The components
// measure the body and apply the results; the tests call these directly.
//
// Units: metres, seconds, kilograms, newtons; rpm; angles in degrees unless said otherwise. The
// truck's drive direction is its forward axis negated, so a truck with no yaw runs toward world -z.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/math.hpp"

namespace game::older {

// ---- the truck table, one row per truck of the older screens

struct TruckRow {
  float suspension_distance = 0;  // m, every wheel collider
  float collider_radius = 0;      // m, every wheel collider
  float wheel_scale = 0;          // the visible wheels' scale on all three axes
  int minRPM = 0, maxRPM = 0, maxTorque = 0, shiftDownRPM = 0, shiftUpRPM = 0;
};
inline constexpr float kRowMass = 1000;  // kg, every row
// Rows 0 to 10; any other row has none.
std::optional<TruckRow> truck_row(int row);

// ---- the engine

struct EngineTune {
  int minRPM = 700, maxRPM = 6000, maxTorque = 400, shiftDownRPM = 2500, shiftUpRPM = 5500;
  std::array<float, 5> gearRatios{-2.66f, 2.66f, 1.78f, 1.30f, 1.00f};  // 0 reverse, 1 to 4 forward
  float finalDriveRatio = 3.4f;
  float wheelRadius = 0.45f;  // m, the torque formula's (not the collider's)
  void apply(const TruckRow& r);
};

// The driver inputs and the model's running state, as the component keeps them.
struct DriveState {
  float motor = 0, brake = 0, handbrake = 0, steer = 0;  // motor, brake, handbrake 0..1; steer -1..1
  float engineRPM = 0, wheelRPM = 0;
  int gear = 1;                         // 0 reverse
  float rev = 1;                        // sign of the motion along the drive direction
  float cornerSlip = 0, steerVelo = 0;  // steerVelo: yaw rate, radians per step
  bool onGround = false;
};

// The torque curve's factor (2 - x^2) / 2 with x = 2 rpm / maxRPM - 1: 0.5 at 0 and maxRPM, 1 at half.
float torque_curve(float rpm, int maxRPM);
// One gearbox step (only in a forward gear): up past shiftUpRPM below gear 4, then down under
// shiftDownRPM from gear 2.
void automatic_transmission(DriveState& s, const EngineTune& t);
// The drive force along the drive direction. With `shifts` false (the replica) the gearbox is
// not run.
float calc_engine(DriveState& s, const EngineTune& t, float dt, bool shifts = true);

// One step of the ground forces and the steering, on the body's velocity `v`, its forward axis
// in world space and its mass. Updates wheelRPM, rev, gear (the reverse rule swaps motor and
// brake in `s`), engineRPM, cornerSlip and steerVelo.
struct GroundStep {
  engine::Vec3 force{0};  // N, the engine, brake and cornering force, applied at one point
  float yaw_degrees = 0;  // the body's turn about its own up this step
};
GroundStep handle_physics(DriveState& s, const EngineTune& t, const engine::Vec3& v, const engine::Vec3& forward,
                          float mass, float dt, float handlingTendency = 0.7f, float maxCornerAccel = 10,
                          float maxBrakeAccel = 10, bool shifts = true);

// Engine sound from the gas and the engine rpm.
float engine_pitch(float motor, float engineRPM, int maxRPM);
float engine_volume(float motor, float engineRPM, int maxRPM);

// The tilt pitch in the air: tilt y above 0.01 pitches by tilt y x 5 degrees; otherwise none.
std::optional<float> air_pitch(float tilt_y, bool onGround);

// ---- level rules

// The level clock: seconds within the minute (60 in the roll-over step), minutes back to 0 at 60
// with hours counting.
struct Clock {
  int seconds = 0, minutes = 0, hours = 0;
};
void clock_step(Clock& c, float elapsed);

// The finish grade. The time is 60 x minutes + seconds, where a seconds of 60 (the roll-over
// step, whose minute is already counted) counts as 0; q = carsleft / cars truncated, bonus =
// q x 100000 / time; 0 when cars or the time is 0.
struct Grade {
  int bonus = 0;
  int myvalue = 0;  // crushed share, whole per cent
  int stars = 1;
};
int finish_seconds(const Clock& c);
Grade finish_grade(int carsleft, int cars, const Clock& c);
int stars_for(int myvalue);  // 3 at exactly 100, 2 from 94, else 1

// The airborne award: at least 10 m up, flying, past `nextFire` and a wheel down since the last;
// pays the whole part of height x 30.
bool airborne_due(float distanceToGround, bool flying, float now, float nextFire, bool flue);
int airborne_pay(float distanceToGround);

// Tipped over: the roll (local Euler z, [0, 360)) strictly between 80 and 280.
bool tipped(float roll_degrees);

// The level achievement: "Scene01".."Scene09", "Scene010".."Scene021" give 1 to 21.
std::optional<int> level_number(std::string_view scene);

// ---- the replica's peer texts

inline constexpr float kReplicaLaneX = 7.137651f;

struct DriverValue {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};  // w, x, y, z
  engine::Vec3 velocity{0};
};
// Exactly seven comma-separated numbers, each finite as a float (spaces around allowed, a point
// as the decimal separator whatever the locale); anything else has no value. A rotation of x, z
// and w all 0 reads as upright.
std::optional<DriverValue> parse_drivervalue(std::string_view text);
// A finite number's integer part; anything else has none.
std::optional<int> parse_mycars(std::string_view text);

// ---- the room entry's ratings

// The player's own rating from the stored `MyPatrol` (absent: nullopt), already divided by 10.
int own_rating(std::optional<int> MyPatrol);
struct Difficulty {
  const char* word;
  engine::Color colour;
};
// The band of how far the opponent's rating exceeds the player's; none when it does not.
std::optional<Difficulty> difficulty(int CarRating, int opponent);

}  // namespace game::older
