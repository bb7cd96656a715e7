// DeckControl: the rewarded-video and ticket offers and the delivery badge.
//
// Each video shown here gets a handler of its own offer, holding the menu weakly: a coin video
// pays coins only when it finishes, whatever is pressed while it plays, a ticket video gives its
// ticket only when it finishes, and a result that comes after the menu is gone does nothing. A
// plain video reports no result and never pays.
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/menu/deck_control.hpp"

namespace game {
namespace {

constexpr float kVideoWaitSeconds = 30;
constexpr int kTicketPriceGeez = 2;
constexpr int kMostTickets = 10;       // the garage grants none beyond
constexpr int kTicketsForNoOffer = 2;  // from this many held tickets the offers hide

engine::services::VideoAds& video() { return *engine::services::current().video; }

}  // namespace

void DeckControl::start_video_wait() {
  if (engine::AudioSource* source = MyAudio.get(); source && click) source->play_one_shot(click);
  timeout = engine::Time::time() + kVideoWaitSeconds;
  processing = true;
  show_message("No Ad. Ready Yet!, try again later", "ليش هناك اعلان حاليه");
}

void DeckControl::FreeCoins() {
  GiveCoins = true;
  if (video().is_ready(engine::services::kRewardedPlacement)) {
    set_shown(CoinsEffect, false);
    const engine::Ref<DeckControl> self = this;
    video().show(engine::services::kRewardedPlacement, [self](engine::services::ShowResult result) {
      if (DeckControl* deck = self.get()) deck->coin_video_result(result);
    });
    return;
  }
  if (video().is_plain_ready()) {
    set_shown(CoinsEffect, false);
    video().show_plain();
    return;
  }
  start_video_wait();
}

void DeckControl::HandleShowResult(engine::services::ShowResult result) {
  if (!GiveCoins) return;
  coin_video_result(result);
}

void DeckControl::coin_video_result(engine::services::ShowResult result) {
  using engine::services::ShowResult;
  switch (result) {
    case ShowResult::Finished: {
      engine::log::debug("The ad was successfully shown.");
      RandFreeCoins = engine::random::range_inclusive(10, 29);
      engine::Prefs& prefs = engine::prefs();
      cash = prefs.get_int(keys::MyCash) + RandFreeCoins;
      prefs.set_int(keys::MyCash, cash);
      const std::string amount = std::to_string(RandFreeCoins);
      show_message("Got $" + amount + " Free Coins!", "حصلت على $" + amount + " نقود مجانيه");
      if (engine::AudioSource* source = MyAudio.get()) source->play();
      set_shown(CoinsEffect, true);
      break;
    }
    case ShowResult::Skipped:
      engine::log::debug("The ad was skipped before reaching the end.");
      show_message("Watch full add to get the Free Coins!", "الرجاء مشاهدة الاعلان كاملا لتحصل على النقود");
      break;
    case ShowResult::Failed:
      engine::log::error("The ad failed to be shown.");
      show_message("Error Eccured!", "حصل خطأ");
      break;
  }
}

void DeckControl::moviePlaybackCompletedEvent() {
  if (!GiveCoins) return;
  RandFreeCoins = engine::random::range_inclusive(50, 99);
  engine::Prefs& prefs = engine::prefs();
  cash = prefs.get_int(keys::MyCash) + RandFreeCoins;
  prefs.set_int(keys::MyCash, cash);
  show_message("Got $" + std::to_string(RandFreeCoins) + " Free Coins!");
  DoneWatchingMovie = true;
  prefs.set_int(keys::DoneWatchingMovie, 1);
  if (engine::ui::Label* l = WatchMovieButtonText.get()) {
    l->set_text("Download\nFree Game!");
    l->arabic_form.reset();
  }
}

// ---- tickets

void DeckControl::ShowFreeTicketsOffer() {
  if (video().is_ready(engine::services::kRewardedPlacement)) set_shown(FreeTickets, true);
  Geez = engine::prefs().get_int(keys::Geez);
  set_shown(OneTicketTwoGeez, true);
}

void DeckControl::HideFreeTicketsOffer() { set_shown(FreeTickets, false); }

void DeckControl::FreeTicketWatchAd() {
  GiveCoins = false;
  if (!video().is_ready(engine::services::kRewardedPlacement)) {
    // A plain video would report nothing, so only a rewarded one can earn the ticket.
    show_message("No Ad. Ready Yet!, try again later", "ليش هناك اعلان حاليه");
    return;
  }
  const engine::Ref<DeckControl> self = this;
  video().show(engine::services::kRewardedPlacement, [self](engine::services::ShowResult result) {
    if (DeckControl* deck = self.get(); deck && result == engine::services::ShowResult::Finished) deck->gain_ticket();
  });
}

void DeckControl::BuyOneTicket() {
  GaragePanelLink* garage = MyCustomiseController.get();
  // At 10 tickets the grant adds none: nothing is sold.
  if (garage && garage->Tickets() >= kMostTickets) return;
  engine::Prefs& prefs = engine::prefs();
  Geez = prefs.get_int(keys::Geez);
  if (Geez < kTicketPriceGeez) {
    show_message("Not Enough Geez!", "ليس لديك ما يكفي للشراء");
    return;
  }
  Geez -= kTicketPriceGeez;
  prefs.set_int(keys::Geez, Geez);
  if (engine::AudioSource* source = MyAudio.get(); source && CashRegisterSND) source->play_one_shot(CashRegisterSND);
  gain_ticket();
}

void DeckControl::gain_ticket() {
  GaragePanelLink* garage = MyCustomiseController.get();
  if (garage) garage->GetFreeTicket();
  if (engine::GameObject* anim = TicketAnim.get()) {
    anim->set_active(true);
    if (auto* animator = anim->get_component<engine::Animator>()) animator->play("TicketGainAnim", -1, 0);
  }
  start_routine("HideTicketGainAnim", HideTicketGainAnim());
  if (garage && garage->Tickets() >= kTicketsForNoOffer) {
    HideFreeTicketsOffer();
    set_shown(OneTicketTwoGeez, false);
  }
}

engine::Routine DeckControl::HideTicketGainAnim() {
  co_await engine::wait_seconds(1);
  set_shown(TicketAnim, false);
}

// ---- the delivery badge and the skip by video

void DeckControl::ShowDeliveryReadyIndecator(int count) {
  set_shown(DeliveryReadyIndecator, true);
  AmountOfReadyDelivery = count;
  if (engine::ui::Label* l = DeliveryAmountLabel.get()) l->set_text(std::to_string(count));
}

void DeckControl::HideDeliveryReadyIndecator() { set_shown(DeliveryReadyIndecator, false); }

// The skip by video delivers only after a finished rewarded video: a skipped or failed one
// delivers nothing and the garage keeps its skip buttons. A plain video reports no result, so with
// no rewarded video ready the no-video path runs.
void DeckControl::DeliverUpgradeNow() {
  GiveCoins = false;
  if (video().is_ready(engine::services::kRewardedPlacement)) {
    const engine::Ref<DeckControl> self = this;
    video().show(engine::services::kRewardedPlacement, [self](engine::services::ShowResult result) {
      DeckControl* deck = self.get();
      if (!deck) return;
      deck->HandleShowResult(result);
      if (result != engine::services::ShowResult::Finished) return;
      if (GaragePanelLink* garage = deck->MyCustomiseController.get()) garage->WatchAdDeliverUpgradeNow();
    });
    return;
  }
  start_video_wait();
  if (GaragePanelLink* garage = MyCustomiseController.get()) garage->NoAdsAvailable();
}

}  // namespace game
