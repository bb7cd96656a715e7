// CustomiseControlDeck: the timed delivery of upgrades bought from the sixth purchase of a save on.
// A delivery is stamped with the device's local time when it starts; it is due at the first change
// of the clock's hour or date, or W minutes and 60 seconds after its start (the countdown), or at
// once after a paid skip. A paid skip is kept in the store (`UpgradeDeliveryDue{n}{k}`) until the
// crate is opened, so leaving the view and coming back never shows a countdown the player paid
// to end. The clock is only ever read through services::current().clock.
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/trucks.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/garage/garage_text.hpp"

namespace game {
namespace {

constexpr float kTapStep = 0.2f;
constexpr int kSkipGeez = 5;
constexpr std::string_view kDelivered = "Delivered!";
constexpr std::string_view kDeliveredArabic = "تم التوصيل";

// The stored stamps of (truck, kind), each over `into` only when its key is present.
garage::DeliveryStamp load_stamp(const engine::Prefs& prefs, int truck, int kind, garage::DeliveryStamp into) {
  const auto load = [&](const std::string& key, int& field) {
    if (prefs.has_key(key)) field = prefs.get_int(key);
  };
  load(keys::LastTodayMinute(truck, kind), into.minute);
  load(keys::LastTodayHour(truck, kind), into.hour);
  load(keys::LastTodayDay(truck, kind), into.day);
  load(keys::LastTodayMonth(truck, kind), into.month);
  load(keys::LastTodayYear(truck, kind), into.year);
  return into;
}

}  // namespace

bool CustomiseControlDeck::due_by_skip(int truck, int kind) const {
  return engine::prefs().get_bool(keys::UpgradeDeliveryDue(truck, kind));
}

// ---- starting a delivery

void CustomiseControlDeck::SetDeliveryTimes() {
  engine::Prefs& prefs = engine::prefs();
  const int n = CurCar, k = CurUpgrade;
  engine::log::debug("UpgradeDeliveryMinutes: " + std::to_string(UpgradeDeliveryMinutes));
  garage::set_shown(ShowAdsButton, true);
  garage::set_shown(DeliverNowGeezButton, true);
  const engine::services::LocalDateTime now = clock_now();
  // The fields are stamped with the keys: the repeating check judges the hour and date by them.
  RecordedStartingSeconds = now.second;
  LastTodayMinute = now.minute + UpgradeDeliveryMinutes;
  LastTodayHour = now.hour;
  LastTodayDay = now.day;
  LastTodayMonth = now.month;
  LastTodayYear = now.year;
  prefs.set_int(keys::RecordedStartingSeconds(n, k), RecordedStartingSeconds);
  prefs.set_int(keys::LastTodayMinute(n, k), LastTodayMinute);
  prefs.set_int(keys::LastTodayHour(n, k), LastTodayHour);
  prefs.set_int(keys::LastTodayDay(n, k), LastTodayDay);
  prefs.set_int(keys::LastTodayMonth(n, k), LastTodayMonth);
  prefs.set_int(keys::LastTodayYear(n, k), LastTodayYear);
  prefs.set_int(keys::UpgradeDeliveryDue(n, k), 0);
  garage::set_plain(DeliveryProgressTime, std::to_string(UpgradeDeliveryMinutes) + ":60");
  start_delivery_check();
}

void CustomiseControlDeck::start_delivery_check() {
  stop_delivery_check();
  delivery_checking_ = true;
  start_routine("StartDeliveryCheck", StartDeliveryCheck());
}

engine::Routine CustomiseControlDeck::StartDeliveryCheck() {
  co_await engine::end_of_frame();
  CheckDeliveryProgress();
  if (!delivery_checking_) co_return;
  invoke_repeating(kDeliveryCheck, 1, 1, [this] { CheckDeliveryProgress(); });
}

void CustomiseControlDeck::stop_delivery_check() {
  stop_routine("StartDeliveryCheck");
  cancel_invoke(kDeliveryCheck);
  delivery_checking_ = false;
}

bool CustomiseControlDeck::delivery_checking() const { return delivery_checking_ || is_invoking(kDeliveryCheck); }

// ---- entering a delivery and the repeating check

void CustomiseControlDeck::GetSavedTimes() {
  garage::DeliveryStamp s{LastTodayMinute, LastTodayHour, LastTodayDay, LastTodayMonth, LastTodayYear};
  s = load_stamp(engine::prefs(), CurCar, CurUpgrade, s);
  LastTodayMinute = s.minute;
  LastTodayHour = s.hour;
  LastTodayDay = s.day;
  LastTodayMonth = s.month;
  LastTodayYear = s.year;
}

void CustomiseControlDeck::CheckUpgradeTime() {
  const engine::services::LocalDateTime now = clock_now();
  TodayHour = now.hour;
  TodayDay = now.day;
  TodayYear = now.year;
  TodayMonth = now.month;
  GetSavedTimes();
  const garage::DeliveryStamp stamp{LastTodayMinute, LastTodayHour, LastTodayDay, LastTodayMonth, LastTodayYear};
  if (!garage::finished_by_hour_and_date(stamp, now) && !due_by_skip(CurCar, CurUpgrade)) {
    garage::set_shown(DeliveryCrate, false);
    garage::set_shown(ShowAdsButton, true);
    garage::set_shown(DeliverNowGeezButton, true);
    start_delivery_check();
    return;
  }
  garage::set_text(DeliveryProgressTime, IsArabic, kDelivered, kDeliveredArabic);
  stop_delivery_check();
  garage::set_shown(ShowAdsButton, false);
  garage::set_shown(DeliverNowGeezButton, false);
  DeliverUpgrade();
}

void CustomiseControlDeck::CheckDeliveryProgress() {
  const engine::Prefs& prefs = engine::prefs();
  const int n = CurCar, k = CurUpgrade;
  const engine::services::LocalDateTime now = clock_now();
  TodaySecond = now.second;
  TodayMinute = now.minute;
  TodayHour = now.hour;
  TodayDay = now.day;
  TodayMonth = now.month;
  TodayYear = now.year;

  const int d = prefs.get_int(keys::LastTodayMinute(n, k));
  const int m = d - now.minute;
  engine::log::debug("TempLastTodayMinute: " + std::to_string(m));
  engine::log::debug("LastTodayMinute: " + std::to_string(d));
  engine::log::debug("TodayMinute: " + std::to_string(now.minute));

  const garage::DeliveryStamp stamp{LastTodayMinute, LastTodayHour, LastTodayDay, LastTodayMonth, LastTodayYear};
  bool due = garage::finished_by_hour_and_date(stamp, now) || due_by_skip(n, k);
  if (!due) {
    const garage::Countdown c = garage::countdown(d, now.minute, now.second,
                                                  prefs.get_int(keys::RecordedStartingSeconds(n, k)));
    due = c.due;
    if (!due) {
      LastTodaySecond = c.seconds;
      garage::set_plain(DeliveryProgressTime, garage::countdown_label(c));
      return;
    }
  }
  garage::set_text(DeliveryProgressTime, IsArabic, kDelivered, kDeliveredArabic);
  stop_delivery_check();
  garage::set_shown(ShowAdsButton, false);
  garage::set_shown(DeliverNowGeezButton, false);
  DeliverUpgrade();
}

void CustomiseControlDeck::DeliverUpgrade() {
  show_crate();
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->ShowDeliveryReadyIndecator(1);
  garage::set_shown(ShowAdsButton, false);
  garage::set_shown(DeliverNowGeezButton, false);
}

// ---- skips

void CustomiseControlDeck::ShowAd() {
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->DeliverUpgradeNow();
}

void CustomiseControlDeck::WatchAdDeliverUpgradeNow() {
  // A skip only ends a delivery under way: a result for another kind or truck pays for nothing.
  if (!engine::prefs().get_bool(keys::UpgradeDeliveryInProgress(CurCar, CurUpgrade))) return;
  deliver_now();
}

void CustomiseControlDeck::deliver_now() {
  engine::Prefs& prefs = engine::prefs();
  stop_delivery_check();
  garage::set_text(DeliveryProgressTime, IsArabic, kDelivered, kDeliveredArabic);
  show_crate();
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->ShowDeliveryReadyIndecator(1);
  LastTodayMinute = clock_now().minute;
  prefs.set_int(keys::LastTodayMinute(CurCar, CurUpgrade), LastTodayMinute);
  prefs.set_int(keys::UpgradeDeliveryDue(CurCar, CurUpgrade), 1);
  garage::set_shown(ShowAdsButton, false);
  garage::set_shown(DeliverNowGeezButton, false);
}

void CustomiseControlDeck::DeliverNowGeez() {
  engine::Prefs& prefs = engine::prefs();
  if (!prefs.get_bool(keys::UpgradeDeliveryInProgress(CurCar, CurUpgrade))) return;
  Geez = prefs.get_int(keys::Geez);
  if (Geez < kSkipGeez) {
    show_upgrade_message("Not Enough Geez!", "ليس لديك ما يكفي للشراء");
    return;
  }
  Geez -= kSkipGeez;
  prefs.set_int(keys::Geez, Geez);
  garage::set_number(GeezLabel, Geez);
  deliver_now();
}

void CustomiseControlDeck::NoAdsAvailable() {
  show_upgrade_message("No Ads To Show, Check your Internet Connection!", "ليش هناك اعلان حاليه");
  garage::set_shown(ShowAdsButton, true);
  garage::set_shown(DeliverNowGeezButton, true);
}

// ---- the crate

// One crate object serves every kind and truck: the crate shown now is a new one to open, so its
// taps start from 0 rather than going on from taps left on the crate shown before.
void CustomiseControlDeck::show_crate() {
  DeliveryTapTimer = 0;
  if (engine::ui::Slider* s = DeliverTapSlider.get()) s->set_value(0);
  garage::set_shown(DeliveryCrate, true);
}

void CustomiseControlDeck::TapToDeliverMe() {
  engine::Prefs& prefs = engine::prefs();
  DeliveryTapTimer += kTapStep;
  play_once(BoxTapSound);
  if (engine::ui::Slider* s = DeliverTapSlider.get()) s->set_value(DeliveryTapTimer);
  if (DeliveryTapTimer < 1) return;

  if (engine::GameObject* crate = DeliveryCrate.get()) {
    if (BrokenCrate) {
      engine::Transform* parent = UiCameraParent.get();
      game_object().engine().instantiate(BrokenCrate, crate->transform().position(), crate->transform().rotation(),
                                         parent);
    }
    crate->set_active(false);
  }
  garage::set_shown(PurchaseUpgradeButton, true);
  garage::set_shown(DeliveryInProgressLabel, false);
  DeliveryTapTimer = 0;
  if (engine::ui::Slider* s = DeliverTapSlider.get()) s->set_value(0);
  prefs.set_int(keys::UpgradeDeliveryInProgress(CurCar, CurUpgrade), 0);
  prefs.set_int(keys::UpgradeDeliveryDue(CurCar, CurUpgrade), 0);
  DeliverPurchasedUpgrade();
}

// ---- badges

void CustomiseControlDeck::CheckCurCarPendingUpgrades() {
  const engine::Prefs& prefs = engine::prefs();
  const engine::services::LocalDateTime now = clock_now();
  TodayHour = now.hour;
  TodayDay = now.day;
  TodayYear = now.year;
  TodayMonth = now.month;
  CurCarPendingCount = 0;
  garage::DeliveryStamp s{LastTodayMinute, LastTodayHour, LastTodayDay, LastTodayMonth, LastTodayYear};
  for (int k = 1; k <= UpgradeKindCount; ++k) {
    if (!prefs.get_bool(keys::UpgradeDeliveryInProgress(CurCar, k))) continue;
    s = load_stamp(prefs, CurCar, k, s);
    if (garage::finished_by_hour_and_date(s, now) || due_by_skip(CurCar, k)) ++CurCarPendingCount;
  }
  if (CurCarPendingCount > 0) {
    garage::set_number(CurCarPendingLabel, CurCarPendingCount);
    garage::set_shown(CurCarPendingUpgrades, true);
  } else {
    garage::set_shown(CurCarPendingUpgrades, false);
  }
}

int CustomiseControlDeck::finished_deliveries(const engine::services::LocalDateTime& now) const {
  const engine::Prefs& prefs = engine::prefs();
  int count = 0;
  garage::DeliveryStamp s{LastTodayMinute, LastTodayHour, LastTodayDay, LastTodayMonth, LastTodayYear};
  for (int n = 0; n < TruckCount; ++n)
    for (int k = 1; k <= UpgradeKindCount; ++k) {
      if (!prefs.get_bool(keys::UpgradeDeliveryInProgress(n, k))) continue;
      s = load_stamp(prefs, n, k, s);
      if (garage::finished_by_hour_and_date(s, now) || due_by_skip(n, k)) ++count;
    }
  return count;
}

}  // namespace game
