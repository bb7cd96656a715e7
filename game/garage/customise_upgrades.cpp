// CustomiseControlDeck: the upgrade view: the five tabs, buying the next level of the selected
// kind (applied at once for the first five purchases of a save, delivered after that), the levels
// and values of the truck worked on and the five stat bars of the truck shown.
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/first_run.hpp"
#include "game/common/stored_floats.hpp"
#include "game/common/upgrades.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/garage/garage_text.hpp"

namespace game {
namespace {

// The fields and stored keys number the kinds from 1 up to UpgradeKindCount; this cast is the one
// place here where such a number becomes an UpgradeKind.
UpgradeKind kind_of(int k) { return static_cast<UpgradeKind>(k); }
int highest(int k) { return upgrade_rule(kind_of(k)).highest_level; }

}  // namespace

// Returns a reference, so a caller that raises or loads the level changes the member itself. Kind
// 1 has no case of its own: it shares the default with every number outside 2 to 5.
int& CustomiseControlDeck::level_field(int kind) {
  switch (kind) {
    case 2:
      return CurAccelUpgrade;
    case 3:
      return CurBrakeUpgrade;
    case 4:
      return CurSuspensionUpgrade;
    case 5:
      return CurWheelSizeUpgrade;
    default:
      return CurSpeedUpgrade;
  }
}

// Same mapping as level_field, and the two must stay in step: apply_one_level raises the level and
// the value of one kind through both.
float& CustomiseControlDeck::value_field(int kind) {
  switch (kind) {
    case 2:
      return CurAccelValue;
    case 3:
      return CurBrakeValue;
    case 4:
      return CurSuspensionValue;
    case 5:
      return CurWheelSizeValue;
    default:
      return CurSpeedValue;
  }
}

// Works from the level field, not from the store, so the field has to hold the current truck's
// level first. The text is already in the chosen language, which is why it is passed for both.
void CustomiseControlDeck::set_price_label(int kind) {
  const std::string text = garage::upgrade_price_label(level_field(kind), highest(kind), IsArabic);
  garage::set_text(CurUpgradePrice, IsArabic, text, text);
}

// Loads the levels of truck CurCar, each clamped into the kind's valid range. A kind without a
// stored key keeps what its field holds. Of the labels, only the selected kind's is rewritten,
// since one price label serves all kinds.
void CustomiseControlDeck::GetTruckUpgradeNumbers() {
  const engine::Prefs& prefs = engine::prefs();
  for (int k = 1; k <= UpgradeKindCount; ++k) {
    const std::string key = keys::UpgradeLevel(kind_of(k), CurCar);
    if (!prefs.has_key(key)) continue;
    level_field(k) = garage::safe_upgrade_level(kind_of(k), prefs.get_int(key));
    if (k == CurUpgrade) set_price_label(k);
  }
}

// Moves the bars first, whether or not the value keys exist, and then loads the value fields that
// apply_one_level adds to.
void CustomiseControlDeck::GetTruckValues() {
  const engine::Prefs& prefs = engine::prefs();
  DeleteThis();
  for (int k = 1; k <= UpgradeKindCount; ++k) {
    const std::string shown = keys::TruckValue(kind_of(k), randmaterial);
    if (!prefs.has_key(shown)) continue;
    value_field(k) = stored_float(prefs, keys::TruckValue(kind_of(k), CurCar), value_field(k));
  }
}

// Removes nothing, whatever the name suggests: it sets the five sliders to the stats of truck
// randmaterial. A bar without a slider, or a stat without a value, is passed over and stays where
// it was.
void CustomiseControlDeck::DeleteThis() {
  const StatBars bars = truck_stat_bars(engine::prefs(), randmaterial);
  // The rows only point into bars, so bars must live until the loop below has ended.
  const std::pair<const Bar*, const std::optional<float>*> rows[] = {{&CarSpeed, &bars.CarSpeed},
                                                                     {&CarAccel, &bars.CarAccel},
                                                                     {&CarBrake, &bars.CarBrake},
                                                                     {&CarSuspension, &bars.CarSuspension},
                                                                     {&CarWheelSize, &bars.CarWheelSize}};
  for (const auto& [bar, value] : rows)
    if (engine::ui::Slider* s = bar->get(); s && value->has_value()) s->set_value(**value);
}

void CustomiseControlDeck::ShowUpgradeContainer() {
  // Hidden before the delivery check below, because CheckUpgradeTime can find the delivery
  // finished and show the same indicator again; the other order would wipe that out.
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->HideDeliveryReadyIndecator();
  garage::set_shown(UpgradeContainer, true);
  garage::set_shown(TrucksContainer, false);
  GetTruckValues();
  GetTruckUpgradeNumbers();
  // While a delivery of this kind is under way the purchase button stays hidden, so the kind can't
  // be bought again before its crate is opened. CheckUpgradeTime then either resumes the countdown
  // or shows the crate.
  if (engine::prefs().get_bool(keys::UpgradeDeliveryInProgress(CurCar, CurUpgrade))) {
    garage::set_shown(PurchaseUpgradeButton, false);
    garage::set_shown(DeliveryInProgressLabel, true);
    CheckUpgradeTime();
  } else {
    // All kinds share one crate object, so a crate left from another kind has to be put away here.
    garage::set_shown(DeliveryCrate, false);
    garage::set_shown(DeliveryInProgressLabel, false);
    garage::set_shown(PurchaseUpgradeButton, true);
  }
}

// The order of the array is the order of the kinds, as sprite k - 1 belongs to kind k. A kind
// outside the range hides them all.
void CustomiseControlDeck::show_select_sprite(int kind) {
  const Object* sprites[] = {&SpeedSelectSprite, &AccelSelectSprite, &BrakeSelectSprite, &SuspensionSelectSprite,
                             &WheelSizeSelectSprite};
  for (int k = 1; k <= UpgradeKindCount; ++k) garage::set_shown(*sprites[k - 1], k == kind);
}

void CustomiseControlDeck::select_upgrade(int kind) {
  show_select_sprite(kind);
  GetTruckUpgradeNumbers();
  // Needed after the call above: CurUpgrade still names the previous kind there, so that call may
  // have written the previous kind's price.
  set_price_label(kind);
  const garage::UpgradeKindText& t = garage::upgrade_text(kind_of(kind));
  garage::set_text(UpgradeHeader, IsArabic, t.english, t.arabic);
  // Must be set before CheckUpgradeTime, which reads the stamps and the skip of CurUpgrade.
  CurUpgrade = kind;
  engine::log::debug(std::string(keys::upgrade_level_word(kind_of(kind))) + ": " + std::to_string(level_field(kind)));
  // A running check reads CurUpgrade on each tick and would go on under the new kind even if
  // nothing is being delivered for it. CheckUpgradeTime starts a new one where needed.
  stop_delivery_check();
  if (engine::prefs().get_bool(keys::UpgradeDeliveryInProgress(CurCar, kind))) {
    garage::set_shown(PurchaseUpgradeButton, false);
    garage::set_shown(DeliveryInProgressLabel, true);
    CheckUpgradeTime();
  } else {
    garage::set_shown(DeliveryCrate, false);
    garage::set_shown(PurchaseUpgradeButton, true);
    garage::set_shown(DeliveryInProgressLabel, false);
  }
}

// Stopping the check loses no delivery: its stamps are in the store, and the next entry judges
// them against the clock. The badge is recounted last, so that it covers what finished while the
// view was open.
void CustomiseControlDeck::BackFromUpgrade() {
  garage::set_shown(UpgradeContainer, false);
  garage::set_shown(TrucksContainer, true);
  stop_delivery_check();
  CheckCurCarPendingUpgrades();
}

// Takes no payment and tests no maximum; both were settled by pay_upgrade before. Level and value
// are each stored right after they change.
void CustomiseControlDeck::apply_one_level(int kind) {
  engine::Prefs& prefs = engine::prefs();
  int& level = level_field(kind);
  // Raised before the label is set, because set_price_label reads this same field: going from
  // level 2 to 3, the price moves from $1200 to $1800 unless 3 is the highest level.
  ++level;
  prefs.set_int(keys::UpgradeLevel(kind_of(kind), CurCar), level);
  set_price_label(kind);
  float& value = value_field(kind);
  value = value + upgrade_rule(kind_of(kind)).step;  // single precision, as stored
  prefs.set_float(keys::TruckValue(kind_of(kind), CurCar), value);
  show_upgrade_message(garage::upgrade_text(kind_of(kind)).confirmation, garage::kUpgradedArabic);
}

// Takes the payment first and stores the new balance, then either applies the level at once or
// starts a delivery. In the second case the level stays as it is until TapToDeliverMe opens the
// crate. Maxed and NotEnough return before the counter or any balance changes.
void CustomiseControlDeck::PurchaseCurUpgrade() {
  engine::Prefs& prefs = engine::prefs();
  const int k = CurUpgrade >= 1 && CurUpgrade <= UpgradeKindCount ? CurUpgrade : 1;
  const int level = level_field(k);
  // Balances and counter are read afresh from the store, so the fields can't make the purchase
  // work with outdated amounts.
  cash = prefs.get_int(keys::MyCash);
  Geez = prefs.get_int(keys::Geez);
  UpgradeDeliveryCounter = prefs.get_int(keys::UpgradeDeliveryCounter);

  // Below the highest level, level 3 with 2000 cash leaves 200; with 1000 cash and 20 Geez the
  // cash is untouched and 2 Geez remain.
  const garage::UpgradePaymentResult r = garage::pay_upgrade(level, highest(k), cash, Geez);
  switch (r.payment) {
    case garage::UpgradePayment::Cash:
      cash = r.cash;
      garage::set_number(mycash, cash);
      prefs.set_int(keys::MyCash, cash);
      break;
    case garage::UpgradePayment::Geez:
      Geez = r.geez;
      garage::set_number(GeezLabel, Geez);
      prefs.set_int(keys::Geez, Geez);
      break;
    case garage::UpgradePayment::Maxed:
      show_upgrade_message("Upgrade Maxed Out!", "وصلت لحد الترقيه الاقصى");
      GetTruckValues();
      return;
    case garage::UpgradePayment::NotEnough:
      show_upgrade_message("Not Enough Cash or Geez", "ليس لديك ما يكفي للشراء");
      if (k == 1) engine::log::debug("(600 * CurSpeedUpgrade) " + std::to_string(garage::upgrade_cash_price(level)));
      if (k == 5)
        engine::log::debug("(600 * CurWheelSizeUpgrade) " + std::to_string(garage::upgrade_cash_price(level)));
      GetTruckValues();
      return;
  }

  // The counter holds the purchases made before this one, so the sixth of a save finds 5 here.
  if (UpgradeDeliveryCounter >= garage::kImmediatePurchases) {
    garage::set_shown(PurchaseUpgradeButton, false);
    garage::set_shown(DeliveryInProgressLabel, true);
    ++UpgradeDeliveryCounter;
    prefs.set_int(keys::UpgradeDeliveryCounter, UpgradeDeliveryCounter);
    // This flag is what brings the delivery back when the view or tab is opened again, and what a
    // skip requires; opening the crate clears it.
    prefs.set_int(keys::UpgradeDeliveryInProgress(CurCar, k), 1);
    // Uses the counter already raised: the sixth purchase gives 6 / 2 = 3 minutes.
    // SetDeliveryTimes reads the field, so it has to be set first.
    UpgradeDeliveryMinutes = garage::delivery_minutes(UpgradeDeliveryCounter);
    SetDeliveryTimes();
  } else {
    // The cast turns a negative CurCar into a huge number, so this one comparison rejects both
    // ends.
    if (static_cast<std::size_t>(CurCar) < Trucks.size())
      if (engine::GameObject* body = Trucks[static_cast<std::size_t>(CurCar)].get())
        body->transform().set_local_position(engine::Vec3(0));
    ++UpgradeDeliveryCounter;
    prefs.set_int(keys::UpgradeDeliveryCounter, UpgradeDeliveryCounter);
    garage::set_shown(WorkIsDone, true);
    apply_one_level(k);
  }
  GetTruckValues();
}

// Last step of a delivery, called once the crate has been tapped open. The price was taken at
// purchase, so nothing is charged here, and the level goes to the truck and kind selected now.
void CustomiseControlDeck::DeliverPurchasedUpgrade() {
  if (static_cast<std::size_t>(CurCar) < Trucks.size())
    if (engine::GameObject* body = Trucks[static_cast<std::size_t>(CurCar)].get())
      body->transform().set_local_position(engine::Vec3(0));
  apply_one_level(CurUpgrade >= 1 && CurUpgrade <= UpgradeKindCount ? CurUpgrade : 1);
  garage::set_shown(WorkIsDone, true);
  GetTruckValues();
}

}  // namespace game
