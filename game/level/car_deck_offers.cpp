// CarDeck's buttons and the routines that follow the end of a level: the rewarded-video offer,
// the restart and menu offers, the boost bought in the level, the camera buttons and the scene
// changes. A rewarded video pays only when it reports finished; an offer never takes more cash
// than is held and gives back exactly what it took. The rules are in offer_rules.hpp.
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/screen_fader.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_end.hpp"
#include "game/level/level_setup.hpp"
#include "game/level/offer_rules.hpp"

namespace game {

namespace {

using engine::services::ShowResult;

constexpr float kLoadWait = 0.5f;    // seconds from the tap to the load, without a fade
constexpr float kBackToMenu = 1.5f;  // seconds `HeadBacktoMenu` waits
constexpr float kOfferText = 0.1f;   // seconds before the offer's text changes
constexpr float kSmashedClear = 0.5f;

void play_once(const CarDeck::Audio& audio, const CarDeck::Clip& clip) {
  if (engine::AudioSource* a = audio.get()) a->play_one_shot(clip);
}

void play(const CarDeck::Audio& audio) {
  if (engine::AudioSource* a = audio.get()) a->play();
}

void send_to(const CarDeck::Object& target, std::string_view message) {
  if (engine::GameObject* o = target.get()) o->send(message);
}

}  // namespace

// ---- the offer panel

void CarDeck::ShowAds() {
  // Without a network there is no video to watch; a plain video reports no result, so it could
  // never pay: either way the panel stays until its no button.
  if (!CanPurchase || video_started_) return;
  engine::services::VideoAds* video = engine::services::current().video.get();
  if (!video || !video->is_ready(engine::services::kRewardedPlacement)) return;
  video_started_ = true;
  show(OfferPanel, false);
  show_rewarded_video(*video);
}

void CarDeck::show_rewarded_video(engine::services::VideoAds& video) {
  engine::Ref<CarDeck> self(this);
  video.show(engine::services::kRewardedPlacement, [self](ShowResult result) {
    if (CarDeck* deck = self.get()) deck->HandleShowResult(result);
  });
}

bool CarDeck::video_finished(ShowResult result) {
  show(OfferPanel, false);
  switch (result) {
    case ShowResult::Failed:
      engine::log::error("The ad failed to be shown.");
      return false;
    case ShowResult::Skipped:
      engine::log::debug("The ad was skipped before reaching the end.");
      return false;
    case ShowResult::Finished:
      break;
  }
  engine::log::debug("The ad was successfully shown.");
  show(CoinsEffect, true);
  return true;
}

void CarDeck::HandleShowResult(ShowResult result) {
  if (!video_finished(result)) {
    start_routine("HeadBacktoMenu", HeadBacktoMenu());
    return;
  }
  const bool won_race = IsRacing && Won;
  const std::optional<int> amount = level::video_prize({won_race, CurPrize, payout_total_});
  if (!amount) {
    video_owed_ = true;  // paid when the payout sums the level's total
    return;
  }
  if (!won_race) {
    set_label(LosingAmountLabel, "0");
    if (IsRacing) {
      if (engine::ui::Label* prize = PrizeLabel.get()) prize->color = engine::Color::white();
      set_label(PrizeLabel, std::to_string(CurPrize));
    }
  }
  credit_video(*amount);
}

void CarDeck::payout_summed(int total) {
  payout_total_ = total;
  if (!video_owed_) return;
  video_owed_ = false;
  credit_video(level::video_prize({true, CurPrize, payout_total_}).value_or(0));
}

void CarDeck::credit_video(int amount) {
  cash = level::add_to_stored_balance(engine::prefs(), keys::MyCash, amount);
  EarnedCash = level::add_saturating(EarnedCash, amount);
  refresh_total();
}

void CarDeck::RemovePanel() {
  show(OfferPanel, false);
  send_to(Camera, msg::ResumeAudio);
  play(MyAudio);
  if (const auto target = level::remove_panel_target(Won, GoToLevelUpScene)) {
    // A no before the results keeps the level's earnings and its prize.
    if (!lost_) pay_payout(current_payout());
    start_routine(std::string(*target), *target == scene::LevelUp ? ShowLevelUp() : ShowSellect2());
  }
}

engine::Routine CarDeck::ChangeOfferText() {
  co_await engine::wait_seconds(kOfferText);
  if (IsRacing && !Won) co_return;  // a lost race keeps "Don't Lose Prize"
  set_label(OfferLabel, IsArabic ? "ضاعف\nالجائزه" : "Double\nPrize?", IsArabic);
}

// ---- the restart and menu offers

void CarDeck::open_money_offer(const Object& panel, MoneyOffer& offer) {
  if (offer.open) return;  // two taps before the panel is up take once
  offer.open = true;
  show(BoostPurchaseButton, false);
  show(panel, true);
  engine::Prefs& prefs = engine::prefs();
  offer.taken = level::offer_take(prefs.get_int(keys::MyCash), CurPrize);
  cash = level::add_to_stored_balance(prefs, keys::MyCash, -offer.taken);
  play_once(MyAudio, CashRegisterSound);
  show(RestartButton, false);
  show(MenuButton, false);
}

bool CarDeck::close_money_offer(const Object& panel, MoneyOffer& offer, bool give_back) {
  const bool was_open = offer.open;
  offer.open = false;
  show(panel, false);
  if (give_back) {
    if (!was_open) return false;  // the yes acts once for each opening
    cash = level::add_to_stored_balance(engine::prefs(), keys::MyCash, offer.taken);
    play_once(MyAudio, CashRegisterSound);
  }
  offer.taken = 0;
  return true;
}

void CarDeck::RestartOffer() { open_money_offer(RestartOfferPanel, restart_offer_); }
void CarDeck::MenuOffer() { open_money_offer(MenuOfferPanel, menu_offer_); }

void CarDeck::RestartOfferYes() {
  if (close_money_offer(RestartOfferPanel, restart_offer_, true)) start_routine("ShowRestartLevel", ShowRestartLevel());
}

void CarDeck::RestartOfferNo() {
  close_money_offer(RestartOfferPanel, restart_offer_, false);
  start_routine("ShowRestartLevel", ShowRestartLevel());
}

void CarDeck::MenuOfferYes() {
  if (close_money_offer(MenuOfferPanel, menu_offer_, true)) start_routine("ShowMenu", ShowMenu());
}

void CarDeck::MenuOfferNo() {
  close_money_offer(MenuOfferPanel, menu_offer_, false);
  start_routine("ShowMenu", ShowMenu());
}

// ---- navigation

void CarDeck::start_menu_or_level_up() {
  if (GoToLevelUpScene) {
    start_routine("ShowLevelUp", ShowLevelUp());
  } else {
    start_routine("ShowMenu", ShowMenu());
  }
}

void CarDeck::Menu() { start_menu_or_level_up(); }
void CarDeck::Restart() { start_routine("ShowRestartLevel", ShowRestartLevel()); }
void CarDeck::LoadSellect2() { start_routine("ShowSellectTether", ShowSellectTether()); }

void CarDeck::GoToMenuAfterTutorial() {
  for (const Object& o : DashToDisable) show(o, false);
  start_routine("HeadBacktoMenu", HeadBacktoMenu());
}

engine::Routine CarDeck::ShowMenu() { return engine::ui::fade_and_load(std::string(scene::Menu)); }
engine::Routine CarDeck::ShowLevelUp() { return engine::ui::fade_and_load(std::string(scene::LevelUp)); }
engine::Routine CarDeck::ShowSellect2() { return engine::ui::fade_and_load(std::string(scene::Sellect2)); }
engine::Routine CarDeck::ShowSellect() { return engine::ui::fade_and_load(std::string(scene::Sellect)); }
engine::Routine CarDeck::ShowRestartLevel() { return engine::ui::fade_and_load(engine().scene_index()); }

engine::Routine CarDeck::ShowSellectTether() {
  co_await engine::wait_seconds(kLoadWait);
  if (engine().scene_name() != scene::Scene01Tether) {
    engine().load_scene(scene::Sellect2);
    co_return;
  }
  // Leaving the multiplayer level from whatever state the network is in.
  if (engine::services::Multiplayer* net = engine::services::current().multiplayer.get()) {
    if (net->in_lobby()) net->leave_lobby();
    if (net->in_room()) net->leave_room();
    if (net->connected_and_ready()) net->disconnect();
  }
  engine().load_scene(scene::Sellect);
}

engine::Routine CarDeck::HeadBacktoMenu() {
  send_to(Camera, msg::ResumeAudio);
  play(MyAudio);
  co_await engine::wait_seconds(kBackToMenu);
  start_menu_or_level_up();
}

engine::Routine CarDeck::SetSmashed() {
  co_await engine::wait_seconds(kSmashedClear);
  Smashed = false;
}

// ---- the bought boost

void CarDeck::PurchaseBoost() {
  engine::Prefs& prefs = engine::prefs();
  switch (level::boost_payment(cash, Geez)) {
    case level::BoostPayment::Cash:
      cash = level::add_to_stored_balance(prefs, keys::MyCash, -level::kBoostCashPrice);
      break;
    case level::BoostPayment::Geez:
      Geez = level::add_to_stored_balance(prefs, keys::Geez, -level::kBoostGeezPrice);
      break;
    case level::BoostPayment::Refused:
      show(BoostPurchaseButton, false);
      return;
  }
  show(BoostOwnedAmount, true);
  BoostAmount = level::add_saturating(BoostAmount, 1);
  set_label(BoostAmountLabel, std::to_string(BoostAmount));
  play_once(MyAudio, CashRegisterSound);
  // The button stays only while another boost can be paid.
  if (!level::boost_button_shown(cash, Geez)) show(BoostPurchaseButton, false);
}

void CarDeck::UsePurchasedBoost() {
  if (BoostAmount <= 0) return;
  --BoostAmount;
  set_label(BoostAmountLabel, std::to_string(BoostAmount));
  game_object().send(msg::BoostOn);
  play_once(EffectsAudioSource, BoostSound);
  if (BoostAmount <= 0) show(BoostOwnedAmount, false);
}

// ---- the camera buttons

void CarDeck::CameraMoveUp() {
  send_to(Camera, msg::Forward);
  play_once(MyAudio, AccelerateExplode);
}

void CarDeck::CameraMoveBack() {
  send_to(Camera, msg::Backward);
  play_once(MyAudio, Skid);
}

void CarDeck::CameraZoom() { send_to(Camera, msg::Zoom); }

// The total's refresh after a video pays, as the payout's rows refresh it.
void CarDeck::refresh_total() { start_routine("HideShowTotal", HideShowTotal()); }

}  // namespace game
