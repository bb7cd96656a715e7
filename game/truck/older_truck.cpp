/*
 * Drives the truck as a single rigid body and makes four wheel models follow the ground beneath
 * it. find_parts supplies the body and audio source, setup_wheels builds the wheel records, and
 * apply_row then writes a truck row's sizes into those records, so they run in that order. After
 * that, update_wheels sets onGround from the colliders, drive_step reads it to choose between
 * ground forces and the free engine, and engine_sound turns the engine speed into pitch and
 * volume.
 */
#include "game/truck/older_truck.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace game {

namespace {
// The renderer's own material takes the skin, so the scene's shared one stays as it was.
void skin(const engine::Ref<engine::Renderer>& r, const std::shared_ptr<engine::Texture>& tex) {
  if (engine::Renderer* renderer = r.get())
    if (engine::Material* m = renderer->material()) m->set_main_texture(tex);
}
}  // namespace

// Until this has run, body() and audio() are null: setup_wheels would leave the centre of mass
// alone, drive_step would only run the free engine and engine_sound would do nothing.
void OlderTruck::find_parts() {
  body_ = game_object().get_component<engine::Rigidbody>();
  audio_ = game_object().get_component<engine::AudioSource>();
}

void OlderTruck::setup_wheels(float suspension_distance, float radius) {
  wheels.clear();
  const Object* models[] = {&wheelFL, &wheelFR, &wheelBL, &wheelBR};
  for (int i = 0; i < 4; ++i) {
    WheelData w;
    // Records 0 and 1 are the front pair. The rear pair's limit of 0 cancels `steer` in
    // update_wheels, so those models only roll.
    w.maxSteerAngle = i < 2 ? 40.0f : 0.0f;
    engine::GameObject* model = models[i]->get();
    if (!model) {
      // The record stays, without a model or a collider, so the wheel loops keep their order.
      engine::log::debug("You need to assign all four wheels for the car script!");
      wheels.push_back(w);
      continue;
    }
    if (model->transform().parent() != &transform())
      engine::log::debug("Wheels need to be children of the Object with the car script");
    w.graphic = model->transform();
    w.originalRotation = model->transform().local_rotation();
    // The collider gets an object of its own under the truck, not under the model, so the roll and
    // steer angles that update_wheels writes to the model don't turn it.
    engine::GameObject* holder = engine().create_object("WheelCollider");
    holder->transform().set_parent(&transform(), false);
    holder->transform().set_position(model->transform().position());
    auto* c = holder->add_component<engine::WheelCollider>();
    c->settings.suspension_spring.spring = static_cast<float>(springs);
    c->settings.suspension_spring.damper = static_cast<float>(dampers);
    // With no stiffness the tyres give no grip in either direction. Grip here would act on top of
    // the force drive_step already applies for driving, braking and cornering.
    c->settings.forward_friction.stiffness = 0;
    c->settings.sideways_friction.stiffness = 0;
    c->settings.suspension_distance = suspension_distance;
    c->settings.radius = radius;
    w.coll = c;
    wheels.push_back(w);
  }
  // Read once, before update_wheels starts moving the model with the suspension, so the height at
  // which the force acts stays fixed.
  if (engine::GameObject* fl = wheelFL.get()) wheelY = fl->transform().local_position().y;
  if (engine::Rigidbody* b = body()) {
    const engine::Vec3 com = b->center_of_mass();
    b->set_center_of_mass({com.x, cogY, com.z});
  }
  gear = 1;
}

// The skin and the table row are checked separately. A row past the end of MyMaterial keeps the
// old skin but still takes its numbers, while a row without a table entry leaves colliders, scale,
// mass and engine tuning unchanged, though `mycars` already holds it.
void OlderTruck::apply_row(int row) {
  mycars = row;
  if (row >= 0 && static_cast<std::size_t>(row) < MyMaterial.size()) {
    const auto& tex = MyMaterial[static_cast<std::size_t>(row)];
    for (const auto* r : {&carbody, &carwheel01, &carwheel02, &carwheel03, &carwheel04}) skin(*r, tex);
  }
  const std::optional<older::TruckRow> r = older::truck_row(row);
  if (!r) return;
  for (WheelData& w : wheels) {
    // A wheel that had no model at set-up has no collider either, and is passed over.
    if (engine::WheelCollider* c = w.coll.get()) {
      c->settings.suspension_distance = r->suspension_distance;
      c->settings.radius = r->collider_radius;
    }
  }
  for (const Object* s : {&WheelSize01, &WheelSize02, &WheelSize03, &WheelSize04})
    if (engine::GameObject* g = s->get()) g->transform().set_local_scale(engine::Vec3(r->wheel_scale));
  if (engine::Rigidbody* b = body()) b->set_mass(older::kRowMass);
  apply(*r);
}

void OlderTruck::drive_step(float dt, bool shifts) {
  engine::Rigidbody* b = body();
  if (!onGround || !b) {
    older::calc_engine(*this, *this, dt, shifts);
    return;
  }
  // Heading is turned directly by yaw_degrees below, so spin about the world's vertical is removed
  // first, or the physics would add its own turn. Pitch and roll spin are kept.
  engine::Vec3 w = b->angular_velocity();
  w.y = 0;
  b->set_angular_velocity(w);
  engine::Transform& t = transform();
  const older::GroundStep g = older::handle_physics(*this, *this, b->velocity(), t.forward(), b->mass(), dt,
                                                    handlingTendency, maxCornerAccel, maxBrakeAccel, shifts);
  // The force acts at wheel height, not at the centre of mass. Where the two heights differ it
  // also pitches the body under drive or braking and rolls it in corners.
  b->add_force_at_position(g.force, t.position() + t.up() * wheelY);
  if (g.yaw_degrees != 0) t.set_rotation(t.rotation() * engine::math::angle_axis(g.yaw_degrees, engine::math::kUp));
}

void OlderTruck::update_wheels(float dt, bool always_on_ground) {
  // One grounded wheel is enough to set onGround for the whole truck. `flying` is instead
  // rewritten wheel by wheel, so a later wheel in the list overrides an earlier one.
  onGround = always_on_ground;
  const engine::Vec3 up = transform().up();
  for (WheelData& w : wheels) {
    // Turns per second times 360 degrees, wrapped so the angle can't grow without bound. With
    // `rev` 1, wheelRPM 60 and dt 0.02 the step is -7.2 degrees, so an angle of 0 becomes 352.8.
    w.rotation = engine::math::repeat(w.rotation + dt * rev * (wheelRPM / 60.0f) * -360.0f, 360.0f);
    engine::Transform* model = w.graphic.get();
    if (model)
      model->set_local_rotation(engine::math::euler(w.rotation, w.maxSteerAngle * steer, 0) * w.originalRotation);
    engine::WheelCollider* c = w.coll.get();
    if (!c) continue;
    if (c->is_grounded()) {
      onGround = true;
      flying = false;
      flue = true;
    } else if (!always_on_ground && enabled()) {
      flying = true;
      wheel_off_ground();
    }
    engine::WheelHit hit;
    if (c->get_ground_hit(hit)) {
      if (model) {
        engine::Vec3 p = model->local_position();
        // The dot product is the model centre's height above the contact point along the truck's
        // up. At a height of 1.8 m with a radius of 1.5 m the model drops 0.3 m, which rests the
        // tyre on the ground.
        p.y -= glm::dot(model->position() - hit.point, up) - c->settings.radius;
        model->set_local_position(p);
      }
    } else if (!always_on_ground) {
      if (engine::ParticleEmitter* dust = groundDustEffect.get()) dust->emit = false;
    }
  }
}

void OlderTruck::engine_sound() {
  engine::AudioSource* a = audio();
  if (!a) return;
  a->set_pitch(older::engine_pitch(motor, engineRPM, maxRPM));
  a->set_volume(older::engine_volume(motor, engineRPM, maxRPM));
}

void OlderTruck::lane_hold(float x) {
  engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  engine::Quat q = t.rotation();
  if (p.x != x) {
    p.x = x;
    t.set_position(p);
  }
  if (q.y != 0) {
    // Dropping y shortens the quaternion, so it has to be normalized again. A half turn about the
    // vertical is all y and leaves length zero, which can't be normalized; the identity is used
    // instead.
    q.y = 0;
    // A pure yaw has nothing left: it stands level, unturned.
    t.set_rotation(glm::dot(q, q) > 0 ? glm::normalize(q) : engine::Quat(1, 0, 0, 0));
  }
}

// Roll is removed by building the rotation from world up, while any slope in the forward direction
// remains. The velocities are cleared because the old tumble would otherwise carry on from the new
// pose.
void OlderTruck::FlipCar() {
  engine::Transform& t = transform();
  t.set_position_and_rotation(t.position() + engine::math::kUp * 0.5f,
                              engine::math::look_rotation(t.forward(), engine::math::kUp));
  if (engine::Rigidbody* b = body()) {
    b->set_velocity(engine::Vec3(0));
    b->set_angular_velocity(engine::Vec3(0));
  }
}

}  // namespace game
