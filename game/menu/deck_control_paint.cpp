// DeckControl: the paint part. The body and wheel panels of the garage view browse the lists on
// the display truck, buy an entry once per truck (cash first, Geez when the cash does not reach)
// and choose an owned one for nothing; the stored choice of each truck is applied when the truck
// shows. Stored indexes are checked against their lists: one outside reads 0 (the key is kept),
// and an empty list paints nothing.
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/common/paint_rules.hpp"
#include "game/common/text_choice.hpp"
#include "game/common/trucks.hpp"
#include "game/menu/deck_control.hpp"

namespace game {
namespace {

// A missing list counts as empty, so callers can pass the result for an unknown truck straight to
// the index check.
int size_of(const DeckControl::Materials* list) { return list ? static_cast<int>(list->size()) : 0; }

void set_material(const engine::Ref<engine::Renderer>& renderer, const engine::MaterialPtr& m) {
  if (engine::Renderer* r = renderer.get()) r->set_material(m);
}

}  // namespace

// The entries must stay in truck-number order, because the number is the index. The pointers lead
// to the object's own lists, so callers see their present contents. With a larger TruckCount the
// added slots would be null and read like an unknown truck, so callers must test the result before
// using it.
DeckControl::Materials* DeckControl::body_list(int truck) {
  Materials* lists[TruckCount] = {
      &BodyTexturesBandit,      &BodyTexturesBison, &BodyTexturesHound, &BodyTexturesTiger, &BodyTexturesComet,
      &BodyTexturesMissile,     &BodyTexturesSemi,  &BodyTexturesBlaze, &BodyTexturesVan,   &BodyTexturesTruck,
      &BodyTexturesRockCrawler, &BodyTexturesUAV,   &BodyTexturesBaja};
  if (truck < 0 || truck >= TruckCount) return nullptr;
  return lists[truck];
}

void DeckControl::paint_body(int truck, int index) {
  const Materials* list = body_list(truck);
  if (!list || list->empty() || index < 0 || index >= size_of(list)) return;
  // The list and the renderer are checked separately: a truck with paints but no entry in BodyRen
  // is left alone.
  if (static_cast<std::size_t>(truck) < BodyRen.size())
    set_material(BodyRen[static_cast<std::size_t>(truck)], (*list)[static_cast<std::size_t>(index)]);
}

// One wheel list serves all trucks. At most the first four renderers are painted, and with two
// present just those two.
void DeckControl::paint_wheels(int index) {
  if (index < 0 || index >= static_cast<int>(WheelsTextures.size())) return;
  for (std::size_t i = 0; i < 4 && i < WheelsRen.size(); ++i)
    set_material(WheelsRen[i], WheelsTextures[static_cast<std::size_t>(index)]);
}

// Writes the missing keys for the current truck before SetSavedColors, which skips a part that has
// no key. Entry 0 of the body and wheel lists gets the same kind of mark a purchase leaves, so it
// needs no buying. Keys that already exist are not touched.
void DeckControl::paint_marks_at_start() {
  engine::Prefs& prefs = engine::prefs();
  const int c = CarsCurMat;
  if (!prefs.has_key(keys::CustomWheel(c))) prefs.set_int(keys::CustomWheel(c), 0);
  if (!prefs.has_key(keys::CustomBody(c))) prefs.set_int(keys::CustomBody(c), 0);
  if (!prefs.has_key(keys::CurCustomBody(c, 0))) prefs.set_int(keys::CurCustomBody(c, 0), 0);
  if (!prefs.has_key(keys::CurCustomWheels(c, 0))) {
    engine::log::debug("Setting CurCustomWheels for first time");
    prefs.set_int(keys::CurCustomWheels(c, 0), 0);
  }
  SetSavedColors();
  // Just a starting value: opening either panel puts its own price here before the captions are
  // drawn.
  CurPrice = paint::kWheelPrice;
}

// A part without a stored key keeps both its current index and the paint on the truck.
void DeckControl::SetSavedColors() {
  const engine::Prefs& prefs = engine::prefs();
  const int n = CarsCurMat;
  if (prefs.has_key(keys::CustomBody(n))) {
    BodyCurMat = paint::checked_index(prefs.get_int(keys::CustomBody(n)), size_of(body_list(n)));
    paint_body(n, BodyCurMat);
  }
  if (prefs.has_key(keys::CustomWheel(n))) {
    WheelCurMat = paint::checked_index(prefs.get_int(keys::CustomWheel(n)), static_cast<int>(WheelsTextures.size()));
    paint_wheels(WheelCurMat);
  }
}

// Moves the menu to another truck and loads both of its indexes, so a panel opened next starts
// from that truck's stored choice. Unlike SetSavedColors it does not ask whether the keys exist. A
// number outside the truck range has a list size of 0, and paint_body then does nothing.
void DeckControl::SetTruckColorsOnFly(int TruckNumber) {
  const engine::Prefs& prefs = engine::prefs();
  CarsCurMat = TruckNumber;
  BodyCurMat = paint::checked_index(prefs.get_int(keys::CustomBody(TruckNumber)), size_of(body_list(TruckNumber)));
  paint_body(TruckNumber, BodyCurMat);
  WheelCurMat = paint::checked_index(prefs.get_int(keys::CustomWheel(TruckNumber)),
                                     static_cast<int>(WheelsTextures.size()));
  paint_wheels(WheelCurMat);
}

// Changes the number alone. BodyCurMat and WheelCurMat keep their values until SetSavedColors or
// SetTruckColorsOnFly loads them again.
void DeckControl::SetCarsCurMatOnFly(int SetTo) { CarsCurMat = SetTo; }

// ---- the panels

void DeckControl::set_caption(const Label& label, std::string_view english, std::string_view arabic_text) {
  engine::ui::Label* l = label.get();
  if (!l) return;
  l->set_text(choose_text(IsArabic, english, arabic_text));
  // The form is set or cleared on every call, because the same label may have shown the other
  // language before.
  if (IsArabic)
    l->arabic_form = engine::text::ArabicForm::Default;
  else
    l->arabic_form.reset();
}

// Sets the captions and IsBuyBody together. BuyCurBody trusts that flag to tell buying from
// choosing, so this has to run after each change of truck or index; a stale flag would charge for
// an owned entry or choose an unpaid one. The prices must be set first, as the caption prints
// them.
void DeckControl::show_body_owned_state() {
  if (paint::body_owned(engine::prefs(), CarsCurMat, BodyCurMat)) {
    set_caption(BodyBuyLabel, paint::kSetEnglish, paint::kSetArabic);
    IsBuyBody = false;
    set_caption(BodyCurPriceLabel, paint::kOwnedEnglish, paint::kOwnedArabic);
  } else {
    set_caption(BodyBuyLabel, paint::kBuyEnglish, paint::kBuyArabic);
    IsBuyBody = true;
    set_caption(BodyCurPriceLabel, paint::price_text(CurPrice, CurGeez), paint::price_text_arabic(CurPrice, CurGeez));
  }
}

// The wheel counterpart, with its own flag IsBuyWheels. CurPrice and CurGeez are shared with the
// body panel.
void DeckControl::show_wheels_owned_state() {
  if (paint::wheels_owned(engine::prefs(), CarsCurMat, WheelCurMat)) {
    set_caption(WheelBuyLabel, paint::kSetEnglish, paint::kSetArabic);
    IsBuyWheels = false;
    set_caption(WheelCurPriceLabel, paint::kOwnedEnglish, paint::kOwnedArabic);
  } else {
    set_caption(WheelBuyLabel, paint::kBuyEnglish, paint::kBuyArabic);
    IsBuyWheels = true;
    set_caption(WheelCurPriceLabel, paint::price_text(CurPrice, CurGeez), paint::price_text_arabic(CurPrice, CurGeez));
  }
}

void DeckControl::ShowCustomiseBodyButtons(int SetCurCar) {
  set_shown(DeliveryReadyIndecator, false);
  CarsCurMat = SetCurCar;
  // The prices go in before show_body_owned_state, which prints them for an entry not yet owned.
  // BodyCurMat is not reloaded, so the panel opens at the index last loaded or browsed.
  CurPrice = paint::kBodyPrice;
  CurGeez = paint::kBodyGeez;
  show_body_owned_state();
  set_shown(CustomiseBodyContainer, true);
  if (const Materials* list = body_list(CarsCurMat))
    if (engine::ui::Label* l = CustomiseBodyCount.get()) l->set_text(paint::position_text(BodyCurMat, size_of(list)));
}

void DeckControl::ShowCustomiseWheelsButtons(int SetCurCar) {
  set_shown(DeliveryReadyIndecator, false);
  CarsCurMat = SetCurCar;
  // Overwrites the same two fields the body panel uses, so a purchase is charged at the prices of
  // the panel opened last.
  CurPrice = paint::kWheelPrice;
  CurGeez = paint::kWheelGeez;
  show_wheels_owned_state();
  set_shown(CustomiseWheelsContainer, true);
  if (engine::ui::Label* l = CustomiseWheelsCount.get())
    l->set_text(paint::position_text(WheelCurMat, static_cast<int>(WheelsTextures.size())));
}

// Browsing changes the index in memory and the paint on the display truck; nothing is stored until
// the buy button is pressed. The index moves first because the count, the owned state and the
// paint all depend on it. For an unknown truck the index stays, and only the captions are
// refreshed.
void DeckControl::CustomiseBodyNext() {
  const Materials* list = body_list(CarsCurMat);
  if (list) {
    BodyCurMat = paint::next_index(BodyCurMat, size_of(list));
    if (engine::ui::Label* l = CustomiseBodyCount.get()) l->set_text(paint::position_text(BodyCurMat, size_of(list)));
  }
  show_body_owned_state();
  if (list) paint_body(CarsCurMat, BodyCurMat);
}

void DeckControl::CustomiseBodyPrev() {
  const Materials* list = body_list(CarsCurMat);
  if (list) {
    // The same sequence as the forward step, so a change to one usually belongs in the other.
    BodyCurMat = paint::previous_index(BodyCurMat, size_of(list));
    if (engine::ui::Label* l = CustomiseBodyCount.get()) l->set_text(paint::position_text(BodyCurMat, size_of(list)));
  }
  show_body_owned_state();
  if (list) paint_body(CarsCurMat, BodyCurMat);
}

void DeckControl::CustomiseWheelsNext() {
  // The list is a plain member shared by all trucks, so no null test is needed. When it is empty
  // the count is 0 and paint_wheels returns without painting.
  const int count = static_cast<int>(WheelsTextures.size());
  WheelCurMat = paint::next_index(WheelCurMat, count);
  if (engine::ui::Label* l = CustomiseWheelsCount.get()) l->set_text(paint::position_text(WheelCurMat, count));
  show_wheels_owned_state();
  paint_wheels(WheelCurMat);
}

void DeckControl::CustomiseWheelsPrev() {
  const int count = static_cast<int>(WheelsTextures.size());
  WheelCurMat = paint::previous_index(WheelCurMat, count);
  if (engine::ui::Label* l = CustomiseWheelsCount.get()) l->set_text(paint::position_text(WheelCurMat, count));
  // Ownership is looked up for the stepped index, so this must follow the change of WheelCurMat.
  show_wheels_owned_state();
  paint_wheels(WheelCurMat);
}

// ---- buying and choosing

bool DeckControl::pay(int price, int geez_price) {
  engine::Prefs& prefs = engine::prefs();
  // Both balances are read afresh, so the copies taken in start cannot decide a purchase with an
  // outdated sum.
  cash = prefs.get_int(keys::MyCash);
  Geez = prefs.get_int(keys::Geez);
  // One currency must cover the whole price; the two are not combined. For a price of 500 or 8
  // Geez, a player with 300 cash and 10 Geez keeps the cash and is left with 2 Geez. An exact
  // amount is enough. When neither suffices, nothing is written and the result is false.
  if (cash >= price) {
    cash -= price;
    if (engine::ui::Label* l = MyCashLabel.get()) l->set_text(std::to_string(cash));
    prefs.set_int(keys::MyCash, cash);
    return true;
  }
  if (Geez >= geez_price) {
    Geez -= geez_price;
    if (engine::ui::Label* l = MyGeezLabel.get()) l->set_text(std::to_string(Geez));
    prefs.set_int(keys::Geez, Geez);
    return true;
  }
  return false;
}

void DeckControl::BuyCurBody() {
  engine::Prefs& prefs = engine::prefs();
  const int n = CarsCurMat, m = BodyCurMat;
  // An owned entry is just stored as the truck's choice, without touching the balances.
  if (!IsBuyBody) {
    prefs.set_int(keys::CustomBody(n), m);
    show_message("Sat Current Body", "تم تحديد السياره الوحش الحاليه");
    return;
  }
  // A refusal leaves the stored choice, the owned mark and IsBuyBody as they were, so the player
  // can press again later.
  if (!pay(CurPrice, CurGeez)) {
    show_message("Not Enough Cash or Geez!", "ليس لديك ما يكفي للشراء");
    return;
  }
  // Two records are kept: the truck's present choice, and an owned mark of its own for each entry.
  // Buying entry 3 for truck 2 stores 3 under CustomBody(2) and 3 under CurCustomBody(2, 3). A
  // later choice replaces the first and leaves the second.
  prefs.set_int(keys::CustomBody(n), m);
  prefs.set_int(keys::CurCustomBody(n, m), m);
  set_caption(BodyBuyLabel, paint::kSetEnglish, paint::kSetArabic);
  // Without this a second press on the same entry would pay again.
  IsBuyBody = false;
  show_message("Purchased Current Body", "تم شراء السياره الوحش الحاليه");
}

// Follows the same path as BuyCurBody with the wheel keys. The owned mark includes the truck
// number, so wheels bought for one truck must be bought again for another, although all share one
// list.
void DeckControl::BuyCurWheel() {
  engine::Prefs& prefs = engine::prefs();
  const int n = CarsCurMat, m = WheelCurMat;
  if (!IsBuyWheels) {
    prefs.set_int(keys::CustomWheel(n), m);
    show_message("Sat Current Wheels", "تم تحديد التايرات الحاليه");
    return;
  }
  // Payment comes before both writes below, so an unpaid entry is neither chosen nor marked as
  // owned.
  if (!pay(CurPrice, CurGeez)) {
    show_message("Not Enough Cash!", "ليس لديك ما يكفي للشراء");
    return;
  }
  prefs.set_int(keys::CustomWheel(n), m);
  prefs.set_int(keys::CurCustomWheels(n, m), m);
  set_caption(WheelBuyLabel, paint::kSetEnglish, paint::kSetArabic);
  IsBuyWheels = false;
  show_message("Purchased Current Wheels", "تم شراء التايرات الحاليه");
}

// Hiding closes the container and nothing else. An entry that was browsed but not bought stays
// painted on the truck until the stored colours are applied again.
void DeckControl::HideCustomiseBodyButtons() { set_shown(CustomiseBodyContainer, false); }
void DeckControl::HideCustomiseWheelsButtons() { set_shown(CustomiseWheelsContainer, false); }
// These four do nothing; their buttons stay bound to them.
void DeckControl::ShowCustomiseButtons() {}
void DeckControl::HideCustomiseButtons() {}
void DeckControl::ShowCarsButtons() {}
void DeckControl::HideCarsButtons() {}

}  // namespace game
