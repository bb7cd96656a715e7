#include "game/assets/physic_materials.hpp"

#include <string>

namespace game::assets {
namespace {

std::shared_ptr<engine::PhysicMaterial> make(std::string_view name, float friction) {
  auto m = std::make_shared<engine::PhysicMaterial>();
  m->name = std::string(name);
  m->dynamic_friction = friction;
  m->static_friction = friction;
  return m;
}

}  // namespace

std::shared_ptr<engine::PhysicMaterial> physic_material(std::string_view name) {
  // Loose ground grips less than the track: the tyres slide and the skid sounds sooner.
  static const auto grass = make(kGrassMaterial, 0.8f);
  static const auto sand = make(kSandMaterial, 0.7f);
  if (name == kGrassMaterial) return grass;
  if (name == kSandMaterial) return sand;
  return nullptr;
}

}  // namespace game::assets
