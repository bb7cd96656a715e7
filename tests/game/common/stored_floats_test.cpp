// Floats read from the save: every value a rule gets is finite and within its key's range.
#include "game/common/stored_floats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "game/common/first_run.hpp"
#include "game/common/keys.hpp"

namespace game {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

// Floors are truck 0's first-run values; ceilings the largest first-run value of the kind
// (truck 7's) with every level bought: speed 75 + 9 x 0.5, acceleration 12000 + 9 x 100, brake
// 34000 + 9 x 200, suspension 2.3 + 9 x 0.01, wheel size 1.84 + 5 x 0.005.
TEST(StoredFloats, TruckValueRangesRunFromTheFirstRunFloorToTheLastLevelBought) {
  struct Case {
    UpgradeKind kind;
    float lowest, highest;
  };
  const Case cases[] = {
      {UpgradeKind::Speed, 40, 79.5f},         {UpgradeKind::Acceleration, 5000, 12900},
      {UpgradeKind::Brake, 20000, 35800},      {UpgradeKind::Suspension, 1.6f, 2.39f},
      {UpgradeKind::WheelSize, 1.56f, 1.865f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(keys::truck_value_word(c.kind));
    const StoredFloatRange r = truck_value_range(c.kind);
    EXPECT_FLOAT_EQ(r.lowest, c.lowest);
    EXPECT_NEAR(r.highest, c.highest, 1e-5);
    EXPECT_EQ(r.non_finite, r.lowest);
    // Every truck's first-run value is usable as written.
    for (int t = 0; t < 13; ++t) {
      const float v = first_run_value(t, c.kind);
      EXPECT_EQ(usable_float(keys::TruckValue(c.kind, t), v), v) << t;
    }
  }
}

TEST(StoredFloats, HostileValuesReadAsTheFloorTheCeilingOrZero) {
  struct Case {
    std::string key;
    float stored, reads;
  };
  const float speed_top = truck_value_range(UpgradeKind::Speed).highest;
  const float brake_top = truck_value_range(UpgradeKind::Brake).highest;
  const float wheel_top = truck_value_range(UpgradeKind::WheelSize).highest;
  const Case cases[] = {
      // the truck values: non-finite is the floor, out of range the nearer end, in range as stored
      {keys::Speed(0), kNaN, 40},
      {keys::Speed(12), kInf, 40},
      {keys::Speed(3), -kInf, 40},
      {keys::Speed(3), 1e30f, speed_top},
      {keys::Speed(3), kMax, speed_top},
      {keys::Speed(3), -1e30f, 40},
      {keys::Speed(3), 55.5f, 55.5f},
      {keys::CarAccel(1), kNaN, 5000},
      {keys::CarAccel(1), 0, 5000},
      {keys::CarAccel(1), 12900, 12900},
      {keys::CarBrake(7), kNaN, 20000},
      {keys::CarBrake(7), 1e30f, brake_top},
      {keys::CarSuspension(4), kNaN, 1.6f},
      {keys::CarSuspension(4), -kInf, 1.6f},
      {keys::CarSuspension(4), 2.0f, 2.0f},
      {keys::CarWheelSize(9), kInf, 1.56f},
      {keys::CarWheelSize(9), 1e30f, wheel_top},
      {keys::CarWheelSize(9), 1e-40f, 1.56f},  // a subnormal
      // a key without a range only has to be finite
      {std::string(keys::GrenadeRate), kNaN, 0},
      {std::string(keys::GrenadeRate), kInf, 0},
      {std::string(keys::GrenadeRate), -kInf, 0},
      {std::string(keys::GrenadeRate), 1e30f, 1e30f},
      {std::string(keys::GrenadeRate), -2.5f, -2.5f},
      // the family is the word and a number: other keys that begin with the word have no range
      {"SpeedBoost", 1e30f, 1e30f},
      {"Speed", kNaN, 0},
  };
  engine::Prefs prefs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
    prefs.set_float(c.key, c.stored);
    const float read = stored_float(prefs, c.key);
    ASSERT_TRUE(std::isfinite(read));
    EXPECT_FLOAT_EQ(read, c.reads);
    EXPECT_FLOAT_EQ(usable_float(c.key, c.stored), c.reads);
  }
}

TEST(StoredFloats, AnAbsentKeyOrAnotherKindGivesTheDefaultAsIs) {
  engine::Prefs prefs;
  EXPECT_EQ(stored_float(prefs, keys::Speed(0)), 0.0f);
  EXPECT_EQ(stored_float(prefs, keys::Speed(0), 7.0f), 7.0f);
  prefs.set_int(keys::Speed(1), 60);
  EXPECT_EQ(stored_float(prefs, keys::Speed(1), 3.0f), 3.0f);
  prefs.set_string(keys::Speed(2), "60");
  EXPECT_EQ(stored_float(prefs, keys::Speed(2)), 0.0f);
  // a stored 0 and a stored 1 are floats, not absent keys
  prefs.set_float(keys::GrenadeRate, 0.0f);
  EXPECT_EQ(stored_float(prefs, keys::GrenadeRate, 1.0f), 0.0f);
  prefs.set_float(keys::GrenadeRate, 1.0f);
  EXPECT_EQ(stored_float(prefs, keys::GrenadeRate, 0.0f), 1.0f);
}

// The garage's stat bars read through the same rule: a NaN in the save is not a NaN bar.
TEST(StoredFloats, StatBarsOfAHostileSaveAreFinite) {
  engine::Prefs prefs;
  prefs.set_float(keys::Speed(5), kNaN);
  prefs.set_float(keys::CarAccel(5), kInf);
  prefs.set_float(keys::CarBrake(5), 1e30f);
  prefs.set_float(keys::CarSuspension(5), -kInf);
  prefs.set_float(keys::CarWheelSize(5), kNaN);
  const StatBars bars = truck_stat_bars(prefs, 5);
  ASSERT_TRUE(bars.CarSpeed && bars.CarAccel && bars.CarBrake && bars.CarSuspension && bars.CarWheelSize);
  EXPECT_FLOAT_EQ(*bars.CarSpeed, 0.4f);
  EXPECT_FLOAT_EQ(*bars.CarAccel, 5000.0f / 13000.0f);
  EXPECT_FLOAT_EQ(*bars.CarBrake, 35800.0f / 40000.0f);
  EXPECT_FLOAT_EQ(*bars.CarSuspension, 0.64f);
  EXPECT_FLOAT_EQ(*bars.CarWheelSize, 0.624f);
}

}  // namespace
}  // namespace game
