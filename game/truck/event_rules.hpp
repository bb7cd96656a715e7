// The event truck's own rules (`CarNewEvent`) as plain values: the arena camera presets and the
// spin ("donuts") and air-spin detection over the heading angle a between the chase camera's
// forward and the truck's, one frame at a time.
#pragma once

#include <string_view>
#include <vector>

namespace game::event {

// The three presets of the chase camera: each message goes once per change of state.
struct Presets {
  bool ChangedDiestance = false, ChangedAngle = false, ChangedHeight = false;
  // The messages for this frame, in order ("ChangeDirection", "ResetAngle", ...).
  std::vector<std::string_view> step(float a, bool flying);
};

struct Spins {
  float SpinningVal = 0;
  bool Spinning = false;
  float SpinningTimer = 0;
  int SpinningCount = 0;
  int SpinningSide = 0;  // 0, 90 or -90: the window expected next
  bool AirSpinning = false;
  int AirSpinningCount = 0;

  struct Frame {
    bool counted = false;    // "SpinningCount: " line
    bool spin = false;       // "Spinning" to the level controller ("Got A Spin")
    bool air_spin = false;   // "AirSpinning" ("Got Air Spin")
    bool reset = false;      // "Reset Spinning"
    bool air_reset = false;  // "Reset Air Spinning"
  };
  Frame step(float a, bool flying, float now);
};

// The lane of the event truck: none in arenas, 4.5 in side-view races, else 0.
inline constexpr float kRaceLaneX = 4.5f;

}  // namespace game::event
