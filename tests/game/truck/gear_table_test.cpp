// The player truck's gear tops against the engine rules: in every gear, at every speed the
// gearbox keeps that gear (from its downshift to its upshift point), rolling wheels read an engine
// speed clear of the stall line, so a truck coasting after a boost keeps its engine with the gas
// held. The first career trucks, whose engine ranges a first run drives.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/truck/drive_rules.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/truck_setup.hpp"

namespace game::drive {
namespace {

TEST(GearTable, NoGearReadsAStallWhileTheGearboxKeepsIt) {
  const std::vector<float> tops(std::begin(player_truck::kGearSpeeds), std::end(player_truck::kGearSpeeds));
  const int gears = static_cast<int>(tops.size());
  for (int truck : {0, 1, 2}) {
    const RpmRange rpm = career_rpm_range(truck);
    const float stall_line = rpm.minEngineRPM * 0.5f;
    for (int g = 1; g < gears; ++g) {
      const float low = gear_top_speed(tops, g - 1) * 0.9f;  // below it the gearbox shifts down
      const float high = g + 1 < gears ? gear_top_speed(tops, g) * 1.1f : 120.0f;
      for (float speed = low; speed <= high; speed += 0.5f) {
        // Rolling wheels: the wheel speed reads the truck's speed.
        const float target = engine_rpm_target(speed, g, gear_top_speed(tops, g), rpm.minEngineRPM, rpm.maxEngineRPM, 0,
                                               1);
        // Clear of the line by more than the engine speed's own jitter (50 rpm either way).
        EXPECT_GT(target, stall_line + 100) << "truck " << truck << " gear " << g << " speed " << speed;
        // The gearbox keeps the gear there.
        const std::optional<int> shift = automatic_shift(g, gears, false, speed + 0.01f, tops, 100);
        EXPECT_TRUE(!shift || *shift > g) << "gear " << g << " speed " << speed;
      }
    }
  }
}

}  // namespace
}  // namespace game::drive
