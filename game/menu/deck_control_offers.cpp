// DeckControl: the rewarded-video and ticket offers and the paint part. Their buttons and the
// garage panel's calls are in place; what they do comes with the offers and the paint work, and
// until then each does nothing.
#include "game/menu/deck_control.hpp"

namespace game {

void DeckControl::FreeCoins() {}
void DeckControl::HandleShowResult(engine::services::ShowResult /*result*/) {}
void DeckControl::FreeTicketWatchAd() {}
void DeckControl::BuyOneTicket() {}
void DeckControl::moviePlaybackCompletedEvent() {}
void DeckControl::ShowFreeTicketsOffer() {}
void DeckControl::HideFreeTicketsOffer() {}
void DeckControl::ShowDeliveryReadyIndecator(int /*count*/) {}
void DeckControl::HideDeliveryReadyIndecator() {}
void DeckControl::DeliverUpgradeNow() {}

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
