#include "game/scenes/detail/menu_scene.hpp"

#include "engine/audio/source.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/menu/deck_control.hpp"
#include "game/scenes/detail/garage_scene.hpp"
#include "game/scenes/detail/menu_extras.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

// The showroom: the truck stands at the origin facing the camera a little from the side.
constexpr Vec3 kCameraAt{0, 2.4f, -8.5f};
constexpr Vec3 kLookAt{0, 1.0f, 0};
constexpr Color kDusk{0.30f, 0.20f, 0.14f, 1};

engine::GameObject* mesh_object(engine::Engine& engine, const char* name, engine::MeshPtr mesh, Color c) {
  engine::GameObject* g = engine.create_object(name);
  g->add_component<engine::MeshFilter>(std::move(mesh));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material(c));
  return g;
}

engine::Light* light(engine::Engine& engine, const char* name, engine::LightType type, Vec3 at, Color c,
                     float intensity) {
  engine::GameObject* g = engine.create_object(name);
  g->transform().set_position(at);
  auto* l = g->add_component<engine::Light>();
  l->type = type;
  l->color = c;
  l->intensity = intensity;
  l->range = 18;
  return l;
}

// The garage room behind the truck: its own floor (the view hides the showroom's), a back wall
// with a skirting board and two rows of tool shelves. All of it faces the camera, so the one
// light of the low look reaches every face.
engine::MeshPtr garage_room() {
  assets::MeshBuilder b;
  const Color floor{0.20f, 0.20f, 0.22f, 1}, wall{0.30f, 0.27f, 0.23f, 1}, trim{0.12f, 0.11f, 0.10f, 1},
      shelf{0.22f, 0.13f, 0.07f, 1};
  b.box({0, -0.05f, 2}, {70, 0.1f, 24}, floor);
  b.box({0, 6, 8}, {70, 12, 0.3f}, wall);
  b.box({0, 0.4f, 7.8f}, {70, 0.8f, 0.2f}, trim);
  for (float x : {-7.0f, 7.0f})
    for (float y : {2.2f, 3.6f}) b.box({x, y, 7.6f}, {4.5f, 0.15f, 0.6f}, shelf);
  return b.build("GarageRoom");
}

void build_room(engine::Engine& engine, DeckControl& deck) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().set_position(kCameraAt);
  cam->transform().look_at(kLookAt);
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = kDusk;

  engine::RenderSettings::set_fog(true);
  engine::RenderSettings::set_fog_mode(engine::FogMode::Linear);
  engine::RenderSettings::set_fog_color(kDusk);
  engine::RenderSettings::set_fog_start_distance(12);
  engine::RenderSettings::set_fog_end_distance(45);
  engine::RenderSettings::set_ambient_light(Color::black());

  engine::GameObject* ground = assets::make_ground(engine, 80, 80);  // the high look's sand floor
  deck.Ground = ground;
  engine::GameObject* ground01 = mesh_object(engine, "Ground01", assets::box({80, 1, 80}), {0.55f, 0.45f, 0.32f, 1});
  ground01->transform().set_position({0, -0.5f, 0});
  deck.Ground01 = ground01;

  engine::GameObject* room = mesh_object(engine, "GarageRoom", garage_room(), Color::white());
  auto* room_renderer = room->get_component<engine::MeshRenderer>();
  room_renderer->set_enabled(false);  // the garage view switches it on
  deck.GarageRenderer = room_renderer;

  const Color warm{1, 0.78f, 0.5f, 1};
  deck.Light01 = &light(engine, "Light01", engine::LightType::Point, {-4, 3.5f, -2}, warm, 1.6f)->game_object();
  deck.Light02 = &light(engine, "Light02", engine::LightType::Point, {4, 3.5f, -2}, warm, 1.6f)->game_object();
  engine::Light* sun = light(engine, "MyDirectionalLight", engine::LightType::Directional, {0, 10, 0},
                             {1, 0.93f, 0.82f, 1}, 1.5f);
  sun->transform().set_euler_angles({45, 30, 0});
  sun->game_object().set_active(false);  // the high look lights the room by the spot and lamps
  deck.MyDirectionalLight = sun;
  engine::Light* spot = light(engine, "MySpotLight", engine::LightType::Spot, {0, 7, -1}, Color::white(), 2.2f);
  spot->transform().look_at(Vec3(0));
  spot->spot_angle = 60;
  deck.MySpotLight = spot;

  for (const Vec3& at : {Vec3(-4, 3.5f, -2), Vec3(4, 3.5f, -2)}) {
    engine::GameObject* flare = engine.create_object("LightFlare");
    flare->transform().set_position(at);
    auto* glow = flare->add_component<engine::LensFlare>();
    glow->color = warm;
    glow->brightness = 0.35f;
    deck.LightFlares.push_back(flare);
  }
}

}  // namespace

void build_menu(engine::Engine& engine) {
  // The menu's controller before the garage panel: the first-run writes follow this order.
  engine::GameObject* deck_object = engine.create_object("DeckControl");
  deck_object->add_component<engine::AudioSource>()->play_on_awake = false;  // the menu's own sounds
  auto* deck = deck_object->add_component<DeckControl>();
  deck->autoChoseQualityOnStart = true;
  engine::GameObject* garage_object = engine.create_object("CustomiseControlDeck");
  garage_object->add_component<engine::AudioSource>()->play_on_awake = false;  // the panel's clicks and refusals
  auto* garage = garage_object->add_component<CustomiseControlDeck>();
  garage->click = sounds::click();
  garage->wrongclick = sounds::wrong_click();
  deck->MyCustomiseController = garage;
  garage->CarColorsControl = deck;

  build_room(engine, *deck);
  build_display_truck(engine, *garage);
  build_menu_ui(engine, *deck, *garage);
  build_display_truck_input(engine, *deck, *garage);
  build_menu_social(engine, *deck);
}

}  // namespace game::scenes
