// DeckControl: the rewarded-video and ticket offers and the paint part. Their buttons and the
// garage panel's calls are in place; the delivery skip by video works, the rest comes with the
// offers and the paint work, and until then each does nothing.
#include "engine/services/services.hpp"
#include "game/menu/deck_control.hpp"

namespace game {
namespace {
constexpr float kVideoWaitSeconds = 30;
}  // namespace

void DeckControl::FreeCoins() {}
void DeckControl::HandleShowResult(engine::services::ShowResult /*result*/) {}
void DeckControl::FreeTicketWatchAd() {}
void DeckControl::BuyOneTicket() {}
void DeckControl::moviePlaybackCompletedEvent() {}
void DeckControl::ShowFreeTicketsOffer() {}
void DeckControl::HideFreeTicketsOffer() {}
void DeckControl::ShowDeliveryReadyIndecator(int /*count*/) {}
void DeckControl::HideDeliveryReadyIndecator() {}
// The skip by video delivers only after a finished rewarded video: a skipped or failed one
// delivers nothing and the garage keeps its skip buttons. A plain video reports no result, so with
// no rewarded video ready the no-video path runs. A result that comes after the menu is gone does
// nothing.
void DeckControl::DeliverUpgradeNow() {
  GiveCoins = false;
  engine::services::VideoAds& video = *engine::services::current().video;
  if (video.is_ready(engine::services::kRewardedPlacement)) {
    const engine::Ref<DeckControl> self = this;
    video.show(engine::services::kRewardedPlacement, [self](engine::services::ShowResult result) {
      DeckControl* deck = self.get();
      if (!deck) return;
      deck->HandleShowResult(result);
      if (result != engine::services::ShowResult::Finished) return;
      if (GaragePanelLink* garage = deck->MyCustomiseController.get()) garage->WatchAdDeliverUpgradeNow();
    });
    return;
  }
  if (engine::AudioSource* source = MyAudio.get(); source && click) source->play_one_shot(click);
  timeout = engine::Time::time() + kVideoWaitSeconds;
  processing = true;
  show_message("No Ad. Ready Yet!, try again later", "ليش هناك اعلان حاليه");
  if (GaragePanelLink* garage = MyCustomiseController.get()) garage->NoAdsAvailable();
}

void DeckControl::SetTruckColorsOnFly(int /*TruckNumber*/) {}
void DeckControl::ShowCustomiseBodyButtons(int /*SetCurCar*/) {}
void DeckControl::ShowCustomiseWheelsButtons(int /*SetCurCar*/) {}
void DeckControl::SetSavedColors() {}
void DeckControl::SetCarsCurMatOnFly(int SetTo) { CarsCurMat = SetTo; }
void DeckControl::CustomiseBodyNext() {}
void DeckControl::CustomiseBodyPrev() {}
void DeckControl::CustomiseWheelsNext() {}
void DeckControl::CustomiseWheelsPrev() {}
void DeckControl::BuyCurBody() {}
void DeckControl::BuyCurWheel() {}
void DeckControl::HideCustomiseBodyButtons() {}
void DeckControl::HideCustomiseWheelsButtons() {}
// These four do nothing, now or later; their buttons stay bound to them.
void DeckControl::ShowCustomiseButtons() {}
void DeckControl::HideCustomiseButtons() {}
void DeckControl::ShowCarsButtons() {}
void DeckControl::HideCarsButtons() {}

}  // namespace game
