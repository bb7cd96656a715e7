/*
 * Builds a complete drivable car in code and hands back pointers to its main parts. The root
 * carries the rigid body, the box collider and the controller. The body panels, glass and lamps
 * hang under a separate chassis object, so leaning the chassis moves them without touching the
 * physics. Wheels, tyre models and contact spheres hang directly under the root and so do not
 * lean. The controller is made before the lamps and wheels because each of them keeps a reference
 * to it, and it receives its four wheel colliders at the end. The skid strip is a separate object
 * that has to exist before the car if the wheels are to draw on it.
 */
#include "game/truck/kit_drive_car.hpp"

#include <string>

#include "engine/render/renderer.hpp"
#include "game/assets/kit_car_meshes.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/layers.hpp"
#include "game/truck/truck_effects.hpp"

namespace game {

using engine::Vec3;
namespace kc = assets::kit_car;

namespace {

// The position is set as a local one after parenting, so `at` is in the parent's space. The object
// gets no collider.
engine::GameObject* drawn(engine::Engine& e, const std::string& name, engine::Transform& parent, const Vec3& at,
                          const engine::MeshPtr& mesh) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  g->add_component<engine::MeshFilter>(mesh);
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

}  // namespace

// The strip writes world-space points straight into its mesh, so this object has to stay
// unparented, unrotated and unscaled at the origin, or the marks would be drawn away from the
// tyres.
Tork_Skidmarks* add_skidmarks(engine::Engine& e) {
  return e.create_object("Skidmarks")->add_component<Tork_Skidmarks>();
}

KitDriveCar build_kit_drive_car(engine::Engine& e, const KitDriveCarOptions& o) {
  const assets::KitCarMeshes& m = assets::kit_car_meshes();
  KitDriveCar out;
  engine::GameObject* root = e.create_object("KitDriveCar");
  root->layer = layer::Vehicle;
  root->transform().set_position_and_rotation(o.position, o.rotation);
  out.root = root;
  auto* rb = root->add_component<engine::Rigidbody>();
  rb->set_mass(kit_drive_car::kMass);
  // Continuous detection keeps a fast car from passing through thin colliders between two physics
  // steps.
  rb->set_collision_detection_mode(engine::CollisionDetection::Continuous);
  auto* box = root->add_component<engine::BoxCollider>();
  // Raising the centre by half the height puts the underside of the box exactly at `kBodyBottom`.
  box->set_center({0, kc::kBodyBottom + kc::kBodySize.y * 0.5f, 0});
  box->set_size(kc::kBodySize);

  auto* c = root->add_component<Tork_CarControllerV3>();
  out.controller = c;
  c->centerOfMass = {0, 0.25f, 0};
  c->automaticGear = false;  // the dashboard's gear buttons shift
  c->totalGears = 6;
  c->engineTorque = 2200;
  c->brakeTorque = 6000;
  c->maxspeed = 120;
  c->minEngineRPM = 900;
  c->maxEngineRPM = 6500;
  c->runEngineAtAwake = true;
  c->CanMove = true;

  // The visible body on the chassis, which leans it.
  engine::GameObject* chassis_object = e.create_object("Chassis");
  chassis_object->transform().set_parent(&root->transform(), false);
  out.chassis = chassis_object->add_component<Tork_Chassis>();
  // The chassis takes its lean from this body's velocity and does nothing in its fixed update
  // without it.
  out.chassis->mainRigid = rb;
  c->MyChassis = out.chassis;
  engine::Transform& ch = chassis_object->transform();
  // One offset shared by the drawn body pieces, zero here. The lamps below do not add it.
  const Vec3 lift(0);
  drawn(e, "Body", ch, lift, m.body);
  drawn(e, "Hood", ch, lift, m.hood);
  drawn(e, "Trunk", ch, lift, m.trunk);
  drawn(e, "DoorL", ch, lift, m.door_left);
  drawn(e, "DoorR", ch, lift, m.door_right);
  drawn(e, "Dashboard", ch, lift, m.dashboard);
  drawn(e, "Seats", ch, lift, m.seats);
  for (int i = 0; i < kc::kPanes; ++i) {
    const kc::PanePlace& p = kc::pane_places()[static_cast<std::size_t>(i)];
    drawn(e, p.name, ch, p.center + lift, m.panes[static_cast<std::size_t>(i)]);
  }
  // Negating x carries the left-hand place over to the right. The mirror mesh is also flipped by
  // an x scale of -1, while the window mesh is only moved.
  for (float s : {1.0f, -1.0f}) {
    drawn(e, s > 0 ? "MirrorL" : "MirrorR", ch,
          Vec3(kc::kMirrorLeft.x * s, kc::kMirrorLeft.y, kc::kMirrorLeft.z) + lift, m.mirror)
        ->transform()
        .set_local_scale({s, 1, 1});
    drawn(e, s > 0 ? "WindowL" : "WindowR", ch,
          Vec3(kc::kDoorWindowLeft.x * s, kc::kDoorWindowLeft.y, kc::kDoorWindowLeft.z) + lift, m.door_window);
  }
  // Head lamps: lit only where the kit's rule allows.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* lamp = e.create_object(i == 0 ? "HeadLightL" : "HeadLightR");
    lamp->transform().set_parent(&ch, false);
    lamp->transform().set_local_position({i == 0 ? -0.62f : 0.62f, 0.62f, 2.2f});
    auto* light = lamp->add_component<engine::Light>();
    light->type = engine::LightType::Spot;
    light->range = 25;
    light->spot_angle = 50;
    // `Tork_Light` takes this intensity as its base when it wakes, so it is set before that
    // component is added.
    light->intensity = 1.5f;
    light->color = engine::Color(1, 0.95f, 0.8f);
    auto* kit = lamp->add_component<Tork_Light>();
    kit->carController = c;
    out.lamps[static_cast<std::size_t>(i)] = kit;
  }

  // The order FL, FR, RL, RR is shared by the names, `out.wheels` and the controller's assignments
  // at the end, so all of them must change together.
  const Vec3 corners[4] = {{-kc::kWheelX, kit_drive_car::kWheelTop, kc::kWheelZ},
                           {kc::kWheelX, kit_drive_car::kWheelTop, kc::kWheelZ},
                           {-kc::kWheelX, kit_drive_car::kWheelTop, -kc::kWheelZ},
                           {kc::kWheelX, kit_drive_car::kWheelTop, -kc::kWheelZ}};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  engine::WheelCollider* wc[4];
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* w = e.create_object(names[i]);
    w->layer = layer::Vehicle;
    w->transform().set_parent(&root->transform(), false);
    w->transform().set_local_position(corners[i]);
    wc[i] = w->add_component<engine::WheelCollider>();
    engine::WheelSettings& s = wc[i]->settings;
    s.radius = kc::kWheelRadius;
    s.mass = 25;
    s.suspension_distance = 0.3f;
    s.suspension_spring = {35000, 3500, 0.5f};
    s.force_app_point_distance = 0.15f;
    s.forward_friction = {0.4f, 1.0f, 0.8f, 0.6f, 1.3f};
    s.sideways_friction = {0.25f, 1.0f, 0.5f, 0.7f, 1.4f};
    // `WheelController` replaces the mass, suspension distance and radius set above with values
    // from the player's current truck, so it has to come after them.
    if (o.truck_sized_wheels) {
      w->add_component<WheelController>();
      w->add_component<TireDeformation>();
    }
    // A small sphere at the tyre's foot, a few centimetres over the road at rest: the wheel
    // collider is a ray, so this is what a board or a kerb on the road is touched by.
    engine::GameObject* foot = e.create_object(std::string(names[i]) + "Contact");
    foot->layer = layer::Vehicle;
    foot->transform().set_parent(&root->transform(), false);
    // In root space the sphere's centre is at 0.62 - 0.35 = 0.27 and its bottom at 0.15. The
    // tyre's bottom at rest is at 0.62 - 0.15 - 0.36 = 0.11, which leaves the 4 cm gap. Changing
    // the radius or the suspension moves that gap.
    foot->transform().set_local_position(corners[i] - Vec3(0, kit_drive_car::kContactDrop, 0));
    foot->add_component<engine::SphereCollider>()->set_radius(kit_drive_car::kContactRadius);
    // Starts at the resting height, 0.15 m down. From then on `Tork_WheelCollider` places it from
    // the collider's pose.
    engine::GameObject* tyre = drawn(e, std::string(names[i]) + "Model", root->transform(),
                                     corners[i] - Vec3(0, 0.15f, 0), m.tyre);
    auto* kit = w->add_component<Tork_WheelCollider>();
    kit->carController = c;
    kit->wheelModel = tyre->transform();
    kit->skidmarks = o.skidmarks;
    auto* src = w->add_component<engine::AudioSource>();
    src->set_clip(sounds::skid_asphalt());
    src->set_loop(true);
    src->set_volume(0);
    src->set_spatial_blend(1);
    src->play_on_awake = false;
    kit->audioSource = src;
    kit->audioClip = sounds::skid_asphalt();
    // The wheel object stays at the top of the suspension, so the offset goes down by the resting
    // travel and the radius to reach the tyre's foot.
    kit->emission = add_exhaust_smoke(e, w->transform(), "WheelSmoke", {0, -kc::kWheelRadius - 0.15f, -0.2f});
    out.wheels[static_cast<std::size_t>(i)] = kit;
  }
  c->FrontLeftWheelCollider = wc[0];
  c->FrontRightWheelCollider = wc[1];
  c->RearLeftWheelCollider = wc[2];
  c->RearRightWheelCollider = wc[3];
  return out;
}

}  // namespace game
