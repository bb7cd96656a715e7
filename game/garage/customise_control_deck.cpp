// CustomiseControlDeck: creation, the start-up set-up, buying and choosing a truck, the pop-ups,
// each frame and the tickets.
#include "game/garage/customise_control_deck.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/messages.hpp"
#include "game/common/stored_floats.hpp"
#include "game/common/text_choice.hpp"
#include "game/common/trucks.hpp"
#include "game/garage/garage_text.hpp"

namespace game {
namespace {
constexpr float kMessageSeconds = 5;
}  // namespace

// Binds the two browsing messages at construction, so a sender can step the roster by message
// alone.
CustomiseControlDeck::CustomiseControlDeck() {
  on(msg::GoRight, &CustomiseControlDeck::GoRight);
  on(msg::GoLeft, &CustomiseControlDeck::GoLeft);
}

// Prepares what start_up relies on: Geez, to which a level gift may be added, and MyTicketRule,
// without which the ticket check does nothing. The first-run gift depends on the key being absent,
// so a player who spends down to 0 does not get it again.
void CustomiseControlDeck::awake() {
  engine::Prefs& prefs = engine::prefs();
  if (prefs.has_key(keys::Geez)) {
    Geez = prefs.get_int(keys::Geez);
  } else {
    Geez = garage::kFirstRunGeez;
    prefs.set_int(keys::Geez, Geez);
    garage::set_shown(FirstTimeFreeGeez, true);
  }
  MyAudio = game_object().get_component<engine::AudioSource>();
  TicketRule* rule = game_object().get_component<TicketRule>();
  // A rule already on the object is reused; a second one would hold a separate count.
  if (!rule) rule = game_object().add_component<TicketRule>();
  // The callbacks outlive this call, so they capture a Ref and resolve it each time, along with
  // the menu link. If either yields null, nothing happens.
  const engine::Ref<CustomiseControlDeck> self = this;
  rule->settings = TicketSettings::garage_panel(
      [self] {
        if (CustomiseControlDeck* g = self.get())
          if (MenuDeckLink* menu = g->CarColorsControl.get()) menu->ShowFreeTicketsOffer();
      },
      [self] {
        if (CustomiseControlDeck* g = self.get())
          if (MenuDeckLink* menu = g->CarColorsControl.get()) menu->HideFreeTicketsOffer();
      });
  MyTicketRule = rule;
}

void CustomiseControlDeck::start() { start_up(); }

void CustomiseControlDeck::start_up() {
  engine::Prefs& prefs = engine::prefs();
  // 1. language
  IsArabic = arabic(prefs);
  // 2. the wheels as the scene holds them
  for (const Object& w : AllWheelSize)
    if (engine::GameObject* g = w.get()) g->transform().set_local_scale(engine::Vec3(1));
  // 3. the Geez gift of a new player level
  PlayerLevel = prefs.get_int(keys::PlayerLevel);
  // The mark is kept per level and tested by presence, so a level pays its gift once. At level 5
  // only the key of level 5 is looked at, whatever levels came before.
  const std::string gift = keys::GeezPlayerLevel(PlayerLevel);
  if (garage::level_gift_due(PlayerLevel, prefs.has_key(gift))) {
    garage::set_shown(FreeGeezPlayerLevelPanel, true);
    prefs.set_int(gift, 1);
    // Adds to the balance that awake loaded, so a first-run gift and a level gift in the same
    // start add up.
    Geez += garage::kLevelGiftGeez;
    prefs.set_int(keys::Geez, Geez);
  }
  // 4.
  garage::set_number(GeezLabel, Geez);
  // 5. and 6. the clock into the ticket fields, then the ticket entry check. The start takes
  // this one reading for all its clock work (the ticket check and the badge of step 17): readings
  // taken apart could fall on both sides of the turn of an hour and mix two instants.
  const engine::services::LocalDateTime now = clock_now();
  TodayHour = now.hour;
  TodayDay = now.day;
  TodayYear = now.year;
  TodayMonth = now.month;
  TodaySecond = now.second;
  TodayMinute = now.minute;
  ticket_entry_check(now);
  // 7. cash
  if (prefs.has_key(keys::MyCash)) {
    cash = prefs.get_int(keys::MyCash);
  } else {
    cash = 0;
    prefs.set_int(keys::MyCash, 0);
  }
  garage::set_plain(mycash, "$" + std::to_string(cash));
  // 8.
  garage::set_text(curpricegui, IsArabic, garage::kFreeEnglish, garage::kFreeArabic);
  // 9.
  CurUpgrade = 1;
  // 10. a stored index outside 0..12 reads truck 0 (the key stays as it is)
  CurCar = safe_truck_index(prefs.get_int(keys::CurCar));
  // The shown truck starts out as the current one, and the steps below work from that.
  randmaterial = CurCar;
  // 11.
  send_suspension(randmaterial);
  // 12. ownership
  if (!prefs.has_key(keys::Car0(0))) prefs.set_int(keys::Car0(0), 1);
  // Truck 0 is owned from the start. For the others the presence of the key counts, not its value,
  // so a key holding 0 would still mark its truck as owned.
  truckowned[0] = true;
  for (int n = 1; n < TruckCount; ++n) truckowned[static_cast<std::size_t>(n)] = prefs.has_key(keys::Car0(n));
  for (int n = 7; n < TruckCount; ++n)
    if (truckowned[static_cast<std::size_t>(n)]) engine::log::debug("Haskey " + keys::Car0(n));
  // 13. and 14.
  SetStartUpTruck();
  garage::set_shown(owned, true);
  // 15. levels, values and bars of the current truck
  GetTruckUpgradeNumbers();
  // Kinds count from 1, so the loop includes UpgradeKindCount. CurCar has to be settled before
  // this, since it is part of each key.
  for (int kind = 1; kind <= UpgradeKindCount; ++kind) {
    const std::string key = keys::TruckValue(static_cast<UpgradeKind>(kind), CurCar);
    value_field(kind) = stored_float(prefs, key, value_field(kind));
  }
  GetTruckValues();
  // 16. the delivery counter and its waiting minutes
  if (prefs.has_key(keys::UpgradeDeliveryCounter)) {
    UpgradeDeliveryCounter = prefs.get_int(keys::UpgradeDeliveryCounter);
    // Half the counter in whole minutes, at most 50: 7 gives 3, 101 gives 50, and 102 or more
    // stays at 50. Without a stored counter the minutes keep their present value.
    UpgradeDeliveryMinutes = UpgradeDeliveryCounter < 102 ? UpgradeDeliveryCounter / 2 : 50;
  } else {
    UpgradeDeliveryCounter = 0;
  }
  // 17. the menu's badge of finished deliveries
  const int finished = finished_deliveries(now);
  if (finished > 0)
    if (MenuDeckLink* menu = CarColorsControl.get()) menu->ShowDeliveryReadyIndecator(finished);
  // 18.
  show_ticket_count();
}

// Both pop-ups share one timer, so a newer message extends an older one still on screen: shown at
// 10 s and 12 s, both close after 17 s. The active check leaves objects that are already hidden
// alone.
void CustomiseControlDeck::update() {
  if (engine::Time::time() > timer)
    for (const Object& o : {internetmessage, UpgradeMessage})
      if (engine::GameObject* g = o.get(); g && g->active_self()) g->set_active(false);
  update_arrows();
}

// ---- pop-ups and sounds

void CustomiseControlDeck::show_message(std::string_view english, std::string_view arabic_text) {
  garage::set_text(message, IsArabic, english, arabic_text);
  timer = engine::Time::time() + kMessageSeconds;
  garage::set_shown(internetmessage, true);
}

void CustomiseControlDeck::show_upgrade_message(std::string_view english, std::string_view arabic_text) {
  garage::set_text(UpgradeMessageLabel, IsArabic, english, arabic_text);
  timer = engine::Time::time() + kMessageSeconds;
  garage::set_shown(UpgradeMessage, true);
}

void CustomiseControlDeck::play_once(const Clip& clip) {
  // A missing source or clip just means silence, so callers need no check of their own.
  if (engine::AudioSource* source = MyAudio.get(); source && clip) source->play_one_shot(clip);
}

void CustomiseControlDeck::refuse() { play_once(wrongclick); }

// ---- buying and choosing

void CustomiseControlDeck::Buytruck() {
  // IsBuy is set together with the button's label by SetIsBuy and SetIsNotBuy, so a press does
  // what the button says.
  if (IsBuy)
    BuyNow();
  else
    SetNow();
}

void CustomiseControlDeck::BuyNow() {
  engine::Prefs& prefs = engine::prefs();
  const int n = randmaterial;
  // Reads both balances again from storage, so a change stored since the fields were loaded counts
  // in this purchase.
  cash = prefs.get_int(keys::MyCash);
  Geez = prefs.get_int(keys::Geez);
  // An index outside 0..12 is treated as owned, and the short-circuit keeps truckowned from being
  // read out of bounds.
  const bool is_owned = n < 0 || n >= TruckCount || truckowned[static_cast<std::size_t>(n)];
  const garage::BuyResult r = garage::buy_truck(n, is_owned, cash, Geez);
  switch (r.outcome) {
    // The three refusals return before anything is stored; only Bought goes on to the writes
    // below.
    case garage::BuyOutcome::AlreadyOwned:
      show_message("Truck already owned!", "انت تمتلك هذه السياره مسبقا");
      refuse();
      return;
    case garage::BuyOutcome::NotEnoughCash:
      show_message("Not Enough Cash!", "ليس لديك ما يكفي للشراء");
      refuse();
      return;
    case garage::BuyOutcome::NotEnoughGeez:
      show_message("Not Enough Geez!", "ليس لديك ما يكفي للشراء");
      refuse();
      return;
    case garage::BuyOutcome::Bought:
      break;
  }
  // The roster entry names the one currency this truck costs, and only that balance is written
  // back and relabelled.
  const bool cash_truck = garage::roster(n).currency == garage::Currency::Cash;
  cash = r.cash;
  Geez = r.geez;
  if (cash_truck)
    prefs.set_int(keys::MyCash, cash);
  else
    prefs.set_int(keys::Geez, Geez);
  // A bought truck becomes the current one at once, and its key now exists, so the next start-up
  // counts it as owned.
  prefs.set_int(keys::CurCar, n);
  prefs.set_int(keys::Car0(n), 1);
  // The truck is still on show, so the button has to turn from buying to choosing; otherwise the
  // next press would try to buy it again.
  SetIsNotBuy();
  CurCar = n;
  truckowned[static_cast<std::size_t>(n)] = true;
  garage::set_shown(owned, true);
  // The cash label loses its "$" here, as it always has after a cash purchase.
  if (cash_truck)
    garage::set_number(mycash, cash);
  else
    garage::set_number(GeezLabel, Geez);
  show_message("Got yourself a new Truck!", "تمتلك الان سياره وحش جديده");
  for (const Object& o : {CustomiseBodyButton, CustomiseWheelsButton, UpgradeButton}) garage::set_shown(o, true);
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->SetCarsCurMatOnFly(CurCar);
}

// Makes the truck on show the current one. Ownership is not tested here: the method relies on
// Buytruck calling it only while IsBuy is false.
void CustomiseControlDeck::SetNow() {
  const int n = randmaterial;
  if (n < 0 || n >= TruckCount) return;
  engine::prefs().set_int(keys::CurCar, n);
  CurCar = n;
  garage::set_shown(owned, true);
  show_message("Sat Current Truck!", "تم تحديد السياره الوحش الحاليه");
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->SetCarsCurMatOnFly(n);
}

void CustomiseControlDeck::SetIsBuy() {
  garage::set_text(buy, IsArabic, "Buy", "اشتري");
  IsBuy = true;
}

void CustomiseControlDeck::SetIsNotBuy() {
  garage::set_text(buy, IsArabic, "Set", "حدد");
  IsBuy = false;
}

void CustomiseControlDeck::CloseFreeGeezPanel() { garage::set_shown(FirstTimeFreeGeez, false); }
void CustomiseControlDeck::CloseFreeGeezPlayerLevelPanel() { garage::set_shown(FreeGeezPlayerLevelPanel, false); }

// ---- tickets

// Start-up step 6: the entry check's count, full refill or repeating check, with the widgets.
void CustomiseControlDeck::ticket_entry_check(const engine::services::LocalDateTime& now) {
  TicketRule* rule = MyTicketRule.get();
  if (!rule) return;
  // The widgets come first because entry_check works with them.
  rule->TicketsLabel = TicketsLabel;
  rule->TicketsTimerLabel = TicketsTimerLabel;
  rule->TicketAnim = TicketAnim;
  rule->entry_check(now);
}

// Start-up runs this last, after the entry check has had its chance to change the count. Without a
// rule the label keeps its text.
void CustomiseControlDeck::show_ticket_count() {
  if (const TicketRule* rule = MyTicketRule.get()) garage::set_number(TicketsLabel, rule->Tickets);
}

void CustomiseControlDeck::GetFreeTicket() {
  if (TicketRule* rule = MyTicketRule.get()) rule->grant_one();
}

int CustomiseControlDeck::Tickets() const {
  const TicketRule* rule = MyTicketRule.get();
  // Without a rule the count reads as full, not as zero.
  return rule ? rule->Tickets : kMaxTickets;
}

// The clock service must be in place before start-up, since it is used here without a null check.
engine::services::LocalDateTime CustomiseControlDeck::clock_now() { return engine::services::current().clock->now(); }

}  // namespace game
