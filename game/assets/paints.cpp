#include "game/assets/paints.hpp"

#include <array>
#include <string>

#include "game/assets/objects.hpp"

namespace game::assets {
namespace {

using engine::Color;

// Five schemes beside the own look; a truck starts at its own place in the round, so no two
// neighbours in the roster offer the same order.
constexpr std::array<Color, 5> kSchemes = {Color(0.85f, 0.12f, 0.10f, 1), Color(0.15f, 0.35f, 0.95f, 1),
                                           Color(0.30f, 0.85f, 0.20f, 1), Color(1.00f, 0.75f, 0.10f, 1),
                                           Color(0.60f, 0.25f, 0.85f, 1)};
constexpr std::array<Color, 5> kWheelTints = {Color(0.35f, 0.35f, 0.38f, 1), Color(0.90f, 0.20f, 0.15f, 1),
                                              Color(0.20f, 0.45f, 1.00f, 1), Color(1.00f, 0.80f, 0.15f, 1),
                                              Color(0.95f, 0.95f, 0.95f, 1)};

engine::MaterialPtr named(engine::MaterialPtr m, std::string name) {
  m->name = std::move(name);
  return m;
}

}  // namespace

std::vector<engine::MaterialPtr> body_paints(int truck_index) {
  std::vector<engine::MaterialPtr> out;
  out.push_back(named(lit_material(), "Body" + std::to_string(truck_index) + "Paint0"));
  const std::size_t offset = static_cast<std::size_t>(truck_index < 0 ? 0 : truck_index);
  for (std::size_t i = 0; i < kSchemes.size(); ++i) {
    Color c = kSchemes[(i + offset) % kSchemes.size()];
    // Odd trucks take a deeper shade of the same scheme.
    if (offset % 2 == 1) c = Color(c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1);
    out.push_back(named(lit_material(c), "Body" + std::to_string(truck_index) + "Paint" + std::to_string(i + 1)));
  }
  return out;
}

std::vector<engine::MaterialPtr> wheel_sets() {
  std::vector<engine::MaterialPtr> out;
  out.push_back(named(lit_material(), "WheelSet0"));
  for (std::size_t i = 0; i < kWheelTints.size(); ++i)
    out.push_back(named(lit_material(kWheelTints[i]), "WheelSet" + std::to_string(i + 1)));
  return out;
}

}  // namespace game::assets
