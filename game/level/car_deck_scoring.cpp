// CarDeck's play-time messages: the stunt, race-judging, smash, cash, course, boost and display
// messages, the stunt banner with its queue, and the free-style points.
#include "game/level/car_deck.hpp"

#include "engine/core/log.hpp"
#include "game/level/level_setup.hpp"

namespace game {

using level::BannerKind;

bool CarDeck::banner_up() const {
  const engine::GameObject* header = WheelyHeader.get();
  return header && header->active_in_hierarchy();
}

void CarDeck::show_banner(const std::string& text, bool arabic) {
  show(WheelyHeader, true);
  set_label(WheelyLabel, text, arabic);
  if (engine::Animator* a = WheelyAnimator.get()) a->play("WheelyAnim");
}

void CarDeck::show_or_queue(BannerKind kind, int air_value, bool english_only) {
  const bool arabic = IsArabic && !english_only;
  if (auto text = banner.show_or_queue(kind, banner_up(), engine::Time::time(), arabic, air_value))
    show_banner(*text, arabic);
}

void CarDeck::score_points(int k) {
  if (!free_style_arena()) return;
  Points = level::add_saturating(Points, k);
  set_label(Cash, std::to_string(Points) + "/" + std::to_string(RequiredPoints));
  if (engine::Animator* a = PointsAnimator.get()) a->play("EarnPopUp");
  if (engine::AudioSource* audio = MyAudio.get()) audio->play_one_shot(PointsSound);
}

void CarDeck::banner_frame() {
  const level::BannerQueue::Frame f = banner.frame(engine::Time::time(), banner_up(), IsArabic);
  if (f.hide) show(WheelyHeader, false);
  if (f.show) show_banner(*f.show, IsArabic);
}

// ---- stunts: banner, then tally, then points; nothing once the level has ended

void CarDeck::FrontWheely(float Val) {
  if (Smashed) return;
  show_or_queue(BannerKind::FrontWheelie);
  tally.FrontWheely(Val);
  score_points(2);
}

void CarDeck::BackWheely(float Val) {
  if (Smashed) return;
  show_or_queue(BannerKind::BackWheelie);
  tally.BackWheely(Val);
  score_points(2);
}

void CarDeck::LeftSideWheely(float Val) {
  if (Smashed) return;
  show_or_queue(BannerKind::SideWheelie);
  tally.LeftSideWheely(Val);
  score_points(2);
}

void CarDeck::WheelTearing(float Val) {
  if (Smashed) return;
  show_or_queue(BannerKind::WheelTearing);
  tally.WheelTearing(Val);
  score_points(1);
}

void CarDeck::Airborne(int Val) {
  if (Smashed) return;
  show_or_queue(BannerKind::Airborne, Val);
  tally.Airborne(Val);
  score_points(1);
}

void CarDeck::Flip() {
  if (Smashed) return;
  show_or_queue(BannerKind::Flip);
  tally.Flip();
  score_points(3);
}

void CarDeck::BackFlip() {
  if (Smashed) return;
  show_or_queue(BannerKind::BackFlip);
  tally.BackFlip();
  score_points(3);
}

void CarDeck::Spinning() {
  if (Smashed) return;
  show_or_queue(BannerKind::Donuts);
  tally.Spinning();
  score_points(1);
}

void CarDeck::AirSpinning() {
  if (Smashed) return;
  show_or_queue(BannerKind::AirSpin);
  tally.AirSpinning();
  score_points(1);
}

void CarDeck::CarTotalDamage() {
  if (Smashed) return;
  show_or_queue(BannerKind::TotalDamage);
}

// ---- race judging: counted after the end too

void CarDeck::PerfectStartRacing() {
  show_or_queue(BannerKind::PerfectStart);
  tally.PerfectStartRacing();
}

void CarDeck::BadStartRacing() { show_or_queue(BannerKind::BadStart); }

void CarDeck::PerfectTakeOff() {
  show_or_queue(BannerKind::PerfectTakeOff);
  tally.PerfectTakeOff();
}

void CarDeck::PerfectLanding() {
  show_or_queue(BannerKind::PerfectLanding);
  tally.PerfectLanding();
}

void CarDeck::BadTakeOff() {
  show_or_queue(BannerKind::BadTakeOff);
  tally.BadTakeOff();
}

void CarDeck::BadLanding() {
  show_or_queue(BannerKind::BadLanding);
  tally.BadLanding();
}

// ---- smashes, cash and the course

void CarDeck::SmashedCar(int val) {
  if (!IsArena) carsleft = level::add_saturating(carsleft, 1);
  // A crushed car counts here and, from 6 up, once more as a torn wheel.
  tally.Smashed(val);
  if (val >= 6) WheelTearing(static_cast<float>(val));
}

void CarDeck::SmashedParts(int val) { tally.Smashed(val); }

void CarDeck::GotCash(int val) {
  EarnedCoins = level::add_saturating(EarnedCoins, val);
  if (race_arena())
    if (level::CoinChain* coins = CoinControl.get()) coins->CollectedCoin();
}

void CarDeck::PassedGate() {
  if (!race_arena()) return;
  GatesNumber = level::add_saturating(GatesNumber, -1);
  const int g = GatesNumber;
  if (g >= 2) {
    // The gate two ahead of the one just passed; gates 0 and 1 show from the countdown. A scene
    // with fewer gates than its count has nothing at that place to show.
    const long long at = static_cast<long long>(Gates.size()) - g + 1;
    if (at >= 0 && at < static_cast<long long>(Gates.size())) show(Gates[static_cast<std::size_t>(at)], true);
  }
  if (engine::AudioSource* audio = MyAudio.get()) {
    if (g >= 1) {
      audio->play_one_shot(PassedGateSound);
    } else {
      audio->play_one_shot(PassedGateEndSound);
    }
  }
}

void CarDeck::carsCount(int val) {
  cars = val;
  engine::log::debug("cars counts: " + std::to_string(val));
}

// ---- boost and display

void CarDeck::BoostOn() { show(BoostParticles, true); }

void CarDeck::BoostOff() { show(BoostParticles, false); }

void CarDeck::RemoveBoostPurchase() { show(BoostPurchaseButton, false); }

void CarDeck::RemoveUI() {
  engine::log::debug("Removing UI");
  RaceStarted = false;
  show(BoostPurchaseButton, false);
  show(BoostOwnedAmount, false);
  show(CameraButton, false);
  show(CarsLeftLabel, false);
  for (const Object& o : DashToDisable) show(o, false);
}

void CarDeck::DisableWheelsFlyStuff() {
  BoostOff();
  show(BoostPurchaseButton, false);
  for (const Object& o : DashToDisable) show(o, false);
  Smashed = true;
  Won = false;
  hide_play_display();
  for (const Object& o : WheelsToDisable) show(o, false);
  throw_stuff_to_fly();
}

void CarDeck::hide_play_display() {
  show(CameraButton, false);
  show(CarsLeftLabel, false);
  show(CurTime, false);
  show(Cash, false);
  show(Stars, false);
}

// ---- the older truck's end tally

void CarDeck::ShowCarsDestroyed(int val) {
  set_label(GameOverCarsDestroyed, std::to_string(val));
  show(GameOverCarsDestroyed, true);
}

void CarDeck::ShowCashEarned(int) {}

void CarDeck::ShowTotalTime() {}

void CarDeck::ShowBonus(int val) {
  set_label(GameOverBonus, std::to_string(val));
  show(GameOverBonus, true);
}

// ---- shift and start judging that nothing sends

void CarDeck::PerfectStart(int val) {
  tally.PerfectStart(val);
  if (!Smashed) show_or_queue(BannerKind::PerfectStart, 0, true);
}

void CarDeck::PerfectShifts(int Val) {
  if (Smashed) return;
  // No queue flag of its own: while another banner is up this one is dropped.
  show_or_queue(BannerKind::PerfectShift, 0, true);
  tally.PerfectShifts(Val);
}

void CarDeck::GoodShifts(float Val) {
  if (Smashed) return;
  show_or_queue(BannerKind::GoodShift, 0, true);
  tally.GoodShifts(Val);
}

}  // namespace game
