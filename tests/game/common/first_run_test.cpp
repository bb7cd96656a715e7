// First-run truck values on a fresh in-memory store.
#include "game/common/first_run.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"

namespace game {
namespace {

using engine::Prefs;

// Checks how a save gets its starting truck values and how these become stat bars.
// write_first_run_truck_values() goes through the blocks up to the given number and fills in those
// whose marker key is absent; block 1 holds trucks 0 to 5, block 2 trucks 6 and 7, block 3 trucks
// 8 to 12. A block sets five stats and five upgrade levels per truck, and truck_stat_bars() reads
// the stats back as fractions. SetUp() gives each test an empty store, so a key found later was
// written during that test.
class FirstRunTest : public testing::Test {
 protected:
  void SetUp() override { engine::prefs_use_memory(); }
  Prefs& prefs() { return engine::prefs(); }
};

struct Expected {
  float speed, accel, brake, suspension, wheel_size;
};

// The table of the resulting values, to three decimals.
constexpr Expected Table[13] = {
    {40, 5000, 20000, 1.6f, 1.56f},        {45, 6000, 22000, 1.7f, 1.6f},    {50, 7000, 24000, 1.8f, 1.64f},
    {55, 8000, 26000, 1.9f, 1.68f},        {60, 9000, 28000, 2.0f, 1.72f},   {65, 10000, 30000, 2.1f, 1.76f},
    {70, 11000, 32000, 2.2f, 1.8f},        {75, 12000, 34000, 2.3f, 1.84f},  {63.2f, 9664, 29328, 2.064f, 1.744f},
    {66.1f, 10247, 30494, 2.122f, 1.767f}, {69, 10830, 31660, 2.18f, 1.79f}, {71.9f, 11413, 32826, 2.238f, 1.813f},
    {74.8f, 11996, 33992, 2.296f, 1.836f},
};

TEST_F(FirstRunTest, NewSaveGetsTheTableForAllThirteenTrucks) {
  write_first_run_truck_values(prefs(), 3);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE("truck " + std::to_string(i));
    // The fallback of -1 is in no row of the table, so a key that was not written fails the
    // comparison.
    EXPECT_FLOAT_EQ(prefs().get_float(keys::Speed(i), -1), Table[i].speed);
    EXPECT_FLOAT_EQ(prefs().get_float(keys::CarAccel(i), -1), Table[i].accel);
    EXPECT_FLOAT_EQ(prefs().get_float(keys::CarBrake(i), -1), Table[i].brake);
    EXPECT_FLOAT_EQ(prefs().get_float(keys::CarSuspension(i), -1), Table[i].suspension);
    EXPECT_FLOAT_EQ(prefs().get_float(keys::CarWheelSize(i), -1), Table[i].wheel_size);
  }
}

TEST_F(FirstRunTest, BlockOneRoundsProductAndSumToSinglePrecision) {
  // 2 x 0.1f rounds up and the float sum with 1.6f lands one step above the float nearest 1.8,
  // where a double computation would give exactly that nearest float.
  write_truck_block(prefs(), 1);
  // Exact equality is needed here: EXPECT_FLOAT_EQ accepts up to four float steps of difference
  // and would pass for either value.
  EXPECT_EQ(prefs().get_float(keys::CarSuspension(2)), std::nextafter(1.8f, 2.0f));
  EXPECT_EQ(prefs().get_float(keys::CarSuspension(3)), std::nextafter(1.9f, 2.0f));
}

TEST_F(FirstRunTest, NewSaveGetsAllSixtyFiveUpgradeLevelsAtOneAndTheMarkersAtZero) {
  write_first_run_truck_values(prefs(), 3);
  int levels = 0;
  for (int i = 0; i < 13; ++i) {
    for (int k = 1; k <= UpgradeKindCount; ++k) {
      const std::string key = keys::UpgradeLevel(static_cast<UpgradeKind>(k), i);
      EXPECT_EQ(prefs().get_int(key, -1), 1) << key;
      levels += prefs().get_int(key) == 1;
    }
  }
  // 13 trucks with 5 kinds each. The total also fails if UpgradeKindCount changes, which the loop
  // alone would follow silently.
  EXPECT_EQ(levels, 65);
  for (auto marker :
       {keys::TrucksInitialValuesSat, keys::TrucksInitialValuesSatAdd, keys::TrucksInitialValuesSatAdd2}) {
    EXPECT_TRUE(prefs().has_key(marker)) << marker;
    EXPECT_EQ(prefs().get_int(marker, -1), 0) << marker;
  }
}

// A save that lacks only the third marker is completed without touching its upgrades. Speed(0) and
// CarAccel(6) stay absent, which shows that the markers decide and not the missing truck keys.
TEST_F(FirstRunTest, ASaveWithTheFirstTwoMarkersGetsOnlyBlockThree) {
  prefs().set_int(keys::TrucksInitialValuesSat, 0);
  prefs().set_int(keys::TrucksInitialValuesSatAdd, 0);
  prefs().set_float(keys::Speed(2), 57.5f);  // upgraded earlier
  prefs().set_int(keys::CurSpeedUpgrade(2), 6);
  prefs().set_float(keys::CarBrake(7), 34400.0f);

  write_first_run_truck_values(prefs(), 3);

  EXPECT_FLOAT_EQ(prefs().get_float(keys::Speed(2)), 57.5f);
  EXPECT_EQ(prefs().get_int(keys::CurSpeedUpgrade(2)), 6);
  EXPECT_FLOAT_EQ(prefs().get_float(keys::CarBrake(7)), 34400.0f);
  EXPECT_FALSE(prefs().has_key(keys::Speed(0)));
  EXPECT_FALSE(prefs().has_key(keys::CarAccel(6)));
  for (int i = 8; i <= 12; ++i) {
    EXPECT_FLOAT_EQ(prefs().get_float(keys::CarSuspension(i)), Table[i].suspension) << i;
    EXPECT_EQ(prefs().get_int(keys::CurWheelSizeUpgrade(i)), 1) << i;
  }
  EXPECT_TRUE(prefs().has_key(keys::TrucksInitialValuesSatAdd2));
}

TEST_F(FirstRunTest, AMarkerWithAnyValueCountsAsPresent) {
  prefs().set_int(keys::TrucksInitialValuesSat, 7);
  prefs().set_string(keys::TrucksInitialValuesSatAdd, "True");
  write_first_run_truck_values(prefs(), 2);
  EXPECT_FALSE(prefs().has_key(keys::Speed(0)));
  EXPECT_FALSE(prefs().has_key(keys::Speed(6)));
  EXPECT_EQ(prefs().get_int(keys::TrucksInitialValuesSat), 7);
}

TEST_F(FirstRunTest, TheLevelControllerFormWritesBlocksOneAndTwoOnly) {
  write_first_run_truck_values(prefs(), 2);
  EXPECT_TRUE(prefs().has_key(keys::Speed(7)));
  EXPECT_FALSE(prefs().has_key(keys::Speed(8)));
  EXPECT_FALSE(prefs().has_key(keys::TrucksInitialValuesSatAdd2));
  // The menu's later visit adds the missing block.
  write_first_run_truck_values(prefs(), 3);
  EXPECT_FLOAT_EQ(prefs().get_float(keys::Speed(8)), 63.2f);
}

// Values already stored give no protection: truck 3 falls from 99 to 55 and its brake level from 9
// to 1. Only the marker keeps a player's upgrades, so removing it would reset the trucks of its
// block.
TEST_F(FirstRunTest, BlocksOverwriteTheirTrucksWhenTheMarkerIsAbsent) {
  prefs().set_float(keys::Speed(3), 99.0f);
  prefs().set_int(keys::CurBrakeUpgrade(3), 9);
  write_truck_block(prefs(), 1);
  EXPECT_FLOAT_EQ(prefs().get_float(keys::Speed(3)), 55.0f);
  EXPECT_EQ(prefs().get_int(keys::CurBrakeUpgrade(3)), 1);
}

TEST_F(FirstRunTest, WritesOneDebugLinePerTruckWithItsBlocksText) {
  engine::log::Capture capture;
  write_first_run_truck_values(prefs(), 3);
  std::vector<std::string> expected;
  for (int i = 0; i <= 5; ++i) expected.push_back("Setting Initial Truck Values: " + std::to_string(i));
  for (int i = 6; i <= 12; ++i) expected.push_back("Setting Initial Truck Values Addition: " + std::to_string(i));
  EXPECT_EQ(capture.texts(), expected);
  for (const auto& line : capture.lines()) EXPECT_EQ(line.level, engine::log::Level::Debug);

  capture.clear();
  write_first_run_truck_values(prefs(), 3);  // every marker present: nothing to do
  EXPECT_TRUE(capture.texts().empty());
}

TEST_F(FirstRunTest, UnknownBlockNumbersWriteNothing) {
  write_truck_block(prefs(), 0);
  write_truck_block(prefs(), 4);
  // The store is new, so the count of pending changes starts at zero and a single write would
  // show.
  EXPECT_EQ(prefs().pending_changes(), 0u);
}

// A bar is the stored stat as a share of a maximum: brake 20000 gives 0.5 and 34000, in the next
// test, 0.85, both out of 40000. Accel 5000 gives 0.3846, a rounded figure that fits 13000, hence
// the tolerance.
TEST_F(FirstRunTest, StatBarsOfTruckZeroOnANewSave) {
  write_first_run_truck_values(prefs(), 3);
  const StatBars bars = truck_stat_bars(prefs(), 0);
  // Each bar is optional, and dereferencing an empty one is undefined, so the test stops here if a
  // value is missing.
  ASSERT_TRUE(bars.CarSpeed && bars.CarAccel && bars.CarBrake && bars.CarSuspension && bars.CarWheelSize);
  EXPECT_FLOAT_EQ(*bars.CarSpeed, 0.4f);
  EXPECT_NEAR(*bars.CarAccel, 0.3846f, 1e-4);
  EXPECT_FLOAT_EQ(*bars.CarBrake, 0.5f);
  EXPECT_FLOAT_EQ(*bars.CarSuspension, 0.64f);
  EXPECT_FLOAT_EQ(*bars.CarWheelSize, 0.624f);
}

// One stored stat is enough for its own bar; the others stay empty and do not read as zero.
TEST_F(FirstRunTest, StatBarsHaveNoValueForAbsentKeys) {
  prefs().set_float(keys::CarBrake(4), 34000.0f);
  const StatBars bars = truck_stat_bars(prefs(), 4);
  EXPECT_FALSE(bars.CarSpeed);
  EXPECT_FALSE(bars.CarAccel);
  ASSERT_TRUE(bars.CarBrake);
  EXPECT_FLOAT_EQ(*bars.CarBrake, 0.85f);
  EXPECT_FALSE(bars.CarSuspension);
  EXPECT_FALSE(bars.CarWheelSize);
}

}  // namespace
}  // namespace game
