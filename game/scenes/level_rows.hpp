// The two car rows of the career levels, templates for `StageSetup`: `CarsNewDeform` (exactly 32
// crushable cars, placed on high-quality devices) and `CarsOldDeform` (exactly 24). The cars lie
// across the lane x = 0 in two lines, one under each wheel track, so a truck driving the row
// crushes most of it: 12 full-size cars a line in the older row, 16 smaller cars a line in the
// newer one. A row's origin is its near end, where the group before it ends with a ramp up onto
// the roofs; it reaches no farther than kRowLength along z.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "game/crush/crushable_car.hpp"

namespace game::scenes {

namespace rows {
inline constexpr float kRowLength = 25;  // the least room before the next group
// Each line's inner end, either side of the lane: inside the wheel track (x 1.75) but outside the
// truck's body (1.3), so a wheel crushes each car's near end while the body passes over the gap
// between the lines and never rests on a roof.
inline constexpr float kInnerEnd = 0.9f;
inline constexpr float kCarLength = 4.2f;  // a full-size car, across the lane
inline constexpr int kOldPerLine = 12;
inline constexpr int kNewPerLine = 16;
inline constexpr float kOldPitch = 1.95f;  // a full-size car across the lane: its 1.8 m width and a gap
inline constexpr float kNewScale = 0.78f;  // the newer row's cars
inline constexpr float kNewPitch = 1.5f;
}  // namespace rows

// The cars of one row: kind, look, newer model or not, place and yaw, from the row's origin.
std::vector<CrushableCarOptions> car_row(bool newer_row);

// Fills a row a few cars a frame, so placing a row of 32 costs no long frame: the builder places
// a row far ahead of the truck, which reaches it seconds after the row is whole. Removes itself
// once the row is full.
class CarRowFill final : public engine::Behaviour {
 public:
  static constexpr int kCarsPerFrame = 3;
  std::vector<CrushableCarOptions> cars;  // from the row's origin
  float scale = 1;
  void update() override;
  bool full() const { return next_ >= cars.size(); }

 private:
  std::size_t next_ = 0;
};

// Makes one row at the origin: its root, whose `CarRowFill` then lays the cars, each with a blob
// shadow under it.
engine::GameObject* build_car_row(engine::Engine& engine, bool newer_row);

}  // namespace game::scenes
