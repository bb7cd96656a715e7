/*
 * Assembles the truck from the outside in: root object and rigid body, then the drive controller,
 * then wheels, struts and exhausts that are handed to it. The controller is the hub, since the
 * gear tables, wheel colliders, wheel models and struts all end up in its fields. One wheel index
 * ties together a collider, its model and its strut. The struts come after the wheels because each
 * one is built on a finished wheel model.
 */
#include "game/truck/player_truck.hpp"

#include "engine/physics/physics.hpp"
#include "game/common/layers.hpp"
#include "game/common/tags.hpp"
#include "game/truck/damper.hpp"
#include "game/truck/truck_effects.hpp"
#include "game/truck/truck_presentation_content.hpp"
#include "game/truck/truck_struts.hpp"

namespace game {
namespace {

using engine::Vec3;

// The wheel colliders as the vehicle kit's editor makes them; the controller's set-up then sets
// mass, travel and radius from the truck's stored values.
engine::WheelSettings wheel_settings() {
  engine::WheelSettings s;
  s.radius = 0.5f;
  s.mass = 100;
  s.suspension_distance = 0.25f;
  s.suspension_spring.spring = 30000;
  s.suspension_spring.damper = 2000;
  s.force_app_point_distance = 0.25f;
  s.damping_rate = 0.5f;
  s.forward_friction = {0.4f, 1.0f, 0.8f, 0.75f, 1.75f};
  s.sideways_friction = {0.25f, 1.0f, 0.5f, 0.75f, 2.0f};
  return s;
}

// Height is left out because the two users of an entry differ: the collider hangs at kWheelTop
// (0.9), the model starts at kWheelModelY (0.6).
struct Wheel {
  const char* name;
  float x, z;
};

// Torque share by speed for one gear: full from standing, easing off past the gear's top speed.
engine::Curve gear_curve(float top) {
  // With a top of 20 the share is 1.0 at 0, 0.7 at 20 and 0.1 at 30.
  return engine::Curve({{0, 1.0f, 0, 0}, {top, 0.7f, -0.01f, -0.01f}, {top * 1.5f, 0.1f, 0, 0}});
}

}  // namespace

engine::GameObject* build_player_truck(engine::Engine& engine, const PlayerTruckOptions& o) {
  namespace pt = player_truck;
  engine::GameObject* truck = engine.create_object("Player");
  truck->tag = std::string(tag::Player);
  truck->layer = layer::Vehicle;
  truck->transform().set_position(o.position);
  truck->transform().set_rotation(o.rotation);

  auto* body = truck->add_component<engine::Rigidbody>();
  body->set_mass(pt::kMass);
  // The body box spans 0.45 to 1.75 m in height, so this point lies 0.15 m below its underside.
  body->set_center_of_mass(pt::kCenterOfMass);
  // Continuous detection sweeps the body between steps, so at speed it does not pass through thin
  // colliders.
  body->set_collision_detection_mode(engine::CollisionDetection::Continuous);
  auto* box = truck->add_component<engine::BoxCollider>();
  box->set_center(pt::kBodyCenter);
  box->set_size(pt::kBodySize);

  auto* drive = truck->add_component<TorkCarControllerV2>();
  drive->mobileController = o.mobileController;
  drive->_mobileControllerType = o.pedals;
  drive->MyCamera = o.camera;
  drive->totalGears = 6;
  // Both lists grow together, so one index means the same gear in each; totalGears has to match
  // the length of kGearSpeeds.
  for (float top : pt::kGearSpeeds) {
    drive->gearSpeed.push_back(top);
    drive->engineTorqueCurve.push_back(gear_curve(top));
  }
  // Sounds, lights, wheel smoke and sparks.
  add_truck_presentation(engine, *truck, *drive);

  engine::GameObject* colliders = engine.create_object("Wheel Colliders");
  // The holder gets no offset of its own, which lets the wheel positions below be given in the
  // truck's frame.
  colliders->transform().set_parent(&truck->transform(), false);
  engine::GameObject* models = engine.create_object("Wheel Models");
  models->transform().set_parent(&truck->transform(), false);

  // The order is a contract: the assignments after the loop pick wheels by index, 0 and 1 for the
  // front pair, 2 and 3 for the rear, left before right.
  const Wheel wheels[4] = {{"FrontLeftWheel", -pt::kWheelX, pt::kWheelZ},
                           {"FrontRightWheel", pt::kWheelX, pt::kWheelZ},
                           {"RearLeftWheel", -pt::kWheelX, -pt::kWheelZ},
                           {"RearRightWheel", pt::kWheelX, -pt::kWheelZ}};
  engine::WheelCollider* wc[4];
  engine::Transform* wm[4];
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* c = engine.create_object(wheels[i].name);
    c->layer = 0;
    c->transform().set_parent(&colliders->transform(), false);
    c->transform().set_local_position({wheels[i].x, pt::kWheelTop, wheels[i].z});
    wc[i] = c->add_component<engine::WheelCollider>();
    wc[i]->settings = wheel_settings();

    // The model has the same name as its collider, so only the parent holder tells the two apart.
    engine::GameObject* m = engine.create_object(wheels[i].name);
    m->transform().set_parent(&models->transform(), false);
    m->transform().set_local_position({wheels[i].x, pt::kWheelModelY, wheels[i].z});
    wm[i] = &m->transform();
  }
  drive->FrontLeftWheelCollider = wc[0];
  drive->FrontRightWheelCollider = wc[1];
  drive->RearLeftWheelCollider = wc[2];
  drive->RearRightWheelCollider = wc[3];
  drive->FrontLeftWheelTransform = wm[0];
  drive->FrontRightWheelTransform = wm[1];
  drive->RearLeftWheelTransform = wm[2];
  drive->RearRightWheelTransform = wm[3];
  // The struts follow the wheel models; the set-up sends them "MMax".
  engine::GameObject* struts = engine.create_object("Struts");
  struts->transform().set_parent(&truck->transform(), false);
  // Walks the models in wheel order, so Suspensions is indexed front left, front right, rear left,
  // rear right.
  for (engine::Transform* w : wm)
    drive->Suspensions.push_back(&add_truck_strut(engine, struts->transform(), *w)->game_object());

  // Exhaust flames and smoke at the two stacks behind the cab.
  add_exhausts(engine, *truck, *drive);
  return truck;
}

}  // namespace game
