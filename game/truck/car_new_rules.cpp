#include "game/truck/car_new_rules.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/random.hpp"
#include "game/common/scenes.hpp"
#include "game/common/trucks.hpp"

namespace game::career {

namespace {

bool between(float v, float lo, float hi) { return v > lo && v < hi; }

// The integer part of a float, toward zero, held inside the int range (NaN gives 0).
int whole(float v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

int clamp_to_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

int add_whole(int a, int b) { return clamp_to_int(static_cast<long long>(a) + b); }

float truck_mass(int truck) {
  // kg, by truck index 0 (Bandit) to 12 (Baja).
  static constexpr float kMass[TruckCount] = {1500, 1550, 1600, 1480, 1450, 1420, 1700,
                                              1400, 1700, 1400, 1400, 1700, 1400};
  return kMass[safe_truck_index(truck)];
}

float wheel_scale(float stored_wheel_size) { return std::max(stored_wheel_size, 1.56f) + 0.54f; }

void clock_step(LevelClock& clock, float elapsed) {
  clock.seconds = whole(elapsed - 60.0f * static_cast<float>(clock.minutes));
  if (clock.seconds >= 60) ++clock.minutes;
  // An hour-long level starts its minutes again; the seconds then count from the start.
  if (clock.minutes == 60) clock.minutes = 0;
}

int wheelie_pay(Wheelie kind, float seconds) {
  struct Rate {
    float factor;
    int cap;
  };
  static constexpr Rate kRates[] = {{10, 70}, {20, 140}, {30, 210}};
  const Rate r = kRates[static_cast<int>(kind)];
  return std::min(whole(seconds * r.factor), r.cap);
}

bool tipped_over(float x, float z) { return between(x, 110, 300) || between(z, 110, 300); }

StuntFrame stunt_frame(StuntState& s, const StuntSample& in) {
  StuntFrame out;

  // 1. Flight: on the ground only with a hit under 3 m, not pitched or rolled far.
  if (in.hit) s.distanceToGround = in.distance;
  const bool grounded = in.hit && in.distance < 3 && !between(in.x, 110, 300) && !between(in.z, 270, 335) &&
                        !between(in.z, 30, 90);
  s.flying = !grounded;

  // 2. A flip begins upside down; which kind depends only on the pitch at that moment.
  if (in.up_dot_down > 0.95f) {
    if (!s.FlipInProgress && !s.BackFlipInProgress && in.x < 5) {
      s.FlipInProgress = true;
      s.FlipTimer = in.time + 5;
    }
    if (!s.FlipInProgress && !s.BackFlipInProgress && in.x > 345) {
      s.BackFlipInProgress = true;
      s.BackFlipTimer = in.time + 5;
    }
  }

  // 3. It counts when the truck is upright again within 5 s.
  if (s.FlipInProgress) {
    if (in.time >= s.FlipTimer) {
      s.FlipInProgress = false;
    } else if (in.up_dot_down < -0.95f) {
      out.flip = true;
      s.FlipInProgress = false;
      s.FlipTimer = 0;
    }
  }
  if (s.BackFlipInProgress) {
    if (in.time >= s.BackFlipTimer) {
      s.BackFlipInProgress = false;
    } else if (in.up_dot_down < -0.95f) {
      out.back_flip = true;
      s.BackFlipInProgress = false;
      s.BackFlipTimer = 0;
    }
  }

  // 4, 5. In the air the hints show and the tilt turns the truck (a dead zone of 0.01).
  if (s.flying && between(in.x, 40, 340)) {
    out.pitch_hint = true;
    if (std::fabs(in.tilt.x) > 0.01f) out.torque.x += 5 * in.tilt.x;
  }
  if (s.flying && (between(in.z, 270, 335) || between(in.z, 30, 90))) {
    out.roll_hint = true;
    if (std::fabs(in.tilt.z) > 0.01f) out.torque.z += -5 * in.tilt.z;
  }

  // 6. The apex of a jump of 5 m or more: the first frame no higher than the highest so far.
  if (s.distanceToGround < 5) {
    s.flue = false;
    s.HighestJumpPoint = 0;
  } else if (!s.flue) {
    if (s.distanceToGround > s.HighestJumpPoint) {
      s.HighestJumpPoint = s.distanceToGround;
    } else {
      s.flue = true;
      out.airborne = whole(s.HighestJumpPoint);
      // Every reported apex is at least 5 m, so this is always the cap of 20.
      out.pay = std::min(20, whole(s.HighestJumpPoint * 5));
    }
  }

  // 7. Lying tipped over, in the air too, for longer than the limit wrecks the truck.
  if (tipped_over(in.x, in.z)) {
    s.resetTimer += in.dt;
  } else {
    s.resetTimer = 0;
  }
  if (s.resetTimer > s.resetTime) {
    s.resetTimer = 0;
    out.wreck = true;
  }
  return out;
}

std::optional<std::size_t> make_flash(const std::vector<FlashSpot>& flashes, float truck_z, int& CurFlash) {
  std::optional<std::size_t> made;
  for (std::size_t i = static_cast<std::size_t>(std::max(CurFlash, 0)); i < flashes.size(); ++i) {
    if (flashes[i].on || made) continue;
    // The spot's local z against the truck's world z: the scenes keep flashes at the root.
    if (between(flashes[i].z - truck_z, 5, 30)) {
      made = i;
      CurFlash = static_cast<int>(i) + 1;
    }
  }
  if (!made) CurFlash = 0;
  return made;
}

int finish_bonus(int carsleft, int cars, const LevelClock& clock) {
  if (cars == 0) return 0;
  // The step after the minute turned still holds its 60 seconds with the new minute counted.
  const long long seconds = clock.seconds >= 60 ? clock.seconds - 60 : clock.seconds;
  const long long t = 60LL * clock.minutes + seconds;
  if (t == 0) return 0;
  // A whole-number share: no bonus until every counted car is crushed (panes and lamps count too).
  const long long share = carsleft / cars;
  return clamp_to_int(share * 3000 / t);
}

float crushed_share(int carsleft, int cars, float kept) {
  if (cars == 0) return kept;
  return static_cast<float>(static_cast<long long>(carsleft) * 100 / cars);
}

int stars_for(float share) {
  if (share < 90) return 1;
  if (share < 96) return 2;
  return 3;
}

std::optional<std::string> level_achievement(std::string_view scene_name) {
  // "Scene4" to "Scene9" (the names of states 4 to 9) match none: they report nothing.
  for (int n = 1; n <= 21; ++n)
    if (scene_name == scene::numbered_level_scene(n)) return "DBLevel" + std::to_string(n);
  return std::nullopt;
}

int draw_toward(int from, int to) {
  if (to > from) return engine::random::range(from, to);
  if (to < from) return from - engine::random::range(0, from - to);
  return from;
}

engine::Vec3 debris_wheel_velocity(int wheel) {
  // Left wheels fly left, right ones right; front ones forward, rear ones back; all upward.
  const bool left = wheel == 0 || wheel == 2;
  const bool front = wheel < 2;
  const int x = left ? draw_toward(-1, -3) : draw_toward(1, 3);
  const int y = draw_toward(3, 6);
  const int z = front ? draw_toward(3, 6) : draw_toward(-3, -6);
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

}  // namespace game::career
