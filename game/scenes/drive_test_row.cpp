/*
 * Sets out the crushable cars across the track, and counts the damage and cash messages that reach
 * the object carrying CrushTally.
 */
#include "game/scenes/drive_test_row.hpp"

#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/crush/crushable_car.hpp"

namespace game::scenes {

CrushTally::CrushTally() {
  on(msg::CarDamaged, &CrushTally::CarDamaged);
  on(msg::AddCash, &CrushTally::AddCash);
}

// The amount is ignored: each message adds one.
void CrushTally::CarDamaged(int) { ++crushed; }
void CrushTally::AddCash(int amount) { cash += amount; }

void add_drive_test_row(engine::Engine& engine) {
  namespace dt = drive_test;
  // Distance between centres: (103 - 92) / 5 = 2.2 m, which puts the last car on kRowLastZ. The
  // row needs at least two cars, or this divides by zero.
  const float step = (dt::kRowLastZ - dt::kRowFirstZ) / static_cast<float>(dt::kRowCars - 1);
  for (int i = 0; i < dt::kRowCars; ++i) {
    CrushableCarOptions o;
    const bool newer = i % 2 == 0;
    o.tag = std::string(newer ? tag::Cars03 : tag::Cars01);
    o.IsNewCar = newer;
    o.look = newer ? CrushableCarOptions::Look::Colour : CrushableCarOptions::Look::Texture;
    o.paint = i;
    // Lengthwise across the track, so the truck drives over the roofs.
    o.position = {0, 0, dt::kRowFirstZ + step * static_cast<float>(i)};
    o.yaw = i % 2 ? 90.0f : -90.0f;
    make_crushable_car(engine, o);
  }
}

}  // namespace game::scenes
