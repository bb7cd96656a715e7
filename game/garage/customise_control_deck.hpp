// `CustomiseControlDeck`: the garage panel of the scene "Menu", the second view of the main menu.
// One component for the whole garage:
//   customise_control_deck.cpp  creation (the first-run Geez), the start-up set-up, buying and
//                               choosing a truck, the pop-ups, each frame, the tickets
//   customise_browsing.cpp      browsing the roster on the display truck, its growth, the views
//   customise_upgrades.cpp      the upgrade view: tabs, purchase, levels, values, bars
//   customise_delivery.cpp      the timed delivery: stamps, countdown, skips, the crate, badges
//
// The panel reaches the main menu `DeckControl` only through `CarColorsControl`
// (game/common/menu_garage.hpp); the device clock only through services::current().clock.
//
// Stored indexes are range-checked where they are read: a stored `CurCar` outside 0..12 is truck 0
// (the key is not rewritten), a stored upgrade level is read into 1..highest.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/services/clock.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprite.hpp"
#include "game/career/ticket_rule.hpp"
#include "game/common/keys.hpp"
#include "game/common/menu_garage.hpp"
#include "game/common/part_ref.hpp"
#include "game/garage/garage_rules.hpp"

namespace game {

class CustomiseControlDeck : public engine::Behaviour, public GaragePanelLink {
 public:
  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::ui::Label>;
  using Bar = engine::Ref<engine::ui::Slider>;
  using Clip = engine::AudioClipPtr;

  CustomiseControlDeck();

  // ---- roster, ownership and currencies
  parts::PartRef<MenuDeckLink> CarColorsControl;  // the main menu, set by the Menu builder
  int randmaterial = 0;                           // the truck shown, 0..12
  int CurCar = 0;                                 // the truck the panel works on (while browsing: the shown one)
  std::array<bool, 13> truckowned{};              // truckowned01 .. truckowned013 by truck index
  bool IsBuy = false;
  int cash = 0;
  int Geez = 0;
  int PlayerLevel = 0;
  bool IsArabic = false;
  float timer = 0;  // game time until which the pop-ups stay
  Label mycash, GeezLabel, curpricegui, buy, message;
  engine::Ref<engine::ui::Sprite> CoinSprite;
  Object owned, internetmessage, FirstTimeFreeGeez, FreeGeezPlayerLevelPanel;
  Object CustomiseBodyButton, CustomiseWheelsButton, UpgradeButton;
  engine::Ref<engine::AudioSource> MyAudio;  // looked up on the panel's object at creation
  Clip wrongclick;
  // Tickets: the shared rule with the garage's settings, placed on the panel's object at creation
  // (so the focus check reaches it); its widgets are set here by the scene and handed over.
  engine::Ref<TicketRule> MyTicketRule;
  Label TicketsLabel, TicketsTimerLabel;
  Object TicketAnim;

  // ---- browsing and the display truck
  std::vector<Object> Trucks;  // the 13 bodies in truck order
  Object WheelSet01, WheelSet02;
  std::vector<Object> AllWheelSize;                           // the wheel objects
  std::vector<engine::Ref<engine::WheelCollider>> AllWheels;  // paired with AllWheelSize
  std::vector<Object> Axis, AxisExt;
  engine::Ref<engine::BoxCollider> truckcollider;
  std::vector<Object> Suspensions;  // the struts ("SetSuspension")
  Object RightArrow, LeftArrow;
  Clip click;
  Object TrucksContainer, CustomiseBodyContainer, CustomiseWheelsContainer;

  // ---- upgrades
  int CurUpgrade = 1;
  int CurSpeedUpgrade = 1, CurAccelUpgrade = 1, CurBrakeUpgrade = 1, CurSuspensionUpgrade = 1, CurWheelSizeUpgrade = 1;
  float CurSpeedValue = 0, CurAccelValue = 0, CurBrakeValue = 0, CurSuspensionValue = 0, CurWheelSizeValue = 0;
  Object UpgradeContainer;
  Object SpeedSelectSprite, AccelSelectSprite, BrakeSelectSprite, SuspensionSelectSprite, WheelSizeSelectSprite;
  Label UpgradeHeader, CurUpgradePrice;
  Object PurchaseUpgradeButton, UpgradeMessage, WorkIsDone;
  Label UpgradeMessageLabel;  // the label `UpgradeMessage` carries
  Bar CarSpeed, CarAccel, CarBrake, CarSuspension, CarWheelSize;

  // ---- delivery
  int UpgradeDeliveryCounter = 0;
  int UpgradeDeliveryMinutes = 0;
  bool UpgradeDeliveryInProgress = false;
  int TodaySecond = 0, TodayMinute = 0, TodayHour = 0, TodayDay = 0, TodayMonth = 0, TodayYear = 0;
  int RecordedStartingSeconds = 0, LastTodayMinute = 0, LastTodayHour = 0, LastTodayDay = 0, LastTodayMonth = 0,
      LastTodayYear = 0;
  int LastTodaySecond = 0;
  float DeliveryTapTimer = 0;
  int CurCarPendingCount = 0;
  Object DeliveryInProgressLabel;
  Label DeliveryProgressTime;
  Object DeliveryCrate;
  engine::Template BrokenCrate;  // copied at the crate's pose under the UI camera when it opens
  // Set by the builder: where the copy goes, an object under the UI kit's camera that also holds
  // the crate (so the copy lands where the crate is drawn).
  engine::TransformRef UiCameraParent;
  Bar DeliverTapSlider;
  Clip BoxTapSound;
  Object ShowAdsButton, DeliverNowGeezButton;
  Object CurCarPendingUpgrades;
  Label CurCarPendingLabel;

  // ---- engine moments
  void awake() override;
  void start() override;
  void update() override;

  // ---- roster, ownership, currencies (customise_control_deck.cpp)
  void Buytruck();
  void BuyNow();
  void SetNow();
  void SetIsBuy();
  void SetIsNotBuy();
  void SetIsArabic(bool val) override { IsArabic = val; }
  void CloseFreeGeezPanel();
  void CloseFreeGeezPlayerLevelPanel();
  void GetFreeTicket() override;
  // The held ticket count (the field `Tickets` of the ticket rule), 0 to 10.
  int Tickets() const override;
  // The start-up set-up, in its order; start() runs it.
  void start_up();

  // ---- browsing (customise_browsing.cpp)
  void GoRight();
  void GoLeft();
  void ChangeTruck() override;
  void SetStartUpTruck();
  void ShowCustomiseBodyContainer();
  void ShowCustomiseWheelsContainer();
  void BackFromCustomiseBody();
  void BackFromCustomiseWheels();

  // ---- upgrades (customise_upgrades.cpp)
  void ShowUpgradeContainer();
  void BackFromUpgrade();
  void SelectSpeedUpgrade() { select_upgrade(1); }
  void SelectAccelUpgrade() { select_upgrade(2); }
  void SelectBrakeUpgrade() { select_upgrade(3); }
  void SelectSuspensionUpgrade() { select_upgrade(4); }
  void SelectWheelSizeUpgrade() { select_upgrade(5); }
  void PurchaseCurUpgrade();
  void GetTruckUpgradeNumbers();
  void GetTruckValues();
  void DeleteThis();
  void DeliverPurchasedUpgrade();

  // ---- delivery (customise_delivery.cpp)
  void SetDeliveryTimes();
  void CheckUpgradeTime();
  void GetSavedTimes();
  void CheckDeliveryProgress();
  void DeliverUpgrade();
  void ShowAd();
  void WatchAdDeliverUpgradeNow() override;
  void NoAdsAvailable() override;
  void DeliverNowGeez();
  void TapToDeliverMe();
  void CheckCurCarPendingUpgrades() override;
  // The deliveries of all thirteen trucks that are finished or paid for at `now` (the start-up's
  // count).
  int finished_deliveries(const engine::services::LocalDateTime& now) const;
  bool delivery_checking() const;  // the repeating check runs
  void stop_delivery_check();

  // The level field and current-value field of a kind (1..5).
  int& level_field(int kind);
  float& value_field(int kind);

  static constexpr const char* kDeliveryCheck = "CheckDeliveryProgress";

 private:
  // Pop-ups: `internetmessage` (the panel's) and `UpgradeMessage` (the upgrade view's), 5 s.
  void show_message(std::string_view english, std::string_view arabic);
  void show_upgrade_message(std::string_view english, std::string_view arabic);
  void refuse();  // the refusal sound
  void ticket_entry_check(const engine::services::LocalDateTime& now);
  void show_ticket_count();
  void play_once(const Clip& clip);

  // Browsing.
  void send_suspension(int index);
  void grow(int steps, int new_index);
  void place_wheel_sets();
  void show_price_and_action(bool set_buttons);
  void update_arrows();

  // Upgrades.
  void select_upgrade(int kind);
  void set_price_label(int kind);
  void apply_one_level(int kind);
  void show_select_sprite(int kind);

  // Delivery.
  void start_delivery_check();
  engine::Routine StartDeliveryCheck();
  void deliver_now();  // the shared steps of both skips
  void show_crate();   // shows the crate with its taps at 0
  bool due_by_skip(int truck, int kind) const;
  static engine::services::LocalDateTime clock_now();

  bool delivery_checking_ = false;
};

}  // namespace game
