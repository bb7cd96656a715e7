/*
 * Runs the shop screen on top of the shop rules: the start loads the cash and the stored steps,
 * and a button press goes through buy, which checks, pays, saves and redraws. The step sprites are
 * more than decoration, because buy reads ownership back from them. CheckUpgradesValues must
 * therefore have marked the stored steps before a press is judged. Cash is kept in a field after
 * loading and written back to the preferences after each purchase.
 */
#include "game/garage/store_control_deck.hpp"

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"

namespace game {

namespace {
constexpr float kMessageSeconds = 5;
}

void StoreControlDeck::awake() {
  auto& services = engine::services::current();
  // One banner for the run: asking again on a later visit does not stack a second one.
  services.banner->create_bottom_banner(services.settings.banner_ad_unit);
}

void StoreControlDeck::start() {
  engine::Prefs& prefs = engine::prefs();
  if (prefs.has_key(keys::MyCash)) {
    cash = prefs.get_int(keys::MyCash);
  } else {
    // A first visit writes the zero as well, so the key exists from then on.
    cash = 0;
    prefs.set_int(keys::MyCash, 0);
  }
  if (engine::ui::Label* l = mycash.get()) l->set_text(shop::cash_text(cash));
  CheckUpgradesValues();
  // Nothing stores `HaveMusic`, so the music stops here on every visit.
  HaveMusic = prefs.get_bool(keys::HaveMusic);
  MyAudio = game_object().get_component<engine::AudioSource>();
  if (!HaveMusic)
    if (engine::AudioSource* a = MyAudio.get()) a->stop();
}

void StoreControlDeck::update() {
  // The timer begins at 0, so a pop-up left active in the scene is hidden at the first update with
  // a game time above 0, before any press.
  if (engine::GameObject* popup = internetmessage.get(); popup && popup->active_self() && engine::Time::time() > timer)
    popup->set_active(false);
}

// Only the presence of a step's key counts here, not its value. Steps are visited in rising order,
// so with 1 and 3 stored the label passes through "Cost: $3000" and ends at "Cost: $11000", while
// step 2 keeps its sprite as it was.
void StoreControlDeck::CheckUpgradesValues() {
  const engine::Prefs& prefs = engine::prefs();
  for (PowerUpLine line : shop::kCheckOrder) {
    engine::ui::Label* label = cost_label(line).get();
    if (label) label->set_text(shop::kFirstCost);
    // Each stored step by itself: the label ends with the highest one's text.
    for (int k = 1; k <= shop::kSteps; ++k) {
      if (!prefs.has_key(keys::PowerUp(line, k))) continue;
      if (engine::ui::Sprite* s = steps[static_cast<std::size_t>(line)][k - 1].get())
        s->set_sprite_name(shop::kOwnedSprite);
      if (label) label->set_text(shop::start_cost_text(k));
    }
  }
}

void StoreControlDeck::loadmenu() { engine().load_scene(scene::Menu); }

// The step must be 1 to 5. A missing sprite counts as not owned, which also makes the later steps
// of that line answer MissingPrevious.
bool StoreControlDeck::owned_on_screen(PowerUpLine line, int step) const {
  const engine::ui::Sprite* s = steps[static_cast<std::size_t>(line)][step - 1].get();
  return s && s->sprite_name() == shop::kOwnedSprite;
}

StoreControlDeck::Label& StoreControlDeck::cost_label(PowerUpLine line) {
  switch (line) {
    case PowerUpLine::CashHow:
      return CostCoinsHow;
    case PowerUpLine::CashVal:
      return CostCoinsVal;
    case PowerUpLine::InvisibleHow:
      return CostInvisibleHow;
    case PowerUpLine::InvisibleDur:
      return CostInvisibleDur;
    case PowerUpLine::YieldHow:
      return CostYieldHow;
    case PowerUpLine::YieldDur:
      // The last line leaves the switch for the return below it, so a reference is returned for
      // any value.
      break;
  }
  return CostYieldDur;
}

// A refused press changes nothing but the pop-up. With 5000 in cash, step 2 of a line whose first
// step is owned leaves 2000 and sets the label to "$7000", the price of step 3. The sprite has to
// change too, or the next press would not see this step as owned.
void StoreControlDeck::buy(PowerUpLine line, int step) {
  std::array<bool, shop::kSteps> owned{};
  for (int k = 1; k <= shop::kSteps; ++k) owned[k - 1] = owned_on_screen(line, k);
  const shop::Purchase outcome = shop::purchase(owned, step, cash);
  if (outcome != shop::Purchase::Bought) {
    show_message(shop::message(outcome));
    return;
  }
  cash -= shop::price(step);
  engine::Prefs& prefs = engine::prefs();
  prefs.set_int(keys::PowerUp(line, step), shop::step_value(line, step));
  prefs.set_int(keys::MyCash, cash);
  show_message(shop::message(outcome));
  if (engine::ui::Label* l = mycash.get()) l->set_text(shop::cash_text(cash));
  if (engine::ui::Label* l = cost_label(line).get()) l->set_text(shop::bought_cost_text(step));
  if (engine::ui::Sprite* s = steps[static_cast<std::size_t>(line)][step - 1].get())
    s->set_sprite_name(shop::kOwnedSprite);
}

// Each call moves the deadline, so a second press while the pop-up is open replaces its text and
// keeps it up for another 5 s.
void StoreControlDeck::show_message(std::string_view text) {
  if (engine::ui::Label* l = messagelabel.get()) l->set_text(text);
  timer = engine::Time::time() + kMessageSeconds;
  if (engine::GameObject* popup = internetmessage.get()) popup->set_active(true);
}

// The thirty buttons' handlers.
void StoreControlDeck::CoinsHowFun01() { buy(PowerUpLine::CashHow, 1); }
// A handler only fixes the line and the step for buy, so the rules stay in one place. The CoinsHow
// buttons belong to the line CashHow.
void StoreControlDeck::CoinsHowFun02() { buy(PowerUpLine::CashHow, 2); }
void StoreControlDeck::CoinsHowFun03() { buy(PowerUpLine::CashHow, 3); }
void StoreControlDeck::CoinsHowFun04() { buy(PowerUpLine::CashHow, 4); }
void StoreControlDeck::CoinsHowFun05() { buy(PowerUpLine::CashHow, 5); }
void StoreControlDeck::CashValFun01() { buy(PowerUpLine::CashVal, 1); }
void StoreControlDeck::CashValFun02() { buy(PowerUpLine::CashVal, 2); }
void StoreControlDeck::CashValFun03() { buy(PowerUpLine::CashVal, 3); }
void StoreControlDeck::CashValFun04() { buy(PowerUpLine::CashVal, 4); }
void StoreControlDeck::CashValFun05() { buy(PowerUpLine::CashVal, 5); }
void StoreControlDeck::InvisibleHowFun01() { buy(PowerUpLine::InvisibleHow, 1); }
void StoreControlDeck::InvisibleHowFun02() { buy(PowerUpLine::InvisibleHow, 2); }
void StoreControlDeck::InvisibleHowFun03() { buy(PowerUpLine::InvisibleHow, 3); }
void StoreControlDeck::InvisibleHowFun04() { buy(PowerUpLine::InvisibleHow, 4); }
void StoreControlDeck::InvisibleHowFun05() { buy(PowerUpLine::InvisibleHow, 5); }
void StoreControlDeck::InvisibleDurFun01() { buy(PowerUpLine::InvisibleDur, 1); }
void StoreControlDeck::InvisibleDurFun02() { buy(PowerUpLine::InvisibleDur, 2); }
void StoreControlDeck::InvisibleDurFun03() { buy(PowerUpLine::InvisibleDur, 3); }
void StoreControlDeck::InvisibleDurFun04() { buy(PowerUpLine::InvisibleDur, 4); }
void StoreControlDeck::InvisibleDurFun05() { buy(PowerUpLine::InvisibleDur, 5); }
void StoreControlDeck::YieldHowFun01() { buy(PowerUpLine::YieldHow, 1); }
void StoreControlDeck::YieldHowFun02() { buy(PowerUpLine::YieldHow, 2); }
void StoreControlDeck::YieldHowFun03() { buy(PowerUpLine::YieldHow, 3); }
void StoreControlDeck::YieldHowFun04() { buy(PowerUpLine::YieldHow, 4); }
void StoreControlDeck::YieldHowFun05() { buy(PowerUpLine::YieldHow, 5); }
void StoreControlDeck::YieldDurFun01() { buy(PowerUpLine::YieldDur, 1); }
void StoreControlDeck::YieldDurFun02() { buy(PowerUpLine::YieldDur, 2); }
void StoreControlDeck::YieldDurFun03() { buy(PowerUpLine::YieldDur, 3); }
void StoreControlDeck::YieldDurFun04() { buy(PowerUpLine::YieldDur, 4); }
void StoreControlDeck::YieldDurFun05() { buy(PowerUpLine::YieldDur, 5); }

}  // namespace game
