#include "game/assets/paints.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/shader.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/vehicles.hpp"

namespace game::assets {
namespace {

using engine::Color;

struct Scheme {
  Color paint, accent;
};

// Five schemes beside the own look; a truck starts at its own place in the round, so
// neighbours in the roster offer them in different orders.
constexpr std::array<Scheme, 5> kSchemes = {
    Scheme{Color(0.08f, 0.10f, 0.12f, 1), Color(0.95f, 0.45f, 0.05f, 1)},  // black and orange
    Scheme{Color(0.92f, 0.92f, 0.95f, 1), Color(0.10f, 0.30f, 0.85f, 1)},  // white and blue
    Scheme{Color(0.20f, 0.65f, 0.20f, 1), Color(0.95f, 0.85f, 0.10f, 1)},  // green and yellow
    Scheme{Color(0.55f, 0.20f, 0.80f, 1), Color(0.90f, 0.90f, 0.90f, 1)},  // purple and silver
    Scheme{Color(0.85f, 0.10f, 0.10f, 1), Color(0.95f, 0.95f, 0.95f, 1)},  // red and white
};
// The tyres are dark, so a wheel set's tint shows mostly on its rims and hubs: bright colours.
constexpr std::array<Color, 5> kWheelTints = {Color(0.35f, 0.95f, 0.30f, 1), Color(0.90f, 0.20f, 0.15f, 1),
                                              Color(0.20f, 0.45f, 1.00f, 1), Color(1.00f, 0.80f, 0.15f, 1),
                                              Color(0.95f, 0.95f, 0.95f, 1)};
constexpr const char* kBodyPaintShader = "Dunebrawl/BodyPaint";

engine::MaterialPtr named(engine::MaterialPtr m, std::string name) {
  m->name = std::move(name);
  return m;
}

float distance(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The body's own colours recoloured; without the shader files, a tint of the lit material.
engine::MaterialPtr scheme_material(const TruckSpec& spec, Scheme s) {
  const auto names = engine::ShaderLibrary::instance().names();
  if (std::find(names.begin(), names.end(), kBodyPaintShader) == names.end()) return lit_material(s.paint);
  auto m = std::make_shared<engine::Material>(engine::Shader::find(kBodyPaintShader));
  m->set_color(Color::white());
  m->set_color("_PaintFrom", spec.paint);
  m->set_color("_PaintTo", s.paint);
  m->set_color("_AccentFrom", spec.accent);
  m->set_color("_AccentTo", s.accent);
  return m;
}

}  // namespace

std::vector<engine::MaterialPtr> body_paints(int truck_index) {
  const int n = std::clamp(truck_index, 0, kTruckCount - 1);
  const TruckSpec& spec = truck_spec(n);
  std::vector<engine::MaterialPtr> out;
  out.push_back(named(lit_material(), "Body" + std::to_string(truck_index) + "Paint0"));
  const std::size_t offset = static_cast<std::size_t>(n);
  int m = 1;
  for (std::size_t i = 0; i < kSchemes.size(); ++i) {
    Scheme s = kSchemes[(i + offset) % kSchemes.size()];
    // A scheme close to the truck's own look swaps its colours, so every paint shows.
    if (distance(s.paint, spec.paint) < 0.08f) std::swap(s.paint, s.accent);
    out.push_back(
        named(scheme_material(spec, s), "Body" + std::to_string(truck_index) + "Paint" + std::to_string(m++)));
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
