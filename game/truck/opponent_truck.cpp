/*
 * Assembles the race opponent as one tree: a root with the rigid body, box and driving components,
 * then wheels, head lamps and one body mesh per truck. Wheel colliders hang at kWheelTop, and the
 * tyre models and bodies are placed from the rest height derived from it, so the suspension
 * settings move them together. All bodies are left inactive, so none shows until one from the
 * returned list is activated.
 */
#include "game/truck/opponent_truck.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/common/layers.hpp"
#include "game/truck/kit_wheels.hpp"
#include "game/truck/player_truck.hpp"

namespace game {

namespace {
using engine::Vec3;
namespace pt = player_truck;

// The tyre radius the drive was tuned on: the final drive grows with the tyre from it, so the
// pull at the ground (wheel torque / radius) stays what the engine's tuning gives.
constexpr float kDriveTunedRadius = 0.75f;

// The opponent's wheel colliders: a monster truck's tyres, the player's smallest (1.56 m), with a
// little softer springs for the heavier gravity of the race levels.
engine::WheelSettings wheel_settings() {
  engine::WheelSettings s;
  s.radius = 1.56f;
  s.mass = 60;
  s.suspension_distance = 0.35f;
  s.suspension_spring.spring = 90000;
  s.suspension_spring.damper = 6000;
  // Half way along the travel; build_opponent_truck uses the same value to place the tyre models
  // at rest.
  s.suspension_spring.target_position = 0.5f;
  s.force_app_point_distance = 0.3f;
  s.damping_rate = 0.5f;
  s.forward_friction = {0.4f, 1.0f, 0.8f, 0.75f, 1.5f};
  s.sideways_friction = {0.25f, 1.0f, 0.5f, 0.75f, 2.0f};
  return s;
}

// A body's own wheel layout against the template's: x by the track, z by the wheelbase, y by
// their mean; the middle of its wheels on the middle of the template's.
void fit_body(engine::Transform& t, const assets::TruckSpec& spec, float wheel_centre_y) {
  // The extreme starting values make the first wheel replace both front and rear.
  float track = 0, front = -1e9f, rear = 1e9f;
  for (const Vec3& w : spec.wheels) {
    track = std::max(track, std::fabs(w.x));
    front = std::max(front, w.z);
    rear = std::min(rear, w.z);
  }
  // `track` is half the distance between left and right wheels, like kWheelX, while front minus
  // rear is the full wheelbase, hence the doubled kWheelZ. The 0.1 floors keep a spec with
  // coinciding wheels from dividing by zero.
  const float sx = pt::kWheelX / std::max(track, 0.1f);
  const float sz = 2 * pt::kWheelZ / std::max(front - rear, 0.1f);
  const Vec3 scale(sx, 0.5f * (sx + sz), sz);
  const Vec3 centre(0, spec.wheel_radius, 0.5f * (front + rear));
  t.set_local_scale(scale);
  // Scaling moves the wheel centre away from the origin, so the scaled centre is subtracted. With
  // wheels at z 2 and -1 the middle is 0.5; at a z scale of 2 it lands at 1, and the body shifts
  // back by 1.
  t.set_local_position(Vec3(0, wheel_centre_y + 0.25f, 0) - scale * centre);
}
}  // namespace

OpponentTruck build_opponent_truck(engine::Engine& e, const Vec3& position, const engine::Quat& rotation) {
  OpponentTruck out;
  engine::GameObject* truck = e.create_object("RacingCarAI");
  truck->layer = layer::Vehicle;
  truck->transform().set_position(position);
  truck->transform().set_rotation(rotation);
  out.root = truck;

  auto* body = truck->add_component<engine::Rigidbody>();
  body->set_mass(opponent_truck::kMass);
  // Continuous detection keeps a fast truck from passing through thin obstacles between two
  // physics steps.
  body->set_collision_detection_mode(engine::CollisionDetection::Continuous);
  auto* box = truck->add_component<engine::BoxCollider>();
  box->set_center(pt::kBodyCenter);
  box->set_size(pt::kBodySize);

  out.driver = truck->add_component<Tork_AICarController>();
  out.controller = truck->add_component<Tork_CarControllerV3>();
  out.finish = truck->add_component<AICarRaceController>();
  out.finish->MyCarController = out.controller;
  out.controller->centerOfMass = pt::kCenterOfMass;
  // 1.56 / 0.75 gives 2.08. If the collider radius changes, this ratio follows it and the pull at
  // the ground stays the same.
  out.controller->finalDriveRatio = wheel_settings().radius / kDriveTunedRadius;

  const engine::WheelSettings ws = wheel_settings();
  const float top = pt::kWheelTop;
  // The wheel rests 0.35 × (1 - 0.5) = 0.175 m below the collider's position.
  const float rest_centre = top - ws.suspension_distance * (1 - ws.suspension_spring.target_position);
  // The order matters: wc and wm are filled by this index and handed to the controller's named
  // wheel fields by fixed positions below.
  const struct {
    const char* name;
    float x, z;
  } wheels[4] = {{"FrontLeftWheel", -pt::kWheelX, pt::kWheelZ},
                 {"FrontRightWheel", pt::kWheelX, pt::kWheelZ},
                 {"RearLeftWheel", -pt::kWheelX, -pt::kWheelZ},
                 {"RearRightWheel", pt::kWheelX, -pt::kWheelZ}};
  engine::WheelCollider* wc[4];
  engine::Transform* wm[4];
  const engine::MeshPtr& tyre = assets::shared_truck_wheel(0);
  // Scales the tyre mesh from its own radius to the collider's, so the visible tyre meets the
  // ground where the collider does.
  const float tyre_scale = ws.radius / assets::truck_spec(0).wheel_radius;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* c = e.create_object(wheels[i].name);
    c->layer = layer::Vehicle;
    c->transform().set_parent(&truck->transform(), false);
    c->transform().set_local_position({wheels[i].x, top, wheels[i].z});
    wc[i] = c->add_component<engine::WheelCollider>();
    wc[i]->settings = ws;
    engine::GameObject* m = e.create_object(std::string(wheels[i].name) + "Model");
    m->transform().set_parent(&truck->transform(), false);
    m->transform().set_local_position({wheels[i].x, rest_centre, wheels[i].z});
    m->transform().set_local_scale(Vec3(tyre_scale));
    m->add_component<engine::MeshFilter>()->set_shared_mesh(tyre);
    m->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
    wm[i] = &m->transform();
  }
  Tork_CarControllerV3& c = *out.controller;
  c.FrontLeftWheelCollider = wc[0];
  c.FrontRightWheelCollider = wc[1];
  c.RearLeftWheelCollider = wc[2];
  c.RearRightWheelCollider = wc[3];
  c.FrontLeftWheelTransform = wm[0];
  c.FrontRightWheelTransform = wm[1];
  c.RearLeftWheelTransform = wm[2];
  c.RearRightWheelTransform = wm[3];

  // Head lamps, lit only where the kit's light rule allows (Tork_Light).
  for (float x : {-0.8f, 0.8f}) {
    engine::GameObject* lamp = e.create_object("HeadLight");
    lamp->transform().set_parent(&truck->transform(), false);
    // Half the box's length plus 5 cm, so that the lamp sits just ahead of the body and not inside
    // it.
    lamp->transform().set_local_position({x, pt::kBodyCenter.y, pt::kBodySize.z * 0.5f + 0.05f});
    auto* light = lamp->add_component<engine::Light>();
    light->type = engine::LightType::Spot;
    light->range = 30;
    light->spot_angle = 50;
    light->intensity = 1.2f;
    // Added after the light's values are set, since Tork_Light takes its baseIntensity at
    // creation.
    lamp->add_component<Tork_Light>()->carController = out.controller;
  }

  for (int i = 0; i < opponent_truck::kBodies; ++i) {
    engine::GameObject* b = e.create_object(std::string(assets::truck_spec(i).name));
    b->layer = layer::Vehicle;
    b->transform().set_parent(&truck->transform(), false);
    // Each body is fitted to the same four wheels, so changing the visible one needs no change to
    // colliders or tyres.
    fit_body(b->transform(), assets::truck_spec(i), rest_centre);
    b->add_component<engine::MeshFilter>()->set_shared_mesh(assets::shared_truck_body(i));
    b->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
    b->set_active(false);
    // Pushed in index order, so a position in `bodies` is also the index for truck_spec.
    out.bodies.push_back(b);
  }
  return out;
}

}  // namespace game
