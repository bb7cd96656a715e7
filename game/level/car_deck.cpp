/*
 * Sets up the player's level controller and waits for the touch that starts a race. The
 * constructor binds messages to handlers; `awake` takes the mode from the scene name and, for a
 * race, holds the engines and picks the opponent; `start` then fills the display from the stored
 * values, relying on the flags `awake` set. Enabling subscribes `FingerDown` to the gesture kit
 * and disabling drops it. The label and object helpers accept empty references, so a scene may
 * leave such a part out.
 */
#include "game/level/car_deck.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/services/services.hpp"
#include "engine/text/arabic.hpp"
#include "engine/ui/gestures.hpp"
#include "game/common/device_class.hpp"
#include "game/common/first_run.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/level/level_setup.hpp"
#include "game/truck/truck_setup.hpp"

namespace game {

namespace {
using race::kGatesArabic;

// With no reachability service the answer is offline.
bool network_reachable() {
  const auto& reachability = engine::services::current().reachability;
  return reachability && reachability->reachable();
}

engine::Animator* animator_on(const engine::GameObject* object) {
  return object ? object->get_component<engine::Animator>() : nullptr;
}

const engine::GameObject* object_of(const CarDeck::Label& label) {
  const engine::ui::Label* l = label.get();
  return l ? &l->game_object() : nullptr;
}
}  // namespace

void set_label(const CarDeck::Label& label, std::string_view text, bool arabic) {
  engine::ui::Label* l = label.get();
  if (!l) return;
  // Only Arabic texts get the display form: an English one would have its digits rewritten.
  if (arabic) {
    l->arabic_form = engine::text::ArabicForm::Default;
  } else {
    // Without the reset, a label that last held an Arabic text would keep that form for an English
    // one.
    l->arabic_form.reset();
  }
  l->set_text(text);
}

void show(const CarDeck::Label& label, bool on) {
  if (engine::ui::Label* l = label.get()) l->game_object().set_active(on);
}

void show(const CarDeck::Object& object, bool on) {
  if (engine::GameObject* o = object.get()) o->set_active(on);
}

// Binding here puts the handlers in place before `awake` runs. `PerfectStartRacing` and
// `PerfectStart` are separate messages with separate handlers; only the second takes a value.
CarDeck::CarDeck() {
  on(msg::FrontWheely, &CarDeck::FrontWheely);
  on(msg::BackWheely, &CarDeck::BackWheely);
  on(msg::LeftSideWheely, &CarDeck::LeftSideWheely);
  on(msg::WheelTearing, &CarDeck::WheelTearing);
  on(msg::Airborne, &CarDeck::Airborne);
  on(msg::Flip, &CarDeck::Flip);
  on(msg::BackFlip, &CarDeck::BackFlip);
  on(msg::Spinning, &CarDeck::Spinning);
  on(msg::AirSpinning, &CarDeck::AirSpinning);
  on(msg::CarTotalDamage, &CarDeck::CarTotalDamage);
  on(msg::PerfectStartRacing, &CarDeck::PerfectStartRacing);
  on(msg::BadStartRacing, &CarDeck::BadStartRacing);
  on(msg::PerfectTakeOff, &CarDeck::PerfectTakeOff);
  on(msg::PerfectLanding, &CarDeck::PerfectLanding);
  on(msg::BadTakeOff, &CarDeck::BadTakeOff);
  on(msg::BadLanding, &CarDeck::BadLanding);
  on(msg::SmashedCar, &CarDeck::SmashedCar);
  on(msg::SmashedParts, &CarDeck::SmashedParts);
  on(msg::GotCash, &CarDeck::GotCash);
  on(msg::PassedGate, &CarDeck::PassedGate);
  on(msg::carsCount, &CarDeck::carsCount);
  on(msg::BoostOn, &CarDeck::BoostOn);
  on(msg::BoostOff, &CarDeck::BoostOff);
  on(msg::RemoveBoostPurchase, &CarDeck::RemoveBoostPurchase);
  on(msg::RemoveUI, &CarDeck::RemoveUI);
  on(msg::DisableWheelsFlyStuff, &CarDeck::DisableWheelsFlyStuff);
  on(msg::ShowCarsDestroyed, &CarDeck::ShowCarsDestroyed);
  on(msg::ShowCashEarned, &CarDeck::ShowCashEarned);
  on(msg::ShowTotalTime, &CarDeck::ShowTotalTime);
  on(msg::ShowBonus, &CarDeck::ShowBonus);
  on(msg::PerfectStart, &CarDeck::PerfectStart);
  on(msg::PerfectShifts, &CarDeck::PerfectShifts);
  on(msg::GoodShifts, &CarDeck::GoodShifts);
  on(msg::GameWon, &CarDeck::GameWon);
  on(msg::ShowGameOverBack, &CarDeck::ShowGameOverBack);
  on(msg::GameOver, &CarDeck::GameOver);
}

void CarDeck::awake() {
  engine::Prefs& prefs = engine::prefs();
  write_first_run_truck_values(prefs, 2);

  MyAudio = game_object().get_component<engine::AudioSource>();
  if (engine::GameObject* p = Player.get()) PlayerTransform = &p->transform();

  CurrentState = handoff::SellectControlDeck::CurrentState;
  CurrentClass = handoff::SelectClass::Class;

  // The two flags are settled here because `start` branches on them: a race arena sets both, a
  // race elsewhere only `IsRacing`, the free arena only `IsArena`.
  const level::SceneSets sets = level::scene_sets(engine().scene_name());
  if (sets.IsRacing) {
    hold_engines_for_race();
    IsRacing = true;
    SetCars();
  }
  if (sets.IsArena) {
    IsArena = true;
    if (sets.race_arena()) {
      CoinControl = game_object().get_component<level::CoinChain>();
      if (engine::GameObject* ai = AICarPos.get()) AIPos = ai->get_component<Tork_AICarController>();
    } else {
      // The free arena shows its points on the `Cash` label, so that label's animator serves the
      // points; a race arena uses the label for the position.
      PointsAnimator = animator_on(object_of(Cash));
    }
  }
  CurTimeAnimator = animator_on(object_of(CurTime));
  CanPurchase = network_reachable();

  if (high_quality_device(engine::QualitySettings::get_quality_level(), prefs.get_bool(keys::ForceHiQuality))) {
    HighQualityDevice = true;
  } else if (!HighQualityDevice) {
    // Reached only when the quality check fails and `HighQualityDevice` was not already set; a
    // flag set beforehand keeps the shadows.
    if (engine::Light* light = MyLight.get()) light->shadows = engine::LightShadows::None;
    engine::log::debug("Should Disable Shadows here");
  }
}

void CarDeck::start() {
  engine::Prefs& prefs = engine::prefs();
  CanPurchase = network_reachable();

  IsArabic = prefs.get_bool(keys::ArabicLanguage);
  if (IsArabic && IsArena) {
    set_label(CarsLeftLabel, kGatesArabic, true);
    // The label is given the logical text and shapes it when drawn, while this copy is already in
    // display form; handing it to `set_label` as Arabic would shape it twice.
    GatesInArabic = engine::text::arabic_display(kGatesArabic);
  }

  if (race_arena()) {
    if (engine::GameObject* p = Player.get()) p->send(msg::SetGates, GatesNumber);
    // `GatesNumber` is the count still to pass, so the starting number is kept apart.
    TotalGates = GatesNumber;
    set_label(Cash, "0/2");
    engine::log::debug("Cash text should say 0/2");
  }

  // The opponent choice reads its own `DifLevel`; this is the word's difficulty.
  const int d = level::difficulty(prefs, current_mode(), CurrentState);
  // With no look, the requirement label, its colour and `RequiredPoints` stay as they were. This
  // has to come before the free arena's branch below, which prints `RequiredPoints`.
  if (const auto look = level::difficulty_look(d, CurrentState)) {
    set_label(RequirementLevel, IsArabic ? look->arabic : look->english, IsArabic);
    if (engine::ui::Sprite* s = RequirementColor.get()) s->color = look->colour;
    if (look->RequiredPoints) RequiredPoints = *look->RequiredPoints;
  }

  WheelyAnimator = animator_on(WheelyHeader.get());
  GameOverTotalAnim = animator_on(object_of(GameOverTotal));

  MyScreenFader = engine::ui::ScreenFader::find();
  if (engine::ui::ScreenFader* fader = MyScreenFader.get()) fader->fade_out(0.5f);

  cash = level::read_cash(prefs);
  Geez = prefs.get_int(keys::Geez);
  show(BoostPurchaseButton, level::boost_button_shown(cash, Geez));

  curseconds = engine::Time::time();
  carsleft = 0;
  cars = static_cast<int>(engine().find_all_with_tag(tag::Cars).size());

  if (!StakesNothing) GetSlotPrize();

  if (IsRacing) {
    for (const Object& o : DashToDisable) show(o, false);
    if (IsArena) {
      start_routine("ChangeCameraToFPS", ChangeCameraToFPS());
    } else {
      start_routine("ChangeCameraToCenimatic", ChangeCameraToCenimatic());
    }
    CurCar = prefs.has_key(keys::CurCar) ? prefs.get_int(keys::CurCar) : 0;
  } else if (free_style_arena()) {
    // Pedals 2 and 3 have no use in the free arena; a shorter display simply has fewer to hide.
    for (std::size_t i : {std::size_t{2}, std::size_t{3}})
      if (i < DashToDisable.size()) show(DashToDisable[i], false);
    show(Cash, true);
    set_label(Cash, "0/" + std::to_string(RequiredPoints));
  }

  // Never below 1: truck 3 against opponent 7 gives 4, against opponent 3 or 2 it gives 1. It has
  // to follow the read of `CurCar` above.
  RacingCarsDifference = AiCurCar > CurCar ? AiCurCar - CurCar : 1;
  if (!IsRacing) show(CurTime, true);
}

// Passes the present `CurPrize` and `WhichSlot` in and replaces both with the stake's values
// before any label is written. A prize of 500 reads "$500" on the prize label and "-500" on the
// losing label and both offers.
void CarDeck::GetSlotPrize() {
  const level::Stake stake = level::slot_prize(engine::prefs(), current_mode(), CurrentState, CurPrize, WhichSlot);
  CurPrize = stake.CurPrize;
  WhichSlot = stake.WhichSlot;
  engine::log::debug(stake.log_line);
  set_label(PrizeLabel, "$" + std::to_string(CurPrize));
  const std::string losing = "-" + std::to_string(CurPrize);
  set_label(LosingAmountLabel, losing);
  set_label(RestartOfferAmount, losing);
  set_label(MenuOfferAmount, losing);
}

// Without a gesture kit nothing is subscribed and the id stays 0. The callback holds `this`, so
// the subscription must not outlive the component.
void CarDeck::on_enable() {
  engine::ui::GestureKit* kit = engine::ui::GestureKit::find();
  if (!kit) return;
  gesture_kit_ = kit;
  finger_subscription_ = kit->recognizer().subscribe_finger_down(
      [this](const engine::ui::FingerDownEvent&) { FingerDown(); });
}

void CarDeck::on_disable() { unsubscribe_finger(); }

// Can be called again without effect, as id 0 means no subscription. If the kit is already gone,
// only the id and the reference are cleared. The cast is needed because the reference is kept as a
// plain `Behaviour`.
void CarDeck::unsubscribe_finger() {
  if (finger_subscription_ == 0) return;
  if (auto* kit = dynamic_cast<engine::ui::GestureKit*>(gesture_kit_.get()))
    kit->recognizer().unsubscribe(finger_subscription_);
  finger_subscription_ = 0;
  gesture_kit_.reset();
}

void CarDeck::FingerDown() {
  if (IsTutorial || CountDownStarted) return;
  // Career and free-style levels have no race camera, wheel camera or opponent for the race start
  // to act on: their first touch does nothing.
  if (!RaceCamera || !MyWheelCam || !AICarController) return;
  // Set before the countdown begins, so a further touch returns at the first check. A touch turned
  // away for a missing reference leaves it false.
  CountDownStarted = true;
  StartRaceCounting();
}

}  // namespace game
