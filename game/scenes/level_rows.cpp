/*
 * Plans a row of crushable cars as data, then builds it over several frames. `car_row` lists the
 * cars in the row's own frame, and `build_car_row` hands that list and one scale to a filler on a
 * bare root. The filler turns each entry into a world pose, makes the car and hangs it on the
 * root, until the list is used up.
 */
#include "game/scenes/level_rows.hpp"

#include <string>

#include "game/common/tags.hpp"
#include "game/scenes/level_dressing.hpp"

namespace game::scenes {
namespace {

using Look = CrushableCarOptions::Look;

// Kinds and looks in turn along a line, so a row mixes all three kinds and both models.
CrushableCarOptions car(int i, int line, engine::Vec3 at) {
  CrushableCarOptions o;
  static constexpr std::string_view kKinds[] = {tag::Cars03, tag::Cars01, tag::Cars04};
  const int k = (i + line) % 3;
  o.tag = std::string(kKinds[k]);
  o.IsNewCar = k != 1;
  o.look = k == 0 ? Look::Colour : k == 1 ? Look::Texture : Look::Paint;
  o.paint = (i * 5 + line * 3) % 8;
  o.position = at;
  o.yaw = (i + line) % 2 ? 90.0f : -90.0f;  // across the lane, noses either way
  return o;
}

}  // namespace

std::vector<CrushableCarOptions> car_row(bool newer_row) {
  using namespace rows;
  std::vector<CrushableCarOptions> out;
  const int per_line = newer_row ? kNewPerLine : kOldPerLine;
  const float pitch = newer_row ? kNewPitch : kOldPitch;
  // Half a car out from the inner end: 0.9 + 2.1 = 3.0 m at full size, 2.538 m in the newer row.
  const float middle = kInnerEnd + 0.5f * kCarLength * (newer_row ? kNewScale : 1.0f);
  for (int line = 0; line < 2; ++line) {
    const float x = line == 0 ? -middle : middle;
    for (int i = 0; i < per_line; ++i) out.push_back(car(i, line, {x, 0, pitch * (0.5f + static_cast<float>(i))}));
  }
  return out;
}

engine::GameObject* build_car_row(engine::Engine& e, bool newer_row) {
  engine::GameObject* root = e.create_object(newer_row ? "CarsNewDeform" : "CarsOldDeform");
  auto* fill = root->add_component<CarRowFill>();
  fill->cars = car_row(newer_row);
  fill->scale = newer_row ? rows::kNewScale : 1.0f;
  return root;
}

void CarRowFill::update() {
  engine::Transform& root = transform();
  for (int n = 0; n < kCarsPerFrame && next_ < cars.size(); ++n, ++next_) {
    CrushableCarOptions o = cars[next_];
    const engine::Vec3 local = o.position;
    o.position = root.transform_point(local);
    o.yaw += root.euler_angles().y;
    // One scope, so the car wakes at its place and size.
    engine().build([&] {
      const CrushableCar c = make_crushable_car(engine(), o);
      if (c.root) {
        c.root->transform().set_parent(&root, true);
        c.root->transform().set_local_scale(engine::Vec3(scale));
      }
      add_ground_shadow(engine(), &root, {local.x, 0, local.z}, {4.8f * scale, 2.4f * scale});
    });
  }
  // Only this component goes; the root keeps its cars. A row of 32 takes eleven updates, the last
  // laying two.
  if (full()) engine().destroy(this);
}

}  // namespace game::scenes
