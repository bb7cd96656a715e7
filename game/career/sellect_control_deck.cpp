/*
 * Runs the nine-state career map. `awake` brings the remembered state into range, then `start`
 * decides which markers are open, and from there on a marker's sprite name is the record of that
 * decision. A tap goes through `select`, which sets the state, the lock flag, the continue button
 * and the labels together. `update` makes the selected marker blink and takes the notice down when
 * its time is over.
 */
#include "game/career/sellect_control_deck.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/text/arabic.hpp"
#include "game/career/select_mode_control.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "game/common/text_choice.hpp"

namespace game {
namespace {

void set_shown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->set_active(shown);
}

bool shown(const engine::Ref<engine::GameObject>& o) {
  engine::GameObject* g = o.get();
  return g && g->active_self();
}

}  // namespace

SellectControlDeck::SellectControlDeck() = default;

// Gives null both for a state outside 1 to 9 and for a marker that isn't there, so callers test
// the result before using it. State 9 reads index 8, `Level9`.
engine::ui::Sprite* SellectControlDeck::marker(int state) const {
  const std::array<const Sprite*, kStates> all = {&Level1, &Level2, &Level3, &Level4, &Level5,
                                                  &Level6, &Level7, &Level8, &Level9};
  if (state < 1 || state > kStates) return nullptr;
  return all[static_cast<std::size_t>(state - 1)]->get();
}

void SellectControlDeck::awake() {
  // The state is class-wide and outlives the screen, so it is checked before anything uses it. An
  // out-of-range value becomes state 1, and the lock flag goes with it because state 1 is never
  // locked. A valid state keeps the lock flag of the last visit.
  if (CurrentState < 1 || CurrentState > kStates) {
    CurrentState = 1;
    currentlock = 0;
  }
  if (SelectModeControl::IsJam || SelectModeControl::IsFreeStyle) {
    // The picture numbers don't follow the field numbers: the second picture takes "Arena03" and
    // the third "Arena02".
    if (auto* s = CitySprite01.get()) s->set_sprite_name("Arena01");
    if (auto* s = CitySprite02.get()) s->set_sprite_name("Arena03");
    if (auto* s = CitySprite03.get()) s->set_sprite_name("Arena02");
  }
}

void SellectControlDeck::start() {
  MyScreenFader = engine::ui::ScreenFader::find();
  if (engine::ui::ScreenFader* f = MyScreenFader.get()) f->fade_out(0.5f);

  const engine::Prefs& prefs = engine::prefs();
  // Must come before the first text is written, since `set_text` picks the language from this
  // field and `first_opening` below may already show a notice.
  IsArabic = arabic(prefs);
  PlayerLevel = prefs.get_int(keys::PlayerLevel);

  // Starts at 2 because state 1 has no open rule to check: its marker is left as it is and
  // `select` takes it as open.
  for (int state = 2; state <= kStates; ++state) {
    if (engine::ui::Sprite* m = marker(state))
      m->set_sprite_name(state_open(prefs, state, PlayerLevel) ? kOpenMarker : kLockedMarker);
    // Has to follow the sprite change above, as it reads the marker's name to learn whether the
    // state is open. When both states open in one visit, both effects show and both flags are
    // stored, but the text for state 3 replaces that for state 2.
    if (state == 2 || state == 3) first_opening(state);
  }

  const int remembered = CurrentState;
  if (remembered == 2 || remembered == 3) {
    // Selecting again works out the lock flag from the marker just drawn, so a state that was
    // locked on the last visit and has opened since loses its old lock.
    select(remembered);
  } else if (remembered == 1) {
    // Only the lock text is written for state 1; its letter comes from `update`.
    set_text(LockedGUI, kOpenEnglish, kOpenArabic);
  } else {
    // States 4 to 9 are not selected again (`currentlock` and a hidden `Continue` stay), but their
    // labels are shown as a tap would show them.
    const engine::ui::Sprite* m = marker(remembered);
    set_labels(remembered, m && m->sprite_name() == kOpenMarker);
  }
  // Stays last because `select` above may have changed the flag. For states 4 to 9 it is still the
  // value from the last visit: leaving with a locked state 5 selected brings the map back with
  // `Continue` hidden.
  if (currentlock == 1) set_shown(Continue, false);
}

// Announces a state once. A missing or locked marker returns before anything is stored, so the
// announcement is kept for a later visit on which the state is open.
void SellectControlDeck::first_opening(int state) {
  engine::Prefs& prefs = engine::prefs();
  const engine::ui::Sprite* m = marker(state);
  if (!m || m->sprite_name() != kOpenMarker) return;
  const bool second = state == 2;
  const std::string_view shown_key = second ? keys::FirstTimeUnlock02 : keys::FirstTimeUnlock03;
  // The key's presence is the test, not its value.
  if (prefs.has_key(shown_key)) return;
  set_shown(second ? Explosion02 : Explosion03, true);
  prefs.set_int(shown_key, 1);
  if (second)
    show_popup("Unlocked Level 2!", "لقد تم فتح المرحله الثانيه");
  else
    show_popup("Unlocked Level 3!", "لقد تم فتح المرحله الثالثه");
  prefs.set_int(second ? keys::Level2 : keys::Level3, 1);
}

// Judges by the marker's sprite name, not by the open rules, so it depends on `start` having drawn
// the markers. State 1 counts as open even without a marker; another state without one counts as
// locked.
void SellectControlDeck::select(int state) {
  if (state < 1 || state > kStates) return;
  CurrentState = state;
  const engine::ui::Sprite* m = marker(state);
  const bool open = state == 1 || (m && m->sprite_name() == kOpenMarker);
  if (open) {
    currentlock = 0;
    set_shown(internetmessage, false);
    set_shown(Continue, true);
  } else {
    currentlock = 1;
    // No notice is shown for a locked state; one already up stays 5 s from the tap.
    timer = engine::Time::time() + kMessageSeconds;
    set_shown(Continue, false);
  }
  set_labels(state, open);
}

// The state's letter is the same in both languages, so it goes straight to the label; the other
// two texts go through `set_text` to be chosen by language.
void SellectControlDeck::set_labels(int state, bool open) {
  const StateTexts t = state_texts(state);
  if (auto* l = StateGUI.get()) l->set_text(t.letter);
  set_text(DifficultyGUI, t.difficulty_english, t.difficulty_arabic);
  if (open)
    set_text(LockedGUI, kOpenEnglish, kOpenArabic);
  else
    set_text(LockedGUI, kLockedEnglish, kLockedArabic);
}

void SellectControlDeck::Level1Fun() { select(1); }
void SellectControlDeck::Level2Fun() { select(2); }
void SellectControlDeck::Level3Fun() { select(3); }
void SellectControlDeck::Level4Fun() { select(4); }
void SellectControlDeck::Level5Fun() { select(5); }
void SellectControlDeck::Level6Fun() { select(6); }
void SellectControlDeck::Level7Fun() { select(7); }
void SellectControlDeck::Level8Fun() { select(8); }
void SellectControlDeck::Level9Fun() { select(9); }

void SellectControlDeck::loadselect() {
  set_shown(Continue, false);
  start_routine("ShowSelect2", ShowSelect2());
}

void SellectControlDeck::loadmenu() { start_routine("ShowMenu", ShowMenu()); }

engine::Routine SellectControlDeck::ShowSelect2() { return engine::ui::fade_and_load(std::string(scene::Sellect2)); }

engine::Routine SellectControlDeck::ShowMenu() { return engine::ui::fade_and_load(std::string(scene::SellectMode)); }

void SellectControlDeck::loadmultiplayer() { start_routine("ShowRoomList", ShowRoomList()); }

engine::Routine SellectControlDeck::ShowRoomList() { return engine::ui::fade_and_load(std::string(scene::RoomList)); }

void SellectControlDeck::update() {
  // `timer` begins at 0, so the time test alone would pass on nearly every frame; the second test
  // limits the call to frames on which the panel is up.
  if (engine::Time::time() > timer && shown(internetmessage)) set_shown(internetmessage, false);

  const int current = CurrentState;
  if (current < 1 || current > kStates) return;
  if (auto* l = StateGUI.get()) l->set_text(state_texts(current).letter);

  // Puts the other markers back to full opacity each frame, because the one selected before may
  // have been left half faded in the middle of its blink.
  for (int state = 1; state <= kStates; ++state)
    if (state != current)
      if (engine::ui::Sprite* m = marker(state)) m->set_alpha(1);
  if (engine::ui::Sprite* m = marker(current)) {
    const float a = blink.step(m->alpha(), engine::Time::delta_time());
    // A negative step result leaves the marker's alpha as it is for this frame.
    if (a >= 0) m->set_alpha(a);
  }
}

// Each call restarts the time, so a later notice replaces the text of an earlier one and gets its
// full duration. Shown at game time 12, it goes once the time has passed 17.
void SellectControlDeck::show_popup(std::string_view english, std::string_view arabic_text) {
  set_text(message, english, arabic_text);
  timer = engine::Time::time() + kMessageSeconds;
  set_shown(internetmessage, true);
}

// The Arabic form is cleared for English text, so that a form set on the label earlier can't
// affect it.
void SellectControlDeck::set_text(const Label& label, std::string_view english, std::string_view arabic_text) const {
  engine::ui::Label* l = label.get();
  if (!l) return;
  l->set_text(choose_text(IsArabic, english, arabic_text));
  // The label draws Arabic in its display form (marks dropped, Arabic-Indic digits).
  if (IsArabic)
    l->arabic_form = engine::text::ArabicForm::Default;
  else
    l->arabic_form.reset();
}

}  // namespace game
