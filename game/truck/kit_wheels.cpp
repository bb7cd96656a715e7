/*
 * Turns the state of the car and its wheels into what the player sees and hears, and sizes wheels
 * from the current truck. Each kit wheel reads its collider every frame, derives a slip from the
 * ground contact and drives its tyre model, smoke, sound and skid marks from it. Wheels given the
 * same strip share one ring of marks, which is turned into a mesh after the frame's updates. The
 * gear jolt has two parts, a pitch on the chassis and a faked skid on the wheels, each keeping its
 * own end time of `kJoltSeconds`. Truck sizes are read once, on waking, so a later change in the
 * preferences is not picked up by a live wheel.
 */
#include "game/truck/kit_wheels.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/truck/kit_rules.hpp"
#include "game/truck/tork_car_controller_v3.hpp"

namespace game {

using engine::Vec3;

// ---- light

void Tork_Light::awake() {
  engine::Light* light = game_object().get_component<engine::Light>();
  if (!light) return;
  baseIntensity = light->intensity;
  // Only the enabled flag is cleared here. The update goes on writing the intensity but does not
  // switch the light back on.
  if (engine().scene_name() != kLitKitScene) light->set_enabled(false);
}

void Tork_Light::update() {
  engine::Light* light = game_object().get_component<engine::Light>();
  const Tork_CarControllerV3* car = carController.get();
  if (!light || !car) return;
  switch (lightType) {
    case LightType::HeadLight:
      light->intensity = baseIntensity;
      break;
    case LightType::BrakeLight:
      // The floor of 0.2 keeps a faint glow with no brake applied. A full handbrake alone gives
      // half the base intensity, and the foot brake can bring it to the full value.
      light->intensity = baseIntensity * std::clamp(car->brakeInput + car->handbrakeInput * 0.5f, 0.2f, 1.0f);
      break;
    case LightType::ReverseLight:
      light->intensity = car->direction == -1 ? baseIntensity : 0.0f;
      break;
  }
}

// ---- wheel and tyre sized from the current truck

void WheelController::awake() {
  const kit::WheelSize size = kit::current_wheel_size(engine::prefs());
  wheel.mass = kit::kKitWheelMass;
  spring.length = size.spring_length;
  wheel.tireRadius = size.radius;
  // The values stay in this component's own fields even when there is no collider beside it to
  // receive them.
  if (auto* w = game_object().get_component<engine::WheelCollider>()) {
    w->settings.mass = wheel.mass;
    w->settings.suspension_distance = spring.length;
    w->settings.radius = wheel.tireRadius;
  }
}

void TireDeformation::awake() {
  const kit::WheelSize size = kit::current_wheel_size(engine::prefs());
  m_tireOk.m_colliderRadius = size.radius;
  m_tireFlat.m_colliderRadius = size.flat_radius;
}

void TireDeformation::update() {
  const float r = flat ? m_tireFlat.m_colliderRadius : m_tireOk.m_colliderRadius;
  // Written every frame, so a change of `flat` shows on the next update, and a radius set
  // elsewhere on this collider is overwritten.
  if (auto* w = game_object().get_component<engine::WheelCollider>()) w->settings.radius = r;
  if (engine::Transform* t = tireModel.get()) {
    const Vec3 s = t->local_scale();
    const float squash = m_tireOk.m_colliderRadius > 0 ? r / m_tireOk.m_colliderRadius : 1.0f;
    // The height is derived from x, not from its own last value, so the squash does not build up
    // from frame to frame. With radii 1.56 and 1.21 the height becomes about 0.78 of x. This
    // expects a model whose x and y scales are equal when the tyre is sound.
    t->set_local_scale({s.x, s.x * squash, s.z});
  }
}

// ---- chassis

void Tork_Chassis::SetVerticalLean(float lean) {
  ManualVerticalLean = kit::manual_vertical_lean(lean);
  engine::log::debug("calling setVerrtivalLean");
  // Replaces the whole angular velocity, so any turning or rolling the body had is dropped when
  // the jolt starts.
  if (engine::Rigidbody* body = mainRigid.get()) body->set_angular_velocity(Vec3(ManualVerticalLean, 0, 0));
  FakeTimer = engine::Time::time() + kit::kJoltSeconds;
}

void Tork_Chassis::fixed_update() {
  engine::Rigidbody* body = mainRigid.get();
  if (!body) return;
  if (Tork_Settings::dontUseChassisJoint) {
    // The simple lean model: the visible chassis pitches against the forward acceleration and
    // rolls against the cornering, in g, smoothed.
    const float dt = std::max(engine::Time::fixed_delta_time(), 1e-4f);
    const Vec3 v = body->velocity();
    // The body's acceleration is the change of velocity over one step, turned into the body's own
    // axes. `last_velocity_` must be refreshed every step, or the next difference would span
    // several steps and lean too far.
    const Vec3 local_accel = body->transform().inverse_transform_direction((v - last_velocity_) / dt);
    last_velocity_ = v;
    // Accelerating forward at 4.9 m/s² is 0.5 g and aims for a pitch of -0.5 times `verticalLean`.
    // The limit of 8 degrees keeps a crash or a sudden stop from throwing the body over.
    const float target_pitch = std::clamp(-local_accel.z / 9.81f * verticalLean, -8.0f, 8.0f);
    const float target_roll = std::clamp(local_accel.x / 9.81f * horizontalLean, -8.0f, 8.0f);
    // With a step of 0.02 s this closes a tenth of the remaining gap each time. The clamp prevents
    // overshoot on long steps.
    const float k = std::clamp(5 * dt, 0.0f, 1.0f);
    pitch_ += (target_pitch - pitch_) * k;
    roll_ += (target_roll - roll_) * k;
    transform().set_local_euler_angles({pitch_, 0, roll_});
    // The jolt ends here; with the chassis joint only the physics ends it.
    if (FakeTimer != 0 && engine::Time::time() > FakeTimer) {
      body->set_angular_velocity(Vec3(0));
      FakeTimer = 0;
    }
  }
}

// ---- skid marks

void Tork_Skidmarks::awake() {
  marks_.reserve(kMaxMarks);
  mesh_ = std::make_shared<engine::Mesh>();
  mesh_->name = "Skidmarks";
  mesh_->mark_dynamic();
  if (!game_object().get_component<engine::MeshFilter>()) {
    game_object().add_component<engine::MeshFilter>(mesh_);
    game_object().add_component<engine::MeshRenderer>()->set_shared_material(
        assets::lit_material(engine::Color(0.06f, 0.06f, 0.06f)));
  }
}

// Returns the mark's index, which the caller passes back as `lastIndex` to extend its strip. A
// negative or out-of-range index starts a new strip, and so does a mark laid almost on top of the
// previous one, since no sideways direction can be found from it.
int Tork_Skidmarks::AddSkidMark(const Vec3& point, const Vec3& normal, float intensity, int lastIndex) {
  Mark m{point, normal, Vec3(0), std::clamp(intensity, 0.0f, 1.0f), -1};
  if (lastIndex >= 0 && lastIndex < static_cast<int>(marks_.size())) {
    const Mark& prev = marks_[static_cast<std::size_t>(lastIndex)];
    const Vec3 along = m.point - prev.point;
    const Vec3 across = glm::cross(along, normal);
    if (glm::length(across) > 1e-5f) {
      m.across = glm::normalize(across) * (kWidth * 0.5f);
      m.previous = lastIndex;
    }
  }
  // While the ring is filling, `next_` equals the size of `marks_`, so the pushed mark lands at
  // this index. Once full, the oldest slot is reused.
  const int index = next_;
  if (static_cast<int>(marks_.size()) < kMaxMarks)
    marks_.push_back(m);
  else
    marks_[static_cast<std::size_t>(index)] = m;
  // A mark overwritten in the ring no longer joins the one after it.
  next_ = (next_ + 1) % kMaxMarks;
  if (next_ < static_cast<int>(marks_.size()) && marks_[static_cast<std::size_t>(next_)].previous == index)
    marks_[static_cast<std::size_t>(next_)].previous = -1;
  count_ = std::min(count_ + 1, kMaxMarks);
  dirty_ = true;
  return index;
}

void Tork_Skidmarks::late_update() {
  // The whole mesh is rebuilt at most once a frame, however many wheels added marks, and not at
  // all when none did.
  if (!dirty_ || !mesh_) return;
  dirty_ = false;
  std::vector<Vec3> v, n;
  std::vector<int> tri;
  // The first mark of a continued strip is already covered by the quad its successor draws, so it
  // must not get a patch of its own.
  std::vector<bool> continued(marks_.size(), false);
  for (const Mark& m : marks_)
    if (m.previous >= 0) continued[static_cast<std::size_t>(m.previous)] = true;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const Mark& m = marks_[i];
    if (m.previous < 0) {
      // A mark on its own (a jolt's, or the first of a strip not yet continued): a short patch
      // along the world's z on its ground.
      if (continued[i]) continue;
      // On flat ground this gives a patch `kWidth` wide across x and 0.6 m long, 0.3 m each way
      // along z.
      const Vec3 across = glm::normalize(glm::cross(Vec3(0, 0, 1), m.normal)) * (kWidth * 0.5f);
      const Vec3 along = glm::normalize(glm::cross(m.normal, across)) * 0.3f;
      const Vec3 c = m.point + m.normal * 0.02f;
      const int base = static_cast<int>(v.size());
      v.insert(v.end(), {c - along - across, c - along + across, c + along - across, c + along + across});
      n.insert(n.end(), {m.normal, m.normal, m.normal, m.normal});
      tri.insert(tri.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});  // counter-clockwise from above
      continue;
    }
    const Mark& p = marks_[static_cast<std::size_t>(m.previous)];
    // A strip's first mark has no sideways vector and borrows its successor's. Later quads start
    // from the edge the previous one ended on, so the strip has no gaps at bends.
    const Vec3 pa = glm::length(p.across) > 0 ? p.across : m.across;
    // Lifted 2 cm off the ground so the strip never flickers into it.
    const Vec3 a = p.point + p.normal * 0.02f, b = m.point + m.normal * 0.02f;
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), {a - pa, a + pa, b - m.across, b + m.across});
    n.insert(n.end(), {p.normal, p.normal, m.normal, m.normal});
    tri.insert(tri.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});  // counter-clockwise from above
  }
  mesh_->clear();
  mesh_->set_vertices(std::move(v));
  mesh_->set_normals(std::move(n));
  mesh_->set_triangles(std::move(tri));
  mesh_->recalculate_bounds();
}

// ---- kit wheel

void Tork_WheelCollider::place_model(float spin) {
  engine::Transform* model = wheelModel.get();
  engine::WheelCollider* w = collider();
  if (!model || !w) return;
  Vec3 p;
  engine::Quat q;
  w->get_world_pose(p, q);
  // Wrapping keeps the angle small, so a long drive does not wear away its float precision.
  wheelRotation = std::fmod(wheelRotation + spin, 360.0f);
  model->set_position(p);
  // Only the position comes from the collider's pose. The rotation is put together from the wheel
  // object, the accumulated roll and the steering angle.
  model->set_rotation(transform().rotation() * engine::math::euler(Vec3(wheelRotation, w->steer_angle, 0)));
}

void Tork_WheelCollider::update() {
  const float now = engine::Time::time();
  if (FakeSkidding && now > FakeSkiddingTimer) FakeSkidding = false;
  engine::WheelCollider* w = collider();
  if (!w) return;
  const float dt = engine::Time::delta_time();
  // One turn a minute is 360 / 60 = 6 degrees a second, so 100 rpm over 0.02 s rolls the tyre by
  // 12 degrees.
  place_model(w->rpm() * 6 * dt);
  if (FakeSkidding) return;  // the jolt's mark, smoke and sound hold for their second

  engine::WheelHit hit;
  const bool grounded = w->get_ground_hit(hit);
  const float slip = grounded ? std::hypot(hit.forward_slip, hit.sideways_slip) : 0.0f;
  const bool skidding = grounded && slip > skidSlip;
  if (skidding) {
    if (Tork_Skidmarks* marks = skidmarks.get())
      lastSkidmark = marks->AddSkidMark(hit.point, hit.normal, std::clamp(slip - skidSlip, 0.0f, 1.0f), lastSkidmark);
  } else {
    // Forgetting the last mark makes the next skid start a new strip instead of stretching a quad
    // across the gap.
    lastSkidmark = -1;
  }
  if (engine::ParticleSystem* smoke = emission.get()) {
    smoke->emission_enabled = skidding;
    // The rate grows with the slip up to 45, reached at a slip of 1.5.
    smoke->emission_rate = skidding ? 30 * std::min(slip, 1.5f) : 0.0f;
  }
  if (engine::AudioSource* source = audioSource.get()) {
    const float target = skidding ? std::clamp(slip, 0.0f, 1.0f) : 0.0f;
    source->set_volume(source->volume() + (target - source->volume()) * std::clamp(5 * dt, 0.0f, 1.0f));
  }
}

// Fakes one skid for the gear jolt, whatever the real slip. The mark, smoke and sound are set once
// here; the flag then makes the update leave them alone until the time is up, while the tyre goes
// on rolling.
void Tork_WheelCollider::FakeSkid() {
  engine::WheelCollider* w = collider();
  const float dt = engine::Time::delta_time();
  engine::WheelHit hit;
  // Off the ground there is nothing to mark; the rest of the skid still runs.
  if (w && w->get_ground_hit(hit))
    if (Tork_Skidmarks* marks = skidmarks.get())
      lastSkidmark = marks->AddSkidMark(hit.point + engine::math::kRight * (kit::kJoltMarkShift * dt), hit.normal,
                                        kit::kJoltMarkIntensity, lastSkidmark);
  audioClip = kit_ground_material(0).groundSound;
  if (engine::ParticleSystem* smoke = emission.get()) {
    smoke->emission_rate = static_cast<float>(engine::random::range(25, 50));
    smoke->emission_enabled = true;
  }
  if (engine::AudioSource* source = audioSource.get()) {
    if (source->clip() != audioClip) source->set_clip(audioClip);
    if (!source->is_playing()) source->play();
    const Tork_CarControllerV3* car = carController.get();
    if (car && car->gasInput > 0) {
      source->set_volume(source->volume() + (1 - source->volume()) * std::clamp(5 * dt, 0.0f, 1.0f));
      // The pitch falls as the volume rises: 0.9 at half volume and 0.8 at full.
      source->set_pitch(1 + (0.8f - 1) * source->volume());
    }
  }
  wheelRotation += static_cast<float>(engine::random::range(5, 20));
  if (engine::Transform* model = wheelModel.get(); model && w) {
    // The z angle is the collider rotation's z component, a quaternion part read as degrees.
    model->set_rotation(transform().rotation() *
                        engine::math::euler(Vec3(wheelRotation, w->steer_angle, transform().rotation().z)));
  }
  // Another call during the hold starts the full time again.
  FakeSkidding = true;
  FakeSkiddingTimer = engine::Time::time() + kit::kJoltSeconds;
}

}  // namespace game
