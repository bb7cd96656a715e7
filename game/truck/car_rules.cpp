/*
 * Moves a truck one physics step at a time and judges its level, with the state held in structs
 * the caller owns. `handle_physics` sets wheel rpm, direction and gear first, since `calc_engine`
 * turns them into drive force; the steering comes last because it needs the corner slip of the
 * same step. `clock_step` fills the `Clock` that `finish_grade` later reads through
 * `finish_seconds`. The peer texts go through `parse_number`, and one bad field rejects the whole
 * text.
 */
#include "game/truck/car_rules.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "game/common/scenes.hpp"

namespace game::older {

namespace {
constexpr TruckRow kRows[] = {
    {1.5f, 1.35f, 1.0f, 1000, 5500, 1400, 1500, 4500}, {1.55f, 1.4f, 1.05f, 1100, 5700, 1500, 1700, 4700},
    {1.6f, 1.46f, 1.1f, 1200, 5900, 1600, 1900, 4900}, {1.65f, 1.52f, 1.15f, 1300, 6100, 1700, 2100, 5100},
    {1.7f, 1.59f, 1.2f, 1400, 6300, 1800, 2300, 5300}, {1.75f, 1.66f, 1.25f, 1500, 6500, 1900, 2500, 5500},
    {1.8f, 1.74f, 1.3f, 1600, 6700, 2000, 2700, 5700}, {1.85f, 1.8f, 1.35f, 1800, 6900, 2100, 2900, 5900},
    {1.9f, 1.86f, 1.4f, 2000, 7100, 2200, 3100, 6100}, {1.95f, 1.92f, 1.45f, 2200, 7300, 2400, 3300, 6300},
    {2.0f, 1.99f, 1.5f, 2400, 7500, 2500, 3500, 6500},
};

// One field of a peer text: surrounding spaces allowed, the whole rest a finite float.
std::optional<float> parse_number(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // `from_chars` stops at the first character it can't use, so the end check is what rejects
  // "12abc". It also accepts "inf" and "nan", which the finite test turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

std::optional<TruckRow> truck_row(int row) {
  if (row < 0 || row > 10) return std::nullopt;
  return kRows[row];
}

// Gear ratios, final drive and wheel radius keep their values, so every row shares them.
void EngineTune::apply(const TruckRow& r) {
  minRPM = r.minRPM;
  maxRPM = r.maxRPM;
  maxTorque = r.maxTorque;
  shiftDownRPM = r.shiftDownRPM;
  shiftUpRPM = r.shiftUpRPM;
}

float torque_curve(float rpm, int maxRPM) {
  // x runs from -1 to 1 over the rev range: at three quarters of maxRPM it is 0.5 and the factor
  // is 0.875. maxRPM must not be 0.
  const float x = 2.0f * rpm / static_cast<float>(maxRPM) - 1.0f;
  return (2.0f - x * x) * 0.5f;
}

void automatic_transmission(DriveState& s, const EngineTune& t) {
  if (s.gear < 1) return;
  const int top = static_cast<int>(t.gearRatios.size()) - 1;
  if (s.engineRPM > static_cast<float>(t.shiftUpRPM) && s.gear < top) ++s.gear;
  if (s.engineRPM < static_cast<float>(t.shiftDownRPM) && s.gear >= 2) --s.gear;
}

float calc_engine(DriveState& s, const EngineTune& t, float dt, bool shifts) {
  // This clears the gas in the caller's state too, so a later reader of `s.motor` sees 0 while
  // braking.
  if (s.brake + s.handbrake > 0.1f) s.motor = 0;
  if (!s.onGround) {
    // Wheels off the ground, the engine revs freely: full gas adds 17500 rpm a second, no gas
    // takes off 7500.
    s.engineRPM += dt * (s.motor - 0.3f) * 25000.0f;
    s.engineRPM = engine::math::clamp(s.engineRPM, static_cast<float>(t.minRPM), static_cast<float>(t.maxRPM));
    return 0;
  }
  if (shifts) automatic_transmission(s, t);
  const float ratio = t.gearRatios[static_cast<std::size_t>(
      engine::math::clamp(static_cast<float>(s.gear), 0, static_cast<float>(t.gearRatios.size() - 1)))];
  // The ratio of gear 0 is negative, so with a wheel rpm of 0 or more the engine reads minRPM in
  // reverse.
  s.engineRPM = std::max(s.wheelRPM * ratio * t.finalDriveRatio, static_cast<float>(t.minRPM));
  if (s.engineRPM >= static_cast<float>(t.maxRPM)) return 0;
  // With the default tune, gear 1, full gas and 3000 rpm: 2.66 x 3.4 / 0.45 x 1 x 400, about 8039
  // N. In gear 0 the negative ratio makes the force push backwards.
  return ratio * t.finalDriveRatio / t.wheelRadius * torque_curve(s.engineRPM, t.maxRPM) * s.motor *
         static_cast<float>(t.maxTorque);
}

GroundStep handle_physics(DriveState& s, const EngineTune& t, const engine::Vec3& v, const engine::Vec3& forward,
                          float mass, float dt, float handlingTendency, float maxCornerAccel, float maxBrakeAccel,
                          bool shifts) {
  using engine::Vec3;
  namespace m = engine::math;
  const float speed = m::magnitude(v);
  // Half a wheel turn per metre: 10 m/s gives 300 rpm, whatever the collider's radius.
  s.wheelRPM = speed * 60.0f * 0.5f;
  const Vec3 d = m::normalized(Vec3(-forward.x, 0, -forward.z));
  const Vec3 f(v.x, 0, v.z);
  const float f2 = glm::dot(f, f);
  s.rev = m::sign(glm::dot(f, d));

  // In reverse the brake pedal drives backwards and the gas brakes.
  if ((s.rev < 0 || f2 < 0.5f) && s.brake > 0.1f) s.gear = 0;
  if (s.gear == 0) {
    // The swap stays in `s` after the return, so the inputs must be written afresh before each
    // step or the next one would swap them back. From here `s.brake` holds the gas pedal, which is
    // what the next test reads.
    std::swap(s.motor, s.brake);
    if ((s.rev > 0 || f2 < 0.5f) && s.brake > 0.1f) s.gear = 1;
  }

  GroundStep out;
  const Vec3 e = d * calc_engine(s, t, dt, shifts);
  // Brake and half the handbrake together count for at most 1, so 1000 kg at the default 10 m/s²
  // gives up to 10000 N against the motion.
  const Vec3 b = -m::normalized(f) * std::min(s.brake + s.handbrake * 0.5f, 1.0f) * mass * maxBrakeAccel;
  const Vec3 g = d * std::sqrt(f2);
  // The velocity the truck would have if it rolled exactly where the steered wheels point, up to
  // 30 degrees off; what is left over is side slip, which the cornering force works against.
  const Vec3 turned = (m::angle_axis(s.steer * 30.0f, m::kUp) * g) * s.rev;
  const Vec3 side = f - turned;
  const float c = std::min(m::magnitude(side), maxCornerAccel);
  const Vec3 corner = -m::normalized(side) * c * mass;
  // The cube keeps small slips harmless to the steering: half the limit gives 0.125, the full
  // limit 1.
  s.cornerSlip = std::pow(c / maxCornerAccel, 3.0f);
  out.force = b + e + corner;

  const float h = s.rev >= 0 ? 1.0f + 4.0f * s.handbrake : 1.0f;
  float k = 1.0f - handlingTendency * s.cornerSlip;
  // Steering against the present turn gets the full limit back, so a slide can be caught.
  if (s.rev * s.steer * s.steerVelo < 0) k = 1;
  const float p = speed < 1 ? speed : std::pow(speed, 0.3f);
  float r = h * dt * p * s.rev * s.steer * 0.5f;
  if (speed < 0.1f) r = 0;
  const float q = h * (15.0f / (2.0f * speed + 1.0f) + 1.0f) * dt * 0.02f;
  s.steerVelo = m::move_towards(s.steerVelo, r, q);
  // At 10 m/s, full steer and a 0.02 s step the target is about 0.02 radians. The limit is 0.04
  // without slip but 0.012 at full slip with the default tendency, so a sliding truck turns less.
  const float limit = h * 2.0f * dt * k;
  s.steerVelo = m::clamp(s.steerVelo, -limit, limit);
  out.yaw_degrees = s.steerVelo * 57.29578f;
  return out;
}

float engine_pitch(float motor, float engineRPM, int maxRPM) {
  return motor * 0.2f + 0.5f + engineRPM * 0.8f / static_cast<float>(maxRPM);
}
float engine_volume(float motor, float engineRPM, int maxRPM) {
  return motor * 0.8f + 0.5f + engineRPM * 0.2f / static_cast<float>(maxRPM);
}

std::optional<float> air_pitch(float tilt_y, bool onGround) {
  if (tilt_y > 0.01f && !onGround) return tilt_y * 5.0f;
  return std::nullopt;
}

void clock_step(Clock& c, float elapsed) {
  const double within = std::floor(static_cast<double>(elapsed) - 60.0 * c.minutes);
  c.seconds = static_cast<int>(std::clamp(within, -1e9, 1e9));
  // Seconds stay at 60 until the next call: 60.5 s elapsed gives minute 1 and seconds 60, which
  // `finish_seconds` reads as 60 s, not 120.
  if (c.seconds >= 60) ++c.minutes;
  if (c.minutes >= 60) {
    c.minutes = 0;
    ++c.hours;
  }
}

int finish_seconds(const Clock& c) { return 60 * c.minutes + (c.seconds >= 60 ? 0 : c.seconds); }

int stars_for(int myvalue) {
  if (myvalue == 100) return 3;
  return myvalue >= 94 ? 2 : 1;
}

Grade finish_grade(int carsleft, int cars, const Clock& c) {
  Grade g;
  const int time = finish_seconds(c);
  if (cars > 0) {
    // Whole-number division: the bonus stays 0 until `carsleft` reaches `cars`. With both equal
    // and a time of 50 s it is 2000.
    const long long q = carsleft / cars;
    if (time > 0) g.bonus = static_cast<int>(std::min<long long>(q * 100000 / time, std::numeric_limits<int>::max()));
    // Truncated, so 199 of 200 gives 99 and two stars. Widening first keeps the product from
    // overflowing.
    g.myvalue = static_cast<int>(static_cast<long long>(carsleft) * 100 / cars);
  }
  g.stars = stars_for(g.myvalue);
  return g;
}

bool airborne_due(float distanceToGround, bool flying, float now, float nextFire, bool flue) {
  return distanceToGround >= 10 && flying && now > nextFire && flue;
}

// The cap keeps the cast within int's range.
int airborne_pay(float distanceToGround) { return static_cast<int>(std::min(distanceToGround * 30.0f, 2.0e9f)); }

bool tipped(float roll) { return roll > 80 && roll < 280; }

std::optional<int> level_number(std::string_view scene) {
  for (int n = 1; n <= 21; ++n)
    if (scene == scene::numbered_level_scene(n)) return n;
  return std::nullopt;
}

std::optional<DriverValue> parse_drivervalue(std::string_view text) {
  std::array<float, 7> n{};
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    if (count == n.size()) return std::nullopt;  // an eighth field
    const std::optional<float> v = parse_number(text.substr(0, comma));
    if (!v) return std::nullopt;
    n[count++] = *v;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != n.size()) return std::nullopt;
  DriverValue d;
  // The field order is velocity y, position y and z, rotation x, velocity z, rotation z and w. The
  // text carries no x position and no rotation y, so the lane constant and 0 stand in.
  d.velocity = {0, n[0], n[4]};
  d.position = {kReplicaLaneX, n[1], n[2]};
  const engine::Quat q(n[6], n[3], 0, n[5]);
  d.rotation = glm::dot(q, q) > 0 ? glm::normalize(q) : engine::Quat(1, 0, 0, 0);
  return d;
}

std::optional<int> parse_mycars(std::string_view text) {
  const std::optional<float> v = parse_number(text);
  if (!v || std::fabs(*v) >= 2.0e9f) return std::nullopt;
  return static_cast<int>(*v);
}

int own_rating(std::optional<int> MyPatrol) {
  static constexpr int kRatings[] = {6000, 6400, 6600, 6800, 7000, 7200, 7400, 7600, 7800, 8000};
  int rating = 2500;
  if (MyPatrol && *MyPatrol >= 0 && *MyPatrol <= 9) rating = kRatings[*MyPatrol];
  if (MyPatrol && *MyPatrol >= 10 && *MyPatrol <= 14) rating = 8200;
  return rating / 10;
}

std::optional<Difficulty> difficulty(int CarRating, int opponent) {
  if (CarRating >= opponent) return std::nullopt;
  // Widened so that two ratings far apart can't overflow. A gap of 49 is "Challenging", 50 already
  // "Hard".
  const long long d = static_cast<long long>(opponent) - CarRating;
  if (d < 50) return Difficulty{"Challenging", engine::Color(1, 0, 1)};
  if (d < 100) return Difficulty{"Hard", engine::Color::yellow()};
  if (d < 150) return Difficulty{"Very Hard", engine::Color(0, 1, 1)};
  return Difficulty{"Impossible", engine::Color::red()};
}

}  // namespace game::older
