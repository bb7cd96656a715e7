// The row of crushable cars in "DriveTest" and what the truck was paid for them: six cars side by
// side across the track past the ramp, where a moderate jump lands, alternating newer "Cars03"
// cars in a random colour and "Cars01" cars with a body texture. CrushTally sits on the truck and
// counts the "CarDamaged" and "AddCash" the cars send (the level's own cash comes with the
// truck's rule script).
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

namespace drive_test {
inline constexpr int kRowCars = 6;
inline constexpr float kRowFirstZ = 92;  // centre of the first car, metres
inline constexpr float kRowLastZ = 103;  // 2.2 m apart: a wheel's 1 m sphere takes in the neighbour
}  // namespace drive_test

class CrushTally final : public engine::Behaviour {
 public:
  CrushTally();
  int crushed = 0;  // "CarDamaged" messages
  int cash = 0;     // the sum of "AddCash"
  void CarDamaged(int amount);
  void AddCash(int amount);
};

// Places the row; the cars build for the device class the truck reads.
void add_drive_test_row(engine::Engine& engine);

}  // namespace game::scenes
