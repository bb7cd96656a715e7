#include "game/scenes/drive_test_scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/assets/physic_materials.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/common/messages.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/career_truck.hpp"
#include "game/level/level_rig.hpp"
#include "game/scenes/drive_test_course.hpp"
#include "game/scenes/drive_test_row.hpp"
#include "game/truck/car_new.hpp"
#include "game/truck/dashboard.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;
namespace math = engine::math;

// ---- Meshes made in code ----------------------------------------------------------------------

// A box; with `cell` > 0 each face is a grid of about that many metres a side, its vertices
// shared within the face, so that a dent bends it smoothly.
engine::MeshPtr box_mesh(Vec3 size, float cell = 0) {
  std::vector<Vec3> v, n;
  std::vector<int> t;
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      Vec3 normal(0);
      normal[axis] = s;
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      const int nu = cell > 0 ? std::max(1, static_cast<int>(std::ceil(size[u] / cell))) : 1;
      const int nw = cell > 0 ? std::max(1, static_cast<int>(std::ceil(size[w] / cell))) : 1;
      const int base = static_cast<int>(v.size());
      for (int j = 0; j <= nw; ++j)
        for (int i = 0; i <= nu; ++i) {
          Vec3 p(0);
          p[axis] = s * h[axis];
          p[u] = -h[u] + size[u] * static_cast<float>(i) / static_cast<float>(nu);
          p[w] = -h[w] + size[w] * static_cast<float>(j) / static_cast<float>(nw);
          v.push_back(p);
          n.push_back(normal);
        }
      auto at = [&](int i, int j) { return base + j * (nu + 1) + i; };
      // Clockwise as seen from outside.
      const bool flip = glm::dot(glm::cross(v[at(1, 0)] - v[at(0, 0)], v[at(1, 1)] - v[at(0, 0)]), normal) < 0;
      for (int j = 0; j < nw; ++j)
        for (int i = 0; i < nu; ++i) {
          int q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
          if (flip) std::swap(q[1], q[3]);
          for (int k : {0, 1, 2, 0, 2, 3}) t.push_back(q[k]);
        }
    }
  }
  auto m = std::make_shared<engine::Mesh>();
  m->name = "Box";
  m->set_vertices(std::move(v));
  m->set_normals(std::move(n));
  m->set_triangles(std::move(t));
  m->recalculate_bounds();
  return m;
}

void draw_with(engine::GameObject* g, const engine::MeshPtr& mesh, Color color) {
  g->add_component<engine::MeshFilter>()->set_shared_mesh(mesh);
  auto material = std::make_shared<engine::Material>();
  material->set_color(color);
  g->add_component<engine::MeshRenderer>()->set_shared_material(material);
}

engine::GameObject* visual(engine::Engine& e, const char* name, engine::Transform* parent, Vec3 local_position,
                           const engine::MeshPtr& mesh, Color color) {
  engine::GameObject* g = e.create_object(name);
  if (parent) g->transform().set_parent(parent, false);
  g->transform().set_local_position(local_position);
  draw_with(g, mesh, color);
  return g;
}

// ---- Scene components -------------------------------------------------------------------------

// "B" gives the truck a boost, as a boost pick-up or a spent owned boost does in a level: the
// controller pushes on and the level controller shows the boost jet until "BoostOff".
class DriveTestBoostKey final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> truck;
  void update() override {
    if (engine::Input::key_down(engine::KeyCode::B)) engine::send(truck.get(), msg::BoostOn);
  }
};

// A line of figures at the top middle: speed, gear, engine speed, the ground under the truck, the
// rules' crushed cars and level cash, and the cash in the save, which the results raise by their
// total. Under the results only the saved cash is left, at the bottom, where the pedals were.
class DriveTestHud final : public engine::Behaviour {
 public:
  engine::Ref<TorkCarControllerV2> drive;
  engine::Ref<CarDeck> deck;
  engine::Ref<engine::ui::Label> label;

  void update() override {
    const TorkCarControllerV2* d = drive.get();
    engine::ui::Label* l = label.get();
    if (!d || !l) return;
    const int saved = engine::prefs().get_int(keys::MyCash);
    if (const CarDeck* k = deck.get(); k && k->GameOverBack && k->GameOverBack->active_self()) {
      l->anchor_to(engine::ui::Anchor::Bottom);
      l->font_size = 28;
      l->depth = 10;  // over the results' background
      l->set_text("saved $" + std::to_string(saved));
      return;
    }
    static constexpr const char* kGround[] = {"asphalt", "grass", "sand"};
    char text[240];
    std::snprintf(text, sizeof text, "speed %.0f   gear %d%s   rpm %.0f   %s%s   crushed %d   level $%d   saved $%d",
                  d->speed, d->currentGear + 1, d->changingGear ? "*" : "", d->engineRPM,
                  kGround[static_cast<int>(d->_groundMaterial) % 3],
                  d->engineRunning ? "" : (d->engineStarting ? "   starting" : "   engine off"), CarNew::carsleft,
                  CarNew::Cash, saved);
    l->set_text(text);
  }
};

}  // namespace

void build_drive_test(engine::Engine& e) {
  namespace dt = drive_test;
  engine::RenderSettings::set_ambient_light(Color(0.45f, 0.45f, 0.5f));

  // Ground, ramp and distance markers, all on the layer "Ground". The ground is laid in 100 m
  // tiles: the wheels' rays against one box hundreds of metres long are off far from its centre,
  // and a resting truck bounces on them.
  const engine::MeshPtr tile = box_mesh({80, 1, dt::kGroundTile});
  for (int i = 0; i * dt::kGroundTile < dt::kGroundLength; ++i) {
    engine::GameObject* ground = e.create_object("Ground");
    ground->layer = layer::Ground;
    ground->transform().set_position({0, -0.5f, dt::kGroundStart + (static_cast<float>(i) + 0.5f) * dt::kGroundTile});
    ground->add_component<engine::BoxCollider>()->set_size({80, 1, dt::kGroundTile});
    draw_with(ground, tile, i % 2 ? Color(0.55f, 0.5f, 0.38f) : Color(0.52f, 0.47f, 0.36f));
  }

  // The ramp's low edge rests on the ground; it rises kRampAngle degrees along +z.
  const float a = dt::kRampAngle * math::kDeg2Rad;
  const Vec3 ramp_size{12, 1, dt::kRampLength};
  engine::GameObject* ramp = e.create_object("Ramp");
  ramp->layer = layer::Ground;
  ramp->transform().set_rotation(math::euler(-dt::kRampAngle, 0, 0));
  ramp->transform().set_position({0, dt::kRampLength / 2 * std::sin(a) - 0.5f * std::cos(a), dt::kRampZ});
  ramp->add_component<engine::BoxCollider>()->set_size(ramp_size);
  draw_with(ramp, box_mesh(ramp_size), Color(0.6f, 0.35f, 0.2f));

  // Grass, then sand, across the track: thin slabs over the ground with the game's materials,
  // so the skid sound and the smoke change on them.
  struct Patch {
    const char* name;
    float z;
    std::string_view material;
    Color color;
  };
  for (const Patch& p : {Patch{"Grass", dt::kGrassZ, assets::kGrassMaterial, Color(0.3f, 0.55f, 0.2f)},
                         Patch{"Sand", dt::kSandZ, assets::kSandMaterial, Color(0.86f, 0.74f, 0.5f)}}) {
    const Vec3 size{dt::kPatchWidth, dt::kPatchThickness, dt::kPatchLength};
    engine::GameObject* patch = e.create_object(p.name);
    patch->layer = layer::Ground;
    patch->transform().set_position({0, dt::kPatchThickness / 2 - 0.07f, p.z});
    auto* box = patch->add_component<engine::BoxCollider>();
    box->set_size(size);
    box->set_shared_material(assets::physic_material(p.material));
    draw_with(patch, box_mesh(size), p.color);
  }

  // A wall left on layer 0, as scenery without a layer is: driving into it stops the truck dead.
  const Vec3 wall_size{dt::kWallWidth, dt::kWallHeight, 1};
  engine::GameObject* wall = e.create_object("Wall");
  wall->transform().set_position({0, dt::kWallHeight / 2, dt::kWallZ});
  wall->add_component<engine::BoxCollider>()->set_size(wall_size);
  draw_with(wall, box_mesh(wall_size), Color(0.45f, 0.45f, 0.5f));

  const engine::MeshPtr post = box_mesh({0.5f, 1.5f, 0.5f});
  for (int i = 0; i * 10 < dt::kGroundLength - 120; ++i)
    visual(e, "Marker", nullptr, {-9, 0.75f, static_cast<float>(i * 10 - 50)}, post,
           i % 5 == 0 ? Color(0.9f, 0.9f, 0.9f) : Color(0.25f, 0.3f, 0.35f));

  engine::GameObject* sun = e.create_object("Sun");
  sun->transform().set_rotation(math::euler(50, 60, 0));
  sun->add_component<engine::Light>()->intensity = 1.1f;

  engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
  // The figures line at the top middle, under the level display's gates counter and between its
  // corner figures; wide enough for the crush tally at its end.
  auto* hud_label = engine::ui::add_widget<engine::ui::Label>(ui.parent(), "Hud");
  hud_label->anchor_to(engine::ui::Anchor::Top, {0, -48});
  hud_label->size = {760, 36};
  hud_label->font_size = 22;
  hud_label->effect = engine::ui::TextEffect::Outline;
  hud_label->effect_size = 1.5f;

  // The career truck: the stored truck's body and tyres, its rules, and the level rig (the
  // side-view follow camera, the level controller, its display and results, and the on-screen
  // pedals with their keys).
  PlayerTruckOptions options;
  options.position = {0, 1.2f, 0};
  const CareerTruck career = build_career_truck(e, options);
  engine::GameObject* truck = career.truck;
  auto* drive = career.drive;
  const LevelRig& rig = career.rig;
  // The dashboard of the other UI system: two dials between the pedal groups.
  const DashboardParts dashboard = build_dashboard(e, ui.parent());
  drive->dashBoard = true;
  drive->_dashboardType = TorkCarControllerV2::DashboardType::UIDashboard;

  rig.camera->tag = "MainCamera";
  if (auto* cam = rig.camera->get_component<engine::Camera>()) {
    cam->field_of_view = 50;
    cam->far_clip_plane = 600;
    cam->clear_flags = engine::CameraClearFlags::SolidColor;
    cam->background_color = Color(0.55f, 0.72f, 0.9f, 1);
  }
  e.create_object("Boost Key")->add_component<DriveTestBoostKey>()->truck = truck;
  // On the level display's root, so that under the results it draws over their background.
  if (rig.widgets) hud_label->transform().set_parent(rig.widgets, false);
  auto* hud = e.create_object("Hud Driver")->add_component<DriveTestHud>();
  hud->drive = drive;
  hud->deck = rig.deck;
  hud->label = hud_label;
  // The row's own tally of what the cars sent, beside the rules' count.
  truck->add_component<CrushTally>();
  // The pedals and the dials are the driving display the level controller puts away at the finish.
  if (CarDeck* deck = rig.deck) {
    if (TorkMobileButtons* b = rig.buttons)
      for (const auto* button : {&b->gasButton, &b->brakeButton, &b->leftButton, &b->rightButton, &b->handbrakeButton})
        if (engine::GameObject* o = button->get()) deck->DashToDisable.push_back(o);
    if (dashboard.root) deck->DashToDisable.push_back(dashboard.root);
  }

  // The crush sound: the crush check sets its volume by the truck's speed while a wheel is on a car.
  engine::GameObject* metal_object = e.create_object("Metal Bending");
  metal_object->transform().set_parent(&truck->transform(), false);
  auto* metal = metal_object->add_component<engine::AudioSource>();
  metal->set_clip(sounds::metal_bending());
  metal->set_loop(true);
  metal->set_volume(0);
  drive->MetalBendingSource = metal;

  add_drive_test_row(e);
  add_drive_test_course(e);
  // As the level builder would once the track is complete.
  e.create_object("Level Builder")->add_component<CarsCounter>()->truck = truck;
}

}  // namespace game::scenes
