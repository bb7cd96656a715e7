/*
 * Turns an EmitterLook record into a working emitter: add_emitter copies the record field by field
 * onto a new component, then gives it a material from particle_material, with the soft dot as its
 * texture.
 */
#include "game/assets/particle_looks.hpp"

#include "engine/render/shader.hpp"
#include "game/assets/textures.hpp"

namespace game::assets {

engine::MaterialPtr particle_material(const char* shader) {
  // Made on the first call and kept from then on, so later materials share this one texture.
  static const auto dot = soft_dot();
  engine::MaterialPtr m = engine::Material::create(shader);
  // Without this fallback a shader that is not found would leave m null for set_main_texture.
  if (!m) m = std::make_shared<engine::Material>(engine::Shader::find("Hidden/Internal-Particle"));
  m->set_main_texture(dot);
  return m;
}

engine::ParticleEmitter* add_emitter(engine::GameObject& object, const EmitterLook& look) {
  auto* e = object.add_component<engine::ParticleEmitter>();
  e->emit = look.emit;
  e->one_shot = look.one_shot;
  e->min_emission = look.emission.min;
  e->max_emission = look.emission.max;
  e->min_size = look.size.min;
  e->max_size = look.size.max;
  e->min_energy = look.energy.min;
  e->max_energy = look.energy.max;
  e->ellipsoid = look.ellipsoid;
  e->world_velocity = look.world_velocity;
  e->rnd_velocity = look.rnd_velocity;
  e->force = look.force;
  e->size_grow = look.size_grow;
  e->damping = look.damping;
  e->do_animate_color = true;
  e->color_animation = look.colors;
  e->material = particle_material(look.shader);
  return e;
}

}  // namespace game::assets
