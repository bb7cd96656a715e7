// `CustomiseControlDeck`: the garage panel of the scene "Menu", the second view of the main menu.
// For now a skeleton: it carries the link to the main menu (`CarColorsControl`) and answers the
// menu's calls (game/common/menu_garage.hpp); the roster, browsing, upgrades and delivery come
// with the garage work and fill these operations.
#pragma once

#include "engine/core/engine.hpp"
#include "game/common/menu_garage.hpp"
#include "game/common/part_ref.hpp"

namespace game {

class CustomiseControlDeck : public engine::Behaviour, public GaragePanelLink {
 public:
  parts::PartRef<MenuDeckLink> CarColorsControl;  // the main menu, set by the Menu builder
  int HeldTickets = 10;  // the panel's field `Tickets`, 0 to 10
  bool IsArabic = false;

  void CheckCurCarPendingUpgrades() override {}
  void ChangeTruck() override {}
  void SetIsArabic(bool val) override { IsArabic = val; }
  void GetFreeTicket() override {}
  int Tickets() const override { return HeldTickets; }
  void WatchAdDeliverUpgradeNow() override {}
  void NoAdsAvailable() override {}
};

}  // namespace game
