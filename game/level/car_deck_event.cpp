// CarDeckEvent's set-up, opponent, clock and play-time messages.
#include "game/level/car_deck_event.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/level_kind.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/level/level_setup.hpp"
#include "game/level/offer_rules.hpp"

namespace game {

namespace {

// Accepts null, so it can be chained with object_of; a missing label or header simply gives a null
// animator.
engine::Animator* animator_on(const engine::GameObject* object) {
  return object ? object->get_component<engine::Animator>() : nullptr;
}

engine::GameObject* object_of(const CarDeck::Label& label) {
  engine::ui::Label* l = label.get();
  return l ? &l->game_object() : nullptr;
}

// The scenes whose cars are counted by the level builder's "carsCount", not at the start.
bool counted_by_builder(std::string_view scene) {
  return classify_level(scene).event_city || scene == "Event01" || scene == "Event02" || scene == "Event03";
}

}  // namespace

CarDeckEvent::CarDeckEvent() {
  banner = level::BannerQueue(level::event_city_banners());
  // Messages this controller does not answer, and those it answers in its own way.
  for (std::string_view name : {msg::Spinning, msg::AirSpinning, msg::PassedGate, msg::FrontWheely, msg::BackWheely,
                                msg::Flip, msg::BackFlip, msg::WheelTearing, msg::GotCash, msg::RemoveUI,
                                msg::DisableWheelsFlyStuff, msg::GameWon, msg::ShowGameOverBack, msg::GameOver})
    off(name);
  // Spinning, AirSpinning and PassedGate stay off. The other eleven names are bound again, this
  // time to this class's own methods, so a message reaches the version declared here.
  on(msg::FrontWheely, &CarDeckEvent::FrontWheely);
  on(msg::BackWheely, &CarDeckEvent::BackWheely);
  on(msg::Flip, &CarDeckEvent::Flip);
  on(msg::BackFlip, &CarDeckEvent::BackFlip);
  on(msg::WheelTearing, &CarDeckEvent::WheelTearing);
  on(msg::GotCash, &CarDeckEvent::GotCash);
  on(msg::RemoveUI, &CarDeckEvent::RemoveUI);
  on(msg::DisableWheelsFlyStuff, &CarDeckEvent::DisableWheelsFlyStuff);
  on(msg::GameWon, &CarDeckEvent::GameWon);
  on(msg::ShowGameOverBack, &CarDeckEvent::ShowGameOverBack);
  on(msg::GameOver, &CarDeckEvent::GameOver);
}

void CarDeckEvent::awake() {
  // The time scale is global, so a value left by an earlier scene would otherwise carry over into
  // this level.
  engine::Time::set_time_scale(1);
  MyAudio = game_object().get_component<engine::AudioSource>();
  if (engine::GameObject* p = Player.get()) PlayerTransform = &p->transform();
  CurrentState = handoff::SellectEventCityDeck::CurrentState;
  // Must be set before SetCars, which reads CurrentState again but takes CurrentClass as it
  // stands.
  CurrentClass = handoff::SelectClass::Class;
  if (classify_level(engine().scene_name()).event_city) {
    hold_engines_for_race();
    // Set here because start tests it to hide the dash and open the race camera. Outside the
    // event-city scenes this method leaves IsRacing alone.
    IsRacing = true;
    SetCars();
  }
}

void CarDeckEvent::start() {
  engine::Prefs& prefs = engine::prefs();
  DifLevel = prefs.get_int(keys::CityDifLevel(CurrentState, CurrentClass));
  // Only 2 and 3 have a word; anything else (a missing 0 too) leaves the scene's text.
  if (DifLevel == 3 || DifLevel == 2) {
    set_label(RequirementLevel, DifLevel == 3 ? "Required" : "Recommended");
    if (engine::ui::Sprite* s = RequirementColor.get())
      s->color = DifLevel == 3 ? level::kRequirementRed : level::kRequirementYellow;
  }
  WheelyAnimator = animator_on(WheelyHeader.get());
  GameOverTotalAnim = animator_on(object_of(GameOverTotal));

  cash = level::read_cash(prefs);
  // The button appears only if the stored cash already covers one boost.
  show(BoostPurchaseButton, cash >= level::kBoostCashPrice);
  set_label(Cash, "$" + std::to_string(cash));
  show(Cash, true);

  // The origin CalcTime measures from. In a race, update does not read the clock until
  // RaceStarted.
  curseconds = engine::Time::time();
  carsleft = 0;
  // In the builder's scenes cars is left alone, so a count that has already arrived is not
  // overwritten.
  if (!counted_by_builder(engine().scene_name())) cars = static_cast<int>(engine().find_all_with_tag(tag::Cars).size());
  GetSlotPrize();

  if (IsRacing) {
    for (const Object& o : DashToDisable) show(o, false);
    start_routine("ChangeCameraToCenimatic", ChangeCameraToCenimatic());
  }
}

// An event's prize depends on the city and the player's level, a normal one on the chosen slot,
// city and class. Slot 2, for example, reads CitySlotPrize(2, c, k). A slot outside 1 to 3 leaves
// CurPrize unchanged, and both labels then show that value.
void CarDeckEvent::GetSlotPrize() {
  engine::Prefs& prefs = engine::prefs();
  const int c = CurrentState, k = CurrentClass;
  if (prefs.get_bool(keys::IsEvent)) {
    CurPrize = prefs.get_int(keys::CityEventPrize(c, prefs.get_int(keys::PlayerLevel)));
  } else {
    WhichSlot = prefs.get_int(keys::CityCurrentSlot(c, k));
    if (WhichSlot >= 1 && WhichSlot <= 3) CurPrize = prefs.get_int(keys::CitySlotPrize(WhichSlot, c, k));
  }
  engine::log::debug("CurPrize " + std::to_string(CurPrize));
  set_label(PrizeLabel, "$" + std::to_string(CurPrize));
  set_label(LosingAmountLabel, "- $" + std::to_string(CurPrize));
}

// Runs from awake, before start has loaded DifLevel, so it reads the level itself. Without that
// the opponent would be chosen from an unset difficulty.
void CarDeckEvent::SetCars() {
  engine::Prefs& prefs = engine::prefs();
  CurrentState = handoff::SellectEventCityDeck::CurrentState;
  DifLevel = prefs.get_int(keys::CityDifLevel(CurrentState, CurrentClass));
  apply_opponent(race::choose_event(DifLevel, prefs.get_int(keys::PlayerLevel), IsTutorial, race_draw));
}

// As `CarDeck`'s start (with its motion blur, on in every race without an arena), and the bought
// boost's button put away.
void CarDeckEvent::StartRace() {
  CarDeck::StartRace();
  RemoveBoostPurchase();
}

// The clock gets the time elapsed since curseconds, not a frame's step: at time 95 with an origin
// of 30 it receives 65. Its parts are then copied into the controller's own fields.
void CarDeckEvent::CalcTime() {
  clock.step(engine::Time::time() - static_cast<double>(curseconds));
  seconds = clock.seconds;
  secondsconverted = clock.secondsconverted;
  minutes = clock.minutes;
  hours = clock.hours;
}

void CarDeckEvent::update() {
  // Smashed is set by the finish as well as by a wreck, so either one freezes the clock, the car
  // count and the banners at their last values.
  if (Smashed) return;
  // Before a race starts only the clock waits; the car count and the banners below are still
  // updated. Outside races the clock runs from the start.
  if (!IsRacing || RaceStarted) {
    CalcTime();
    set_label(CurTime, std::to_string(minutes) + ":" + std::to_string(secondsconverted));
  }
  set_label(CarsLeftLabel, std::to_string(carsleft) + "/" + std::to_string(cars));
  banner_frame();
}

// ---- play-time messages

void CarDeckEvent::FrontWheely(float Val) {
  // The CarDeck:: qualifier is needed here and in the next three methods: a plain call would enter
  // this same method again. In a race the stunt is dropped before the base class sees it.
  if (!IsRacing) CarDeck::FrontWheely(Val);
}

void CarDeckEvent::BackWheely(float Val) {
  if (!IsRacing) CarDeck::BackWheely(Val);
}

void CarDeckEvent::Flip() {
  if (!IsRacing) CarDeck::Flip();
}

void CarDeckEvent::BackFlip() {
  if (!IsRacing) CarDeck::BackFlip();
}

// Unlike wheelies and flips, torn wheels count in races too, until Smashed is set.
void CarDeckEvent::WheelTearing(int Val) {
  if (Smashed) return;
  show_or_queue(level::BannerKind::WheelTearing);
  tally.WheelTearing(Val);
}

// The coins go into cash in memory and are not stored here; a boost purchase, the payout or a
// wreck writes them. EarnedCoins keeps their sum so that pay_payout can subtract it. With 1000
// held, a coin of 50 gives 1050; a payout total of 350 that includes the coin then gives 1050 +
// 350 - 50 = 1350.
void CarDeckEvent::GotCash(int val) {
  cash = level::add_saturating(cash, val);
  set_label(Cash, "$" + std::to_string(cash));
  EarnedCoins = level::add_saturating(EarnedCoins, val);
}

// A boost costs $100 of the cash held; below that it is refused. The cash label keeps its text
// until the next "GotCash".
void CarDeckEvent::PurchaseBoost() {
  if (cash < level::kBoostCashPrice) {
    show(BoostPurchaseButton, false);
    return;
  }
  // The test above keeps this from going below zero. From $250 the first boost leaves $150 and the
  // button stays; the second leaves $50 and the last line hides it.
  cash -= level::kBoostCashPrice;
  // Stores the whole cash held, so coins picked up so far in the level are saved with the
  // purchase.
  engine::prefs().set_int(keys::MyCash, cash);
  show(BoostOwnedAmount, true);
  BoostAmount = level::add_saturating(BoostAmount, 1);
  set_label(BoostAmountLabel, std::to_string(BoostAmount));
  if (engine::AudioSource* a = MyAudio.get()) a->play_one_shot(CashRegisterSound);
  if (cash < level::kBoostCashPrice) show(BoostPurchaseButton, false);
}

}  // namespace game
