// The game's one rounding rule for cash amounts and scores: to the nearest integer, an exact half
// to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2).
#pragma once

#include <climits>
#include <cmath>

namespace game {

// Out-of-range values saturate at the int limits and NaN gives 0, so a runaway float can never
// turn into undefined behaviour on its way to a stored integer.
inline int round_half_even(double v) {
  if (std::isnan(v)) return 0;
  const double floor = std::floor(v);
  const double diff = v - floor;
  double r = floor;
  if (diff > 0.5) {
    r = floor + 1.0;
  } else if (diff == 0.5) {
    r = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  }
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace game
