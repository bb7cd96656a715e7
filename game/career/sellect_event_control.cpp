/*
 * Fills the list of three events for the chosen city and class, and starts the level of the one
 * pressed. City and class come from the class-wide values left by the two screens before. Prizes
 * and the pressed event go through the stored preferences: a prize is kept there between visits,
 * and the choice is written before the load begins so that it is in place when the level starts.
 */
#include "game/career/sellect_event_control.hpp"

#include <array>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/career/select_class.hpp"
#include "game/career/slot_rules.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"

namespace game {
namespace {

constexpr std::array<const char*, 3> kDifficulties = {"Easy", "Medium", "Hard"};
constexpr int kAPlusClass = 4;

void set_text(const engine::Ref<engine::ui::Label>& label, std::string_view text) {
  if (engine::ui::Label* l = label.get()) l->set_text(text);
}

}  // namespace

// Swaps the last character of a base name for the city number: "ARace01" is cut to "ARace0", and
// city 2 makes it "ARace02". This works only for one-digit cities, which the range check ensures.
std::optional<std::string> SellectEventControl::level_of(int city, int truck_class) {
  if (city < 1 || city > 3) return std::nullopt;
  const std::string_view base = truck_class == kAPlusClass ? scene::ANature01 : scene::ARace01;
  std::string name(base.substr(0, base.size() - 1));
  return name + std::to_string(city);
}

void SellectEventControl::start() {
  engine::Prefs& prefs = engine::prefs();
  const int c = handoff::SellectEventCityDeck::CurrentState, k = handoff::SelectClass::Class;
  PlayerLevel = prefs.get_int(keys::PlayerLevel);
  // The level multiplies the prize, so a level of 0 would draw prizes of $0. The raised value is
  // used here but not stored.
  if (PlayerLevel <= 0) PlayerLevel = 1;
  // The empty first entry lets the class number index the table directly. City 2 with class 3
  // reads "City 2 Class A Events"; a class outside 1 to 4 reads "City 2 Events".
  constexpr std::array<const char*, 5> kClassNames = {"", "C", "D", "A", "A+"};
  const std::string class_name = k >= 1 && k <= 4 ? std::string(" Class ") + kClassNames[static_cast<std::size_t>(k)]
                                                  : "";
  set_text(Header, "City " + std::to_string(c) + class_name + " Events");
  const std::array<const engine::Ref<engine::ui::Label>*, 3> names = {&Event1Label, &Event2Label, &Event3Label};
  const std::array<const engine::Ref<engine::ui::Label>*, 3> prizes = {&Prize1Label, &Prize2Label, &Prize3Label};
  for (int n = 1; n <= 3; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    set_text(*names[i], kDifficulties[i]);
    if (c < 1 || c > 3) continue;  // no city: no prizes drawn
    const std::string key = keys::CitySlotPrize(n, c, k);
    // The level counts only at the moment of the draw. A draw of 120 at level 3 stores 360, and it
    // stays 360 after the player reaches level 4.
    if (!prefs.has_key(key)) prefs.set_int(key, career::draw_prize(career::redraw_prize_range(n), PlayerLevel));
    set_text(*prizes[i], career::dollars(prefs.get_int(key)));
  }
}

void SellectEventControl::press(int event) {
  // Nothing in this class clears the flag once it is set, so one visit to the screen starts at
  // most one event.
  if (waiting_) return;
  const int c = handoff::SellectEventCityDeck::CurrentState, k = handoff::SelectClass::Class;
  const std::optional<std::string> level = level_of(c, k);
  if (!level) {
    engine::log::error("No event-city level for city " + std::to_string(c));
    return;
  }
  // Checked before the writes below, so a level that can't be loaded leaves the stored choice
  // unchanged and the buttons usable.
  if (!engine::Engine::current().scene_registry().by_name(*level)) {
    engine::log::error("Scene '" + *level + "' couldn't be loaded: no scene of that name is registered");
    return;
  }
  engine::Prefs& prefs = engine::prefs();
  prefs.set_int(keys::CityCurrentSlot(c, k), event);
  prefs.set_int(keys::CityDifLevel(c, k), event);
  prefs.set_int(keys::IsEvent, 0);
  waiting_ = true;
  start_routine("ShowLevel", wait_and_load(*level, kLoadWait));
}

void SellectEventControl::Event1() { press(1); }
void SellectEventControl::Event2() { press(2); }
void SellectEventControl::Event3() { press(3); }

void SellectEventControl::loadmenu() {
  start_routine("ShowMenu", wait_and_load(std::string(scene::SellectEventCity), kLoadWait));
}

}  // namespace game
