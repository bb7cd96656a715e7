/*
 * Computes each truck's starting values from its index and writes them to the store block by
 * block, a block's marker key keeping it from being written twice. The same formulas answer
 * queries for a single starting value without touching the store, so both agree. The stat bars
 * read back what the store holds now, upgrades included, and scale it for display.
 */
#include "game/common/first_run.hpp"

#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/common/stored_floats.hpp"
#include "game/common/trucks.hpp"

namespace game {
namespace {

struct TruckValues {
  float speed, accel, brake, suspension, wheel_size;
};

// The values computed in single precision: the product is rounded to a float before the sum and
// the sum again, with float constants. Each step is done in double, where it is exact for these
// magnitudes, and rounded by an explicit cast, so the result cannot depend on FMA contraction or
// excess precision.
float single_mul_add(int i, float factor, float addend) {
  const auto product = static_cast<float>(static_cast<double>(i) * static_cast<double>(factor));
  return static_cast<float>(static_cast<double>(product) + static_cast<double>(addend));
}

// The unmarked decimal formulas are computed in double and stored as floats.
float stored(double v) { return static_cast<float>(v); }

// Blocks 1 and 2 share their formulas but not their rounding, so merging them could change the
// last bits of a stored value. Block 3 counts acceleration and brake from truck 8 but speed from
// truck 0: truck 12 gets 11996, 33992 and about 74.8.
TruckValues block_values(int block, int i) {
  switch (block) {
    case 1:
      return {stored(40 + 5 * i), stored(5000 + 1000 * i), stored(20000 + 2000 * i), single_mul_add(i, 0.1f, 1.6f),
              single_mul_add(i, 0.04f, 1.56f)};
    case 2:
      return {stored(40 + 5 * i), stored(5000 + 1000 * i), stored(20000 + 2000 * i), stored(i * 0.1 + 1.6),
              stored(i * 0.04 + 1.56)};
    default:
      return {single_mul_add(i, 2.9f, 40.0f), stored(9664 + 583 * (i - 8)), stored(29328 + 1166 * (i - 8)),
              stored(i * 0.058 + 1.6), stored(i * 0.023 + 1.56)};
  }
}

struct Block {
  int first;
  int last;
  std::string_view marker;
  std::string_view log_text;
};

// Ordered by block number, with both ends of each range included. `first_run_value` repeats these
// ranges in its own block choice, so the two must change together.
constexpr Block Blocks[] = {
    {0, 5, keys::TrucksInitialValuesSat, "Setting Initial Truck Values: "},
    {6, 7, keys::TrucksInitialValuesSatAdd, "Setting Initial Truck Values Addition: "},
    {8, 12, keys::TrucksInitialValuesSatAdd2, "Setting Initial Truck Values Addition: "},
};

// The quotient is not clamped: a speed of 40 gives 0.4, and a value above the full scale gives
// more than 1.
std::optional<float> bar(const engine::Prefs& prefs, const std::string& key, float full_scale) {
  if (!prefs.has_key(key)) return std::nullopt;
  return stored_float(prefs, key) / full_scale;
}

}  // namespace

void write_truck_block(engine::Prefs& prefs, int block) {
  if (block < 1 || block > 3) return;
  const Block& b = Blocks[block - 1];
  if (prefs.has_key(b.marker)) return;
  for (int i = b.first; i <= b.last; ++i) {
    engine::log::debug(std::string(b.log_text) + std::to_string(i));
    const TruckValues v = block_values(block, i);
    prefs.set_float(keys::Speed(i), v.speed);
    prefs.set_float(keys::CarAccel(i), v.accel);
    prefs.set_float(keys::CarBrake(i), v.brake);
    prefs.set_float(keys::CarSuspension(i), v.suspension);
    prefs.set_float(keys::CarWheelSize(i), v.wheel_size);
    prefs.set_int(keys::CurSpeedUpgrade(i), 1);
    prefs.set_int(keys::CurAccelUpgrade(i), 1);
    prefs.set_int(keys::CurBrakeUpgrade(i), 1);
    prefs.set_int(keys::CurSuspensionUpgrade(i), 1);
    prefs.set_int(keys::CurWheelSizeUpgrade(i), 1);
  }
  // Written last, so a run cut short before this point writes the whole block again. Without the
  // marker, the next start would put upgraded trucks back to their first values.
  prefs.set_int(b.marker, 0);
}

float first_run_value(int truck, UpgradeKind kind) {
  const int t = safe_truck_index(truck);
  const int block = t <= 5 ? 1 : t <= 7 ? 2 : 3;
  const TruckValues v = block_values(block, t);
  switch (kind) {
    case UpgradeKind::Speed:
      return v.speed;
    case UpgradeKind::Acceleration:
      return v.accel;
    case UpgradeKind::Brake:
      return v.brake;
    case UpgradeKind::Suspension:
      return v.suspension;
    case UpgradeKind::WheelSize:
      return v.wheel_size;
  }
  // Reached only by a value outside the five named kinds.
  return v.speed;
}

void write_first_run_truck_values(engine::Prefs& prefs, int last_block) {
  for (int block = 1; block <= last_block && block <= 3; ++block) write_truck_block(prefs, block);
}

// The order has to follow the fields of `StatBars`: all five share one type, so a swapped pair
// would still compile.
StatBars truck_stat_bars(const engine::Prefs& prefs, int truck) {
  return {bar(prefs, keys::Speed(truck), SpeedFullScale), bar(prefs, keys::CarAccel(truck), AccelFullScale),
          bar(prefs, keys::CarBrake(truck), BrakeFullScale),
          bar(prefs, keys::CarSuspension(truck), SuspensionFullScale),
          bar(prefs, keys::CarWheelSize(truck), WheelSizeFullScale)};
}

}  // namespace game
