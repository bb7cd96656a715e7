// Car: set-up, the physics step (driver's pedals, clock, flight trail, tilt, forces, wheels,
// sound, lane hold), messages, trigger entries and the airborne award. The finish tally and the
// wreck are in car_end.cpp.
#include "game/truck/car.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/common/trucks.hpp"
#include "game/crush/points_3d_control.hpp"
#include "game/truck/car_new_rules.hpp"
#include "game/truck/pedals.hpp"

namespace game {

Car::Car() {
  on(msg::AddCash, &Car::AddCash);
  on(msg::CarDamaged, &Car::CarDamaged);
  on(msg::Detonate, &Car::Detonate);
  on(msg::SetEnableUserInput, &Car::SetEnableUserInput);
  // Nothing in the game sends these; they are answered and ignored.
  on(msg::CheckPointPosition, &Car::ignore_object);
  on(msg::CheckPointRotation, &Car::ignore_object);
}

void Car::awake() {
  clock = {};
  curseconds = engine::Time::time();
  find_parts();
}

void Car::start() {
  const engine::Prefs& prefs = engine::prefs();
  Cash = prefs.has_key(keys::MyCash) ? prefs.get_int(keys::MyCash) : 0;
  carsleft = 0;
  cars = static_cast<int>(engine().find_all_with_tag(tag::Cars).size());

  // The older garage's record, read as the nearest row of the table when outside it (the key
  // stays as stored).
  const int row = prefs.has_key(keys::MyTruck) ? older_truck_index(prefs.get_int(keys::MyTruck)) : 0;
  if (engine::ParticleEmitter* dust = groundDustEffect.get()) dust->emit = false;
  setup_wheels(0.3f, 0.5f);
  apply_row(row);

  if (auto* buttons = engine().find_object_of_type<TorkMobileButtons>()) {
    auto pedal = [](const Object& o) -> TorkDeckController* {
      return o ? o->get_component<TorkDeckController>() : nullptr;
    };
    gas_ = pedal(buttons->gasButton);
    brake_ = pedal(buttons->brakeButton);
    left_ = pedal(buttons->leftButton);
    right_ = pedal(buttons->rightButton);
    handbrake_ = pedal(buttons->handbrakeButton);
  }
}

// ---- messages

void Car::AddCash(int val) {
  Cash = career::add_whole(Cash, val);
  CashEarned = career::add_whole(CashEarned, val);
  engine::send(CarDeck.get(), msg::GotCash, val);
}

// A car's value, when it sends one, is not taken; "SmashedCar" then carries 0.
void Car::CarDamaged() {
  carsleft = career::add_whole(carsleft, 1);
  engine::send(CarDeck.get(), msg::SmashedCar, 0);
}

void Car::SetEnableUserInput(bool on) { queryUserInput = on; }

// ---- the physics step

void Car::read_pedals() {
  // Once the finish is reached the controls no longer reach the truck.
  if (end_ != End::None) {
    motor = brake = 0;
    return;
  }
  auto in = [](const engine::Ref<TorkDeckController>& p) { return p ? p->input : 0.0f; };
  if (!gas_ && !brake_ && !left_ && !right_ && !handbrake_) return;  // a scene without pedals drives by its own fields
  motor = in(gas_);
  brake = in(brake_);
  steer = in(right_)-in(left_);
  handbrake = in(handbrake_);
}

// With user input switched off the truck stands where it is and no input reaches the force model.
void Car::hold_still() {
  brake = 0;
  handbrake = 1;
  steer = 0;
  motor = 0;
  if (engine::ParticleEmitter* dust = groundDustEffect.get()) dust->emit = false;
  if (engine::Rigidbody* b = body()) {
    const engine::Vec3 com = b->center_of_mass();
    b->set_center_of_mass({com.x, com.y, 0.2f});
    b->set_velocity(engine::Vec3(0));
    b->set_angular_velocity(engine::Vec3(0));
  }
}

void Car::fixed_update() {
  const float dt = engine::Time::fixed_delta_time();
  const float now = engine::Time::time();
  read_pedals();
  if (queryUserInput) {
    older::clock_step(clock, now - curseconds);
    if (flying && now > nextFire1) {
      nextFire1 = now + fireRate1;
      if (engine::ParticleEmitter* trail = accelerationfire.get()) trail->emit_now();
    }
    if (const auto pitch = older::air_pitch(engine::Input::acceleration().y, onGround))
      transform().set_rotation(transform().rotation() * engine::math::angle_axis(*pitch, engine::math::kRight));
  }
  steer = engine::math::clamp(steer, -1, 1);
  if (!queryUserInput) hold_still();
  drive_step(dt, true);
  update_wheels(dt, false);
  engine_sound();
  lane_hold(0);
}

void Car::Check_If_Car_Is_Flipped() {
  if (older::tipped(transform().local_euler_angles().z)) {
    resetTimer += engine::Time::fixed_delta_time();
  } else {
    resetTimer = 0;
  }
  if (resetTimer > resetTime) {
    resetTimer = 0;
    Detonate();
  }
}

// ---- each frame: the airborne award

void Car::update() { airborne_award(); }

void Car::airborne_award() {
  engine::Transform& t = transform();
  // The first thing under the truck that is not the truck itself.
  for (const engine::RaycastHit& hit : engine::Physics::raycast_all(t.position(), engine::math::kDown)) {
    if (hit.rigidbody && hit.rigidbody == body()) continue;
    if (hit.transform && hit.transform->is_child_of(t)) continue;
    distanceToGround = hit.distance;
    break;
  }
  const float now = engine::Time::time();
  if (!older::airborne_due(distanceToGround, flying, now, nextFire, flue)) return;
  nextFire = now + fireRate;
  flue = false;
  const int amount = older::airborne_pay(distanceToGround);
  if (Points3D) {
    if (engine::GameObject* label = engine().instantiate(Points3D, t.position(), engine::math::identity())) {
      if (auto* text = label->get_component<engine::ui::WorldText>())
        text->text = "Airborne $" + std::to_string(amount);
      label->set_active(true);
    }
  }
  Cash = career::add_whole(Cash, amount);
  engine::send(CarDeck.get(), msg::GotCash, amount);
  sparkle();
}

void Car::sparkle() {
  for (const auto* s : {&Sparkles01, &Sparkles02})
    if (engine::ParticleEmitter* p = s->get()) p->emit_now();
}

// ---- triggers

void Car::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& o = other.game_object();
  if (o.tag == tag::Coin) {
    if (engine::AudioSource* a = audio()) {
      a->set_volume(1);
      a->set_pitch(1);
      a->play_one_shot(CoinSound);
    }
    Cash = career::add_whole(Cash, 5);
    engine::send(CarDeck.get(), msg::GotCash, 5);
    sparkle();
    engine().destroy(&o);
  } else if (o.tag == tag::Finish) {
    if (end_ != End::None) return;
    end_ = End::Finish;
    motor = brake = 0;
    start_routine("Finish", FinishTally());
  } else if (o.tag == tag::Glass) {
    engine::send(&o, msg::BreakGlass);
  }
}

}  // namespace game
