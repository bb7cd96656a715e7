/*
 * Fills a TorkCarControllerV2 with its sound clips, its effect builders and its lights. The smoke
 * and spark builders are assigned uncalled, so add_truck_presentation itself creates no particle
 * objects; each later call to a builder makes a fresh template. The lights are made at once, as
 * children of the truck, and start dark. The particle materials come from one helper and share one
 * dot texture.
 */
#include "game/truck/truck_presentation_content.hpp"

#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/shader.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Vec3;
namespace math = engine::math;

// When the named shader yields no material, a material on the internal particle shader stands in,
// so callers can use the result without a null check. The dot texture is created on the first call
// and kept for later ones.
engine::MaterialPtr particle_material(const char* shader) {
  engine::MaterialPtr m = engine::Material::create(shader);
  if (!m) m = std::make_shared<engine::Material>(engine::Shader::find("Hidden/Internal-Particle"));
  static const auto dot = assets::soft_dot();
  m->set_main_texture(dot);
  return m;
}

// A tyre's foot below its wheel collider (the suspension's top point): half the travel and the
// smallest wheels' radius down, a little behind the axle.
constexpr Vec3 kTyreFoot{0, -1.8f, -0.6f};

// The tilt and the offset to the tyre's foot sit on the child, so whoever places the root needs
// only the wheel's position. The particle system is therefore not on the returned object but one
// level below it.
engine::GameObject* make_smoke(engine::Engine& e, const char* name, Color colour, float size, float rate) {
  engine::GameObject* root = e.create_object(name);
  engine::GameObject* g = e.create_object("Smoke");
  g->transform().set_parent(&root->transform(), false);
  g->transform().set_local_position(kTyreFoot);
  // Pitch -50 lifts +z by 50 degrees and yaw 180 turns it to the rear, giving a direction of about
  // (0, 0.77, -0.64).
  g->transform().set_local_rotation(math::euler(-50, 180, 0));  // +z up and back
  auto* p = g->add_component<engine::ParticleSystem>();
  p->emission_enabled = false;  // the smoke step switches it
  p->emission_rate = rate;
  p->start_lifetime = 1.4f;
  p->start_speed = 2.0f;
  p->start_size = size;
  p->start_color = colour;
  p->gravity_modifier = -0.03f;  // drifts up
  p->cone_angle = 35;
  // At the rates passed in, about 56 (40 x 1.4 s) or 63 (45 x 1.4 s) particles live at once, well
  // under this cap; raise it along with a much higher rate or longer lifetime.
  p->max_particles = 120;
  p->material = particle_material("Particles/Alpha Blended");
  return root;
}

}  // namespace

engine::GameObject* make_asphalt_smoke(engine::Engine& e) {
  return make_smoke(e, "WheelSmokeAsphalt", Color(0.85f, 0.85f, 0.88f, 0.55f), 1.6f, 40);
}

engine::GameObject* make_sand_smoke(engine::Engine& e) {
  return make_smoke(e, "WheelSmokeSand", Color(0.86f, 0.74f, 0.52f, 0.65f), 2.0f, 45);
}

// Emission is off and nothing plays on waking, so a copy shows no sparks until its user does both.
// One burst is about 100 sparks (500 a second for 0.2 s); as each lives 0.9 s they are all alive
// together, which the cap of 120 has to allow.
engine::GameObject* make_contact_sparks(engine::Engine& e) {
  engine::GameObject* g = e.create_object("ContactSparks");
  auto* p = g->add_component<engine::ParticleSystem>();
  p->play_on_awake = false;
  p->loop = false;
  p->duration = 0.2f;
  p->emission_enabled = false;
  p->emission_rate = 500;
  p->start_lifetime = 0.9f;
  p->start_speed = 7;
  p->start_size = 0.5f;
  p->start_color = Color(1.0f, 0.55f, 0.15f, 1);
  p->gravity_modifier = 1.2f;
  p->cone_angle = 180;  // every way: the copies keep the truck's set-up rotation wherever they hit
  p->max_particles = 120;
  p->material = particle_material("Particles/Additive");
  return g;
}

// Call it once per truck: the clip lists are replaced, but the light lists are appended to, so a
// second call would add six more lights.
void add_truck_presentation(engine::Engine& e, engine::GameObject& truck, TorkCarControllerV2& drive) {
  drive.engineClipOn = sounds::engine_on();
  drive.engineClipOff = sounds::engine_off();
  drive.engineStartClip = sounds::engine_start();
  drive.windClip = sounds::wind();
  drive.brakeClip = sounds::brake();
  drive.asphaltSkidClip = sounds::skid_asphalt();
  drive.grassSkidClip = sounds::skid_grass();
  drive.sandSkidClip = sounds::skid_sand();
  drive.gearShiftingClips = {sounds::gear_shift(0), sounds::gear_shift(1), sounds::gear_shift(2)};
  drive.crashClips = {sounds::crash(0), sounds::crash(1), sounds::crash(2)};

  drive.wheelSlipAsphalt = make_asphalt_smoke;
  drive.wheelSlipSand = make_sand_smoke;
  drive.contactSparkle = make_contact_sparks;

  namespace pt = player_truck;
  // The lights sit 0.1 beyond half the body's length at either end, so they follow a change of
  // kBodySize.
  const float front = pt::kBodySize.z / 2 + 0.1f, back = -pt::kBodySize.z / 2 - 0.1f;
  auto light = [&](const char* name, Vec3 at, engine::LightType type, Color colour, float range, float intensity) {
    engine::GameObject* g = e.create_object(name);
    g->transform().set_parent(&truck.transform(), false);
    g->transform().set_local_position(at);
    auto* l = g->add_component<engine::Light>();
    l->type = type;
    l->color = colour;
    l->range = range;
    l->intensity = intensity;
    return l;
  };
  // The -1 side (left) comes first, so index 0 of each light list is the left lamp and index 1 the
  // right.
  for (float side : {-1.0f, 1.0f}) {
    engine::Light* head = light("HeadLight", {side * 0.9f, 1.3f, front}, engine::LightType::Spot,
                                Color(1.0f, 0.95f, 0.8f), 30, 1.6f);
    head->spot_angle = 70;
    head->transform().set_local_rotation(math::euler(12, 0, 0));  // a little down the road
    head->set_enabled(false);                                     // on while headLightsOn
    drive.headLights.emplace_back(head);
    // Brake and reverse lights stay enabled but start at intensity 0, while a headlight keeps its
    // full intensity and is switched by its enabled flag.
    drive.brakeLights.emplace_back(
        light("BrakeLight", {side * 1.0f, 1.1f, back}, engine::LightType::Point, Color(1, 0.08f, 0.05f), 5, 0));
    drive.reverseLights.emplace_back(
        light("ReverseLight", {side * 0.6f, 0.9f, back}, engine::LightType::Point, Color(1, 1, 0.95f), 6, 0));
  }
}

}  // namespace game
