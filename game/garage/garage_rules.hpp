// The garage's rules as plain functions: the truck roster with its prices, buying a truck, the
// Geez gift of a new player level, paying for an upgrade and its price label, the waiting time of
// a delivery, its countdown and the hour-and-date rule, and one growth step of the display truck's
// chassis. The garage panel (customise_control_deck.hpp) calls them; the tests call them directly.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/services/clock.hpp"
#include "game/common/keys.hpp"

namespace game::garage {

// ---- The roster -------------------------------------------------------------------------------
enum class Currency { None, Cash, Geez };

struct RosterEntry {
  int price;  // 0 for truck 0, which is never bought
  Currency currency;
  std::string_view price_label;  // fixed text, the same in both languages (truck 0 aside)
  std::string_view sprite;       // atlas sprite beside the price: "Coin" or "Geez"
};

extern const std::array<RosterEntry, 13> kRoster;
inline constexpr std::string_view kFreeEnglish = "Free";
inline constexpr std::string_view kFreeArabic = "مجاني";

// The roster entry of truck 0 to 12 (another index reads truck 0).
const RosterEntry& roster(int truck);
// The price label as shown: truck 0's "Free" in the language, the others their fixed text.
std::string_view price_label(int truck, bool arabic);

// ---- Buying a truck -----------------------------------------------------------------------------
enum class BuyOutcome { AlreadyOwned, NotEnoughCash, NotEnoughGeez, Bought };

struct BuyResult {
  BuyOutcome outcome;
  int cash;  // the balances after the attempt
  int geez;
};

// Truck `truck` bought from these balances; `owned` is its ownership (truck 0 always is, and an
// index outside 0..12 counts as owned: nothing can be bought there). A balance equal to the price
// suffices.
BuyResult buy_truck(int truck, bool owned, int cash, int geez);

// ---- The Geez gift of a player level --------------------------------------------------------------
inline constexpr int kFirstRunGeez = 10;
inline constexpr int kLevelGiftGeez = 5;
// Level 2 and above pays once; `already_paid` is the presence of GeezPlayerLevel{level}.
bool level_gift_due(int player_level, bool already_paid);

// ---- Upgrades ------------------------------------------------------------------------------------
struct UpgradeKindText {
  std::string_view english, arabic;  // the name on the view
  std::string_view confirmation;     // English; the Arabic is kUpgradedArabic for every kind
};
const UpgradeKindText& upgrade_text(UpgradeKind kind);
inline constexpr std::string_view kUpgradedArabic = "تمت الترقيه";

// A stored level read into the range 1..highest, so no price is 0 or negative.
int safe_upgrade_level(UpgradeKind kind, int stored);
int upgrade_cash_price(int level);  // 600 x level
int upgrade_geez_price(int level);  // 6 x level

enum class UpgradePayment { Cash, Geez, Maxed, NotEnough };
struct UpgradePaymentResult {
  UpgradePayment payment;
  int cash;  // balances after it
  int geez;
};
// Cash first, then Geez; the money test comes before the maximum test, so a maxed kind reads
// Maxed only when one balance covers the price.
UpgradePaymentResult pay_upgrade(int level, int highest_level, int cash, int geez);

// "Maxed Out" / "اكتمل" at the highest level, else "$1200 Or G12" / "$1200او جيز12".
std::string upgrade_price_label(int level, int highest_level, bool arabic);

// ---- Timed delivery ------------------------------------------------------------------------------
// Purchases 0 to 4 (the counter before the purchase) apply at once; from 5 on they are delivered.
inline constexpr int kImmediatePurchases = 5;
// The waiting minutes W from the counter after the purchase: counter / 2 up to 101, 50 from 102.
int delivery_minutes(int counter);

// The stamps of one delivery as stored.
struct DeliveryStamp {
  int minute = 0;  // the target minute (start minute + W, may exceed 59)
  int hour = 0;
  int day = 0;
  int month = 0;
  int year = 0;
};
// Finished as soon as any of the stored hour, day, month or year differs from the clock's.
bool finished_by_hour_and_date(const DeliveryStamp& stamp, const engine::services::LocalDateTime& now);

struct Countdown {
  bool due = false;
  int minutes = 0;  // the label's parts while not due
  int seconds = 0;
};
// The countdown within the hour: m = target minute - clock minute, e = the start second.
Countdown countdown(int target_minute, int minute, int second, int start_second);
std::string countdown_label(const Countdown& c);  // "3:60"

// ---- Preview growth of the display truck ------------------------------------------------------------
// What one step of the chassis touches. Wheel i is placed from wheel collider i's position.
struct Chassis {
  std::vector<engine::Vec3> wheel_scales;
  std::vector<engine::Vec3> wheel_positions;
  std::vector<engine::Vec3> collider_positions;  // of the wheel colliders, read before the step
  std::vector<engine::Vec3> axle_positions;
  std::vector<bool> axle_extensions;  // shown
  engine::Vec3 collider_size{1};
  std::vector<float> suspension_distances;
};
// `steps` growth steps (negative to shrink) toward truck `new_index`: the extensions show above
// truck 2. Browsing applies +1 or -1; the start-up applies min(truck, 5) at once.
void grow_chassis(Chassis& chassis, int steps, int new_index);

}  // namespace game::garage
