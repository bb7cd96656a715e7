// The first-run truck values: the five driving values and five upgrade levels of every truck,
// written in three blocks that each run once per save (trucks 0-5, 6-7, 8-12), each marked done
// by its own presence flag. The main menu runs all three blocks in its first frame, the career
// level controller blocks 1 and 2 at creation; this is the one writer both use. Also the full-scale
// values of the garage's five stat bars and the bar values of a truck.
#pragma once

#include <optional>

namespace engine {
class Prefs;
}

namespace game {

enum class UpgradeKind;

// Writes block 1, 2 or 3 when its marker key is absent: for each truck of the block, a debug line,
// then Speed, CarAccel, CarBrake, CarSuspension, CarWheelSize (floats) and the five upgrade levels
// = 1, in that order; then the marker, stored as 0 (only its presence counts). A present marker,
// whatever its value, leaves the block alone. Any other block number writes nothing.
void write_truck_block(engine::Prefs& prefs, int block);

// Blocks 1 to `last_block` in order (3 for the main menu, 2 for the level controller).
void write_first_run_truck_values(engine::Prefs& prefs, int last_block);

// The value its block writes for truck 0 to 12 (another index is truck 0).
float first_run_value(int truck, UpgradeKind kind);

// The stat bars show a stored value divided by these (bar value 0 to 1).
inline constexpr float SpeedFullScale = 100.0f;
inline constexpr float AccelFullScale = 13000.0f;
inline constexpr float BrakeFullScale = 40000.0f;
inline constexpr float SuspensionFullScale = 2.5f;
inline constexpr float WheelSizeFullScale = 2.5f;

// The garage's five bars for one truck; a value whose key is absent has no bar value, and the bar
// keeps whatever it showed.
struct StatBars {
  std::optional<float> CarSpeed;
  std::optional<float> CarAccel;
  std::optional<float> CarBrake;
  std::optional<float> CarSuspension;
  std::optional<float> CarWheelSize;
};

StatBars truck_stat_bars(const engine::Prefs& prefs, int truck);

}  // namespace game
