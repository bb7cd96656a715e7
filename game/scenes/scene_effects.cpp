#include "game/scenes/scene_effects.hpp"

#include <algorithm>

#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "game/assets/textures.hpp"
#include "game/effects/flag_wave.hpp"
#include "game/effects/shader_database.hpp"

namespace game::scenes {

std::vector<engine::ShaderPtr> every_shader_file() {
  std::vector<engine::ShaderPtr> out;
  engine::ShaderLibrary& library = engine::ShaderLibrary::instance();
  std::vector<std::string> names = library.names();
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (engine::ShaderPtr s = library.find(name); s && !s->origin().empty()) out.push_back(std::move(s));
  return out;
}

std::vector<engine::ShaderPtr> shaders_named(const std::vector<std::string_view>& names) {
  std::vector<engine::ShaderPtr> out;
  for (std::string_view name : names)
    if (engine::ShaderPtr s = engine::ShaderLibrary::instance().find(name)) out.push_back(std::move(s));
  return out;
}

ShaderDatabase* add_shader_warm_up(engine::GameObject& camera, std::vector<engine::ShaderPtr> shaders) {
  auto* db = camera.add_component<ShaderDatabase>();
  db->shaders = std::move(shaders);
  db->cookShadersCover = engine::Material::create("Hidden/CookShadersCover");
  return db;
}

Flare* add_pulsing_flare(engine::GameObject& lamp, engine::Color color, float size) {
  auto* glow = lamp.get_component<engine::LensFlare>();
  if (!glow) glow = lamp.add_component<engine::LensFlare>();
  glow->color = color;
  glow->size = size;
  if (!glow->texture) {
    static const std::shared_ptr<engine::Texture> picture = assets::flare();
    glow->texture = picture;  // a soft glow with a bright core, not a flat disc
  }
  auto* flare = lamp.add_component<Flare>();
  flare->startFirst = false;  // the pulse, 10 to 50
  return flare;
}

}  // namespace game::scenes
