// CarNew: set-up, messages, trigger entries, the physics step (clock, lane pin, fall rescue) and
// the per-frame stunt logic. The finish and the wreck are in car_new_end.cpp.
#include "game/truck/car_new.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"
#include "game/common/stored_floats.hpp"
#include "game/common/tags.hpp"
#include "game/common/trucks.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

namespace {
void switch_on(const CarNew::Object& o, bool on) {
  if (engine::GameObject* g = o.get(); g && g->active_self() != on) g->set_active(on);
}
}  // namespace

CarNew::CarNew() {
  on(msg::carsCount, &CarNew::carsCount);
  on(msg::AddCash, &CarNew::AddCash);
  on(msg::CarDamaged, &CarNew::CarDamaged);
  on(msg::FrontWheely, &CarNew::FrontWheely);
  on(msg::BackWheely, &CarNew::BackWheely);
  on(msg::LeftSideWheely, &CarNew::LeftSideWheely);
  on(msg::Detonate, &CarNew::Detonate);
  on(msg::SetEnableUserInput, &CarNew::SetEnableUserInput);
  // Nothing in the game sends these; they are answered and ignored.
  on(msg::CheckPointPosition, &CarNew::ignore_object);
  on(msg::CheckPointRotation, &CarNew::ignore_object);
}

void CarNew::awake() {
  clock = {};
  curseconds = engine::Time::time();
  queryUserInput = true;
  audio_ = game_object().get_component<engine::AudioSource>();
  body_ = game_object().get_component<engine::Rigidbody>();

  const engine::Prefs& prefs = engine::prefs();
  CurCar = prefs.has_key(keys::CurCar) ? prefs.get_int(keys::CurCar) : 0;
  engine::log::debug("CurCar in CarNew is " + std::to_string(CurCar));

  // A stored index outside 0 to 12 shows truck 0, as the drive controller reads it.
  const std::size_t shown = static_cast<std::size_t>(safe_truck_index(CurCar));
  for (std::size_t i = 0; i < MyCars.size(); ++i) {
    engine::GameObject* body = MyCars[i].get();
    if (!body) continue;
    if (i == shown) {
      body->set_active(true);
      CarBody = body;
    } else {
      engine().destroy(body);
    }
  }
}

void CarNew::start() {
  const engine::Prefs& prefs = engine::prefs();
  cash() = prefs.has_key(keys::MyCash) ? prefs.get_int(keys::MyCash) : 0;
  crushed() = 0;

  const int truck = safe_truck_index(CurCar);
  const float k = career::wheel_scale(stored_float(prefs, keys::CarWheelSize(truck), 0));
  for (const Object* w : {&WheelSize01, &WheelSize02, &WheelSize03, &WheelSize04})
    if (engine::GameObject* g = w->get()) g->transform().set_local_scale({k, k, k});

  if (engine::Rigidbody* body = body_.get()) body->set_mass(career::truck_mass(truck));
  if (engine::Transform* com = ComPos.get()) {
    const engine::Vec3 p = com->local_position();
    com->set_local_position({p.x, 0, p.z});
  }
}

// ---- messages

void CarNew::carsCount(int val) {
  cars = val;
  engine::log::debug("cars counts: " + std::to_string(val));
}

// Crush payments count at any time, after the finish or the wreck too.
void CarNew::AddCash(int val) {
  cash() = career::add_whole(cash(), val);
  forward_cash(val);
}

void CarNew::forward_cash(int val) { engine::send(CarDeck.get(), msg::SmashedParts, val); }

// A car that sends no value is counted all the same, and "SmashedCar" then carries 0.
void CarNew::CarDamaged(int val) {
  crushed() = career::add_whole(crushed(), 1);
  engine::send(CarDeck.get(), msg::SmashedCar, val);
}

void CarNew::FrontWheely(float val) { wheelie(career::Wheelie::Front, val); }
void CarNew::BackWheely(float val) { wheelie(career::Wheelie::Back, val); }
// Left and right side wheelies both arrive under this name.
void CarNew::LeftSideWheely(float val) { wheelie(career::Wheelie::Side, val); }

void CarNew::wheelie(career::Wheelie kind, float val) {
  if (RaceDone) return;
  // Nothing goes to the level controller: it receives the same wheelie messages itself.
  cash() = career::add_whole(cash(), career::wheelie_pay(kind, val));
  reward_effects();
}

void CarNew::reward_effects() {
  for (const auto* s : {&Sparkles01, &Sparkles02})
    if (engine::ParticleEmitter* p = s->get()) p->emit_now();
  engine::AudioSource* audio = audio_.get();
  if (audio && !CheeringSound.empty())
    audio->play_one_shot(
        CheeringSound[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(CheeringSound.size())))]);
}

void CarNew::Detonate() { start_wreck(); }

void CarNew::SetEnableUserInput(bool on) { queryUserInput = on; }

// ---- triggers

void CarNew::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& entered = other.game_object();
  const std::string& tag = entered.tag;
  if (tag == tag::Coin) {
    if (engine::AudioSource* audio = audio_.get()) {
      audio->set_volume(1);
      audio->set_pitch(1);
      audio->play_one_shot(CoinSound);
    }
    cash() = career::add_whole(cash(), 5);
    engine::send(CarDeck.get(), msg::GotCash, 5);
    reward_effects();
    engine().destroy(&entered);
  } else if (tag == tag::Finish) {
    start_finish();
  } else if (tag == tag::Finish2) {
    // The truck stops dead and, after this frame, the rules stop too; no grading, no end message.
    if (engine::Rigidbody* body = body_.get()) {
      body->set_is_kinematic(true);
      body->set_velocity(engine::Vec3(0));
    }
    start_routine("Finish2", [](CarNew* self) -> engine::Routine {
      co_await engine::end_of_frame();
      self->set_enabled(false);
    }(this));
  } else if (tag == tag::Glass) {
    entered.send(msg::BreakGlass);
  } else if (tag == tag::DamageObject) {
    start_wreck();
  } else if (tag == tag::Boost) {
    engine().destroy(&entered);
    game_object().send(msg::BoostOn);
    if (engine::AudioSource* fx = EffectsAudio.get()) fx->play_one_shot(accelerationexplode);
  }
}

// ---- operations the scene may bind

void CarNew::FlipCar() {
  engine::Transform& t = transform();
  t.set_rotation(engine::math::look_rotation(t.forward(), engine::math::kUp));
  t.set_position(t.position() + engine::Vec3(0, 0.5f, 0));
  if (engine::Rigidbody* body = body_.get()) {
    body->set_velocity(engine::Vec3(0));
    body->set_angular_velocity(engine::Vec3(0));
  }
}

engine::Routine CarNew::loadmenu() {
  co_await engine::wait_seconds(0.5f);
  engine::Time::set_time_scale(1);
  engine().load_scene(scene::Menu);
}

engine::Routine CarNew::loadrestart() {
  co_await engine::wait_seconds(0.5f);
  engine::Time::set_time_scale(1);
  engine().load_scene(std::string(engine().scene_name()));
}

// ---- each physics step

void CarNew::fixed_update() {
  if (clock_running()) career::clock_step(clock, engine::Time::time() - curseconds);
  engine::Transform& t = transform();
  const engine::Vec3 was = t.position();
  engine::Vec3 p = was;
  pin_to_track(p);
  if (p != was) t.set_position(p);
}

// The side-view track line: the truck never leaves x = 0, and one that falls through the ground
// comes back just under its surface.
void CarNew::pin_to_track(engine::Vec3& p) {
  p.x = 0;
  if (p.y <= -1.5f) p.y = -0.25f;
}

// ---- each frame

void CarNew::update() {
  if (RaceDone) return;
  stunt_frame();
}

void CarNew::stunt_frame() {
  engine::Transform& t = transform();
  career::StuntSample s;
  engine::RaycastHit hit;
  s.hit = engine::Physics::raycast(t.position(), -engine::math::kUp, &hit);
  s.distance = hit.distance;
  const engine::Vec3 angles = t.euler_angles();
  s.x = angles.x;
  s.z = angles.z;
  s.up_dot_down = glm::dot(t.up(), -engine::math::kUp);
  s.time = engine::Time::time();
  s.dt = engine::Time::delta_time();
  s.tilt = engine::Input::acceleration();

  const career::StuntFrame f = career::stunt_frame(stunt, s);
  if (f.flip) engine::send(CarDeck.get(), msg::Flip);
  if (f.back_flip) engine::send(CarDeck.get(), msg::BackFlip);
  switch_on(RotateTruckSprite, f.pitch_hint);
  switch_on(RotateTruckSprite2, f.roll_hint);
  if (f.torque != engine::Vec3(0))
    if (engine::Rigidbody* body = body_.get()) body->add_torque(f.torque, engine::ForceMode::Acceleration);
  if (f.airborne) {
    engine::send(CarDeck.get(), msg::Airborne, *f.airborne);
    cash() = career::add_whole(cash(), f.pay);
    reward_effects();
  }
  if (f.wreck) {
    start_wreck();
    if (RaceDone) return;
  }

  if (engine::Time::time() >= nextFire1) {
    fireRate1 = static_cast<float>(engine::random::range_inclusive(1, 4));
    nextFire1 = engine::Time::time() + fireRate1;
    MakeFlash();
  }
  after_stunt_frame();
}

void CarNew::MakeFlash() {
  std::vector<career::FlashSpot> spots;
  spots.reserve(Flash.size());
  for (const Object& o : Flash) {
    const engine::GameObject* g = o.get();
    // A flash that is gone counts as lit: it can never be chosen.
    spots.push_back({!g || g->active_self(), g ? g->transform().local_position().z : 0});
  }
  const auto made = career::make_flash(spots, transform().position().z, CurFlash);
  MadeFlash = false;
  if (made) switch_on(Flash[*made], true);
}

}  // namespace game
