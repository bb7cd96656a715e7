// The course of "DriveTest" around its ramp and car row: a line of coins before the ramp ("Coin"),
// a boost pickup past the row ("Boost") and the finish line ("Finish") past the grass and the sand,
// each a trigger the career truck's rules answer. CarsCounter tells the
// truck how many cars the row has once the scene runs, as a level builder does.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

namespace drive_test {
inline constexpr int kCoins = 5;
inline constexpr float kFirstCoinZ = 20;  // metres, then one every kCoinStep
inline constexpr float kCoinStep = 6;
inline constexpr float kCoinY = 2.2f;  // where the truck's body passes
inline constexpr float kBoostZ = 122;
// Past the sand, a little before the wall that stops the rolling truck in view of the camera,
// which stays at the line.
inline constexpr float kFinishZ = 237;
inline constexpr float kFinishHalfWidth = 4;  // the posts stand this far either side of the line
}  // namespace drive_test

// Sends "carsCount" with the row's cars to `truck` in its first frame, after every set-up.
class CarsCounter final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> truck;
  void update() override;

 private:
  bool sent_ = false;
};

void add_drive_test_course(engine::Engine& engine);

}  // namespace game::scenes
