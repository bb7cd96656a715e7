// The end of a level as the level controllers write it, for the tests of the screens that read
// it: a test plays a level "back" by writing its result, then opens the screen.
//
// - A slot level (the mode's event flag not 1) that is won stores the mode's won flag of the state.
// - An event level (the flag is 1) that ends as a played event stores the mode's event-played flag
//   of the state and of the player level read before a win raises it, and stores the event flag 0.
//   Career, jam and free-style events count as played when won; racing events also when lost.
// - A counted win adds 1 to `WonCount` and `LevelProgress`; every fifth stores `PlayerLevel` + 1
//   and the level goes on to "LevelUp". Only race wins and event-city finishes count: the caller
//   says whether this one does.
#pragma once

#include <optional>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"

namespace game::testing_career {

struct LevelResult {
  Mode mode = Mode::Career;
  int state = 1;     // the map's `CurrentState`
  bool won = false;  // finish reached, race won, or the points made
  bool counted = false;
};

// Writes the level's end; gives "LevelUp" when the win raised the player level, else nothing (the
// level's usual next scene).
inline std::optional<std::string> end_level(engine::Prefs& prefs, const LevelResult& r) {
  const int level_before = prefs.get_int(keys::PlayerLevel);
  const std::string_view event_flag = keys::EventFlag(r.mode);
  if (prefs.get_bool(event_flag)) {
    if (r.won || r.mode == Mode::Racing) {
      prefs.set_int(keys::EventPlayed(r.mode, r.state, level_before), 1);
      prefs.set_int(event_flag, 0);
    }
  } else if (r.won) {
    prefs.set_int(keys::WonGame(r.mode, r.state), 1);
  }
  if (!(r.won && r.counted)) return std::nullopt;
  const int won_count = prefs.get_int(keys::WonCount) + 1;
  prefs.set_int(keys::WonCount, won_count);
  prefs.set_int(keys::LevelProgress, prefs.get_int(keys::LevelProgress) + 1);
  if (won_count % 5 != 0) return std::nullopt;
  prefs.set_int(keys::PlayerLevel, level_before + 1);
  return std::string(scene::LevelUp);
}

}  // namespace game::testing_career
