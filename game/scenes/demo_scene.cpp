#include "game/scenes/detail/demo_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/source.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;
namespace assets = game::assets;

constexpr float kGravity = 9.81f;
constexpr float kTravel = 0.4f;  // suspension travel, m

// The scripted path's height and pitch at distance z, with a ballistic flight off the ramp's lip.
struct ScriptedPath {
  float flight_start = demo::kRampZ + demo::kRampLength;
  float slope = std::atan2(demo::kRampHeight, demo::kRampLength);

  // Height of the truck's origin at z and the pitch in degrees (positive nose up).
  void at(float z, float& y, float& pitch) const {
    if (z >= demo::kRampZ && z <= flight_start) {
      y = demo::kRampHeight * (z - demo::kRampZ) / demo::kRampLength;
      pitch = slope * math::kRad2Deg;
      return;
    }
    if (z > flight_start) {
      // Off the lip with the cruise speed along the slope.
      const float vz = demo::kCruiseSpeed * std::cos(slope), vy = demo::kCruiseSpeed * std::sin(slope);
      const float t = (z - flight_start) / vz;
      y = demo::kRampHeight + vy * t - 0.5f * kGravity * t * t;
      if (y > 0) {
        pitch = std::atan2(vy - kGravity * t, vz) * math::kRad2Deg * 0.5f;
        return;
      }
    }
    y = 0;
    pitch = 0;
  }
};

// Drives the demo truck: wheel colliders and motor torque with a physics world, the scripted
// path without one. Either way the wheel models turn with the distance covered.
class DemoDriver final : public engine::Behaviour {
 public:
  std::vector<engine::Transform*> wheel_models;                     // children of the truck
  std::vector<engine::Ref<engine::WheelCollider>> wheel_colliders;  // physics only, same order
  std::vector<Vec3> wheel_rest;                                     // local rest centres of the models
  float wheel_radius = 0.8f;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::ParticleEmitter> dust;
  engine::Ref<engine::AudioSource> engine_sound;  // looping; its pitch follows the speed

  float speed() const {
    if (engine::Rigidbody* b = body.get()) return glm::length(b->velocity());
    return demo::kCruiseSpeed;
  }

  void update() override {
    const float dt = engine::Time::delta_time();
    if (body)
      drive_physics();
    else
      drive_scripted(dt);
    if (engine::ParticleEmitter* d = dust.get()) d->emit = speed() > 2 && grounded_;
    if (engine::AudioSource* a = engine_sound.get())
      a->set_pitch(0.7f + 0.9f * math::clamp01(speed() / demo::kCruiseSpeed));
  }

 private:
  void drive_physics() {
    engine::Rigidbody* b = body.get();
    const float forward_speed = glm::dot(b->velocity(), transform().forward());
    // Rear-wheel drive toward the cruising speed; no brakes, the truck just coasts above it.
    const float torque = forward_speed < demo::kCruiseSpeed ? 2600.0f : 0.0f;
    grounded_ = false;
    for (std::size_t i = 0; i < wheel_colliders.size(); ++i) {
      engine::WheelCollider* w = wheel_colliders[i].get();
      if (!w) continue;
      w->motor_torque = i >= 2 ? torque : 0.0f;
      grounded_ = grounded_ || w->is_grounded();
      Vec3 p;
      Quat q;
      w->get_world_pose(p, q);
      wheel_models[i]->set_position_and_rotation(p, q);
    }
  }

  void drive_scripted(float dt) {
    distance_ += demo::kCruiseSpeed * dt;
    const float z = demo::kTruckStartZ + distance_;
    float y = 0, pitch = 0;
    path_.at(z, y, pitch);
    grounded_ = y <= 0.001f || (z >= demo::kRampZ && z <= path_.flight_start);
    transform().set_position({transform().position().x, y, z});
    transform().set_rotation(math::euler(-pitch, 0, 0));
    const float spin = distance_ / wheel_radius * math::kRad2Deg;
    for (std::size_t i = 0; i < wheel_models.size(); ++i) {
      wheel_models[i]->set_local_position(wheel_rest[i]);
      wheel_models[i]->set_local_rotation(math::euler(spin, 0, 0));
    }
  }

  ScriptedPath path_;
  float distance_ = 0;
  bool grounded_ = true;
};

// Follows the truck from behind and to its right, easing after it, looking a little ahead.
class DemoFollowCamera final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;

  void start() override { snap(); }

  void late_update() override {
    engine::GameObject* t = target.get();
    if (!t) return;
    const Vec3 goal = goal_position(*t);
    transform().set_position(
        math::smooth_damp(transform().position(), goal, velocity_, 0.35f, std::max(engine::Time::delta_time(), 1e-4f)));
    transform().look_at(t->transform().position() + Vec3(0, 1.2f, demo::kCameraLookAhead));
  }

 private:
  static Vec3 goal_position(engine::GameObject& t) {
    const Vec3 p = t.transform().position();
    // Only the truck's travel is followed, not its pitch or roll, so a jump does not swing the view.
    return {p.x + demo::kCameraRight, std::max(p.y, 0.0f) + demo::kCameraUp, p.z - demo::kCameraBack};
  }
  void snap() {
    if (engine::GameObject* t = target.get()) {
      transform().set_position(goal_position(*t));
      transform().look_at(t->transform().position() + Vec3(0, 1.2f, demo::kCameraLookAhead));
    }
  }
  Vec3 velocity_{0};
};

engine::WheelSettings demo_wheel(float radius) {
  engine::WheelSettings s;
  s.radius = radius;
  s.mass = 60;
  s.suspension_distance = kTravel;
  s.suspension_spring.spring = 40000;
  s.suspension_spring.damper = 4000;
  s.suspension_spring.target_position = 0.5f;
  s.force_app_point_distance = 0.3f;
  s.forward_friction = {0.4f, 1.0f, 0.8f, 0.75f, 1.5f};
  s.sideways_friction = {0.25f, 1.0f, 0.5f, 0.75f, 1.8f};
  return s;
}

void add_box(engine::GameObject* g, const Vec3& center, const Vec3& size) {
  auto* c = g->add_component<engine::BoxCollider>();
  c->set_center(center);
  c->set_size(size);
}

}  // namespace

void build_demo(engine::Engine& engine) {
  const bool physics = engine.get_system<engine::PhysicsWorld>() != nullptr;

  // A hazy desert afternoon.
  engine::RenderSettings::set_ambient_light(Color(0.42f, 0.42f, 0.46f));
  engine::RenderSettings::set_fog(true);
  engine::RenderSettings::set_fog_mode(engine::FogMode::ExponentialSquared);
  engine::RenderSettings::set_fog_density(0.006f);
  engine::RenderSettings::set_fog_color(Color(0.7f, 0.79f, 0.9f));

  engine::GameObject* sun = engine.create_object("Sun");
  sun->transform().set_euler_angles({48, -35, 0});
  auto* light = sun->add_component<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = Color(1.0f, 0.95f, 0.86f);
  light->intensity = 0.95f;
  light->shadows = engine::LightShadows::Soft;
  // The flare sits where the sun would be seen, low over the track ahead.
  engine::GameObject* glare = engine.create_object("Sun Flare");
  glare->transform().set_position({-260, 180, 900});
  auto* flare = glare->add_component<engine::LensFlare>();
  flare->brightness = 0.5f;
  flare->color = Color(1.0f, 0.9f, 0.7f);
  static const auto flare_texture = assets::flare();
  flare->texture = flare_texture;

  // Ground and ramp.
  engine::GameObject* ground = assets::make_ground(engine, demo::kGroundWidth, demo::kGroundLength);
  ground->transform().set_position({0, 0, demo::kGroundStart + demo::kGroundLength * 0.5f});
  if (physics) add_box(ground, {0, -0.5f, 0}, {demo::kGroundWidth, 1, demo::kGroundLength});

  engine::GameObject* ramp = assets::make_ramp(engine, demo::kRampWidth, demo::kRampLength, demo::kRampHeight);
  ramp->transform().set_position({0, 0, demo::kRampZ + demo::kRampLength * 0.5f});
  if (physics) {
    // A slab along the slope whose top is the ramp's surface.
    const float slope = std::atan2(demo::kRampHeight, demo::kRampLength) * math::kRad2Deg;
    const float hyp = std::hypot(demo::kRampHeight, demo::kRampLength);
    engine::GameObject* surface = engine.create_object("Ramp Surface");
    surface->transform().set_parent(&ramp->transform(), false);
    surface->transform().set_local_position({0, demo::kRampHeight * 0.5f, 0});
    surface->transform().set_local_euler_angles({-slope, 0, 0});
    add_box(surface, {0, -0.25f, 0}, {demo::kRampWidth, 0.5f, hyp});
  }

  // Parked cars and a bus beside the track, for scale.
  for (int i = 0; i < 7; ++i) {
    engine::GameObject* car = assets::make_car(engine, i);
    car->transform().set_position({-7.5f, 0, 20.0f + i * 6.5f});
    car->transform().set_euler_angles({0, 90.0f + (i % 2) * 180.0f, 0});
  }
  engine::GameObject* bus = assets::make_bus(engine, Color(0.95f, 0.7f, 0.1f));
  bus->transform().set_position({-9, 0, 80});

  // The truck.
  assets::TruckParts truck = assets::make_truck(engine, 0);
  truck.root->tag = "Player";
  truck.root->transform().set_position({0, 0, demo::kTruckStartZ});
  auto* driver = truck.root->add_component<DemoDriver>();
  const assets::TruckSpec& spec = assets::truck_spec(0);
  driver->wheel_radius = spec.wheel_radius;
  for (engine::GameObject* w : truck.wheels) {
    driver->wheel_models.push_back(&w->transform());
    driver->wheel_rest.push_back(w->transform().local_position());
  }
  if (physics) {
    auto* rb = truck.root->add_component<engine::Rigidbody>();
    rb->set_mass(2500);
    rb->set_collision_detection_mode(engine::CollisionDetection::Continuous);
    add_box(truck.root, {0, spec.wheel_radius * 1.25f + 0.6f, 0}, {2.1f, 1.2f, 4.2f});
    // Low, so that the truck lands on its wheels.
    rb->set_center_of_mass({0, spec.wheel_radius * 0.9f, 0});
    driver->body = rb;
    for (std::size_t i = 0; i < spec.wheels.size() && i < 4; ++i) {
      engine::GameObject* c = engine.create_object("Wheel Collider " + std::to_string(i));
      c->transform().set_parent(&truck.root->transform(), false);
      const Vec3 rest = spec.wheels[i];
      // The top point sits half the travel above the resting centre.
      c->transform().set_local_position({rest.x, rest.y + kTravel * 0.5f, rest.z});
      auto* wc = c->add_component<engine::WheelCollider>();
      wc->settings = demo_wheel(spec.wheel_radius);
      driver->wheel_colliders.emplace_back(wc);
    }
    // Only four wheels are driven and shown by colliders; a spec with more keeps the rest still.
    driver->wheel_models.resize(std::min<std::size_t>(driver->wheel_models.size(), 4));
  }

  // Dust thrown up behind the wheels.
  engine::GameObject* dust = engine.create_object("Dust");
  dust->transform().set_parent(&truck.root->transform(), false);
  dust->transform().set_local_position({0, 0.4f, -2.2f});
  auto* emitter = dust->add_component<engine::ParticleEmitter>();
  emitter->min_size = 0.6f;
  emitter->max_size = 1.4f;
  emitter->min_energy = 0.8f;
  emitter->max_energy = 1.6f;
  emitter->min_emission = 30;
  emitter->max_emission = 45;
  emitter->local_velocity = {0, 1.2f, -2.0f};
  emitter->rnd_velocity = {1.2f, 0.6f, 1.0f};
  emitter->ellipsoid = {1.1f, 0.2f, 0.3f};
  emitter->size_grow = 0.8f;
  emitter->damping = 0.6f;
  emitter->do_animate_color = true;
  emitter->color_animation = {Color(0.85f, 0.74f, 0.55f, 0.0f), Color(0.85f, 0.74f, 0.55f, 0.55f),
                              Color(0.82f, 0.72f, 0.55f, 0.4f), Color(0.8f, 0.72f, 0.58f, 0.2f),
                              Color(0.8f, 0.72f, 0.6f, 0.0f)};
  static const auto dot = assets::soft_dot();
  emitter->material = engine::Material::create("Particles/Alpha Blended");
  if (!emitter->material)
    emitter->material = std::make_shared<engine::Material>(engine::Shader::find("Hidden/Internal-Particle"));
  emitter->material->set_main_texture(dot);
  driver->dust = emitter;

  // The follow camera.
  engine::GameObject* cam_object = engine.create_object("Main Camera");
  cam_object->tag = "MainCamera";
  auto* cam = cam_object->add_component<engine::Camera>();
  cam->field_of_view = 55;
  cam->near_clip_plane = 0.3f;
  cam->far_clip_plane = 800;
  cam->clear_flags = engine::CameraClearFlags::SolidColor;
  cam->background_color = Color(0.64f, 0.77f, 0.92f);
  auto* follow = cam_object->add_component<DemoFollowCamera>();
  follow->target = truck.root;
  cam_object->add_component<engine::AudioListener>();

  // The engine's note, heard from the truck.
  auto* sound = truck.root->add_component<engine::AudioSource>();
  sound->set_clip(sounds::engine_on());
  sound->set_loop(true);
  sound->set_volume(0.6f);
  sound->play_on_awake = true;
  driver->engine_sound = sound;
}

}  // namespace game::scenes
