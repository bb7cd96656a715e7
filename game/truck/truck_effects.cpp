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
constexpr Vec3 kStackTop{0.85f, 2.9f, -1.55f};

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
  // Flames ride with the truck: in its own space, so the body's steps between frames never tear
  // the flame into clumps.
  e->use_world_space = false;
  e->emitter_velocity_scale = 0;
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
  // The systems' particles keep their colour for life: faint and short-lived, so they read as haze.
  p->start_lifetime = 0.8f;
  p->start_speed = 1.4f;
  p->start_size = 0.8f;
  p->start_color = Color(0.45f, 0.45f, 0.47f, 0.22f);
  p->cone_angle = 12;
  p->gravity_modifier = -0.05f;  // warm smoke rises a little
  p->max_particles = 60;
  p->material = particle_material("Particles/Alpha Blended");
  return p;
}

engine::GameObject* add_boost_jet(engine::Engine& engine, engine::Transform& truck) {
  engine::GameObject* g = child(engine, truck, "BoostParticles", {0, 1.0f, -2.55f});
  auto* e = g->add_component<engine::ParticleEmitter>();
  e->min_size = 1.0f;
  e->max_size = 1.6f;
  e->min_energy = 0.25f;
  e->max_energy = 0.4f;
  e->min_emission = 320;
  e->max_emission = 360;
  e->local_velocity = {0, 0.6f, -8};
  e->rnd_velocity = {0.3f, 0.3f, 0.6f};
  e->ellipsoid = {0.35f, 0.2f, 0.05f};
  e->use_world_space = false;  // a jet fixed to the truck, as the exhaust flames
  e->emitter_velocity_scale = 0;
  e->size_grow = -0.8f;
  e->do_animate_color = true;
  // Added onto the picture, so the keys are kept dim: a white-hot core only where many overlap.
  e->color_animation = {Color(0.6f, 0.75f, 1, 0.6f), Color(1, 0.7f, 0.25f, 0.55f), Color(1, 0.4f, 0.08f, 0.45f),
                        Color(0.8f, 0.18f, 0.03f, 0.3f), Color(0.2f, 0.03f, 0, 0)};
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
