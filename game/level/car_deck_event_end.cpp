// CarDeckEvent's end of the level: "RemoveUI" settles the race and counts the win, "GameWon" the
// stars and the first offer, "ShowGameOverBack" the payout, a wreck's "DisableWheelsFlyStuff" and
// "GameOver" the lost prize (never more than the cash held); the video offer pays once a level;
// the navigation loads at once.
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/screen_fader.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"
#include "game/level/car_deck_event.hpp"
#include "game/level/level_end.hpp"
#include "game/level/level_setup.hpp"
#include "game/level/offer_rules.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

namespace {

using engine::services::ShowResult;

constexpr float kRowStep = 0.5f;     // seconds of game time between results rows
constexpr float kBackToMenu = 2.0f;  // seconds `HeadBacktoMenu` waits

void play_once(const CarDeck::Audio& audio, const CarDeck::Clip& clip) {
  if (engine::AudioSource* a = audio.get()) a->play_one_shot(clip);
}

engine::services::GameServices* game_services() { return engine::services::current().game.get(); }

void load_now(engine::Engine& e, std::string_view scene) { e.load_scene(scene); }

}  // namespace

// ---- the finish

void CarDeckEvent::RemoveUI() {
  engine::log::debug("Removing UI");
  Smashed = true;
  finished_ = true;
  show(WheelyHeader, false);
  if (IsRacing) {
    const int p = PlayerPos;
    PlayerPos = p + 1;
    if (p == 0) {
      SetWinning();
      set_label(RaceResult, "Won");
    } else {
      set_label(RaceResult, "Lost");
      GameLost();
    }
  } else {
    SetWinning();
  }
  show(BoostPurchaseButton, false);
  show(BoostOwnedAmount, false);
  show(CameraButton, false);
  for (const Object& o : DashToDisable) show(o, false);
}

void CarDeckEvent::SetWinning() {
  engine::prefs().set_bool(keys::CityWonGame(CurrentState, CurrentClass), true);
  Won = true;
  count_the_win();
}

void CarDeckEvent::GameLost() {
  set_label(RaceResult, "You Lost");
  Won = false;
  if (engine::ui::Label* prize = PrizeLabel.get()) prize->color = engine::Color::red();
  set_label(PrizeLabel, "-" + std::to_string(CurPrize));
  set_label(OfferLabel, "Don't Lose Prize");
  set_label(OfferRewardLabel, "$" + std::to_string(CurPrize));
}

void CarDeckEvent::GameDraw() { set_label(RaceResult, "A Draw"); }

// The opponent crossed "Finish" first: the player's finish then loses the race.
void CarDeckEvent::AIFinished() {
  if (PlayerPos == 0) PlayerPos = 1;
}

void CarDeckEvent::open_offer_if_ready() {
  if (offer_ready()) open_offer();
}

void CarDeckEvent::GameWon(int stars) {
  for (const Object& o : DashToDisable) show(o, false);
  myvalueconverted = stars;
  show(CameraButton, false);
  show(CarsLeftLabel, false);
  show(CurTime, false);
  show(Cash, false);
  engine::log::debug("myvalueconverted = " + std::to_string(stars));
  static constexpr const char* kStarSprites[] = {"1Star", "2Stars", "3Stars"};
  if (stars >= 1 && stars <= 3)
    if (engine::ui::Sprite* s = StarsSprite.get()) s->set_sprite_name(kStarSprites[stars - 1]);
  play_once(MyAudio, starssnd);
  show(Stars, true);
  open_offer_if_ready();
}

// ---- the wreck

void CarDeckEvent::DisableWheelsFlyStuff() {
  BoostOff();
  show(BoostPurchaseButton, false);
  show(BoostOwnedAmount, false);
  for (const Object& o : DashToDisable) show(o, false);
  Smashed = true;
  Won = false;
  hide_play_display();
  for (const Object& o : WheelsToDisable) show(o, false);
  for (const auto& wheel : WheelCollidersToDisable)
    if (engine::WheelCollider* w = wheel.get()) w->set_enabled(false);
  if (TorkCarControllerV2* drive = CarController.get()) drive->set_enabled(false);
}

void CarDeckEvent::GameOver() {
  if (lost_ || payout_started_) return;  // a second "GameOver" takes nothing more
  lost_ = true;
  for (const Object& o : DashToDisable) show(o, false);
  Won = false;
  Smashed = true;
  set_label(OfferLabel, "Don't Lose Prize");
  set_label(OfferRewardLabel, "$" + std::to_string(CurPrize));
  // The prize is lost, but never more than the cash held.
  cash = level::storable_balance(static_cast<long long>(cash) - std::min(std::max(cash, 0), std::max(CurPrize, 0)));
  engine::prefs().set_int(keys::MyCash, cash);
  if (engine::AudioSource* a = MyAudio.get()) a->stop();
  show(GameOverSprite, true);
  hide_play_display();
  show(WheelyHeader, false);
  show(BoostPurchaseButton, false);
  open_offer_if_ready();
}

// ---- the payout

void CarDeckEvent::ShowGameOverBack() {
  if (payout_started_) return;
  payout_started_ = true;
  show(GameOverBack, true);
  start_routine("StartGameWonSequence", StartGameWonSequence());
}

void CarDeckEvent::pay_payout(const level::Payout& p) {
  if (payout_paid_) return;
  payout_paid_ = true;
  // "GotCash" has already put the coins into the cash; the rows show them once more.
  cash = level::storable_balance(static_cast<long long>(cash) + p.total() - EarnedCoins);
  engine::prefs().set_int(keys::MyCash, cash);
  if (auto* services = game_services()) services->report_score("DBXScore", cash);
  payout_summed(p.total());  // a won level's video that finished before now is paid here
}

engine::Routine CarDeckEvent::StartGameWonSequence() {
  const level::Payout p = current_payout();
  pay_payout(p);
  play_once(MyAudio, starssnd);
  show(Stars, true);

  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    co_await engine::wait_seconds(kRowStep);
    show_payout_row(p.rows[i], i);
  }

  if (!video_paid_) open_offer_if_ready();
  if (auto* services = game_services())
    for (const std::string& id : level::event_city_achievements(tally)) services->report_achievement(id, 100);
}

// ---- the offer

void CarDeckEvent::ShowAds() {
  engine::services::VideoAds* video = engine::services::current().video.get();
  if (video && video->is_ready(engine::services::kRewardedPlacement)) {
    show_rewarded_video(*video);
  } else if (video && video->is_plain_ready()) {
    video->show_plain();
  }
  show(OfferPanel, false);
}

void CarDeckEvent::credit(int amount) {
  cash = level::storable_balance(static_cast<long long>(cash) + amount);
  engine::prefs().set_int(keys::MyCash, cash);
  EarnedCash = level::add_saturating(EarnedCash, amount);
  refresh_total();
}

void CarDeckEvent::HandleShowResult(ShowResult result) {
  if (!video_finished(result)) return;  // nothing paid, no scene change
  if (video_paid_) return;              // one reward a level
  video_paid_ = true;
  if (!Won) {
    if (engine::ui::Label* prize = PrizeLabel.get()) prize->color = engine::Color::white();
    set_label(PrizeLabel, std::to_string(CurPrize));
    credit(std::max(CurPrize, 0));
    return;
  }
  // A won level pays its total once more: known once the payout's step 0 has summed it.
  const std::optional<int> amount = level::video_prize({true, CurPrize, payout_total_});
  if (amount) {
    credit(*amount);
  } else {
    video_owed_ = true;
  }
}

void CarDeckEvent::RemovePanel() {
  show(OfferPanel, false);
  if (engine::GameObject* camera = Camera.get()) camera->send(msg::ResumeAudio);
  if (engine::AudioSource* a = MyAudio.get()) a->play();
  // A quick no before the payout keeps the level's earnings and its prize.
  if (finished_) pay_payout(current_payout());
  load_now(engine(), level::menu_target(GoToLevelUpScene));
}

// ---- navigation, at once

void CarDeckEvent::Menu() {
  engine::Time::set_time_scale(1);
  load_now(engine(), GoToLevelUpScene ? scene::LevelUp : scene::SellectEvent);
}

void CarDeckEvent::Restart() {
  engine::Time::set_time_scale(1);
  engine().load_scene(engine().scene_index());
}

void CarDeckEvent::GoToMenuAfterTutorial() {
  for (const Object& o : DashToDisable) show(o, false);
  start_routine("HeadBacktoMenu", HeadBacktoMenu());
}

engine::Routine CarDeckEvent::HeadBacktoMenu() {
  if (engine::GameObject* camera = Camera.get()) camera->send(msg::ResumeAudio);
  if (engine::AudioSource* a = MyAudio.get()) a->play();
  set_label(LosingAmountLabel, "- $0");
  co_await engine::wait_seconds(kBackToMenu);
  load_now(engine(), level::menu_target(GoToLevelUpScene));
}

}  // namespace game
