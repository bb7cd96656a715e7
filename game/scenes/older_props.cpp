/*
 * Builds the parts that the garage and showroom scenes share: a truck of plain boxes and wheels, a
 * fireworks emitter, and a camera with its lights. The truck comes back as handles to its root,
 * body and wheels, so a scene can pose it and pass its renderers to a control. The emitter is
 * returned switched off. The body mesh and the particle dot are made once and reused by later
 * calls.
 */
#include "engine/audio/source.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/assets/textures.hpp"
#include "game/scenes/detail/older_scenes.hpp"

namespace game::scenes::older_props {

namespace {

using engine::Color;
using engine::Vec3;

// The mesh is built on the first call and shared from then on, so editing it at run time would
// change the body of each truck that uses it.
engine::MeshPtr skin_body() {
  // A monster-truck pickup in plain boxes, white so that the skin shows as drawn.
  static const engine::MeshPtr mesh = [] {
    assets::MeshBuilder b;
    const Color w = Color::white();
    b.box({0, 1.0f, 0}, {2.0f, 0.55f, 4.2f}, w);                            // the lower body
    b.box({0, 1.6f, -0.2f}, {1.8f, 0.7f, 1.7f}, w);                         // the cab
    b.box({0, 1.35f, 1.75f}, {2.0f, 0.2f, 0.6f}, w);                        // the hood scoop
    b.box({0, 0.62f, 0}, {1.2f, 0.25f, 3.6f}, Color(0.25f, 0.25f, 0.28f));  // the chassis
    return b.build("SkinTruck");
  }();
  return mesh;
}

engine::GameObject* mesh_object(engine::Engine& engine, const char* name, engine::MeshPtr mesh) {
  engine::GameObject* g = engine.create_object(name);
  g->add_component<engine::MeshFilter>(std::move(mesh));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

}  // namespace

// `wheel_drop` lowers the wheels relative to the root. With 0 the root itself is at ground level
// and the wheel centres are 0.62 above it; a scene that raises the root passes that height to
// bring the wheels back down.
SkinTruck make_skin_truck(engine::Engine& engine, float wheel_drop) {
  SkinTruck t;
  t.root = engine.create_object("DisplayTruck");
  t.body = mesh_object(engine, "Body", skin_body());
  t.body->transform().set_parent(&t.root->transform(), false);
  const float r = 0.62f;
  // Scenes pick wheels by index, so this order matters: the +z pair, at the hood end, comes first,
  // and negative x comes before positive. The height equals the radius, so the tyres touch y = 0
  // when the drop is 0.
  const Vec3 places[] = {{-1.15f, r, 1.35f}, {1.15f, r, 1.35f}, {-1.15f, r, -1.35f}, {1.15f, r, -1.35f}};
  int n = 1;
  for (const Vec3& p : places) {
    // Names run from WheelSize01 to WheelSize04. The temporary string lives until the call has
    // returned, so its `c_str()` is valid throughout.
    engine::GameObject* w = mesh_object(engine, ("WheelSize0" + std::to_string(n++)).c_str(),
                                        assets::wheel(r, 0.55f, Color::white()));
    w->transform().set_parent(&t.root->transform(), false);
    w->transform().set_local_position({p.x, p.y - wheel_drop, p.z});
    t.wheels.push_back(w);
  }
  return t;
}

engine::ParticleEmitter* add_fireworks(engine::Engine& engine, Vec3 at) {
  engine::GameObject* g = engine.create_object("Fireworks");
  g->transform().set_position(at);
  auto* e = g->add_component<engine::ParticleEmitter>();
  // Off from the start, so the burst waits until the holder of the returned pointer turns it on.
  e->emit = false;
  e->min_emission = 90;
  e->max_emission = 140;
  e->min_size = 0.2f;
  e->max_size = 0.4f;
  e->min_energy = 0.8f;
  e->max_energy = 1.6f;
  e->rnd_velocity = {7, 7, 7};
  // The sparks rise at first and then fall: without damping and the random part, a speed of 3
  // against a pull of 4 is used up after 0.75, a little before the shortest life of 0.8.
  e->world_velocity = {0, 3, 0};
  e->force = {0, -4, 0};
  e->damping = 0.5f;
  e->do_animate_color = true;
  // The last colour has zero alpha, so sparks fade out instead of vanishing at once.
  e->color_animation = {Color(1, 0.95f, 0.6f, 1), Color(1, 0.6f, 0.2f, 1), Color(1, 0.3f, 0.5f, 0.9f),
                        Color(0.5f, 0.4f, 1, 0.6f), Color(0.3f, 0.3f, 1, 0)};
  static const auto dot = assets::soft_dot();
  // `create` can come back empty, so two fallbacks follow, the last wrapping a shader looked up by
  // name. The texture is set after the chain so that it lands on whichever material was chosen.
  e->material = engine::Material::create("Particles/Additive");
  if (!e->material) e->material = engine::Material::create("Particles/Alpha Blended");
  if (!e->material) e->material = std::make_shared<engine::Material>(engine::Shader::find("Hidden/Internal-Particle"));
  e->material->set_main_texture(dot);
  return e;
}

void add_camera(engine::Engine& engine, Vec3 at, Vec3 look_at, Color background) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().set_position(at);
  // Aiming depends on where the camera stands, so the position has to be set first.
  cam->transform().look_at(look_at);
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = background;
  cam->add_component<engine::AudioListener>();

  engine::GameObject* sun = engine.create_object("Sun");
  sun->transform().set_euler_angles({40, 20, 0});
  auto* light = sun->add_component<engine::Light>();
  light->type = engine::LightType::Directional;
  light->intensity = 1.3f;
  engine::GameObject* fill = engine.create_object("Fill");
  // Fixed in the world rather than tied to `at`: it lights the area around the origin, where both
  // scenes put their truck.
  fill->transform().set_position({-3, 4, -5});
  auto* lamp = fill->add_component<engine::Light>();
  lamp->type = engine::LightType::Point;
  lamp->range = 20;
  lamp->intensity = 1.2f;
}

}  // namespace game::scenes::older_props
