/*
 * Turns a heading angle and a flying flag into one-time events. Both `step` methods compare the
 * frame's values with state kept in their struct, so one instance has to see the frames in time
 * order. `Presets` reports threshold crossings, while `Spins` counts swings between two angle
 * windows against a timer.
 */
#include "game/truck/event_rules.hpp"

namespace game::event {

std::vector<std::string_view> Presets::step(float a, bool flying) {
  std::vector<std::string_view> out;
  if (a > 45 && !ChangedDiestance) {
    out.push_back("ChangeDirection");
    ChangedDiestance = true;
  } else if (a <= 45 && ChangedDiestance) {
    out.push_back("ResetDirection");
    ChangedDiestance = false;
  }
  if (a > 130 && !ChangedAngle) {
    out.push_back("ChangeAngle");
    ChangedAngle = true;
  } else if (a <= 130 && ChangedAngle) {
    out.push_back("ResetAngle");
    ChangedAngle = false;
  }
  if (flying && !ChangedHeight) {
    out.push_back("ChangeHeight");
    ChangedHeight = true;
  } else if (!flying && ChangedHeight) {
    out.push_back("ResetHeight");
    ChangedHeight = false;
  }
  return out;
}

Spins::Frame Spins::step(float a, bool flying, float now) {
  Frame f;
  SpinningVal = a;
  const bool in_a = a >= 10 && a <= 20, in_b = a >= 150 && a <= 160;
  if (in_a || in_b) {
    Spinning = true;
    if (flying) AirSpinning = true;
    // The first hit only arms the count. Angles 15, 155, 15, 155, 15, 155 set the side to 90 and
    // then count five swings, each renewing the 1.5 seconds, so the last one reports a spin.
    if (SpinningSide == 0) {
      SpinningSide = (a >= 14 && a <= 16) ? 90 : -90;
      SpinningTimer = now + 1.5f;
    } else if ((SpinningSide == -90 && in_a) || (SpinningSide == 90 && in_b)) {
      ++SpinningCount;
      ++AirSpinningCount;
      SpinningSide = -SpinningSide;
      SpinningTimer = now + 1.5f;
      f.counted = true;
    }
    if (Spinning && SpinningTimer > now && SpinningCount >= 5) {
      f.spin = true;
      Spinning = false;
      SpinningTimer = 0;
      SpinningCount = 0;
      SpinningSide = 0;
    }
    if (AirSpinning && SpinningTimer > now && AirSpinningCount >= 2) {
      f.air_spin = true;
      AirSpinning = false;
      AirSpinningCount = 0;
    }
  }
  // Checked outside the windows too, so a run also expires while the angle stays away from both.
  if (Spinning && SpinningTimer < now) {
    Spinning = false;
    SpinningTimer = 0;
    SpinningCount = 0;
    SpinningSide = 0;
    f.reset = true;
  }
  if (AirSpinning && SpinningTimer < now) {
    AirSpinning = false;
    AirSpinningCount = 0;
    f.air_reset = true;
  }
  return f;
}

}  // namespace game::event
