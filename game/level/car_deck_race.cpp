// CarDeck's race work: the opponent's choice and tuning, the countdown and the start, the
// opponent's finish, the rubber band, the level clocks and the race camera's opening views.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/cameras/tork_camera.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

namespace {
// std::to_string gives six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5". For 300 the
// search for a non-zero character stops at the dot, which keeps the whole part's zeros, and the
// bare dot is then dropped to give "300".
std::string num(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

// CurrentState has to be set first, because the preference key for DifLevel is built from it. The
// choice is then made from that level, the player's level and the tutorial flag, and
// apply_opponent carries it out.
void CarDeck::SetCars() {
  engine::Prefs& prefs = engine::prefs();
  CurrentState = handoff::SellectControlDeck::CurrentState;
  DifLevel = prefs.get_int(keys::DifLevel(current_mode(), CurrentState));
  const int pl = prefs.get_int(keys::PlayerLevel);
  if (Tork_CarControllerV3* ai = AICarController.get()) AICarPos = &ai->game_object();
  apply_opponent(race::choose(DifLevel, pl, IsTutorial, race_draw));
}

// The choice is stored in the preferences as well as in the field. Empty slots in AICars are
// skipped, the body at the chosen index is switched on and the others are destroyed, so a
// different opponent cannot be picked from this list afterwards.
void CarDeck::apply_opponent(const race::Choice& choice) {
  AiCurCar = choice.truck;
  engine::prefs().set_int(keys::AiCurCar, AiCurCar);
  Tork_CarControllerV3* ai = AICarController.get();
  for (std::size_t i = 0; i < AICars.size(); ++i) {
    engine::GameObject* body = AICars[i].get();
    if (!body) continue;
    if (static_cast<int>(i) == AiCurCar)
      body->set_active(true);
    else
      engine().destroy(body);
  }
  if (ai) {
    // When there is no tuning for the choice, the controller keeps the figures it already has. The
    // log line below prints whatever is in force either way.
    if (const auto t = race::tuned(choice)) {
      ai->engineTorque = t->engineTorque;
      ai->minEngineRPM = t->minEngineRPM;
      ai->maxEngineRPM = t->maxEngineRPM;
      ai->brakeTorque = t->brakeTorque;
      ai->maxspeed = t->maxspeed;
    }
    engine::log::debug("AICarNumbers: AiCurCar: " + std::to_string(AiCurCar) + " maxspeed: " + num(ai->maxspeed) +
                       " maxEngineRPM: " + num(ai->maxEngineRPM) + " engineTorque: " + num(ai->engineTorque) +
                       " brakeTorque: " + num(ai->brakeTorque) + " minEngineRPM: " + num(ai->minEngineRPM));
  }
}

void CarDeck::StartRaceCounting() {
  if (engine::AudioSource* a = MyAudio.get()) {
    a->stop();
    a->set_volume(1);
  }
  if (Tork_Camera* cam = RaceCamera.get()) cam->game_object().set_active(false);
  show(MyWheelCam, true);
  for (std::size_t i = 0; i < DashToDisable.size(); ++i) {
    // These four places in DashToDisable stay hidden in an arena, so the order of that list
    // matters.
    const bool hidden_in_arena = i == 2 || i == 3 || i == 4 || i == 7;
    show(DashToDisable[i], !(IsArena && hidden_in_arena));
  }
  if (race_arena()) {
    show(CarsLeftLabel, true);
    // Only gates 0 and 1 show at first. PassedGate reveals later ones, two ahead of the player.
    for (std::size_t i = 0; i < Gates.size(); ++i) show(Gates[i], i < 2);
  }
  start_routine("CountDown", CountDown());
}

// Three waits of 3 seconds put StartRace 9 seconds after the first beep. Each pause hands control
// back to the engine, so objects are looked up again after it instead of being held across it.
engine::Routine CarDeck::CountDown() {
  auto beep = [this](const Clip& clip) {
    if (engine::AudioSource* a = MyAudio.get()) a->play_one_shot(clip);
  };
  beep(RaceCountSound);
  if (engine::ui::Label* l = RaceStartCounter.get()) l->game_object().set_active(true);
  if (Tork_CarControllerV3* ai = AICarController.get()) ai->KillOrStartEngine();
  if (TorkCarControllerV2* car = CarController.get()) car->KillOrStartEngine();
  co_await engine::wait_seconds(3);

  if (race_arena()) show(RedLight, false);
  // The freeze falls in the same step that puts up "2", since there is no wait between them. This
  // routine does not set either time value back.
  if (IsTutorial && CurTutorial == 2) {
    engine::Time::set_time_scale(0);
    engine::Time::set_fixed_delta_time(0);  // pauses physics
    engine::log::debug(std::string("Istuotorial: ") + (IsTutorial ? "True" : "False"));
  }
  set_label(RaceStartCounter, "2");
  beep(RaceCountSound);
  co_await engine::wait_seconds(3);

  if (race_arena()) show(YellowLight, false);
  set_label(RaceStartCounter, "1");
  beep(RaceCountSound);
  co_await engine::wait_seconds(3);

  // The light objects work in reverse: RedLight is hidden at "2" and YellowLight at "1", then both
  // return as GreenLight is hidden for "GO".
  if (race_arena()) {
    show(RedLight, true);
    show(YellowLight, true);
    show(GreenLight, false);
  }
  set_label(RaceStartCounter, "GO");
  if (engine::ui::Label* l = RaceStartCounter.get()) l->color = engine::Color(0, 1, 0, 1);
  beep(RaceCountSound2);
  // Called before the last wait, so the trucks can move while "GO" is still on screen for its
  // second.
  StartRace();
  co_await engine::wait_seconds(1);
  set_label(RaceStartCounter, "");
}

// Gears go back to 0 before control is given. Setting RaceStarted is what lets fixed_update run
// the rubber band, and the opponent needs CanMove as well as canControl.
void CarDeck::StartRace() {
  Tork_CarControllerV3* ai = AICarController.get();
  TorkCarControllerV2* car = CarController.get();
  if (car) car->currentGear = 0;
  if (ai) ai->currentGear = 0;
  if (engine::AudioSource* a = MyAudio.get()) {
    a->set_volume(0.3f);
    a->set_loop(true);
    a->play();
  }
  RaceStarted = true;
  if (!IsArena)
    if (engine::ImageEffect* blur = CurBlurEffect.get()) blur->set_enabled(true);
  if (ai) {
    ai->runEngineAtAwake = true;
    ai->engineRunning = true;
    ai->canControl = true;
    ai->CanMove = true;
  }
  if (car) {
    car->runEngineAtAwake = true;
    car->engineRunning = true;
    car->canControl = true;
  }
  // Zero point for the level clock: clock_frame measures elapsed time from here.
  curseconds = engine::Time::time();
}

void CarDeck::AIFinished() {
  // A place already recorded is kept; only 0 becomes 1. This and the reset of RaceStarted, which
  // stops the rubber band, run on every call.
  if (PlayerPos == 0) PlayerPos = 1;
  RaceStarted = false;
  // A second "Finish" entry (the trigger is crossed twice) must not give the player another 30 s.
  if (ai_finished_) return;
  ai_finished_ = true;
  if (!Smashed) {
    show(CurTime, true);
    curseconds = engine::Time::time();
  }
}

// In a race the clock stands still until CurTime is visible, which AIFinished brings about while
// also moving the zero point. In other modes it runs from the first frame.
void CarDeck::clock_frame() {
  if (Smashed) return;
  if (IsRacing && !(CurTime && CurTime->game_object().active_in_hierarchy())) return;
  // The step takes total time since curseconds, not the frame's length: with curseconds at 100 and
  // the time at 112.5 it gets 12.5.
  clock.step(engine::Time::time() - static_cast<double>(curseconds));
  seconds = clock.seconds;
  secondsconverted = clock.secondsconverted;
  minutes = clock.minutes;
  hours = clock.hours;
  const race::ClockKind kind = IsRacing             ? race::ClockKind::Race
                               : free_style_arena() ? race::ClockKind::FreeStyle
                                                    : race::ClockKind::Career;
  const race::ClockView v = race::clock_view(kind, clock);
  set_label(CurTime, v.text);
  if (v.red) {
    if (engine::ui::Label* l = CurTime.get()) l->color = engine::Color::red();
    if (engine::Animator* a = CurTimeAnimator.get()) a->set_enabled(true);
  }
  if (v.end) {
    // Set before the message goes out, so that later frames return early and do not send it again.
    Smashed = true;
    if (engine::GameObject* p = Player.get())
      p->send(kind == race::ClockKind::FreeStyle ? msg::FinishFreeStyleArena : msg::Detonate);
  }
}

void CarDeck::update() {
  if (Smashed) return;
  clock_frame();
  if (IsArena) {
    const std::string gates = std::to_string(GatesNumber);
    // The label keeps the logical text and shapes it when drawn (`GatesInArabic` is that shape).
    if (IsArabic)
      set_label(CarsLeftLabel, std::string(race::kGatesArabic) + "/" + gates, true);
    else
      set_label(CarsLeftLabel, "Gates Remaining/" + gates);
  }
  // Tested a second time because clock_frame may have just ended the level; the banner queue then
  // stays as it is.
  if (Smashed) return;
  banner_frame();
}

void CarDeck::fixed_update() {
  if (IsRacing && RaceStarted) rubber_band();
}

void CarDeck::rubber_band() {
  Tork_CarControllerV3* ai = AICarController.get();
  if (!ai) return;
  engine::Rigidbody* body = ai->rigid.get();
  if (!body) return;
  const engine::Transform& t = ai->transform();
  const engine::Vec3 pos = t.position();
  const engine::Vec3 fwd = t.forward();
  if (IsArena) {
    // Not while it backs out by its own stuck rule: a forward kick would throw it back into what
    // it is backing away from, every step, and hold it there for good.
    const bool backing_out = ai->direction == -1;
    if (glm::length(pos - AiLastPos) < 0.2f && !backing_out)
      body->set_velocity(body->velocity() + race::kStuckKick * fwd);
    AiLastPos = pos;
    // GatesNumber counts down, so the subtraction gives the gates the player has passed: 10 in
    // total with 7 left is 3. Without AIPos the opponent counts as having passed no waypoints.
    const int w = AIPos ? AIPos->totalWaypointPassed : 0;
    if (const auto label = race::arena_position(CurrentState, w, TotalGates - GatesNumber)) set_label(Cash, *label);
    return;
  }
  // Both pushes go along its forward, so only while it faces down the track: turned round (a ramp
  // can spin it) a push throws it back, it falls further behind, and every step pushes it again.
  const bool down_the_track = fwd.z > 0;
  if (PlayerTransform && down_the_track) {
    // Positive when the player is ahead along z: player at 120 and opponent at 100 gives 20.
    const float d = PlayerTransform->position().z - pos.z;
    const float dv = race::rubber_band(d, body->velocity().z, RacingCarsDifference);
    if (dv != 0) body->set_velocity(body->velocity() + fwd * dv);
  }
  if (race::stuck(pos.z - AiLastPos.z) && down_the_track) body->set_velocity(body->velocity() + race::kStuckKick * fwd);
  // Updated on every step, pushed or not, and only after the stuck test, which needs the previous
  // step's position.
  AiLastPos = pos;
}

// CountDownStarted is tested after the wait, so a countdown that begins during that second keeps
// its own view.
engine::Routine CarDeck::ChangeCameraToCenimatic() {
  co_await engine::wait_seconds(1);
  if (!CountDownStarted)
    if (Tork_Camera* cam = RaceCamera.get()) cam->ChangeCamera(CameraMode::CINEMATIC);
}

// Same delay and late test as the cinematic change, so the two differ only in the mode they ask
// for.
engine::Routine CarDeck::ChangeCameraToFPS() {
  co_await engine::wait_seconds(1);
  if (!CountDownStarted)
    if (Tork_Camera* cam = RaceCamera.get()) cam->ChangeCamera(CameraMode::FPS);
}

}  // namespace game
