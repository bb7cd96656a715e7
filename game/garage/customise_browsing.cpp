// CustomiseControlDeck: browsing the roster on the display truck. The chassis state lives in the
// scene objects (wheel scales and places, axles, extensions, collider, suspension distances); each
// step changes them relative to where they stand, so any browsing path ends in the target's form.
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/messages.hpp"
#include "game/common/stored_floats.hpp"
#include "game/common/trucks.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/garage/garage_text.hpp"

namespace game {
namespace {

// The wheel sets on the shown body, in its local space.
constexpr engine::Vec3 kWheelSet01At{0, 1.029438f, 0.5059384f};
constexpr engine::Vec3 kWheelSet02At{0, 1.029437f, -0.3836375f};
// Steps between trucks 0 and 5 change the chassis; later trucks keep the form of truck 5.
constexpr int kLastGrowthTruck = 5;

}  // namespace

// The message carries the truck's index and not a step, so unlike `grow` it does not depend on the
// truck shown before.
void CustomiseControlDeck::send_suspension(int index) {
  for (const Object& strut : Suspensions) engine::send(strut.get(), msg::SetSuspension, index);
}

// Reads the chassis out of the scene, lets `grow_chassis` change the copy by a signed number of
// steps, and writes the result back. The result builds on the current state, so calling it twice
// for one browsing step would apply the change twice.
void CustomiseControlDeck::grow(int steps, int new_index) {
  garage::Chassis c;
  for (std::size_t i = 0; i < AllWheelSize.size(); ++i) {
    engine::GameObject* w = AllWheelSize[i].get();
    // A missing wheel still gets an entry, so that the lists stay aligned by index; the write-back
    // skips it.
    c.wheel_scales.push_back(w ? w->transform().local_scale() : engine::Vec3(1));
    c.wheel_positions.push_back(w ? w->transform().local_position() : engine::Vec3(0));
    engine::WheelCollider* wc = i < AllWheels.size() ? AllWheels[i].get() : nullptr;
    // Where a wheel has no collider, its own position is used. Collider positions serve as input
    // only and are not written back below.
    c.collider_positions.push_back(wc ? wc->transform().local_position() : c.wheel_positions.back());
  }
  for (const Object& a : Axis) c.axle_positions.push_back(a ? a->transform().local_position() : engine::Vec3(0));
  // The extensions' present state is not read: they start from the default, and what
  // `grow_chassis` leaves there decides which are shown.
  c.axle_extensions.resize(AxisExt.size());
  if (engine::BoxCollider* box = truckcollider.get()) c.collider_size = box->size();
  for (const auto& wc : AllWheels) c.suspension_distances.push_back(wc ? wc->settings.suspension_distance : 0.0f);

  garage::grow_chassis(c, steps, new_index);

  for (std::size_t i = 0; i < AllWheelSize.size(); ++i)
    if (engine::GameObject* w = AllWheelSize[i].get()) {
      w->transform().set_local_scale(c.wheel_scales[i]);
      w->transform().set_local_position(c.wheel_positions[i]);
    }
  for (std::size_t i = 0; i < Axis.size(); ++i)
    if (engine::GameObject* a = Axis[i].get()) a->transform().set_local_position(c.axle_positions[i]);
  for (std::size_t i = 0; i < AxisExt.size(); ++i) garage::set_shown(AxisExt[i], c.axle_extensions[i]);
  if (engine::BoxCollider* box = truckcollider.get()) box->set_size(c.collider_size);
  for (std::size_t i = 0; i < AllWheels.size(); ++i)
    if (engine::WheelCollider* wc = AllWheels[i].get()) wc->settings.suspension_distance = c.suspension_distances[i];
}

void CustomiseControlDeck::GoRight() {
  // At the last truck, or with an index out of range, nothing happens, not even the click.
  if (randmaterial >= TruckCount - 1 || randmaterial < 0) return;
  play_once(click);
  ++randmaterial;
  CurCar = randmaterial;
  CheckCurCarPendingUpgrades();
  // The index has already moved: going from 4 to 5 grows the chassis, going from 5 to 6 leaves it
  // alone.
  if (randmaterial <= kLastGrowthTruck) grow(1, randmaterial);
  send_suspension(randmaterial);
  ChangeTruck();
}

void CustomiseControlDeck::GoLeft() {
  if (randmaterial <= 0 || randmaterial >= TruckCount) return;
  play_once(click);
  --randmaterial;
  CurCar = randmaterial;
  CheckCurCarPendingUpgrades();
  // The limit is one lower than in GoRight because the index is the one arrived at: 5 to 4 undoes
  // the last growth step, while 6 to 5 has none to undo.
  if (randmaterial <= kLastGrowthTruck - 1) grow(-1, randmaterial);
  send_suspension(randmaterial);
  ChangeTruck();
}

// One pair of wheel sets serves all the bodies and is moved under the one on show.
void CustomiseControlDeck::place_wheel_sets() {
  // A negative index becomes a huge unsigned number, so this one test rejects both ends of the
  // range.
  engine::GameObject* body = static_cast<std::size_t>(randmaterial) < Trucks.size()
                                 ? Trucks[static_cast<std::size_t>(randmaterial)].get()
                                 : nullptr;
  if (!body) return;
  if (engine::GameObject* set = WheelSet01.get()) {
    set->transform().set_parent(&body->transform(), false);
    set->transform().set_local_position(kWheelSet01At);
  }
  if (engine::GameObject* set = WheelSet02.get()) {
    set->transform().set_parent(&body->transform(), false);
    set->transform().set_local_position(kWheelSet02At);
  }
  // This is what shows the new body; ChangeTruck itself only hides the others.
  body->set_active(true);
  body->transform().set_local_position(engine::Vec3(0));
}

void CustomiseControlDeck::ChangeTruck() {
  // Brought into range first, since the calls below use it as an index.
  randmaterial = safe_truck_index(randmaterial);
  for (std::size_t i = 0; i < Trucks.size(); ++i)
    if (static_cast<int>(i) != randmaterial) garage::set_shown(Trucks[i], false);
  place_wheel_sets();
  GetTruckValues();
  // Upgrade kinds count from 1. The loop only logs the stored values, with 0 for one that is
  // absent, and changes nothing.
  for (int k = 1; k <= UpgradeKindCount; ++k) {
    const UpgradeKind kind = static_cast<UpgradeKind>(k);
    engine::log::debug(std::string(keys::truck_value_word(kind)) + " + randmaterial");
    engine::log::debug(std::to_string(stored_float(engine::prefs(), keys::TruckValue(kind, randmaterial), 0)));
  }
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->SetTruckColorsOnFly(CurCar);
  show_price_and_action(true);
}

// With `set_buttons` false the three customise and upgrade buttons stay as they are, as at
// start-up.
void CustomiseControlDeck::show_price_and_action(bool set_buttons) {
  const garage::RosterEntry& r = garage::roster(randmaterial);
  if (engine::ui::Sprite* s = CoinSprite.get()) s->set_sprite_name(r.sprite);
  // Truck 0 has no price, so it shows the word for free in the chosen language instead of a label
  // from the roster.
  if (randmaterial == 0)
    garage::set_text(curpricegui, IsArabic, garage::kFreeEnglish, garage::kFreeArabic);
  else
    garage::set_plain(curpricegui, r.price_label);
  const bool is_owned = truckowned[static_cast<std::size_t>(safe_truck_index(randmaterial))];
  garage::set_shown(owned, is_owned);
  if (is_owned)
    SetIsNotBuy();
  else
    SetIsBuy();
  if (set_buttons)
    for (const Object& o : {CustomiseBodyButton, CustomiseWheelsButton, UpgradeButton}) garage::set_shown(o, is_owned);
}

// Brings the scene from truck 0 to the saved truck in one go. It relies on the chassis still
// having truck 0's form, so it must run before any browsing and only once. Without a saved truck,
// or with truck 0 saved, the scene stays as it stands.
void CustomiseControlDeck::SetStartUpTruck() {
  engine::Prefs& prefs = engine::prefs();
  if (!prefs.has_key(keys::CurCar)) return;
  CurCar = safe_truck_index(prefs.get_int(keys::CurCar));
  engine::log::debug("CurCar = " + std::to_string(CurCar));
  if (CurCar == 0) return;
  if (!Trucks.empty()) garage::set_shown(Trucks[0], false);
  if (static_cast<std::size_t>(CurCar) < Trucks.size())
    garage::set_shown(Trucks[static_cast<std::size_t>(CurCar)], true);
  // Truck 3 takes three steps; truck 7 takes five, as growth ends at truck 5.
  const int steps = CurCar < kLastGrowthTruck ? CurCar : kLastGrowthTruck;
  grow(steps, CurCar);
  // This call and the next go by `randmaterial`, which is not set here, so it must already name
  // the saved truck.
  place_wheel_sets();
  show_price_and_action(false);
}

void CustomiseControlDeck::update_arrows() {
  // The arrows disappear at the same two ends where GoLeft and GoRight refuse to move.
  garage::set_shown(LeftArrow, randmaterial != 0);
  garage::set_shown(RightArrow, randmaterial != TruckCount - 1);
}

void CustomiseControlDeck::ShowCustomiseBodyContainer() {
  garage::set_shown(CustomiseBodyContainer, true);
  garage::set_shown(TrucksContainer, false);
  // The containers swap even when no menu is linked; the menu is told the truck by index.
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->ShowCustomiseBodyButtons(CurCar);
}

void CustomiseControlDeck::ShowCustomiseWheelsContainer() {
  garage::set_shown(CustomiseWheelsContainer, true);
  garage::set_shown(TrucksContainer, false);
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->ShowCustomiseWheelsButtons(CurCar);
}

void CustomiseControlDeck::BackFromCustomiseBody() {
  garage::set_shown(CustomiseBodyContainer, false);
  garage::set_shown(TrucksContainer, true);
  // Unlike on the way in, no truck index is passed here.
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->SetSavedColors();
}

void CustomiseControlDeck::BackFromCustomiseWheels() {
  garage::set_shown(CustomiseWheelsContainer, false);
  garage::set_shown(TrucksContainer, true);
  if (MenuDeckLink* menu = CarColorsControl.get()) menu->SetSavedColors();
}

}  // namespace game
