/*
 * Copies three casters' directions and three colours into numbered global shader vectors, so a
 * changed caster or colour takes effect at the next update.
 */
#include "game/effects/world_space_specular.hpp"

#include "engine/render/shader.hpp"

namespace game {

void WorldSpaceSpecular::update() {
  const engine::TransformRef* casters[3] = {&casterA, &casterB, &casterC};
  const engine::Color colors[3] = {colorA, colorB, colorC};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    // Only the direction depends on a caster; the second loop publishes the colour even when the
    // caster is unset.
    if (engine::Transform* t = casters[i]->get())
      engine::Shader::set_global_vector("SPEC_LIGHT_DIR_" + n, engine::Vec4(t->forward(), 0));
  }
  for (int i = 0; i < 3; ++i) {
    const engine::Color c = colors[i];
    engine::Shader::set_global_vector("SPEC_LIGHT_COLOR_" + std::to_string(i), engine::Vec4(c.r, c.g, c.b, c.a));
  }
}

}  // namespace game
