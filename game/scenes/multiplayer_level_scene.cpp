// "Scene01Tether", the multiplayer level: the older truck `Car` in lane x 0 and the replica
// `CarEnemyMultiPlayer` beside it at x 7.137651, both at z 0. The older truck runs toward world -z
// (its drive direction is its forward axis negated and the lane hold leaves it no yaw), so the
// track is laid out that way: coins on the run-up, a jump ramp high enough for the airborne award,
// glass panes, and "Finish". The level rig brings the multiplayer follow camera, the level
// controller (staking nothing) and the pedals; its two end cards fade in with `GUIControl`.
#include <string>

#include "engine/audio/source.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particles.hpp"
#include "engine/ui/screen_texture.hpp"
#include "engine/ui/world_text.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/common/layers.hpp"
#include "game/common/tags.hpp"
#include "game/crush/points_3d_control.hpp"
#include "game/crush/variant_cars.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_rig.hpp"
#include "game/menu/screen_fades.hpp"
#include "game/scenes/detail/multiplayer_scenes.hpp"
#include "game/scenes/detail/older_art.hpp"
#include "game/scenes/detail/older_scenes.hpp"
#include "game/scenes/level_dressing.hpp"
#include "game/scenes/level_effects.hpp"
#include "game/scenes/level_items.hpp"
#include "game/scenes/level_look.hpp"
#include "game/scenes/level_ramps.hpp"
#include "game/truck/cameras/spring_follow_camera_multiplayer.hpp"
#include "game/truck/car.hpp"
#include "game/truck/car_enemy_multiplayer.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

constexpr float kTrackStart = 40;  // the ground's +z end, behind the start
constexpr float kTrackEnd = -760;  // its -z end
constexpr float kFinishZ = -640;
constexpr float kStartY = 2.6f;  // the trucks' roots at the start, dropped onto their wheels
constexpr float kWheelX = 2.1f, kWheelZ = 2.8f, kWheelY = -0.5f;  // wheel models on the root
constexpr float kWheelRadius = 1.35f;                             // the model's, as the table's row 0 collider
constexpr int kSkins = 11;
// High and pitched down, so the replica waiting beside the player's truck shows above it.
constexpr Vec3 kCameraPlace{-34, 15, 5};
constexpr float kCameraPitch = 20;
constexpr float kBusKickers[] = {-14};  // the kickers' feet: the bus is met at about 15 m/s

// A pickup body in white boxes that takes a skin, about 4 x 8.4 m, its hood toward local +z.
engine::MeshPtr body_mesh() {
  static const engine::MeshPtr mesh = [] {
    assets::MeshBuilder b;
    const Color w = Color::white();
    b.box({0, 0.9f, 0}, {4.0f, 1.1f, 8.4f}, w);
    b.box({0, 2.1f, -0.4f}, {3.6f, 1.4f, 3.4f}, w);
    b.box({0, 1.55f, 3.5f}, {4.0f, 0.3f, 1.2f}, w);
    b.box({0, 0.2f, 0}, {2.4f, 0.5f, 7.2f}, Color(0.25f, 0.25f, 0.28f));
    return b.build("TetherTruck");
  }();
  return mesh;
}

engine::GameObject* mesh_child(engine::Engine& e, const char* name, engine::Transform& parent, engine::MeshPtr mesh,
                               Vec3 at) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  g->add_component<engine::MeshFilter>(std::move(mesh));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

engine::ParticleEmitter* emitter(engine::Engine& e, const char* name, engine::Transform& parent, Vec3 at, Color from,
                                 Color to, int burst) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  auto* p = g->add_component<engine::ParticleEmitter>();
  p->emit = false;
  p->min_emission = p->max_emission = static_cast<float>(burst);
  p->min_size = 0.2f;
  p->max_size = 0.5f;
  p->min_energy = 0.4f;
  p->max_energy = 0.9f;
  p->rnd_velocity = {3, 3, 3};
  p->world_velocity = {0, 2, 0};
  p->do_animate_color = true;
  p->color_animation = {from, from, to, to, Color(to.r, to.g, to.b, 0)};
  p->material = engine::Material::create("Particles/Additive");
  if (p->material) p->material->set_main_texture(assets::soft_dot());
  return p;
}

// The body, the four wheels and the truck's parts shared by both trucks. The body is turned to
// face -z, the way both run.
struct TruckModel {
  engine::GameObject* root = nullptr;
  engine::GameObject* body = nullptr;
  engine::GameObject* wheels[4] = {};  // front-left, front-right, back-left, back-right (front: -z)
};

TruckModel truck_model(engine::Engine& e, const char* name, float x) {
  TruckModel m;
  m.root = e.create_object(name);
  m.root->layer = layer::Vehicle;
  m.root->transform().set_position({x, kStartY, 0});
  auto* body = m.root->add_component<engine::Rigidbody>();
  body->set_mass(1000);
  body->set_collision_detection_mode(engine::CollisionDetection::Continuous);
  auto* box = m.root->add_component<engine::BoxCollider>();
  box->set_size({3.8f, 1.6f, 8.0f});
  box->set_center({0, 1.1f, 0});
  auto* audio = m.root->add_component<engine::AudioSource>();
  audio->set_clip(sounds::engine_on());
  audio->set_loop(true);
  m.body = mesh_child(e, "Body", m.root->transform(), body_mesh(), {0, 0, 0});
  m.body->transform().set_local_euler_angles({0, 180, 0});
  const Vec3 places[] = {{-kWheelX, kWheelY, -kWheelZ},
                         {kWheelX, kWheelY, -kWheelZ},
                         {-kWheelX, kWheelY, kWheelZ},
                         {kWheelX, kWheelY, kWheelZ}};
  static const engine::MeshPtr wheel = assets::wheel(kWheelRadius, 1.1f, Color::white());
  for (int i = 0; i < 4; ++i)
    m.wheels[i] = mesh_child(e, ("WheelSize0" + std::to_string(i + 1)).c_str(), m.root->transform(), wheel, places[i]);
  return m;
}

template <class T>
void wire_model(T& c, const TruckModel& m, const std::vector<std::shared_ptr<engine::Texture>>& skins) {
  c.wheelFL = m.wheels[0];
  c.wheelFR = m.wheels[1];
  c.wheelBL = m.wheels[2];
  c.wheelBR = m.wheels[3];
  c.WheelSize01 = m.wheels[0];
  c.WheelSize02 = m.wheels[1];
  c.WheelSize03 = m.wheels[2];
  c.WheelSize04 = m.wheels[3];
  c.carbody = m.body->template get_component<engine::Renderer>();
  c.carwheel01 = m.wheels[0]->template get_component<engine::Renderer>();
  c.carwheel02 = m.wheels[1]->template get_component<engine::Renderer>();
  c.carwheel03 = m.wheels[2]->template get_component<engine::Renderer>();
  c.carwheel04 = m.wheels[3]->template get_component<engine::Renderer>();
  c.MyMaterial = skins;
  // The drive force acts at the wheels' height: a centre of mass there keeps it from lifting the
  // nose over the tail.
  c.cogY = kWheelY;
}

engine::GameObject* player_truck(engine::Engine& e, const std::vector<std::shared_ptr<engine::Texture>>& skins) {
  TruckModel m = truck_model(e, "Player", 0);
  m.root->tag = std::string(tag::Player);
  auto* car = m.root->add_component<Car>();
  wire_model(*car, m, skins);
  engine::Transform& t = m.root->transform();
  car->groundDustEffect = emitter(e, "GroundDust", t, {0, -1.6f, 3.5f}, Color(0.8f, 0.7f, 0.5f, 0.6f),
                                  Color(0.7f, 0.6f, 0.4f, 0.3f), 20);
  car->accelerationfire = emitter(e, "AccelerationFire", t, {0, 1.0f, 4.3f}, Color(1, 0.9f, 0.4f, 1),
                                  Color(1, 0.3f, 0.1f, 0.6f), 12);
  car->Sparkles01 = emitter(e, "Sparkles01", t, {-2, 3, 0}, Color(1, 1, 0.6f, 1), Color(1, 0.8f, 0.2f, 0.8f), 40);
  car->Sparkles02 = emitter(e, "Sparkles02", t, {2, 3, 0}, Color(1, 1, 0.6f, 1), Color(1, 0.8f, 0.2f, 0.8f), 40);
  car->FinishFireWorks = older_props::add_fireworks(e, Vec3(0));
  car->FinishFireWorks->transform().set_parent(&t, false);
  car->FinishFireWorks->transform().set_local_position({0, 5, 0});
  car->carfire = [](engine::Engine& eng) -> engine::GameObject* {
    engine::GameObject* g = eng.create_object("CarFire");
    emitter(eng, "Flames", g->transform(), Vec3(0), Color(1, 0.8f, 0.3f, 1), Color(0.6f, 0.1f, 0, 0.5f), 30)->emit =
        true;
    return g;
  };
  car->Points3D = [](engine::Engine& eng) -> engine::GameObject* {
    return &make_cash_label(eng, nullptr, Vec3(0))->game_object();
  };
  car->CoinSound = sounds::coin();
  car->FinishFireWorksSND = sounds::fireworks();
  car->scorecount = sounds::score_count();
  car->carexplode = sounds::car_explode();
  car->carburning = sounds::burning();
  return m.root;
}

// The replica waits at its start; its colliders carry it like row 0 until "MyCars" says more.
void replica_truck(engine::Engine& e, const std::vector<std::shared_ptr<engine::Texture>>& skins) {
  TruckModel m = truck_model(e, CarEnemyMultiPlayer::kObjectName, older::kReplicaLaneX);
  auto* replica = m.root->add_component<CarEnemyMultiPlayer>();
  wire_model(*replica, m, skins);
  replica->suspensionDistance = 1.5f;
  replica->wheelRadius = kWheelRadius;  // its engine never drives, so only the colliders see it
  for (engine::GameObject* part : {m.body, m.wheels[0], m.wheels[1], m.wheels[2], m.wheels[3]})
    if (auto* r = part->get_component<engine::Renderer>()) r->material()->set_main_texture(skins[5]);
}

void ground(engine::Engine& e) {
  constexpr float kTile = 100;
  for (float z = kTrackStart - kTile / 2; z > kTrackEnd; z -= kTile) {
    engine::GameObject* g = assets::make_ground(e, 60, kTile);
    g->layer = layer::Ground;
    g->transform().set_position({0, 0, z});
    auto* c = g->add_component<engine::BoxCollider>();
    c->set_size({60, 1, kTile});
    c->set_center({0, -0.5f, 0});
  }
}

// A jump across both lanes, rising toward -z from `z`.
void jump(engine::Engine& e, float z, float length, float height) {
  engine::GameObject* ramp = assets::make_ramp(e, 16, length, height);
  ramp->layer = layer::Ground;
  ramp->transform().set_position({3.5f, 0, z});
  ramp->transform().set_euler_angles({0, 180, 0});
  const float slope = std::atan2(height, length);
  engine::GameObject* top = e.create_object("RampCollider");
  top->layer = layer::Ground;
  top->transform().set_position({3.5f, height / 2 - 0.5f * std::cos(slope), z - length / 2});
  top->transform().set_euler_angles({slope * engine::math::kRad2Deg, 0, 0});
  top->add_component<engine::BoxCollider>()->set_size({16, 1, std::sqrt(length * length + height * height)});
}

// A bus across both lanes behind a low kicker rising toward -z from its foot at `z`. The bus pays
// on a contact of the truck's body, and this truck's body rides high over its wheels: a kicker at
// the roof's height would roll the wheels over the roof with the body never touching it, or throw
// the truck over the bus; this one only lifts it into the bus's flank.
void bus_behind_kicker(engine::Engine& e, float z) {
  constexpr float kKickerLength = 10;
  constexpr float kKickerHeight = 0.3f;
  constexpr float kLanesX = older::kReplicaLaneX / 2;
  RampGroupSpec kick;
  kick.pieces = {{RampPiece::Kind::Kicker, 0, kKickerLength, kKickerHeight}};
  engine::GameObject* g = build_ramp_group(e, kick);
  g->transform().set_position_and_rotation({0, 0, z}, engine::math::euler(0, 180, 0));
  make_crushable_bus(e, {{kLanesX, 0, z - kKickerLength - variant_cars::kBusWidth / 2}, 90, 0});
}

engine::ui::ScreenTexture* end_card(engine::Engine& e, const char* name, std::shared_ptr<engine::Texture> texture) {
  engine::GameObject* g = e.create_object(name);
  // Low in the middle, between the pedals, clear of the results panel.
  g->transform().set_position({0.5f, 0.08f, 0});
  auto* t = g->add_component<engine::ui::ScreenTexture>();
  t->texture = std::move(texture);
  t->pixel_inset = {-200, -36, 400, 72};
  t->color = {0.5f, 0.5f, 0.5f, 0};
  g->add_component<GUIControl>();
  return t;
}

}  // namespace

void build_multiplayer_level(engine::Engine& e) {
  const LevelLook& look = level_look(1);
  apply_look(e, look);
  ground(e);

  // The buses first, so that the truck's set-up counts them.
  for (float z : kBusKickers) bus_behind_kicker(e, z);

  std::vector<std::shared_ptr<engine::Texture>> skins;
  for (int i = 0; i < kSkins; ++i) skins.push_back(assets::car_body_texture(i, 128));

  engine::GameObject* truck = player_truck(e, skins);
  replica_truck(e, skins);
  LevelRig rig = add_level_rig(e, truck, LevelCamera::MultiPlayer);
  if (rig.deck) rig.deck->StakesNothing = true;
  if (Car* car = truck->get_component<Car>()) {
    car->CarDeck = truck;  // the level controller sits on the truck
    car->camera1 = rig.camera;
  }
  if (rig.camera) {
    // From the player's side of the track, so the player's truck stands in front of the replica;
    // far enough out for trucks of this size. The follow keeps this x and y.
    rig.camera->transform().set_position_and_rotation(kCameraPlace, engine::math::euler(kCameraPitch, 90, 0));
    rig.camera->tag = "MainCamera";
    if (auto* cam = rig.camera->get_component<engine::Camera>()) cam->field_of_view = 50;
  }
  if (SpringFollowCameraMultiPlayer* follow = rig.multiplayer) {
    follow->gameover = end_card(e, "gameover", older_art::plate(Color(0.75f, 0.12f, 0.1f)));
    follow->totaldamage = end_card(e, "totaldamage", older_art::plate(Color(0.15f, 0.65f, 0.2f)));
  }
  add_sky(e, rig.camera, look);

  for (float z : {-30.0f, -34.0f, -38.0f, -42.0f}) make_item(e, nullptr, RampItem::Kind::Coin, {0, 2.2f, z});
  jump(e, -220, 34, 9);
  for (float z : {-380.0f, -470.0f}) make_item(e, nullptr, RampItem::Kind::Glass, {0, 0, z});
  make_finish_line(e, kFinishZ, tag::Finish, true);

  LevelDressingParts parts;
  parts.camera = rig.camera;
  parts.truck = truck;
  parts.sun = scene_sun(e);
  parts.track_from = kTrackEnd;
  parts.track_to = kTrackStart;
  parts.sky_top = look.sky_top;
  parts.sky_horizon = look.sky_horizon;
  add_level_dressing(e, parts);
}

}  // namespace game::scenes
