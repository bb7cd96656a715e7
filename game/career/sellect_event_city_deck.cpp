/*
 * Opens or locks three event cities by comparing the player's level with a threshold for each.
 * `awake` fixes the thresholds and the texts that depend on the class, and `start` needs them in
 * place when it draws the markers. A later tap goes by the marker's sprite name and doesn't
 * compare levels again. The tapped city is kept class-wide, which is how the event list loaded
 * next learns which city to show.
 */
#include "game/career/sellect_event_city_deck.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/career/select_class.hpp"
#include "game/career/slot_rules.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"

namespace game {
namespace {

void set_shown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->set_active(shown);
}

void set_text(const engine::Ref<engine::ui::Label>& label, std::string_view text) {
  if (engine::ui::Label* l = label.get()) l->set_text(text);
}

}  // namespace

engine::ui::Sprite* SellectEventCityDeck::marker(int city) const {
  switch (city) {
    case 1:
      return Level1.get();
    case 2:
      return Level2.get();
    case 3:
      return Level3.get();
    default:
      return nullptr;
  }
}

// Any value other than 1 or 2 gives the third city's threshold, so the range is the caller's
// concern; `start` passes 1 to 3.
int SellectEventCityDeck::target_level(int city) const {
  return city == 1 ? TargetLevel01 : city == 2 ? TargetLevel02 : TargetLevel03;
}

void SellectEventCityDeck::awake() {
  const int k = handoff::SelectClass::Class;
  if (k == 4) {
    TargetLevel01 = 30;
    TargetLevel02 = 40;
    TargetLevel03 = 50;
    const std::array<const Sprite*, 3> pictures = {&Level1city, &Level2city, &Level3city};
    const std::array<const char*, 3> names = {"NatureRacingEventCity", "NatureRacingEventCity02",
                                              "NatureRacingEventCity03"};
    for (std::size_t i = 0; i < 3; ++i)
      if (engine::ui::Sprite* s = pictures[i]->get()) s->set_sprite_name(names[i]);
    set_text(Level1Label, "BB&T Center.");
    set_text(Level2Label, "Hagerstown Speedway.");
    set_text(Level3Label, "Stafford Motor Speedway.");
    set_text(Level1Unlocks, "Unlocks at Level 30");
    set_text(Level2Unlocks, "Unlocks at Level 40");
    set_text(Level3Unlocks, "Unlocks at Level 50");
  } else if (k == 3) {
    // With these thresholds a player of level 12 finds cities 1 and 2 open (0 and 10) and city 3
    // locked (20).
    TargetLevel01 = 0;
    TargetLevel02 = 10;
    TargetLevel03 = 20;
    set_text(Header, "Choose Race City");
  } else {
    // `start` raises the level to at least 1, so a threshold of 0 opens every city.
    TargetLevel01 = TargetLevel02 = TargetLevel03 = 0;
  }
}

void SellectEventCityDeck::start() {
  engine::Prefs& prefs = engine::prefs();
  PlayerLevel = prefs.get_int(keys::PlayerLevel);
  // A level of zero or less counts as 1 and is written back, so screens that read the key
  // afterwards find the same level as the one shown here.
  if (PlayerLevel <= 0) {
    PlayerLevel = 1;
    prefs.set_int(keys::PlayerLevel, 1);
  }
  set_text(PlayerLevelLabel, "LVL " + std::to_string(PlayerLevel));
  if (engine::ui::Sprite* bar = LevelProgressSprite.get())
    bar->set_fill_amount(career::level_progress_fill(prefs.get_int(keys::LevelProgress)));

  const std::array<const Object*, 3> buttons = {&Level01StartButtton, &Level02StartButtton, &Level03StartButtton};
  const std::array<const Object*, 3> effects = {&Explosion04, &Explosion02, &Explosion03};
  const int k = handoff::SelectClass::Class;
  for (int city = 1; city <= 3; ++city) {
    const std::size_t i = static_cast<std::size_t>(city - 1);
    engine::ui::Sprite* m = marker(city);
    // Reaching the threshold is enough: level 10 opens a city whose target is 10. A locked city
    // loses its start button and skips the rest, so no key is stored and its first opening is
    // still to come.
    if (PlayerLevel < target_level(city)) {
      if (m) m->set_sprite_name(kLockedMarker);
      set_shown(*buttons[i], false);
      continue;
    }
    if (m) m->set_sprite_name(kOpenMarker);
    // The key is made from both city and class, so the same city is announced once for each class.
    const std::string key = keys::FirstTimeUnlock(city, k);
    if (prefs.has_key(key)) continue;
    set_shown(*effects[i], true);
    prefs.set_int(key, 1);
    // The loop goes on after a notice, and all three share one panel. If every city opens on the
    // same visit, each effect is shown and each key stored, but the text left standing is
    // "Unlocked Level 3!".
    show_popup("Unlocked Level " + std::to_string(city) + "!");
  }
}

void SellectEventCityDeck::tap(int city) {
  // Stored before the lock is checked, so a locked city also becomes the selected one and its
  // marker blinks, though no scene is loaded.
  CurrentState = city;
  const engine::ui::Sprite* m = marker(city);
  if (m && m->sprite_name() == kOpenMarker) {
    set_shown(internetmessage, false);
    start_routine("ShowSelect", wait_and_load(std::string(scene::SellectEvent), kLoadWait));
  } else {
    show_popup("City is Locked!");
  }
}

void SellectEventCityDeck::Level1Fun() { tap(1); }
void SellectEventCityDeck::Level2Fun() { tap(2); }
void SellectEventCityDeck::Level3Fun() { tap(3); }

void SellectEventCityDeck::loadmenu() {
  start_routine("ShowMenu", wait_and_load(std::string(scene::SellectClass), kLoadWait));
}

void SellectEventCityDeck::update() {
  if (engine::GameObject* popup = internetmessage.get(); popup && engine::Time::time() > timer && popup->active_self())
    popup->set_active(false);
  const int current = CurrentState;
  // While no city from 1 to 3 is selected, no marker blinks and their alpha isn't touched.
  if (current < 1 || current > 3) return;
  // A marker that loses the selection may be half faded, so the others are set back to full
  // opacity each frame.
  for (int city = 1; city <= 3; ++city)
    if (city != current)
      if (engine::ui::Sprite* m = marker(city)) m->set_alpha(1);
  if (engine::ui::Sprite* m = marker(current)) {
    const float a = blink.step(m->alpha(), engine::Time::delta_time());
    // A negative step result means the alpha stays as it is.
    if (a >= 0) m->set_alpha(a);
  }
}

void SellectEventCityDeck::show_popup(std::string_view text) {
  set_text(message, text);
  // Counted from the latest call, so tapping a locked city again keeps the notice up for another 5
  // s.
  timer = engine::Time::time() + kMessageSeconds;
  set_shown(internetmessage, true);
}

}  // namespace game
