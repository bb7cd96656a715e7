/*
 * Fills in one room entry and grades it against the player's own truck. The order matters: awake
 * works out the own rating and SetDetails stores the name, and SetCarRating then uses both.
 */
#include "game/truck/room_joiner.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/truck/car_rules.hpp"

namespace game {

void RoomJoiner::awake() {
  const engine::Prefs& prefs = engine::prefs();
  // Kept optional so that own_rating can tell a missing key from a stored 0.
  std::optional<int> patrol;
  if (prefs.has_key(keys::MyPatrol)) patrol = prefs.get_int(keys::MyPatrol);
  CurCar = patrol.value_or(0);
  CarRating = older::own_rating(patrol);
}

void RoomJoiner::SetDetails(const std::string& val) {
  if (engine::ui::Label* l = PlayerName.get()) l->set_text(val);
  OpponentName = val;
}

void RoomJoiner::SetCarRating(int val) {
  if (engine::ui::Label* l = PlayerName.get()) l->set_text(OpponentName + " - " + std::to_string(val));
  const std::optional<older::Difficulty> d = older::difficulty(CarRating, val);
  // Without a grade the sprite and word keep what they showed before, though the name label
  // already has the new rating.
  if (!d) return;
  if (engine::ui::Sprite* s = DifficultySprite.get()) s->color = d->colour;
  if (engine::ui::Label* l = DifficultyLabel.get()) l->set_text(d->word);
}

bool RoomJoiner::Join() {
  engine::services::Multiplayer* mp = engine::services::current().multiplayer.get();
  if (!mp) return false;
  const bool joined = mp->join_room(RoomName);
  if (!joined) engine::log::warning("RoomJoiner: could not join the room \"" + engine::escape_control(RoomName) + "\"");
  return joined;
}

}  // namespace game
