// DeckControl: the rewarded-video and ticket offers and the paint part. Their buttons and the
// garage panel's calls are in place; what they do comes with the offers and the paint work, and
// until then each does nothing.
#include "game/menu/deck_control.hpp"

namespace game {

void DeckControl::FreeCoins() {}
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

}  // namespace game
