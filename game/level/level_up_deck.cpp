/*
 * Runs the level-up scene: at start it reads the stored player level, repairs it if needed, shows
 * it and begins the entry fade; the button later starts the routine that fades out to the menu.
 */
#include "game/level/level_up_deck.hpp"

#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "game/level/offer_rules.hpp"

namespace game {

void LevelUpDeck::start() {
  engine::Prefs& prefs = engine::prefs();
  const bool stored = prefs.has_key(keys::PlayerLevel);
  const int value = prefs.get_int(keys::PlayerLevel);
  PlayerLevel = level::level_up_level(stored, value);
  // Writes only when the key is absent or the rule changed the value: a stored -3 becomes 1, a
  // stored 12 is left untouched.
  if (!stored || value != PlayerLevel) prefs.set_int(keys::PlayerLevel, PlayerLevel);
  if (engine::ui::Label* l = PlayerLevelLabel.get()) l->set_text(level::two_digit_level(PlayerLevel));
  MyScreenFader = engine::ui::ScreenFader::find();
  if (engine::ui::ScreenFader* fader = MyScreenFader.get()) fader->fade_out(0.5f);
}

void LevelUpDeck::menu() { start_routine("ShowMenu", ShowMenu()); }

engine::Routine LevelUpDeck::ShowMenu() { return engine::ui::fade_and_load(std::string(scene::Menu)); }

}  // namespace game
