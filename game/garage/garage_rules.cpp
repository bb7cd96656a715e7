/*
 * Holds the garage's rules as plain calculations: prices, payments, delivery times and the growth
 * of a chassis. The functions read neither the store nor the clock; balances, levels and times
 * come in as arguments. The purchase functions return an outcome with the new balances, which the
 * caller has to save. Only grow_chassis changes what it is given.
 */
#include "game/garage/garage_rules.hpp"

#include <algorithm>

#include "game/common/trucks.hpp"
#include "game/common/upgrades.hpp"

namespace game::garage {

// The row number is the truck number. Price and label are separate entries, so a changed price
// needs its label changed by hand.
const std::array<RosterEntry, 13> kRoster = {{
    {0, Currency::None, kFreeEnglish, "Coin"},
    {170000, Currency::Cash, "$170000", "Coin"},
    {290000, Currency::Cash, "$290000", "Coin"},
    {360000, Currency::Cash, "$360000", "Coin"},
    {300, Currency::Geez, "G300", "Geez"},
    {600, Currency::Geez, "G600", "Geez"},
    {900, Currency::Geez, "G900", "Geez"},
    {1200, Currency::Geez, "G1200", "Geez"},
    {500, Currency::Geez, "G500", "Geez"},
    {900, Currency::Geez, "G900", "Geez"},
    {1300, Currency::Geez, "G1300", "Geez"},
    {1600, Currency::Geez, "G1600", "Geez"},
    {2000, Currency::Geez, "G2000", "Geez"},
}};

const RosterEntry& roster(int truck) { return kRoster[static_cast<std::size_t>(safe_truck_index(truck))]; }

std::string_view price_label(int truck, bool arabic) {
  // Truck 0 needs its own branch because the table holds only the English word.
  if (safe_truck_index(truck) == 0) return arabic ? kFreeArabic : kFreeEnglish;
  return roster(truck).price_label;
}

BuyResult buy_truck(int truck, bool owned, int cash, int geez) {
  // Truck 0 and numbers outside the roster are answered as owned, with balances untouched. This
  // also keeps the free row, whose currency is None, out of the Geez branch below.
  if (owned || truck <= 0 || truck >= TruckCount) return {BuyOutcome::AlreadyOwned, cash, geez};
  const RosterEntry& r = roster(truck);
  if (r.currency == Currency::Cash) {
    if (cash < r.price) return {BuyOutcome::NotEnoughCash, cash, geez};
    return {BuyOutcome::Bought, cash - r.price, geez};
  }
  if (geez < r.price) return {BuyOutcome::NotEnoughGeez, cash, geez};
  return {BuyOutcome::Bought, cash, geez - r.price};
}

bool level_gift_due(int player_level, bool already_paid) { return player_level > 1 && !already_paid; }

const UpgradeKindText& upgrade_text(UpgradeKind kind) {
  static const std::array<UpgradeKindText, 5> texts = {{
      {"Speed", "السرعه", "Speed Upgraded!"},
      {"Acceleration", "التسارع", "Acceleration Upgraded!"},
      {"Brake", "المكابح", "Brakes Upgraded!"},
      {"Suspension", "المعاونات", "Suspension Upgraded!"},
      {"Wheel Size", "حجم التايرات", "Wheels Size Upgraded!"},
  }};
  // Kinds count from 1 and the table from 0; the clamp makes an unknown kind use the nearest end.
  const int i = std::clamp(static_cast<int>(kind), 1, 5) - 1;
  return texts[static_cast<std::size_t>(i)];
}

// The lower bound matters for payment: a stored 0 would make the next upgrade cost nothing.
int safe_upgrade_level(UpgradeKind kind, int stored) { return std::clamp(stored, 1, upgrade_rule(kind).highest_level); }

// The level is the one owned now, so going from 1 to 2 costs 600 cash or 6 Geez.
int upgrade_cash_price(int level) { return 600 * level; }
int upgrade_geez_price(int level) { return 6 * level; }

// Cash is tried first and Geez only when cash falls short; the two are never combined.
UpgradePaymentResult pay_upgrade(int level, int highest_level, int cash, int geez) {
  const int cash_price = upgrade_cash_price(level), geez_price = upgrade_geez_price(level);
  if (cash >= cash_price) {
    if (level >= highest_level) return {UpgradePayment::Maxed, cash, geez};
    return {UpgradePayment::Cash, cash - cash_price, geez};
  }
  if (geez >= geez_price) {
    if (level >= highest_level) return {UpgradePayment::Maxed, cash, geez};
    return {UpgradePayment::Geez, cash, geez - geez_price};
  }
  return {UpgradePayment::NotEnough, cash, geez};
}

std::string upgrade_price_label(int level, int highest_level, bool arabic) {
  if (level >= highest_level) return arabic ? "اكتمل" : "Maxed Out";
  return "$" + std::to_string(upgrade_cash_price(level)) + (arabic ? "او جيز" : " Or G") +
         std::to_string(upgrade_geez_price(level));
}

// The counter includes the purchase being delivered: 6 and 7 both give 3 minutes, 101 gives 50,
// and it stays at 50 from there.
int delivery_minutes(int counter) { return counter <= 101 ? counter / 2 : 50; }

// Tests for a difference, not for a later time, and ignores the minute: a delivery started at
// 10:59 is finished at 11:00. Target minutes above 59 therefore need no wrapping, since the hour
// changes first.
bool finished_by_hour_and_date(const DeliveryStamp& stamp, const engine::services::LocalDateTime& now) {
  return stamp.hour != now.hour || stamp.day != now.day || stamp.month != now.month || stamp.year != now.year;
}

// Counts within one hour only. Started at 10:10:20 with 3 minutes, the target is 13: the label
// begins at 3:60, shows 3:15 at 10:11:05 and 0:60 at 10:13:20. At 10:14:05 m is -1 with 15 seconds
// left, and from 10:14:20 it is due.
Countdown countdown(int target_minute, int minute, int second, int start_second) {
  const int m = target_minute - minute;
  const int e = start_second, s = second;
  if (m >= 0) return s < e ? Countdown{false, m + 1, e - s} : Countdown{false, m, e - s + 60};
  if (m == -1 && s < e) return {false, 0, e - s};
  return {true, 0, 0};
}

// Seconds aren't padded, so five seconds show as 0:5.
std::string countdown_label(const Countdown& c) { return std::to_string(c.minutes) + ":" + std::to_string(c.seconds); }

void grow_chassis(Chassis& c, int steps, int new_index) {
  const float k = static_cast<float>(steps);
  for (engine::Vec3& s : c.wheel_scales) s += engine::Vec3(0.05f * k);
  // Wheels are placed relative to their colliders, not moved from where they are, while the other
  // sizes add to their present values. The shorter list sets the end of the loop.
  for (std::size_t i = 0; i < c.wheel_positions.size() && i < c.collider_positions.size(); ++i)
    c.wheel_positions[i] = c.collider_positions[i] - engine::Vec3(0, 0.1f * k, 0);
  for (engine::Vec3& a : c.axle_positions) a.y -= 0.1f * k;
  // Depends on the index reached, not on the steps taken: extensions are on from index 3.
  for (std::size_t i = 0; i < c.axle_extensions.size(); ++i) c.axle_extensions[i] = new_index > 2;
  c.collider_size.y += 0.1f * k;
  for (float& d : c.suspension_distances) d += 0.02f * k;
}

}  // namespace game::garage
