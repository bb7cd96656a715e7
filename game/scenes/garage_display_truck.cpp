// The garage's display truck. One chassis carries whichever body is shown: the thirteen bodies of
// make_truck(i) without their wheels, each mesh fitted in a child object so that its first and
// last axle sit on the two wheel-set placements of the body's local space; the wheel sets move to
// the shown body. Each wheel object carries its wheel collider (a step places the wheel from its
// collider, so browsing and the start-up agree); the truck is kinematic and a small stand keeps
// its lowest tyre on the floor while the chassis grows and shrinks.
#include <algorithm>
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/scenes/detail/garage_scene.hpp"
#include "game/truck/damper.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

// The wheel-set placements in a body's local space (the panel places the sets there too).
constexpr Vec3 kSet01{0, 1.029438f, 0.5059384f};
constexpr Vec3 kSet02{0, 1.029437f, -0.3836375f};
// Body units to metres: truck 0's wheelbase (3 m) spans the two placements.
constexpr float kBodyScale = 3.0f / (0.5059384f + 0.3836375f);
// The wheel sets' own scale: a growth step lowers the wheels 0.1 of a set's units, here 0.15 m.
constexpr float kSetScale = 0.45f;
constexpr float kSetUnitsPerMetre = 1 / (kBodyScale * kSetScale);
constexpr float kTrack = 1.15f * kSetUnitsPerMetre;  // half the distance between the wheels
constexpr float kWheelRadius = 0.8f;                 // truck 0's, metres
// Five growth steps lower the wheels this far below truck 0's, in set units.
constexpr float kLowestDrop = 0.5f;
constexpr float kStrutTop = 0.65f * kSetUnitsPerMetre;  // above truck 0's wheel centre

engine::GameObject* mesh_object(engine::Engine& engine, std::string name, engine::MeshPtr mesh, Color c) {
  engine::GameObject* g = engine.create_object(std::move(name));
  g->add_component<engine::MeshFilter>(std::move(mesh));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material(c));
  return g;
}

void parent(engine::GameObject* child, engine::GameObject* to, const Vec3& at = Vec3(0)) {
  child->transform().set_parent(&to->transform(), false);
  child->transform().set_local_position(at);
}

// Keeps the lowest tyre of the display truck on the floor (y = 0): the chassis steps move the
// wheels against the body, and the kinematic truck would otherwise sink into the floor or hover.
class DisplayTruckStand : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> wheels;
  void late_update() override {
    float lowest = 1e9f;
    for (const auto& w : wheels)
      if (const engine::GameObject* g = w.get(); g && g->active_in_hierarchy())
        lowest = std::min(
            lowest, g->transform().position().y - kWheelRadius * g->transform().lossy_scale().y * kSetUnitsPerMetre);
    if (lowest > 1e8f) return;
    Vec3 p = transform().position();
    p.y -= lowest;
    transform().set_position(p);
  }
};

// A strut: a spring cylinder hanging from its top, its length driven by the state "move"
// (time 0 fully extended, 1 compressed), posed by Damper.
engine::GameObject* strut(engine::Engine& engine, engine::GameObject* set, float x) {
  engine::GameObject* top = engine.create_object("Strut");
  parent(top, set, {x, kStrutTop, 0});
  engine::GameObject* pivot = engine.create_object("Pivot");
  parent(pivot, top);
  engine::GameObject* spring = mesh_object(
      engine, "Spring", assets::cylinder(0.07f * kSetUnitsPerMetre, 1, Color(0.85f, 0.75f, 0.15f)), Color::white());
  parent(spring, pivot, {0, -0.5f, 0});
  auto* anim = top->add_component<engine::Animation>();
  anim->play_automatically = false;
  auto clip = engine::AnimationClip::create("move");
  clip->set_length(1);
  // Extended at time 0 (down to the wheels of trucks 5 to 12), at truck 0's wheels at 0.666.
  const float longest = kStrutTop + kLowestDrop;
  clip->set_scale("Pivot", engine::Curve::constant(1),
                  engine::Curve::linear(0, longest, 1, longest - kLowestDrop / kMenuStrutPose),
                  engine::Curve::constant(1));
  anim->add_clip(clip);
  auto* damper = top->add_component<Damper>();
  damper->mAnim = anim;
  damper->IsMenu = true;
  return top;
}

}  // namespace

void build_display_truck(engine::Engine& engine, CustomiseControlDeck& g) {
  engine::GameObject* root = engine.create_object("DisplayTruck");
  root->transform().set_euler_angles({0, 205, 0});
  auto* body = root->add_component<engine::Rigidbody>();
  body->set_is_kinematic(true);
  auto* box = root->add_component<engine::BoxCollider>();
  box->set_center({0, 1.6f, 0});
  box->set_size({2.4f, 1.2f, 4.2f});
  g.truckcollider = box;
  auto* stand = root->add_component<DisplayTruckStand>();

  // Body space: the midpoint between the placements at truck 0's wheel height, under the root.
  engine::GameObject* frame = engine.create_object("Frame");
  parent(frame, root, {0, kWheelRadius - kSet01.y * kBodyScale, -0.5f * (kSet01.z + kSet02.z) * kBodyScale});
  frame->transform().set_local_scale(Vec3(kBodyScale));

  for (int n = 0; n < assets::kTruckCount; ++n) {
    const assets::TruckSpec& spec = assets::truck_spec(n);
    engine::GameObject* truck = engine.create_object(std::string(spec.name));
    parent(truck, frame);
    // Fit: the first axle on the front placement, the last on the rear one.
    const float front = spec.wheels.front().z, rear = spec.wheels.back().z;
    const float s = (kSet01.z - kSet02.z) / (front - rear);
    engine::GameObject* mesh = engine.create_object("Mesh");
    mesh->add_component<engine::MeshFilter>(assets::shared_truck_body(n));
    mesh->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
    parent(mesh, truck, {0, kSet01.y - s * spec.wheel_radius, kSet01.z - s * front});
    mesh->transform().set_local_scale(Vec3(s));
    truck->set_active(n == 0);
    g.Trucks.push_back(truck);
  }

  const Color axle_grey(0.25f, 0.25f, 0.27f), chrome(0.8f, 0.8f, 0.82f);
  engine::GameObject* sets[2] = {engine.create_object("WheelSet01"), engine.create_object("WheelSet02")};
  const Vec3 at[2] = {kSet01, kSet02};
  for (int s = 0; s < 2; ++s) {
    parent(sets[s], g.Trucks[0].get(), at[s]);
    sets[s]->transform().set_local_scale(engine::Vec3(kSetScale));
    for (float x : {-kTrack, kTrack}) {
      engine::GameObject* wheel = engine.create_object("Wheel");
      parent(wheel, sets[s], {x, 0, 0});
      engine::GameObject* tyre = mesh_object(engine, "Tyre", assets::shared_truck_wheel(0), Color::white());
      parent(tyre, wheel);
      tyre->transform().set_local_scale(Vec3(kSetUnitsPerMetre));
      auto* collider = wheel->add_component<engine::WheelCollider>();
      collider->settings.radius = kWheelRadius * kSetUnitsPerMetre;
      collider->settings.suspension_distance = 0.2f;
      g.AllWheelSize.push_back(wheel);
      g.AllWheels.push_back(collider);
      stand->wheels.push_back(wheel);
    }
    const float m = kSetUnitsPerMetre;
    engine::GameObject* axle = mesh_object(engine, "Axle", assets::box({2 * kTrack, 0.2f * m, 0.2f * m}), axle_grey);
    parent(axle, sets[s]);
    g.Axis.push_back(axle);
    // The extension: heavier hubs and a differential for the bigger trucks.
    assets::MeshBuilder b;
    b.box({0, 0, 0}, {0.5f * m, 0.45f * m, 0.45f * m}, chrome);
    for (float x : {-kTrack * 0.8f, kTrack * 0.8f}) b.cylinder({x, 0, 0}, 0.16f * m, 0.3f * m, chrome, {0, 0, 90});
    engine::GameObject* ext = mesh_object(engine, "AxleExtension", b.build("AxleExtension"), Color::white());
    parent(ext, axle);
    ext->set_active(false);
    g.AxisExt.push_back(ext);
    for (float x : {-kTrack * 0.7f, kTrack * 0.7f}) g.Suspensions.push_back(strut(engine, sets[s], x));
  }
  g.WheelSet01 = sets[0];
  g.WheelSet02 = sets[1];
}

}  // namespace game::scenes
