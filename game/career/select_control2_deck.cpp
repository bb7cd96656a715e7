/*
 * Runs the slot screen out of the stored preferences: awake() reads the player level and the
 * state, start() fills the widgets and settles a won slot, and a press leads to a scene load.
 * Difficulties and prizes are drawn, stored under keys that include mode and state, and read back
 * later, so a return to the screen shows the same offers. Slot and event launches both pass
 * through launch() for the checks and the ticket spend, then set loading_ and run loadselect(),
 * which hands over to loadmenuinfive(). update() drives the timed parts: pop-up, tips and loading
 * frames.
 */
#include "game/career/select_control2_deck.hpp"

#include <array>
#include <type_traits>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/text/arabic.hpp"
#include "game/career/slot_rules.hpp"
#include "game/common/handoff.hpp"
#include "game/common/held_scene_load.hpp"
#include "game/common/scenes.hpp"
#include "game/common/text_choice.hpp"

namespace game {
namespace {

using namespace game::career;

void set_shown(engine::GameObject* o, bool shown) {
  if (o) o->set_active(shown);
}
// A reference to a game object switches that object; a reference to a widget switches the game
// object that carries it. An empty reference does nothing in either case, so callers need no null
// checks.
template <class T>
void set_shown(const engine::Ref<T>& r, bool shown) {
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    set_shown(r.get(), shown);
  } else if (T* w = r.get()) {
    w->game_object().set_active(shown);
  }
}

// Guards the array index slot - 1, since a slot number can come from the preferences as well as
// from a button.
bool is_slot(int slot) { return slot >= 1 && slot <= 3; }

}  // namespace

SelectControl2Deck::SelectControl2Deck() : Draw(engine::random::range_inclusive) {}

Mode SelectControl2Deck::mode() const { return current_mode(); }

std::string SelectControl2Deck::word(std::string_view base) const {
  std::string w(mode_word(mode()));
  w += base;
  return w;
}

// ---- creation and opening

void SelectControl2Deck::awake() {
  MyAudio = game_object().get_component<engine::AudioSource>();
  engine::Prefs& prefs = engine::prefs();
  IsArabic = arabic(prefs);
  PlayerLevel = prefs.get_int(keys::PlayerLevel);
  // Prizes are multiplied by the level, so a stored level of 0 or below would make new prizes zero
  // or negative. It is raised to 1 and written back.
  if (PlayerLevel <= 0) {
    PlayerLevel = 1;
    prefs.set_int(keys::PlayerLevel, 1);
  }
  if (auto* l = PlayerLevelLabel.get()) l->set_text(two_digit_level(PlayerLevel));
  // The slot and event keys used in start() contain this state, so it has to be copied before
  // start() runs.
  CurrentState = handoff::SellectControlDeck::CurrentState;
  if (const auto v = venue(CurrentState)) {
    if (auto* s = EventPhoto.get()) s->set_sprite_name(v->EventPhoto);
    if (auto* l = Header.get()) l->set_text(v->Header);
  }
  // The shared ticket rule with the slot screen's settings (stop at 1, no offer, a full refill at
  // entry plays the gain animation); on this object it also gets the focus check.
  TicketRule* rule = game_object().get_component<TicketRule>();
  // A rule already on the object is reused, and its settings are replaced either way. Its widgets
  // and the entry check follow in start().
  if (!rule) rule = game_object().add_component<TicketRule>();
  rule->settings = TicketSettings::slot_screen();
  MyTicketRule = rule;
}

void SelectControl2Deck::start() {
  Level = std::string(scene::DefaultLevel);
  MyScreenFader = engine::ui::ScreenFader::find();
  if (auto* f = MyScreenFader.get()) f->fade_out(0.5f);
  show_level_progress();
  show_event();
  show_slot_difficulties();
  show_slot_prizes();
  // Has to come after the two slot displays above. It stores a new difficulty at once, and
  // show_slot_difficulties() would otherwise reveal that button without the 2 s delay.
  take_won_slot();
  show_opening_tip();
  if (TicketRule* rule = MyTicketRule.get()) {
    // The widgets are handed over before entry_check(), because a full refill at entry already
    // plays the gain animation.
    rule->TicketsLabel = TicketsLabel;
    rule->TicketsTimerLabel = TicketsTimerLabel;
    rule->TicketAnim = TicketAnim;
    rule->entry_check();
  }
}

void SelectControl2Deck::show_level_progress() {
  const float fill = level_progress_fill(engine::prefs().get_int(keys::LevelProgress));
  if (auto* s = LevelProgressSprite.get()) s->set_fill_amount(fill);
  engine::log::debug("Level progress: " + plain_decimal(fill));
}

void SelectControl2Deck::show_slot_difficulties() {
  const engine::Prefs& prefs = engine::prefs();
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string key = keys::SlotDif(mode(), slot, CurrentState);
    // A slot with no stored difficulty, or with one outside the three tiers, keeps its buttons as
    // they are.
    if (!prefs.has_key(key)) continue;
    const int tier = prefs.get_int(key);
    if (tier < kEasy || tier > kHard) continue;
    set_slot_buttons(slot, false);
    set_shown(slot_button(slot, tier), true);
  }
}

void SelectControl2Deck::show_slot_prizes() {
  engine::Prefs& prefs = engine::prefs();
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string key = keys::SlotPrize(mode(), slot, CurrentState);
    int prize = 0;
    if (prefs.has_key(key)) {
      prize = prefs.get_int(key);
    } else {
      // The prize is stored already multiplied, so it doesn't grow when the player's level does. A
      // draw of 500 at level 3 stores 1500, and level 4 still shows 1500 until the slot is won and
      // redrawn.
      prize = Draw(kFirstSlotPrize.low, kFirstSlotPrize.high) * PlayerLevel;
      prefs.set_int(key, prize);
    }
    set_slot_prize(slot, prize);
  }
}

void SelectControl2Deck::take_won_slot() {
  engine::Prefs& prefs = engine::prefs();
  const std::string won = keys::WonGame(mode(), CurrentState);
  if (!prefs.get_bool(won)) return;
  // Cleared before the slot number is checked, so one win gives at most one redraw, even if the
  // stored slot is out of range.
  prefs.set_int(won, 0);
  CurrentSlot = prefs.get_int(keys::CurrentSlot(mode(), CurrentState));
  if (!is_slot(CurrentSlot)) return;
  const int slot = CurrentSlot;
  // The old button goes now, because the routine only shows the new tier's button and hides none.
  set_slot_buttons(slot, false);
  const std::array<const Object*, 3> explosions = {&ExplosionSlot01, &ExplosionSlot02, &ExplosionSlot03};
  set_shown(*explosions[static_cast<std::size_t>(slot - 1)], true);
  redraw_now(slot);
  const std::string n = std::to_string(slot);
  // The key words are built here and passed by value, so the routine owns them through its wait.
  start_routine("ShowEffectSlot0" + n, ShowEffectSlot(slot, word("Slot" + n + "Dif"), word("Slot" + n + "Prize")));
}

// The draw of a redraw, stored at once: a launch or the back button before the 2 s show keeps
// the new difficulty and prize.
void SelectControl2Deck::redraw_now(int slot) {
  engine::Prefs& prefs = engine::prefs();
  // Both ends are included, so there are ten possible values; tier_for() turns the value and the
  // player level into a tier.
  const int r = Draw(0, 9);
  int tier = tier_for(PlayerLevel, r);
  // Only slot 1 goes through the hard rule; slots 2 and 3 keep the tier as drawn.
  if (slot == 1) tier = apply_hard_rule(tier, hard_allowed(prefs, CurrentState));
  prefs.set_int(keys::SlotDif(mode(), slot, CurrentState), tier);
  // Picked from the tier after the hard rule, so that prize and difficulty belong together.
  const PrizeRange range = redraw_prize_range(tier);
  prefs.set_int(keys::SlotPrize(mode(), slot, CurrentState), Draw(range.low, range.high) * PlayerLevel);
}

// Draws nothing itself: it reads back what redraw_now() stored, so the words plus the state must
// name the same keys that redraw_now() wrote. A tier out of range shows no button.
engine::Routine SelectControl2Deck::ShowEffectSlot(int slot, std::string SlotDifString, std::string SlotPrizeString) {
  co_await engine::wait_seconds(kRedrawSeconds);
  const engine::Prefs& prefs = engine::prefs();
  if (slot == 1)
    if (auto* audio = MyAudio.get(); audio && ShowNewSlotSND) audio->play_one_shot(ShowNewSlotSND);
  const int tier = prefs.get_int(keys::with_number(SlotDifString, CurrentState));
  set_shown(slot_button(slot, tier), true);
  CurPrize = prefs.get_int(keys::with_number(SlotPrizeString, CurrentState));
  set_slot_prize(slot, CurPrize);
}

// Shows one tip and stores the index after it, so the next visit goes on through the tips instead
// of repeating this one.
void SelectControl2Deck::show_opening_tip() {
  engine::Prefs& prefs = engine::prefs();
  if (prefs.has_key(keys::Tips)) {
    tipsmsg = opening_tip_index(prefs.get_int(keys::Tips));
  } else {
    tipsmsg = opening_tip_index(std::nullopt);
    prefs.set_int(keys::Tips, 1);
  }
  write_tip(tipsmsg);
  ++tipsmsg;  // no wrap here: 10 may be stored
  prefs.set_int(keys::Tips, tipsmsg);
}

void SelectControl2Deck::write_tip(int index) {
  if (const auto t = tip(index)) set_text(tips, t->english, t->arabic);
}

// ---- each frame

void SelectControl2Deck::update() {
  const float now = engine::Time::time();
  // timer starts at 0, so a panel that is active when the scene opens is hidden too, as soon as
  // game time is above 0.
  if (timer < now) {
    if (engine::GameObject* popup = internetmessage.get(); popup && popup->active_self()) popup->set_active(false);
  }
  if (now > nextFire) {
    // Counted from now and not from the missed due time, so a long frame causes one tip change and
    // not several in a row.
    nextFire = now + fireRate;
    write_tip(tipsmsg);
    tipsmsg = next_tip_index(tipsmsg);
    engine::prefs().set_int(keys::Tips, tipsmsg);
  }
  if (now > nextFire2) {
    nextFire2 = now + fireRate2;
    if (auto* s = frames.get()) s->set_sprite_name(loading_frame_name(n));
    // The index advances whether or not the frames are visible, and wraps from 3 to 0.
    n = (n + 1) % kFrameCount;
  }
}

// ---- slots

SelectControl2Deck::Object SelectControl2Deck::slot_button(int slot, int tier) const {
  const std::array<std::array<const Object*, 3>, 3> buttons = {{{&Slot1Easy, &Slot1Medium, &Slot1Hard},
                                                                {&Slot2Easy, &Slot2Medium, &Slot2Hard},
                                                                {&Slot3Easy, &Slot3Medium, &Slot3Hard}}};
  // Slot 2 with tier 3 gives buttons[1][2], which is Slot2Hard. Anything out of range gives an
  // empty reference, which set_shown() ignores, so stored values can be passed in unchecked.
  if (!is_slot(slot) || tier < kEasy || tier > kHard) return {};
  return *buttons[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(tier - 1)];
}

void SelectControl2Deck::set_slot_buttons(int slot, bool shown) {
  for (int tier = kEasy; tier <= kHard; ++tier) set_shown(slot_button(slot, tier), shown);
}

void SelectControl2Deck::set_slot_prize(int slot, int prize) {
  const std::array<std::array<const Label*, 3>, 3> labels = {{{&Slot01EasyPrize, &Slot01MedPrize, &Slot01HardPrize},
                                                              {&Slot02EasyPrize, &Slot02MedPrize, &Slot02HardPrize},
                                                              {&Slot03EasyPrize, &Slot03MedPrize, &Slot03HardPrize}}};
  if (!is_slot(slot)) return;
  // The labels of hidden buttons are written too, so whichever tier is shown next already carries
  // the right prize.
  for (const Label* l : labels[static_cast<std::size_t>(slot - 1)])
    if (auto* label = l->get()) label->set_text(dollars(prize));
}

void SelectControl2Deck::press_slot(int slot, int tier) {
  // launch() checks this as well, but the check is needed here because the keys below are written
  // before launch() is reached.
  if (loading_) return;
  engine::Prefs& prefs = engine::prefs();
  CurrentSlot = slot;
  // loadlevel1() takes no arguments, so the choice travels through the preferences;
  // take_won_slot() reads this slot number after a win.
  prefs.set_int(keys::CurrentSlot(mode(), CurrentState), slot);
  prefs.set_int(keys::DifLevel(mode(), CurrentState), tier);
  loadlevel1();
}

void SelectControl2Deck::Slot01Easy() { press_slot(1, kEasy); }
void SelectControl2Deck::Slot01Medium() { press_slot(1, kMedium); }
void SelectControl2Deck::Slot01Hard() { press_slot(1, kHard); }
void SelectControl2Deck::Slot02Easy() { press_slot(2, kEasy); }
void SelectControl2Deck::Slot02Medium() { press_slot(2, kMedium); }
void SelectControl2Deck::Slot02Hard() { press_slot(2, kHard); }
void SelectControl2Deck::Slot03Easy() { press_slot(3, kEasy); }
void SelectControl2Deck::Slot03Medium() { press_slot(3, kMedium); }
void SelectControl2Deck::Slot03Hard() { press_slot(3, kHard); }

void SelectControl2Deck::SetSlot01False() { set_slot_buttons(1, false); }
void SelectControl2Deck::SetSlot02False() { set_slot_buttons(2, false); }
void SelectControl2Deck::SetSlot03False() { set_slot_buttons(3, false); }

// ---- launches

bool SelectControl2Deck::launch(const std::string& scene, int cost) {
  if (loading_) return false;
  if (!engine().scene_registry().by_name(scene)) {
    engine::log::error("Scene '" + engine::escape_control(scene) +
                       "' couldn't be loaded: no scene of that name is registered");
    return false;
  }
  TicketRule* rule = MyTicketRule.get();
  // spend() takes the tickets itself, so a check that can still refuse the launch belongs above
  // it. A missing rule is treated like too few tickets.
  if (!rule || !rule->spend(cost)) {
    show_popup(career::text::NoTickets, career::text::NoTicketsArabic);
    return false;
  }
  Level = scene;
  return true;
}

void SelectControl2Deck::loadlevel1() {
  if (!launch(slot_launch_scene(mode(), CurrentState), 1)) return;
  engine::Prefs& prefs = engine::prefs();
  // The flags of all four modes are cleared, not just the current one, so an earlier event launch
  // in another mode leaves no flag set for this slot level.
  for (Mode m : {Mode::Career, Mode::Jam, Mode::Racing, Mode::FreeStyle}) prefs.set_int(keys::EventFlag(m), 0);
  // Set only after launch() has succeeded, so a refused press leaves the buttons working, and
  // before the routine starts, so a second press can't start another load.
  loading_ = true;
  start_routine("loadselect", loadselect(Level));
}

void SelectControl2Deck::loadEvent() {
  if (!launch(event_launch_scene(mode(), CurrentState), 2)) return;
  // Written after launch() returns true, so the flag stands only for an event that has been paid
  // for.
  engine::prefs().set_int(keys::EventFlag(mode()), 1);
  loading_ = true;
  start_routine("loadselect", loadselect(Level));
}

void SelectControl2Deck::show_loading_picture() {
  set_shown(TicketsEffect, true);
  set_shown(MenuButton, false);
  set_shown(frames, true);
  switch (mode()) {
    case Mode::Career:
      set_shown(TutorialCar, true);
      break;
    case Mode::Racing:
      set_shown(TutorialCar02, true);
      break;
    case Mode::Jam:
      set_shown(TutorialCar03, true);
      break;
    case Mode::FreeStyle:
      set_shown(TutorialCar04, true);
      break;
  }
  set_shown(Level1, false);
  set_shown(Level2, false);
  set_shown(Level3, false);
  set_shown(tips, false);
  set_shown(loadingCar, true);
}

engine::Routine SelectControl2Deck::loadselect(std::string val) {
  show_loading_picture();
  co_await engine::wait_seconds(0.5f);
  co_await loadmenuinfive(std::move(val));
}

engine::Routine SelectControl2Deck::loadmenuinfive(std::string val) {
  co_await engine::next_frame();
  HeldSceneLoad load;
  if (!load.begin(engine(), val)) co_return;
  while (!load.done()) {
    const float p = load.progress();
    engine::log::debug(loading_progress_text(p));
    if (auto* wheel = LoadingWheel.get()) wheel->set_fill_amount(p);
    // The held stage is let in once: fade, wait, allow; the loop then waits for the activation.
    if (load.reached_last_stage()) {
      if (auto* f = MyScreenFader.get()) f->fade_in(0.5f);
      // As long as the 0.5 given to the fade, so the new scene isn't let in before the fade has
      // run.
      co_await engine::wait_seconds(0.5f);
      load.allow_activation();
    }
    // Gives the frame back on each turn; without it the loop would spin inside a single frame and
    // the game would freeze.
    co_await engine::next_frame();
  }
}

void SelectControl2Deck::loadmenu() { start_routine("ShowMenu", ShowMenu()); }

// Not a coroutine itself: it passes on the routine that fade_and_load() makes, and loadmenu()
// starts it.
engine::Routine SelectControl2Deck::ShowMenu() { return engine::ui::fade_and_load(std::string(scene::Sellect)); }

// ---- the state's event

void SelectControl2Deck::show_event() {
  engine::Prefs& prefs = engine::prefs();
  const int l = PlayerLevel;
  const std::string prize_word = word("EventPrize");
  const std::string dif_word = word("EventDif");
  // The key includes the player level, so each level has its own event: one played at level 3
  // doesn't block the one at level 4.
  const std::string event_key = keys::Event(mode(), CurrentState, l);
  // No event key means the first visit at this level, which opens the event. A played key means
  // waiting for the next level. An event key alone means opened but not yet played, so the stored
  // offer is shown again.
  if (!prefs.has_key(event_key)) {
    prefs.set_int(event_key, l);
    set_shown(EventStartButton, true);
    const std::string prize_key = keys::EventPrize(mode(), CurrentState, l);
    if (!prefs.has_key(prize_key)) {
      const int prize = Draw(kEventPrize.low, kEventPrize.high) * l;
      prefs.set_int(prize_key, prize);
      if (auto* label = EventPrize.get()) label->set_text(dollars(prize));
      // Stores the tier that SetSlotDiffs() reads on the next line, so the two calls can't be
      // swapped.
      SetEventDiff(dif_word);
      SetSlotDiffs(dif_word);
    } else {
      SetEventSlotPrize(prize_word, dif_word);
    }
    set_text(UnlocksLabel, career::text::PlayNow, career::text::PlayNowArabic);
  } else if (prefs.has_key(keys::EventPlayed(mode(), CurrentState, l))) {
    RemoveEventButton();
  } else {
    ShowEventButton(prize_word, dif_word);
  }
}

void SelectControl2Deck::SetEventDiff(std::string_view EventDifString) {
  const int r = Draw(0, 9);
  const int tier = apply_hard_rule(tier_for(PlayerLevel, r), hard_allowed(engine::prefs(), CurrentState));
  // This key holds the state but not the player level, so the draw for a new level replaces the
  // previous event's difficulty.
  engine::prefs().set_int(keys::with_number(EventDifString, CurrentState), tier);
}

// Despite its name it sets nothing in the preferences; it only displays the tier stored under the
// given word and the current state.
void SelectControl2Deck::SetSlotDiffs(std::string_view EventDifString) { show_difficulty(EventDifString); }

void SelectControl2Deck::SetEventSlotPrize(std::string_view EventPrizeString, std::string_view EventDifString) {
  const int prize = engine::prefs().get_int(keys::with_numbers(EventPrizeString, CurrentState, PlayerLevel));
  if (auto* label = EventPrize.get()) label->set_text(dollars(prize));
  show_difficulty(EventDifString);
}

void SelectControl2Deck::ShowEventButton(std::string_view EventPrizeString, std::string_view EventDiffString) {
  set_shown(EventStartButton, true);
  const int prize = engine::prefs().get_int(keys::with_numbers(EventPrizeString, CurrentState, PlayerLevel));
  if (auto* label = EventPrize.get()) label->set_text(dollars(prize));
  set_text(UnlocksLabel, career::text::PlayNow, career::text::PlayNowArabic);
  show_difficulty(EventDiffString);
}

void SelectControl2Deck::RemoveEventButton() {
  set_text(EventPrize, career::text::Waiting, career::text::WaitingArabic);
  // At level 3 the text ends in 4, the level at which show_event() looks for a new event key.
  const std::string next = std::to_string(PlayerLevel + 1);
  set_text(UnlocksLabel, std::string(career::text::UnlocksAt) + next,
           std::string(career::text::UnlocksAtArabic) + next);
  set_text(EventDiff, career::text::Waiting, career::text::WaitingArabic);
  set_shown(EventStartButton, false);
}

void SelectControl2Deck::show_difficulty(std::string_view EventDifString) {
  const auto look = event_difficulty_look(engine::prefs().get_int(keys::with_number(EventDifString, CurrentState)));
  // A stored value without a look leaves both the word and the colour as they were; a look without
  // a colour changes only the word.
  if (!look) return;
  set_text(EventDiff, look->english, look->arabic);
  if (look->colour)
    if (auto* s = EventDiffColor.get()) s->color = *look->colour;
}

// ---- texts

void SelectControl2Deck::show_popup(std::string_view english, std::string_view arabic_text) {
  set_shown(internetmessage, true);
  // Each call starts the time afresh: a pop-up shown at 20 s gets timer 25, and update() hides it
  // on the first frame after that.
  timer = engine::Time::time() + kMessageSeconds;
  set_text(message, english, arabic_text);
}

// IsArabic is read once in awake(), so a language change takes effect here only when the screen is
// created again.
void SelectControl2Deck::set_text(const Label& label, std::string_view english, std::string_view arabic_text) const {
  engine::ui::Label* l = label.get();
  if (!l) return;
  l->set_text(choose_text(IsArabic, english, arabic_text));
  // Arabic is drawn in its display form (joined letters, right to left, Arabic-Indic digits).
  if (IsArabic)
    l->arabic_form = engine::text::ArabicForm::Default;
  else
    l->arabic_form.reset();
}

}  // namespace game
