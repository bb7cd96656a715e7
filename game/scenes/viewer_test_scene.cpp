/*
 * Builds a scene for trying out the small camera and turning components: a truck on a lit ground,
 * a camera with `CameraRotate` aimed at it, and four boards that carry one component each. The
 * builder only places the objects and sets their targets; the movement comes from the components
 * once the scene runs.
 */
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/assets/textures.hpp"
#include "game/scenes/detail/multiplayer_scenes.hpp"
#include "game/scenes/detail/older_scenes.hpp"
#include "game/truck/cameras/small_cameras.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

// A flat coloured board standing on a post, for the components that turn their object.
engine::GameObject* board(engine::Engine& engine, const char* name, Vec3 at, Color c) {
  assets::MeshBuilder b;
  b.box({0, 0, 0}, {1.6f, 1.0f, 0.08f}, c);
  b.box({0, -0.9f, 0}, {0.08f, 0.8f, 0.08f}, Color(0.3f, 0.3f, 0.3f));
  engine::GameObject* g = engine.create_object(name);
  g->transform().set_position(at);
  g->add_component<engine::MeshFilter>(b.build(name));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

}  // namespace

void build_viewer_test(engine::Engine& engine) {
  engine::GameObject* sun = engine.create_object("Sun");
  sun->transform().set_euler_angles({50, -30, 0});
  sun->add_component<engine::Light>()->type = engine::LightType::Directional;
  engine::GameObject* ground = assets::make_ground(engine, 60, 60);
  ground->name = "Ground";

  older_props::SkinTruck truck = older_props::make_skin_truck(engine, 0);
  truck.root->name = "ViewedTruck";
  const auto skin = assets::car_body_texture(3, 128);
  // The body and the four wheels get the same texture; a part without a renderer is skipped.
  for (engine::GameObject* part : {truck.body, truck.wheels[0], truck.wheels[1], truck.wheels[2], truck.wheels[3]})
    if (engine::Renderer* r = truck.renderer(part)) r->material()->set_main_texture(skin);

  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().set_position({0, 3.5f, -9});
  // Has to follow the position, since the direction is worked out from where the camera stands.
  cam->transform().look_at(Vec3(0, 1, 0));
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.55f, 0.7f, 0.85f, 1};
  auto* viewer = cam->add_component<CameraRotate>();
  // An object of its own at the point the camera already looks at, one unit above the ground
  // origin, so the view is centred there and not on the truck's root.
  engine::GameObject* aim = engine.create_object("ViewerAim");
  aim->transform().set_position({0, 1, 0});
  viewer->targetObject = aim->transform();
  viewer->averageDistance = 9;

  // The other four: a marker circling the truck, two boards rolled by the tilt, one facing the
  // camera.
  engine::GameObject* orbiter = board(engine, "CarCamAround", {4, 1.25f, 0}, Color(1, 0.5f, 0.1f));
  orbiter->transform().set_local_scale(Vec3(0.4f));
  auto* around = orbiter->add_component<CarCamAround>();
  around->target = truck.root->transform();
  around->distance = 4;
  board(engine, "CameraControl", {-4, 1.6f, 3}, Color(0.2f, 0.6f, 1))->add_component<CameraControl>();
  board(engine, "CameraFollowZOnly", {4, 1.6f, 3}, Color(0.3f, 0.9f, 0.3f))->add_component<CameraFollowZOnly>();
  board(engine, "LookAtCamera", {0, 1.6f, 4.5f}, Color(0.95f, 0.9f, 0.2f))->add_component<LookAtCamera>();
}

}  // namespace game::scenes
