// The link between the two controllers of the scene "Menu": the main menu `DeckControl`
// (game/menu) and the garage panel `CustomiseControlDeck` (game/garage) call each other through
// these two interfaces, so neither library includes the other. The Menu builder sets
// `DeckControl::MyCustomiseController` and `CustomiseControlDeck::CarColorsControl` to each
// other; both are weak links (parts::PartRef) that read null once the other side is gone.
#pragma once

namespace game {

// The garage panel as the main menu, its settings and its offers call it.
class GaragePanelLink {
 public:
  virtual ~GaragePanelLink() = default;
  // The garage view opens: refresh the delivery badge of the panel's truck, then show it.
  virtual void CheckCurCarPendingUpgrades() = 0;
  virtual void ChangeTruck() = 0;
  // The language switch: texts set from now on use this language.
  virtual void SetIsArabic(bool val) = 0;
  // One more ticket, at most 10 (the menu's free-ticket offers).
  virtual void GetFreeTicket() = 0;
  // The panel's held ticket count, 0 to 10 (its field `Tickets`).
  virtual int Tickets() const = 0;
  // The upgrade under delivery arrives now (after the menu started a video for it).
  virtual void WatchAdDeliverUpgradeNow() = 0;
  // The garage's own no-video message.
  virtual void NoAdsAvailable() = 0;
};

// The main menu as the garage panel calls it: its offers, its delivery badge and its paint part.
class MenuDeckLink {
 public:
  virtual ~MenuDeckLink() = default;
  // The ticket offers: shown while the player holds fewer than 2 tickets.
  virtual void ShowFreeTicketsOffer() = 0;
  virtual void HideFreeTicketsOffer() = 0;
  // The badge of delivered upgrades waiting in the garage, with their count.
  virtual void ShowDeliveryReadyIndecator(int count) = 0;
  virtual void HideDeliveryReadyIndecator() = 0;
  // The deliver-now-by-video button: a video, then the panel's WatchAdDeliverUpgradeNow().
  virtual void DeliverUpgradeNow() = 0;
  // Paint: apply the stored choices of the truck on show (absent choices as 0).
  virtual void SetTruckColorsOnFly(int TruckNumber) = 0;
  virtual void ShowCustomiseBodyButtons(int SetCurCar) = 0;
  virtual void ShowCustomiseWheelsButtons(int SetCurCar) = 0;
  // Re-apply the stored choices of the menu's truck, each only when stored.
  virtual void SetSavedColors() = 0;
  // The truck whose paint the menu edits, after a buy or a choice.
  virtual void SetCarsCurMatOnFly(int SetTo) = 0;
};

}  // namespace game
