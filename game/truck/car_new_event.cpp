// CarNewEvent: CarNew's variation points for the race levels, the arenas and the events.
#include "game/truck/car_new_event.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/level_kind.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

namespace {
// Returns null when no game service is present, so both callers test the pointer before reporting.
engine::services::GameServices* game_services() { return engine::services::current().game.get(); }

void switch_off(const CarNew::Object& o) {
  if (engine::GameObject* g = o.get()) g->set_active(false);
}

// Unsigned angle in degrees, 0 to 180. A vector of almost no length gives 0 instead of a division
// by zero, and the clamp keeps a rounded cosine such as 1.0000001 from turning acos into NaN.
float angle_between(const engine::Vec3& a, const engine::Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

CarNewEvent::CarNewEvent() {
  on(msg::SetGates, &CarNewEvent::SetGates);
  on(msg::FinishFreeStyleArena, &CarNewEvent::FinishFreeStyleArena);
}

void CarNewEvent::awake() {
  CarNew::awake();
  IsRacing = classify_level(engine().scene_name()).is_racing;
  // A truck lying tipped over is wrecked after more than 5 seconds here, against the default of 6
  // in StuntState.
  stunt.resetTime = 5;
  if (engine::GameObject* cam = camera1.get()) CameraTrans = &cam->transform();
}

// With no tagged cars the count is 0: finish_bonus then pays nothing and crushed_share leaves
// myvalue as it was.
void CarNewEvent::start() {
  CarNew::start();
  // Until "carsCount" arrives the cars are the scene's own.
  cars = static_cast<int>(engine().find_all_with_tag(tag::Cars).size());
}

// ---- messages

void CarNewEvent::SetGates(int val) {
  GatesNumber = val;
  engine::log::debug("Sate GatesNumber in CarNewEvent to: " + std::to_string(val));
}

void CarNewEvent::FinishFreeStyleArena() {
  // Taking the end here shuts out a wreck and a second finish; if a wreck already took it, the
  // call does nothing.
  if (RaceDone || !take_end_by_finish()) return;
  start_routine("FreeStyleFinish", FreeStyleFinish());
}

// ---- variation points

void CarNewEvent::pin_to_track(engine::Vec3& p) {
  // No fall rescue; no lane in arenas.
  if (IsArena) return;
  // Only x is changed, in place; height and progress along the track stay with the physics.
  p.x = IsRacing ? event::kRaceLaneX : 0.0f;
}

void CarNewEvent::forward_cash(int val) { engine::send(CarDeck.get(), msg::GotCash, val); }

// Unlike the base rule, RaceDone does not stop this clock. The bonus is unaffected by later steps,
// since finish_first_step reads the clock once.
bool CarNewEvent::clock_running() const { return queryUserInput; }

void CarNewEvent::MakeFlash() {
  if (!IsArena) {
    CarNew::MakeFlash();
    return;
  }
  // In arenas a flash is suitable when it lies within 140 degrees of the camera's view.
  const engine::Transform* cam = CameraTrans.get();
  MadeFlash = false;
  if (!cam || Flash.empty()) return;
  for (std::size_t n = 0; n < Flash.size(); ++n) {
    // The search starts at CurFlash and wraps round the list: with 5 flashes and CurFlash 3 it
    // tries 3, 4, 0, 1, 2. Empty slots and flashes already on are passed over.
    const std::size_t i = (static_cast<std::size_t>(CurFlash) + n) % Flash.size();
    engine::GameObject* g = Flash[i].get();
    if (!g || g->active_self()) continue;
    if (angle_between(cam->forward(), g->transform().position() - cam->position()) < 140) {
      g->set_active(true);
      CurFlash = static_cast<int>((i + 1) % Flash.size());
      return;
    }
  }
  // Nothing suitable was found, so the next attempt starts from the first flash.
  CurFlash = 0;
}

// The angle has no sign, so it cannot tell left from right; without a camera it is 0, the same as
// looking straight along the truck.
float CarNewEvent::camera_angle() const {
  const engine::Transform* cam = CameraTrans.get();
  return cam ? angle_between(cam->forward(), transform().forward()) : 0.0f;
}

void CarNewEvent::after_stunt_frame() {
  if (!IsArena || RaceDone) return;
  // Measured once, so that the camera presets and the spin count work from the same angle in a
  // frame.
  const float a = camera_angle();
  for (std::string_view m : presets.step(a, stunt.flying)) engine::send(camera1.get(), m);
  const event::Spins::Frame f = spins.step(a, stunt.flying, engine::Time::time());
  if (f.counted) engine::log::debug("SpinningCount: " + std::to_string(spins.SpinningCount));
  if (f.spin) {
    engine::send(CarDeck.get(), msg::Spinning);
    engine::log::debug("Got A Spin");
  }
  if (f.air_spin) {
    engine::send(CarDeck.get(), msg::AirSpinning);
    engine::log::debug("Got Air Spin");
  }
  if (f.reset) engine::log::debug("Reset Spinning");
  if (f.air_reset) engine::log::debug("Reset Air Spinning");
}

// ---- triggers, in the order "Coin", "JumpingRamp", "Finish", "Finish2", "Glass", "DamageObject",
// "Boost", "Gate" (one tag a trigger: the order never decides between two)

void CarNewEvent::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& entered = other.game_object();
  const std::string& t = entered.tag;
  if (t == tag::JumpingRamp) {
    game_object().send(msg::JumpingRamp);
  } else if (t == tag::Finish) {
    if (RaceDone) return;
    if (race_arena()) {
      // With gates left the finish is ignored and the truck must enter it again later. From 3
      // gates, three "Gate" triggers bring the count to 0 and the next "Finish" counts.
      if (GatesNumber > 0) return;
      engine::send(camera1.get(), msg::CloseUp);
    }
    // A virtual call that lands in this class's start_finish, so DoFinishStuff runs and not the
    // career's FinishRoutine.
    start_finish();
  } else if (t == tag::Gate) {
    entered.send(msg::SinkGate);
    engine::send(CarDeck.get(), msg::PassedGate);
    --GatesNumber;
    engine::log::debug("GatesNumber in CarNewEvent: " + std::to_string(GatesNumber));
  } else {
    CarNew::on_trigger_enter(other);
  }
}

// ---- the finish

void CarNewEvent::start_finish() {
  if (!take_end_by_finish()) return;
  start_routine("DoFinishStuff", DoFinishStuff());
}

// The part shared by both finish routines, run before their first wait. The caller must already
// have taken the end, as the bonus is added to Cash on each call.
void CarNewEvent::finish_first_step() {
  // Set at once, where the career finish waits 2 seconds; it stops the arena's camera and spin
  // logic and makes further "Finish" triggers return early.
  RaceDone = true;
  switch_off(RotateTruckSprite);
  switch_off(RotateTruckSprite2);
  // The engine stops whatever its state (the toggle would start a stalled one).
  stop_engine();
  if (const auto achievement = career::level_achievement(engine().scene_name()))
    if (auto* services = game_services()) services->report_achievement(*achievement, 100);
  game_object().send(msg::BoostOff);
  engine::send(camera1.get(), msg::TotalDamage, myvalueconverted);
  if (engine::AudioSource* fx = EffectsAudio.get()) fx->play_one_shot(EndRaceBrake);
  // Whole-number division: 10 of 10 cars at 1:15 pay 1 x 3000 / 75 = 40, while 9 of 10 pay
  // nothing.
  Cash = career::add_whole(Cash, career::finish_bonus(carsleft, cars, clock));
  myvalue = career::crushed_share(carsleft, cars, myvalue);
  engine::log::debug("carsleft = " + std::to_string(carsleft) + "  cars = " + std::to_string(cars) +
                     "   myvalue = " + std::to_string(static_cast<int>(myvalue)));
  engine::send(camera1.get(), msg::PlayRaceEndSound);
  engine::send(CarDeck.get(), msg::RemoveUI);
  if (engine::AudioSource* audio = own_audio()) audio->stop();
  if (engine::GameObject* fw = FinishFireWorks.get()) fw->set_active(true);
  if (engine::AudioSource* audio = own_audio()) audio->play_one_shot(FinishFireWorksSND);
  // Must follow the new myvalue: 9 of 10 cars give 90 per cent, which is 2 stars.
  const int stars = career::stars_for(myvalue);
  engine::send(CarDeck.get(), msg::GameWon, stars);
  myvalueconverted = stars;
}

// A kinematic body no longer answers to gravity or collisions, so the truck stays where it
// stopped.
void CarNewEvent::freeze() {
  if (engine::Rigidbody* body = game_object().get_component<engine::Rigidbody>()) {
    body->set_is_kinematic(true);
    body->set_velocity(engine::Vec3(0));
  }
}

engine::Routine CarNewEvent::DoFinishStuff() {
  finish_first_step();
  co_await engine::wait_seconds(2);
  if (engine::AudioSource* crowd = AudienceAudio.get()) crowd->stop();
  if (engine::AudioSource* audio = own_audio()) audio->play_one_shot(scorecount);
  engine::send(CarDeck.get(), msg::ShowGameOverBack);
  // Only a race arena freezes the truck and switches the component off; elsewhere both carry on
  // after the results are shown.
  if (race_arena()) {
    freeze();
    co_await engine::wait_seconds(1);
    set_enabled(false);
  }
}

engine::Routine CarNewEvent::FreeStyleFinish() {
  finish_first_step();
  co_await engine::wait_seconds(2);
  if (engine::AudioSource* crowd = AudienceAudio.get()) crowd->stop();
  if (engine::AudioSource* audio = own_audio()) audio->play_one_shot(scorecount);
  engine::send(CarDeck.get(), msg::ShowGameOverBack);
  // The truck keeps moving for this extra second, so it freezes 3 seconds after the finish,
  // against 2 in DoFinishStuff.
  co_await engine::wait_seconds(1);
  freeze();
  co_await engine::end_of_frame();
  set_enabled(false);
}

// ---- the wreck's differences

void CarNewEvent::wreck_begin() {
  // RaceDone stays false here, unlike in the base version; a later finish is refused because
  // start_wreck has already taken the end.
  switch_off(RotateTruckSprite);
  switch_off(RotateTruckSprite2);
}

void CarNewEvent::wreck_saved() {
  // Replaces the stored amount with the event truck's own Cash, as it stands after
  // "DisableWheelsFlyStuff" was sent.
  engine::prefs().set_int(keys::MyCash, Cash);
  if (auto* services = game_services()) services->report_score("QTVScore", Cash);
}

}  // namespace game
