#include "game/scenes/drive_test_scene.hpp"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "engine/audio/source.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/messages.hpp"
#include "game/level/level_rig.hpp"
#include "game/scenes/drive_test_row.hpp"
#include "game/truck/dashboard.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;
namespace math = engine::math;

// ---- Meshes made in code ----------------------------------------------------------------------

// A quad wound clockwise as seen from the side its normal points to.
void add_quad(std::vector<Vec3>& v, std::vector<Vec3>& n, std::vector<int>& t, Vec3 a, Vec3 b, Vec3 c, Vec3 d,
              Vec3 normal) {
  if (glm::dot(glm::cross(b - a, c - a), normal) < 0) std::swap(b, d);
  const int base = static_cast<int>(v.size());
  for (const Vec3& p : {a, b, c, d}) {
    v.push_back(p);
    n.push_back(normal);
  }
  for (int i : {0, 1, 2, 0, 2, 3}) t.push_back(base + i);
}

engine::MeshPtr box_mesh(Vec3 size) {
  std::vector<Vec3> v, n;
  std::vector<int> t;
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      Vec3 normal(0);
      normal[axis] = s;
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      Vec3 corner[4];
      const float us[4] = {-1, 1, 1, -1}, ws[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        corner[i][axis] = s * h[axis];
        corner[i][u] = us[i] * h[u];
        corner[i][w] = ws[i] * h[w];
      }
      add_quad(v, n, t, corner[0], corner[1], corner[2], corner[3], normal);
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

// A wheel turning about x: a tyre of `radius` and `width` with flat sides.
engine::MeshPtr wheel_mesh(float radius, float width, int segments) {
  std::vector<Vec3> v, n;
  std::vector<int> t;
  const float hx = width * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 r0(0, std::cos(a0), std::sin(a0)), r1(0, std::cos(a1), std::sin(a1));
    add_quad(v, n, t, Vec3(-hx, 0, 0) + r0 * radius, Vec3(hx, 0, 0) + r0 * radius, Vec3(hx, 0, 0) + r1 * radius,
             Vec3(-hx, 0, 0) + r1 * radius, math::normalized(r0 + r1));
    // The sides: a thin wedge to the hub on each side (degenerate quads are fine for a fan).
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 hub(s * hx, 0, 0);
      add_quad(v, n, t, hub, hub + r0 * radius, hub + r1 * radius, hub, Vec3(s, 0, 0));
    }
  }
  auto m = std::make_shared<engine::Mesh>();
  m->name = "Wheel";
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

// Keys drive the truck through its desktop reader, the pedals through the touch reader: the last
// one used wins. Runs before the truck's controller in each frame.
class DriveInputSwitch final : public engine::Behaviour {
 public:
  engine::Ref<TorkCarControllerV2> drive;
  std::vector<engine::Ref<TorkDeckController>> pedals;

  void update() override {
    TorkCarControllerV2* d = drive.get();
    if (!d) return;
    using engine::KeyCode;
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::W,
                      KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::Space, KeyCode::I})
      if (engine::Input::key(k)) d->mobileController = false;
    for (const auto& p : pedals)
      if (p && p->pressing) d->mobileController = true;
  }
};

// "B" gives the truck a boost, as a boost pick-up or a spent owned boost does in a level: the
// controller pushes on and the level controller shows the boost jet until "BoostOff".
class DriveTestBoostKey final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> truck;
  void update() override {
    if (engine::Input::key_down(engine::KeyCode::B)) engine::send(truck.get(), msg::BoostOn);
  }
};

// A line of figures at the top left: speed, gear, engine speed, what drives it.
class DriveTestHud final : public engine::Behaviour {
 public:
  engine::Ref<TorkCarControllerV2> drive;
  engine::Ref<CrushTally> tally;
  engine::Ref<engine::ui::Label> label;
  // The truck's own engine sounds come with its presentation; until then the scene gives it one
  // note whose pitch follows the rpm, so a person driving hears the engine and the gear shifts.
  engine::Ref<engine::AudioSource> engine_note;

  void update() override {
    const TorkCarControllerV2* d = drive.get();
    if (engine::AudioSource* a = engine_note.get(); a && d) {
      const float rpm01 = math::clamp01((d->engineRPM - d->minEngineRPM) / (d->maxEngineRPM - d->minEngineRPM));
      a->set_pitch(d->engineRunning ? 0.6f + 1.1f * rpm01 : 0.0f);
      a->set_volume(d->engineRunning ? 0.5f : 0.0f);
    }
    engine::ui::Label* l = label.get();
    if (!d || !l) return;
    const CrushTally* t = tally.get();
    char text[200];
    std::snprintf(text, sizeof text, "speed %.0f   gear %d%s   rpm %.0f   %s%s   crushed %d $%d", d->speed,
                  d->currentGear + 1, d->changingGear ? "*" : "", d->engineRPM, d->mobileController ? "pedals" : "keys",
                  d->engineRunning ? "" : (d->engineStarting ? "   starting" : "   engine off"), t ? t->crushed : 0,
                  t ? t->cash : 0);
    l->set_text(text);
  }
};

// A pedal: its colour dimmed and see-through at rest, full and opaque, a little smaller, while a
// thumb holds it, so the press shows around the thumb. The caption is bold with an outline.
engine::ui::Button* pedal_button(engine::Transform& parent, const char* name, const char* caption,
                                 engine::Vec2 position, engine::Vec2 size, Color color) {
  auto* b = engine::ui::add_widget<engine::ui::Button>(parent, name, position);
  b->size = size;
  b->color = color;
  b->normal_color = Color(0.75f, 0.75f, 0.75f, 0.8f);
  b->pressed_color = Color::white();
  b->pressed_scale = 0.92f;
  auto* caption_label = engine::ui::add_widget<engine::ui::Label>(b->transform(), std::string(name) + " Caption");
  caption_label->set_text(caption);
  caption_label->font_size = 26;
  caption_label->bold = true;
  caption_label->effect = engine::ui::TextEffect::Outline;
  caption_label->effect_color = Color(0, 0, 0, 0.7f);
  caption_label->size = size;
  caption_label->depth = 1;
  return b;
}

}  // namespace

void build_drive_test(engine::Engine& e) {
  namespace dt = drive_test;
  engine::RenderSettings::set_ambient_light(Color(0.45f, 0.45f, 0.5f));

  // Ground, ramp and distance markers. The ground is laid in 100 m tiles: the wheels' rays
  // against one box hundreds of metres long are off far from its centre, and a resting truck
  // bounces on them.
  const engine::MeshPtr tile = box_mesh({80, 1, dt::kGroundTile});
  for (int i = 0; i * dt::kGroundTile < dt::kGroundLength; ++i) {
    engine::GameObject* ground = e.create_object("Ground");
    ground->transform().set_position({0, -0.5f, dt::kGroundStart + (static_cast<float>(i) + 0.5f) * dt::kGroundTile});
    ground->add_component<engine::BoxCollider>()->set_size({80, 1, dt::kGroundTile});
    draw_with(ground, tile, i % 2 ? Color(0.55f, 0.5f, 0.38f) : Color(0.52f, 0.47f, 0.36f));
  }

  // The ramp's low edge rests on the ground; it rises kRampAngle degrees along +z.
  const float a = dt::kRampAngle * math::kDeg2Rad;
  const Vec3 ramp_size{12, 1, dt::kRampLength};
  engine::GameObject* ramp = e.create_object("Ramp");
  ramp->transform().set_rotation(math::euler(-dt::kRampAngle, 0, 0));
  ramp->transform().set_position({0, dt::kRampLength / 2 * std::sin(a) - 0.5f * std::cos(a), dt::kRampZ});
  ramp->add_component<engine::BoxCollider>()->set_size(ramp_size);
  draw_with(ramp, box_mesh(ramp_size), Color(0.6f, 0.35f, 0.2f));

  const engine::MeshPtr post = box_mesh({0.5f, 1.5f, 0.5f});
  for (int i = 0; i * 10 < dt::kGroundLength - 120; ++i)
    visual(e, "Marker", nullptr, {-9, 0.75f, static_cast<float>(i * 10 - 50)}, post,
           i % 5 == 0 ? Color(0.9f, 0.9f, 0.9f) : Color(0.25f, 0.3f, 0.35f));

  engine::GameObject* sun = e.create_object("Sun");
  sun->transform().set_rotation(math::euler(50, 60, 0));
  sun->add_component<engine::Light>()->intensity = 1.1f;

  // The input switch comes before the truck, so it acts on it in the same frame.
  auto* input_switch = e.create_object("Input Switch")->add_component<DriveInputSwitch>();

  // On-screen pedals: the buttons carry the pedals the controller finds through the holder. They
  // sit in two groups that follow the bottom corners, laid out in the 1280x720 canvas's own
  // coordinates (the brake's place is the holder's, (-291, -320)); the outer ones touch the safe
  // margin of their corner.
  engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
  engine::Transform& left_pedals = engine::ui::add_anchor_group(ui.parent(), "LeftPedals", engine::ui::Anchor::BottomLeft)->transform();
  engine::Transform& right_pedals =
      engine::ui::add_anchor_group(ui.parent(), "RightPedals", engine::ui::Anchor::BottomRight)->transform();
  auto* buttons = e.create_object("TorkMobileButtons")->add_component<TorkMobileButtons>();
  struct PedalLayout {
    const char* name;
    const char* caption;
    engine::Transform* group;
    engine::Vec2 position, size;
    Color color;
    engine::Ref<engine::GameObject>* slot;
  };
  const PedalLayout pedals_layout[] = {
      {"Left", "<", &left_pedals, {-580, -300}, {120, 120}, Color(0.25f, 0.27f, 0.33f, 1), &buttons->leftButton},
      {"Right", ">", &left_pedals, {-440, -300}, {120, 120}, Color(0.25f, 0.27f, 0.33f, 1), &buttons->rightButton},
      {"Brake", "BRAKE", &left_pedals, {-291, -320}, {120, 80}, Color(0.8f, 0.16f, 0.1f, 1), &buttons->brakeButton},
      {"Handbrake", "HAND", &right_pedals, {420, -320}, {120, 80}, Color(0.7f, 0.55f, 0.1f, 1),
       &buttons->handbrakeButton},
      {"Gas", "GAS", &right_pedals, {570, -290}, {140, 140}, Color(0.12f, 0.65f, 0.18f, 1), &buttons->gasButton},
  };
  for (const PedalLayout& s : pedals_layout) {
    engine::ui::Button* b = pedal_button(*s.group, s.name, s.caption, s.position, s.size, s.color);
    auto* pedal = b->game_object().add_component<TorkDeckController>();
    pedal->IsGas = std::string_view(s.name) == "Gas";
    pedal->IsBrake = std::string_view(s.name) == "Brake";
    *s.slot = &b->game_object();
    input_switch->pedals.push_back(pedal);
  }
  // The figures line at the top middle, under the level display's gates counter and between its
  // corner figures; wide enough for the crush tally at its end.
  auto* hud_label = engine::ui::add_widget<engine::ui::Label>(ui.parent(), "Hud");
  hud_label->anchor_to(engine::ui::Anchor::Top, {0, -48});
  hud_label->size = {760, 36};
  hud_label->font_size = 22;
  hud_label->effect = engine::ui::TextEffect::Outline;
  hud_label->effect_size = 1.5f;

  // The truck, with its body drawn over its collider and a tyre on each wheel model.
  PlayerTruckOptions options;
  options.position = {0, 1.2f, 0};
  options.mobileController = true;  // so the set-up finds the pedals; a driving key switches to keys
  options.pedals = TorkCarControllerV2::MobileGUIType::DeckController;
  engine::GameObject* truck = build_player_truck(e, options);
  auto* drive = truck->get_component<TorkCarControllerV2>();
  // The dashboard of the other UI system: two dials between the pedal groups.
  build_dashboard(e, ui.parent());
  drive->dashBoard = true;
  drive->_dashboardType = TorkCarControllerV2::DashboardType::UIDashboard;
  namespace pt = player_truck;
  visual(e, "Body", &truck->transform(), pt::kBodyCenter, box_mesh(pt::kBodySize), Color(0.8f, 0.15f, 0.1f));
  visual(e, "Cab", &truck->transform(), pt::kBodyCenter + Vec3(0, 1.0f, -0.4f), box_mesh({2.2f, 0.8f, 2.0f}),
         Color(0.85f, 0.85f, 0.9f));
  visual(e, "Bumper", &truck->transform(), pt::kBodyCenter + Vec3(0, -0.2f, pt::kBodySize.z / 2 + 0.15f),
         box_mesh({2.7f, 0.4f, 0.3f}), Color(0.15f, 0.15f, 0.15f));
  // The exhaust stacks behind the cab, up to where the template's flames and smoke come out.
  const engine::MeshPtr stack = box_mesh({0.22f, 1.2f, 0.22f});
  for (engine::ParticleEmitter* flame : {drive->FlameEmitter.get(), drive->FlameEmitter02.get()})
    if (flame) visual(e, "Stack", &truck->transform(), flame->transform().local_position() - Vec3(0, 0.6f, 0), stack,
                      Color(0.6f, 0.6f, 0.62f));
  // The set-up scales the wheel models by the wheel size + 0.54; this tyre fits that scale.
  const engine::MeshPtr tyre = wheel_mesh(pt::kWheelModelRadius, pt::kWheelModelWidth, 24);
  const engine::MeshPtr hub = box_mesh({0.04f, 0.3f, 0.3f});
  for (engine::Transform* w : {drive->FrontLeftWheelTransform.get(), drive->FrontRightWheelTransform.get(),
                               drive->RearLeftWheelTransform.get(), drive->RearRightWheelTransform.get()}) {
    draw_with(&w->game_object(), tyre, Color(0.12f, 0.12f, 0.12f));
    // An off-centre plate on the outer side, so the wheel's turning shows.
    const float outside = w->local_position().x < 0 ? -1.0f : 1.0f;
    visual(e, "Hub", w, {outside * pt::kWheelModelWidth / 2, 0.35f, 0}, hub, Color(0.85f, 0.75f, 0.2f));
  }

  // The level rig: the side-view follow camera, the level controller and its display. The
  // pedals tell that camera "Forward" and "Backward".
  const LevelRig rig = add_level_rig(e, truck);
  rig.camera->tag = "MainCamera";
  if (auto* cam = rig.camera->get_component<engine::Camera>()) {
    cam->field_of_view = 50;
    cam->far_clip_plane = 600;
    cam->clear_flags = engine::CameraClearFlags::SolidColor;
    cam->background_color = Color(0.55f, 0.72f, 0.9f, 1);
  }
  for (auto& pedal : input_switch->pedals)
    if (TorkDeckController* p = pedal.get()) p->Camera = rig.camera;
  input_switch->drive = drive;
  e.create_object("Boost Key")->add_component<DriveTestBoostKey>()->truck = truck;
  auto* hud = e.create_object("Hud Driver")->add_component<DriveTestHud>();
  hud->drive = drive;
  hud->tally = truck->add_component<CrushTally>();
  hud->label = hud_label;
  // On a child: the level controller takes the truck object's own first source for level sounds.
  engine::GameObject* note_object = e.create_object("Engine Note");
  note_object->transform().set_parent(&truck->transform(), false);
  auto* note = note_object->add_component<engine::AudioSource>();
  note->set_clip(sounds::engine_on());
  note->set_loop(true);
  hud->engine_note = note;

  // The crush sound: the crush check sets its volume by the truck's speed while a wheel is on a car.
  engine::GameObject* metal_object = e.create_object("Metal Bending");
  metal_object->transform().set_parent(&truck->transform(), false);
  auto* metal = metal_object->add_component<engine::AudioSource>();
  metal->set_clip(sounds::metal_bending());
  metal->set_loop(true);
  metal->set_volume(0);
  drive->MetalBendingSource = metal;

  add_drive_test_row(e);
}

}  // namespace game::scenes
