// `WheelAlign`, called every frame while the truck is not wrecked, after the gearbox and before
// the ground material: the crush check of what lies under each main wheel (at most every 0.05 s),
// then the wheel models, placed where the collider's tyre meets the ground and turned by their
// spin and steer, with the wheel-up test of the stunt part before each wheel's spin, then the
// wheelie judging.
//
// The crush check tells the object under a wheel what the truck does to it: in career and plain
// event levels "Val01"/"Val02" to a car on a device not rated high quality, a soft-body dent on
// one rated high quality, "DamagGlass" to glass; in races and arenas "Damage" to a "Cars" car.
#include <algorithm>

#include "engine/physics/physics.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/crush/dent_rules.hpp"
#include "game/crush/mollo_body.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {
namespace {

namespace math = engine::math;

// The model's rotation: the collider's, turned by the spin about the axle and the steer about up.
// The roll takes the z part of the collider's rotation quaternion as degrees: deliberate.
engine::Quat wheel_model_rotation(const engine::WheelCollider& c, float spin, float steer) {
  const engine::Quat r = c.transform().rotation();
  return r * math::euler(spin, steer, r.z);
}

}  // namespace

void TorkCarControllerV2::CrushCheck() {
  const float now = engine::Time::time();
  if (!(now > DeformingTimer)) return;
  DeformingTimer = now + crush::kCrushCheckInterval;

  const engine::Vec3 v = rigid ? rigid->velocity() : engine::Vec3(0);
  // The main wheels come first in allWheelColliders; a truck with fewer than four (an error at
  // set-up) is checked on those it has.
  const std::size_t wheels = std::min<std::size_t>(4, allWheelColliders.size());
  for (std::size_t i = 0; i < wheels; ++i) {
    const engine::WheelCollider* w = allWheelColliders[i].get();
    engine::WheelHit hit;
    if (w && w->get_ground_hit(hit) && hit.collider) CrushUnderWheel(hit, v);
  }
}

void TorkCarControllerV2::CrushUnderWheel(const engine::WheelHit& hit, const engine::Vec3& v) {
  if (!hit.collider) return;
  engine::GameObject& under = hit.collider->game_object();
  const float v_len = glm::length(v);
  engine::AudioSource* metal = MetalBendingSource.get();
  auto lower_metal = [&] {
    if (metal) metal->set_volume(metal->volume() - 1.25f * engine::Time::delta_time());
  };
  if (IsRacing || IsArena) {
    if (!under.compare_tag(tag::Cars)) return;
    if (metal) metal->set_volume(v_len);
    under.send(msg::Damage, crush::race_damage(v_len, speed));
    return;
  }
  if (under.compare_tag(tag::Cars01) || under.compare_tag(tag::Cars03) || under.compare_tag(tag::Cars04)) {
    if (metal) metal->set_volume(v_len);
    if (HighQualityDevice) {
      SoftBodyDent(under, hit, v);
    } else {
      under.send(msg::Val01, hit.point);
      under.send(msg::Val02, v);
    }
  } else if (under.compare_tag(tag::Glass)) {
    lower_metal();
    under.send(msg::DamagGlass, v_len);
  } else {
    lower_metal();
  }
}

void TorkCarControllerV2::SoftBodyDent(engine::GameObject& under, const engine::WheelHit& hit, const engine::Vec3& v) {
  CurHitGO = &under;
  if (CurHitGO.get() != PreHitGO.get()) {
    PreHitGO = CurHitGO;
    CarDeformCounter = 0;
  } else if (CarDeformCounter >= crush::kDentStreakLimit) {
    return;
  }
  AllCol.clear();
  const float force = crush::impact_force(v);
  const float scale = crush::impact_scale(v);
  // Too soft a touch dents nothing: the sphere's colliders are not looked up for it.
  if (force < crush::kLeastImpactForce) return;
  for (engine::Collider* c : engine::Physics::overlap_sphere(hit.point, crush::kCrushSphereRadius))
    AllCol.emplace_back(c);
  // Every collider counts, so a "Cars01" car (two boxes) is dented once per box in the sphere,
  // and a neighbour's dents count toward this car's streak: as the game always did.
  for (const auto& ref : AllCol) {
    engine::Collider* c = ref.get();
    MolloBody* soft = c ? c->game_object().get_component<MolloBody>() : nullptr;
    if (!soft) continue;
    soft->DeformAtPoint(hit.point, hit.normal, force, scale, false, 0);
    ++CarDeformCounter;
  }
}

// A ray down from the wheel's centre, its travel + radius + 1 m long: nothing under it is up; the
// truck itself (layer "Vehicle") or a trigger leaves the flag as it was; anything else is down.
void TorkCarControllerV2::WheelUpTest(int i) {
  engine::WheelCollider* wheels[4] = {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                                      RearLeftWheelCollider.get(), RearRightWheelCollider.get()};
  bool* flags[4] = {&FrontLeftUp, &FrontRightUp, &BackLeftUp, &BackRightUp};
  engine::WheelCollider* w = i >= 0 && i < 4 ? wheels[i] : nullptr;
  if (!w) return;
  const engine::Transform& t = w->transform();
  const float scale = MyTransform ? MyTransform->lossy_scale().y : 1.0f;
  const float length = (w->settings.suspension_distance + w->settings.radius + 1) * scale;
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(t.position(), -t.up(), &hit, length, engine::Physics::kDefaultRaycastLayers,
                                engine::QueryTriggers::Collide)) {
    *flags[i] = true;
    return;
  }
  const int vehicle = engine::LayerMask::name_to_layer("Vehicle");
  const bool vehicle_hit = vehicle >= 0 && hit.game_object && hit.game_object->layer == vehicle;
  if (vehicle_hit || hit.is_trigger) return;
  *flags[i] = false;
}

void TorkCarControllerV2::WheelieJudging() {
  if (!stunt::wheelies_judged(Event, IsRacing, IsArena)) return;
  const stunt::WheelsUp up{FrontLeftUp, FrontRightUp, BackLeftUp, BackRightUp};
  stunt::PoseClock clocks[4] = {{FrontWheelyTimer, FrontWheelyReward},
                                {BackWheelyTimer, BackWheelyReward},
                                {LeftSideWheelyTimer, LeftSideWheelyReward},
                                {RightSideWheelyTimer, RightSideWheelyReward}};
  const float dt = engine::Time::delta_time();
  for (std::size_t i = 0; i < stunt::kPoses.size(); ++i) {
    const stunt::PoseRule& p = stunt::kPoses[i];
    if (auto value = stunt::wheelie_step(clocks[i], stunt::in_pose(p.pose, up), p.threshold, dt))
      game_object().send(p.message, *value);
  }
}

void TorkCarControllerV2::WheelAlign() {
  CrushCheck();
  const float dt = engine::Time::delta_time();
  struct Main {
    engine::WheelCollider* collider;
    engine::Transform* model;
    float* spin;
  };
  const Main wheels[4] = {
      {FrontLeftWheelCollider.get(), FrontLeftWheelTransform.get(), &_rotationValueFL},
      {FrontRightWheelCollider.get(), FrontRightWheelTransform.get(), &_rotationValueFR},
      {RearLeftWheelCollider.get(), RearLeftWheelTransform.get(), &_rotationValueRL},
      {RearRightWheelCollider.get(), RearRightWheelTransform.get(), &_rotationValueRR},
  };
  // The wheel-up flags feed the wheelie judging alone: where no wheelie is judged (career levels,
  // races) their four rays down are not cast, and the flags are tested again from the first frame
  // the truck is judged.
  const bool judged = stunt::wheelies_judged(Event, IsRacing, IsArena);
  for (int i = 0; i < 4; ++i) {
    if (judged) WheelUpTest(i);
    const Main& w = wheels[i];
    if (!w.collider) continue;
    *w.spin = math::repeat(*w.spin + w.collider->rpm() * 6.0f * dt, 360.0f);
    if (!w.model) continue;
    // At the collider's pose: a model left at its rest place would sink into the ground by as
    // much as the suspension compresses on a landing.
    engine::Vec3 at;
    engine::Quat pose;
    w.collider->get_world_pose(at, pose);
    w.model->set_position(at);
    w.model->set_rotation(wheel_model_rotation(*w.collider, *w.spin, w.collider->steer_angle));
  }
  WheelieJudging();

  const float vertical_scale = MyTransform ? MyTransform->lossy_scale().y : 1.0f;
  for (std::size_t i = 0; i < ExtraRearWheelsCollider.size(); ++i) {
    engine::WheelCollider* c = ExtraRearWheelsCollider[i].get();
    engine::Transform* model = i < ExtraRearWheelsTransform.size() ? ExtraRearWheelsTransform[i].get() : nullptr;
    if (!c || !model) continue;
    const engine::Transform& t = c->transform();
    const float radius = c->settings.radius;
    const float travel = c->settings.suspension_distance;
    const engine::Vec3 centre = t.transform_point(c->settings.center);
    engine::RaycastHit hit;
    if (engine::Physics::raycast(centre, -t.up(), &hit, (travel + radius) * vertical_scale))
      model->set_position(hit.point + t.up() * radius * vertical_scale);
    else
      model->set_position(centre - t.up() * travel * vertical_scale);
    if (i < rotationValueExtra.size()) {
      float& spin = rotationValueExtra[i];
      spin = math::repeat(spin + c->rpm() * 6.0f * dt, 360.0f);
      model->set_rotation(wheel_model_rotation(*c, spin, 0));
    }
  }

  if (!IsArena && SteeringWheel && MyTransform) {
    const float steer = FrontLeftWheelCollider ? FrontLeftWheelCollider->steer_angle : 0.0f;
    SteeringWheel->set_rotation(MyTransform->rotation() * math::euler(20, 0, -6 * steer));
  }
}

}  // namespace game
