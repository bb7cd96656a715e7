// Car's end of the level: the finish tally (trigger "Finish") and the wreck ("Detonate" or lying
// tipped over too long), timed routines on game time. Each runs once and the first shuts out the
// other: a second finish would report and pay the bonus twice, a wreck after the finish would
// store the cash under a burning truck, a second wreck would light a second fire.
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/truck/car.hpp"
#include "game/truck/car_new_rules.hpp"

namespace game {

namespace {
engine::services::GameServices* game_services() { return engine::services::current().game.get(); }

constexpr float kRowWait = 0.5f;  // seconds between results rows
constexpr float kFireLift = 0.847f;
constexpr float kWreckSlowMotion = 0.3f;
}  // namespace

void Car::Detonate() {
  if (end_ != End::None) return;
  end_ = End::Wreck;
  start_routine("Detonate", DetonateRoutine());
}

engine::Routine Car::FinishTally() {
  if (const auto n = older::level_number(engine().scene_name()))
    if (auto* services = game_services()) services->report_achievement("QTVLevel" + std::to_string(*n), 100);
  if (engine::AudioSource* a = audio()) {
    a->stop();
    a->play_one_shot(FinishFireWorksSND);
  }
  if (engine::ParticleEmitter* fireworks = FinishFireWorks.get()) fireworks->emit_now();
  co_await engine::wait_seconds(1);

  auto row = [this](std::string_view message) {
    if (engine::AudioSource* a = audio()) a->play_one_shot(scorecount);
    (void)message;
  };
  row(msg::ShowGameOverBack);
  engine::send(CarDeck.get(), msg::ShowGameOverBack);
  co_await engine::wait_seconds(kRowWait);
  row(msg::ShowCarsDestroyed);
  engine::send(CarDeck.get(), msg::ShowCarsDestroyed, carsleft);
  co_await engine::wait_seconds(kRowWait);
  row(msg::ShowCashEarned);
  engine::send(CarDeck.get(), msg::ShowCashEarned, CashEarned);
  co_await engine::wait_seconds(kRowWait);
  row(msg::ShowTotalTime);
  engine::send(CarDeck.get(), msg::ShowTotalTime);
  co_await engine::wait_seconds(kRowWait);
  row(msg::GameWon);

  const older::Grade g = older::finish_grade(carsleft, cars, clock);
  engine::send(CarDeck.get(), msg::ShowBonus, g.bonus);
  Cash = career::add_whole(Cash, g.bonus);
  if (auto* services = game_services()) services->report_score("QTVScore", Cash);
  myvalue = static_cast<float>(g.myvalue);
  engine::log::debug("carsleft = " + std::to_string(carsleft) + "  cars = " + std::to_string(cars) +
                     "   myvalue = " + std::to_string(g.myvalue));
  engine::send(CarDeck.get(), msg::GameWon, g.stars);
  engine::send(camera1.get(), msg::TotalDamage, 0);
  engine::log::debug("myvalueconverted in Car = 0");
  brake = motor = 0;
  co_await engine::end_of_frame();

  set_enabled(false);
  if (engine::Rigidbody* b = body()) b->set_is_kinematic(true);
  handbrake = 1;
}

engine::Routine Car::DetonateRoutine() {
  engine::prefs().set_int(keys::MyCash, Cash);
  if (auto* services = game_services()) services->report_score("ZLRScore", Cash);
  engine::send(camera1.get(), msg::LookAtMe);
  if (engine::AudioSource* a = audio()) {
    a->stop();
    a->play_one_shot(carexplode);
  }
  if (engine::GameObject* cam = camera1.get())
    if (auto* a = cam->get_component<engine::AudioSource>()) a->stop();
  brake = motor = 0;
  set_enabled(false);
  co_await engine::wait_seconds(0.5f);

  if (engine::AudioSource* a = audio()) {
    if (!a->is_playing()) {
      a->set_clip(carburning);
      a->set_loop(true);
      a->play();
    }
  }
  engine::Transform& t = transform();
  if (carfire) engine().instantiate(carfire, t.position() + engine::math::kUp * kFireLift, t.rotation(), &t);
  engine::Time::set_time_scale(kWreckSlowMotion);
  co_await engine::wait_seconds(2);

  if (engine::Rigidbody* b = body()) b->set_is_kinematic(true);
  handbrake = 1;
  engine::send(camera1.get(), msg::rotate);
}

}  // namespace game
