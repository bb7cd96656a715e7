/*
 * Turns a hit's strength into whole-dollar payments: capped for the body, defaulted for glass,
 * doubled with saturation for a series of panes.
 */
#include "game/crush/crush_rules.hpp"

#include <algorithm>
#include <climits>

#include "game/common/rounding.hpp"

namespace game::crush {

// Strength 60 with wheels gives 300, capped to 5; exactly 50 is still a plain hit.
FirstHit first_hit_payment(float collision, bool have_wheels) {
  // No lower bound: a feather-light first hit pays 0 and still uses up the car's reward.
  if (collision > kWheelTearStrength && have_wheels)
    return {std::min(round_half_even(static_cast<double>(collision) * 5.0), kWheelTearCap), true};
  return {std::min(round_half_even(static_cast<double>(collision) * 2.0), kPlainHitCap), false};
}

int glass_payment(float collision) {
  const int points = round_half_even(collision);
  return (points > kGlassDefault || points <= 0) ? kGlassDefault : points;
}

int next_pane_payment(int points) {
  // Checked before doubling, since signed overflow is undefined.
  if (points > INT_MAX / 2) return INT_MAX;
  if (points < INT_MIN / 2) return INT_MIN;
  return points * 2;
}

std::string cash_label_text(int amount) { return "$" + std::to_string(amount); }

}  // namespace game::crush
