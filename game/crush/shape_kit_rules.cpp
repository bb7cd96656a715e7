/*
 * Makes the kit's damage decisions from plain numbers, without touching the scene or keeping state
 * between calls. Glass and tyre thresholds are table rows run through `breaks`, doors use fixed
 * limits, and the other functions compute values that the components apply. `breaks` stays true
 * for as long as a weight is high enough, so callers must remember what has already broken.
 */
#include "game/crush/shape_kit_rules.hpp"

#include <cmath>

namespace game::shape_kit {

// Only the first `count` entries are read. The unused ones are zero-filled, which means Front at
// 0, so too large a count would break the piece on an undamaged car.
bool breaks(const BreakRule& rule, const BodyWeights& w) {
  for (int i = 0; i < rule.count; ++i) {
    const Threshold& t = rule.when[static_cast<std::size_t>(i)];
    if (w[static_cast<std::size_t>(t.channel)] >= t.at_least) return true;
  }
  return false;
}

// The last number of a row must match its listed thresholds. Any one is enough: `windowRearL` goes
// at SideBackL 3 even with BackL far below 50.
std::span<const BreakRule> glass_rules() {
  static const BreakRule rules[kPanes] = {
      {"reflectorFL", {{{Front, 10}, {FrontL, 10}, {SideFL, 8}}}, 3},
      {"reflectorFR", {{{Front, 10}, {FrontR, 10}, {SideFR, 8}}}, 3},
      {"windowF", {{{Front, 50}, {SideFL, 55}, {SideFR, 55}, {DoorL, 25}, {DoorR, 25}, {Top, 20}}}, 6},
      {"windowRearL", {{{DoorL, 5}, {Top, 5}, {SideBackL, 3}, {BackL, 50}}}, 4},
      {"windowRearR", {{{DoorR, 5}, {Top, 5}, {SideBackR, 3}, {BackR, 50}}}, 4},
      {"windowRear", {{{Top, 10}, {SideBackR, 10}, {SideBackL, 10}, {Back, 50}, {BackL, 40}, {BackR, 40}}}, 6},
      {"reflectorGlassRearR", {{{BackR, 3}, {SideBackR, 20}, {Back, 50}}}, 3},
      {"reflectorGlassRearL", {{{BackL, 3}, {SideBackL, 20}, {Back, 50}}}, 3},
      {"lightGlassRearR", {{{BackR, 8}, {SideBackR, 50}, {Back, 100}}}, 3},
      {"lightGlassRearL", {{{BackL, 8}, {SideBackL, 50}, {Back, 100}}}, 3},
  };
  return rules;
}

std::span<const BreakRule> tyre_rules() {
  static const BreakRule rules[4] = {
      {"FL", {{{SideFL, 80}, {FrontL, 90}}}, 2},
      {"FR", {{{SideFR, 80}, {FrontR, 90}}}, 2},
      {"RL", {{{SideBackL, 80}, {BackL, 90}}}, 2},
      {"RR", {{{SideBackR, 80}, {BackR, 90}}}, 2},
  };
  return rules;
}

bool door_drops_mirror(float side_front) { return side_front >= kMirrorSideFront; }

bool door_breaks_window(float top, float side_back, float side_front) {
  return top >= kWindowTop || side_back >= kWindowSideBack || side_front >= kWindowSideFront;
}

float usable_sensitivity(float s) { return std::isfinite(s) ? s : 0.0f; }

// Example: a body weight of 20 with sensitivity 4 gives a pressure of 5.
float follower_pressure(float body_weight, float s) {
  if (s == 0 || !std::isfinite(s)) return 0;
  return body_weight / s;
}

bool collider_pose(float d, bool already_destroyed, bool x, bool y, bool z, float full, float shrink,
                   const engine::Vec3& base_position, const engine::Vec3& base_scale, ColliderPose& out) {
  // Written as a negated test so that NaN is refused as well; `d < 0` would let it through to the
  // branch for weights above 100.
  if (!(d >= 0)) return false;
  float travel = 0, weight = 0;
  // Exactly 100 still counts as not destroyed. Example: d = 50 with full 0.2 moves each set axis
  // by 0.1.
  if (d <= 100) {
    travel = d * full / 100;
    weight = d;
    out.destroyed = false;
  } else {
    if (already_destroyed) return false;
    travel = full;
    weight = 100;
    out.destroyed = true;
  }
  out.position = base_position + engine::Vec3(x ? travel : 0.0f, y ? travel : 0.0f, z ? travel : 0.0f);
  // Shrinks all three axes, whichever ones move. Example: shrink 0.002 at weight 50 takes off 0.1,
  // leaving 90% of the base scale.
  out.scale = base_scale - base_scale * shrink * weight;
  return true;
}

float hit_energy(float car_mass, float car_speed, float other_mass, float other_speed) {
  // The speed, not its square, as the kit has it.
  return 0.5f * car_mass * car_speed + 0.5f * other_mass * other_speed;
}

}  // namespace game::shape_kit
