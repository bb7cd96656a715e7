#include "game/truck/truck_effects.hpp"

#include "engine/render/material.hpp"
#include "engine/render/shader.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Vec3;

engine::MaterialPtr particle_material(const char* shader) {
  static const auto dot = assets::soft_dot();
  engine::MaterialPtr m = engine::Material::create(shader);
  if (!m) m = std::make_shared<engine::Material>(engine::Shader::find("Hidden/Internal-Particle"));
  m->set_main_texture(dot);
  return m;
}

engine::GameObject* child(engine::Engine& engine, engine::Transform& parent, const char* name, Vec3 at) {
  engine::GameObject* g = engine.create_object(name);
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  return g;
}

// Exhaust stacks behind the cab, each side; their tops, in the truck's frame.
constexpr Vec3 kStackTop{0.85f, 2.55f, -1.55f};

}  // namespace

engine::ParticleEmitter* add_exhaust_flame(engine::Engine& engine, engine::Transform& parent, const char* name,
                                           Vec3 local_position) {
  auto* e = child(engine, parent, name, local_position)->add_component<engine::ParticleEmitter>();
  e->emit = false;
  e->min_size = 0.35f;
  e->max_size = 0.6f;
  e->min_energy = 0.12f;
  e->max_energy = 0.25f;
  e->min_emission = 70;
  e->max_emission = 90;
  e->local_velocity = {0, 3.5f, -2.5f};
  e->rnd_velocity = {0.4f, 0.6f, 0.4f};
  e->emitter_velocity_scale = 1;  // the flame leaves with the truck, not behind it
  e->size_grow = -0.6f;
  e->do_animate_color = true;
  e->color_animation = {Color(1, 0.95f, 0.7f, 1), Color(1, 0.75f, 0.2f, 0.95f), Color(1, 0.4f, 0.05f, 0.8f),
                        Color(0.8f, 0.15f, 0.02f, 0.5f), Color(0.3f, 0.05f, 0.0f, 0.0f)};
  e->material = particle_material("Particles/Additive");
  return e;
}

engine::ParticleSystem* add_exhaust_smoke(engine::Engine& engine, engine::Transform& parent, const char* name,
                                          Vec3 local_position) {
  engine::GameObject* g = child(engine, parent, name, local_position);
  // Up and back: the system emits along its +z.
  g->transform().set_local_rotation(engine::math::euler(-60, 180, 0));
  auto* p = g->add_component<engine::ParticleSystem>();
  p->emission_enabled = false;
  p->emission_rate = 4;
  p->start_lifetime = 1.4f;
  p->start_speed = 1.6f;
  p->start_size = 0.45f;
  p->start_color = Color(0.35f, 0.35f, 0.37f, 0.45f);
  p->cone_angle = 12;
  p->gravity_modifier = -0.05f;  // warm smoke rises a little
  p->max_particles = 60;
  p->material = particle_material("Particles/Alpha Blended");
  return p;
}

engine::GameObject* add_boost_jet(engine::Engine& engine, engine::Transform& truck) {
  engine::GameObject* g = child(engine, truck, "BoostParticles", {0, 1.0f, -2.55f});
  auto* e = g->add_component<engine::ParticleEmitter>();
  e->min_size = 0.7f;
  e->max_size = 1.1f;
  e->min_energy = 0.2f;
  e->max_energy = 0.35f;
  e->min_emission = 140;
  e->max_emission = 170;
  e->local_velocity = {0, 0.4f, -9};
  e->rnd_velocity = {0.5f, 0.5f, 1.0f};
  e->ellipsoid = {0.35f, 0.2f, 0.05f};
  e->emitter_velocity_scale = 1;
  e->size_grow = -0.8f;
  e->do_animate_color = true;
  e->color_animation = {Color(0.8f, 0.9f, 1, 1), Color(0.5f, 0.7f, 1, 0.95f), Color(1, 0.65f, 0.2f, 0.85f),
                        Color(1, 0.3f, 0.05f, 0.5f), Color(0.3f, 0.05f, 0, 0)};
  e->material = particle_material("Particles/Additive");
  g->set_active(false);
  return g;
}

void add_exhausts(engine::Engine& engine, engine::GameObject& truck, TorkCarControllerV2& drive) {
  engine::Transform& t = truck.transform();
  const Vec3 right = kStackTop;
  const Vec3 left{-kStackTop.x, kStackTop.y, kStackTop.z};
  drive.FlameEmitter = add_exhaust_flame(engine, t, "FlameEmitter", right);
  drive.FlameEmitter02 = add_exhaust_flame(engine, t, "FlameEmitter02", left);
  drive.exhaustGas.push_back(add_exhaust_smoke(engine, t, "ExhaustGas", right));
  drive.exhaustGas.push_back(add_exhaust_smoke(engine, t, "ExhaustGas02", left));
  drive.FlameSound = sounds::flame();
}

}  // namespace game
