// CarNew's end of the level: the finish (trigger "Finish") and the wreck ("Detonate", a
// "DamageObject" trigger, or lying tipped over too long). Both are timed routines on game time.
// Each runs once and the first one shuts out the other: a second finish would pay and report
// twice, a wreck after the finish would take the prize back, a second wreck would give the
// wheels a second body.
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/services.hpp"
#include "game/common/messages.hpp"
#include "game/truck/car_new.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

namespace {

constexpr float kWheelMass = 35;  // kg, each thrown wheel
constexpr float kBodyMass = 500;  // kg, the thrown body
constexpr float kBodyLift = 5;    // m/s up
constexpr float kWreckSlowMotion = 0.5f;

engine::services::GameServices* game_services() { return engine::services::current().game.get(); }

// A capsule fitted to what the wheel draws, as an engine fits a new collider to its renderers:
// along the longest side, as thick as the next. Without a drawn part it keeps its own size.
void fit_to_drawn(engine::CapsuleCollider& capsule, engine::GameObject& wheel) {
  bool any = false;
  engine::Aabb box;
  for (engine::MeshRenderer* r : wheel.get_components_in_children<engine::MeshRenderer>()) {
    const engine::Aabb b = r->bounds();
    if (!any) {
      box = b;
      any = true;
    } else {
      box.encapsulate(b.min());
      box.encapsulate(b.max());
    }
  }
  if (!any) return;
  const engine::Vec3 scale = wheel.transform().lossy_scale();
  engine::Vec3 size = box.size();
  for (int i = 0; i < 3; ++i) size[i] = scale[i] > 0 ? size[i] / scale[i] : size[i];
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (size[i] > size[axis]) axis = i;
  float thick = 0;
  for (int i = 0; i < 3; ++i)
    if (i != axis) thick = std::max(thick, size[i]);
  capsule.set_direction(axis);
  capsule.set_radius(thick / 2);
  capsule.set_height(size[axis]);
  capsule.set_center(wheel.transform().inverse_transform_point(box.center));
}

engine::Value object_value(const CarNew::Object& o) {
  if (engine::GameObject* g = o.get()) return g->ref();
  return {};
}

}  // namespace

void CarNew::stop_engine() {
  // Whatever the engine's state: the toggle would start a stopped or stalled engine and ignore a
  // starting one.
  if (auto* drive = game_object().get_component<TorkCarControllerV2>()) drive->KillEngine();
}

void CarNew::start_finish() {
  if (!take_end_by_finish()) return;
  start_routine("Finish", FinishRoutine());
}

bool CarNew::take_end_by_finish() {
  if (ended()) return false;
  end_ = End::Finish;
  return true;
}

engine::Value CarNew::look_at_me_value() const { return object_value(CarBody); }

void CarNew::start_wreck() {
  if (ended()) return;
  end_ = End::Wreck;
  start_routine("Detonate", DetonateRoutine());
}

engine::Routine CarNew::FinishRoutine() {
  stop_engine();
  if (const auto achievement = career::level_achievement(engine().scene_name()))
    if (auto* services = game_services()) services->report_achievement(*achievement, 100);
  game_object().send(msg::BoostOff);
  if (engine::AudioSource* fx = EffectsAudio.get()) fx->play_one_shot(EndRaceBrake);

  cash() = career::add_whole(cash(), career::finish_bonus(crushed(), cars, clock));
  if (auto* services = game_services()) services->report_score("DBScore", cash());

  myvalue = career::crushed_share(crushed(), cars, myvalue);
  engine::log::debug("carsleft = " + std::to_string(crushed()) + "  cars = " + std::to_string(cars) +
                     "   myvalue = " + std::to_string(static_cast<int>(myvalue)));
  engine::send(camera1.get(), msg::TotalDamage, myvalueconverted);
  engine::send(CarDeck.get(), msg::RemoveUI);

  if (engine::AudioSource* audio = audio_.get()) {
    audio->stop();
    audio->play_one_shot(FinishFireWorksSND);
  }
  if (engine::GameObject* fireworks = FinishFireWorks.get()) fireworks->set_active(true);

  co_await engine::wait_seconds(2);

  RaceDone = true;
  const int stars = career::stars_for(myvalue);
  engine::send(CarDeck.get(), msg::GameWon, stars);
  myvalueconverted = stars;
  engine::send(camera1.get(), msg::PlayRaceEndSound);
  if (engine::AudioSource* crowd = AudienceAudio.get()) crowd->stop();
  if (engine::AudioSource* audio = audio_.get()) audio->play_one_shot(scorecount);
  engine::send(CarDeck.get(), msg::ShowGameOverBack);
  engine::log::debug("myvalueconverted in Car = " + std::to_string(stars));
}

engine::Routine CarNew::DetonateRoutine() {
  wreck_begin();
  stop_engine();
  engine::send(CarDeck.get(), msg::DisableWheelsFlyStuff);
  if (wreck_sends_boost_off()) game_object().send(msg::BoostOff);
  wreck_saved();
  engine::send(camera1.get(), msg::LookAtMe, look_at_me_value());
  if (engine::AudioSource* audio = audio_.get()) {
    audio->stop();
    audio->play_one_shot(carexplode);
  }
  if (engine::GameObject* cam = camera1.get())
    if (auto* cam_audio = cam->get_component<engine::AudioSource>()) cam_audio->stop();
  // Switched off, the rules stop (the lane pin too); this routine runs on.
  set_enabled(false);
  if (engine::Rigidbody* body = body_.get()) body->set_is_kinematic(true);

  co_await engine::end_of_frame();

  // Every wheel gets its body first, then its collider.
  const Object* wheels[4] = {&WheelSize01, &WheelSize02, &WheelSize03, &WheelSize04};
  engine::Rigidbody* wheel_bodies[4] = {};
  for (int i = 0; i < 4; ++i)
    if (engine::GameObject* w = wheels[i]->get()) wheel_bodies[i] = w->add_component<engine::Rigidbody>();
  for (int i = 0; i < 4; ++i) {
    if (!wheel_bodies[i]) continue;
    fit_to_drawn(*wheels[i]->get()->add_component<engine::CapsuleCollider>(), *wheels[i]->get());
    engine::Rigidbody* b = wheel_bodies[i];
    b->set_mass(kWheelMass);
    b->set_velocity(career::debris_wheel_velocity(i));
    engine::Vec3 spin = b->angular_velocity();
    spin.z = static_cast<float>(engine::random::range(-10, 10));
    b->set_angular_velocity(spin);
  }
  if (engine::GameObject* car_body = CarBody.get()) {
    auto* b = car_body->add_component<engine::Rigidbody>();
    // Its own collider, off while it rode on the truck, lets it land.
    for (engine::Collider* c : car_body->get_components<engine::Collider>()) c->set_enabled(true);
    b->set_mass(kBodyMass);
    engine::Vec3 v = b->velocity();
    v.y = kBodyLift;
    b->set_velocity(v);
  }
  engine::log::debug("Should have rigidbodies added now");

  if (engine::GameObject* explosion = Explosion.get()) explosion->set_active(true);
  engine::Time::set_time_scale(kWreckSlowMotion);
  co_await engine::wait_seconds(0.5f);

  if (engine::AudioSource* audio = audio_.get()) {
    audio->set_loop(true);
    audio->set_clip(carburning);
    audio->play();
  }
  if (engine::GameObject* car_body = CarBody.get(); car_body && carfire) {
    engine::Transform& t = car_body->transform();
    engine().instantiate(carfire, t.position(), t.rotation(), &t);
  }
  engine::Time::set_time_scale(1);
  co_await engine::wait_seconds(4);

  if (engine::AudioSource* crowd = AudienceAudio.get()) crowd->stop();
  engine::send(camera1.get(), msg::rotate);
  engine::send(CarDeck.get(), msg::GameOver);
}

}  // namespace game
