/*
 * Converts between button numbers, stored values and engine levels, where the first two count from
 * 1 and the last from 0.
 */
#include "game/menu/quality_rules.hpp"

namespace game::menu {

std::optional<QualityButton> quality_button(int number) {
  if (number < 1 || number > 6) return std::nullopt;
  const int level = number - 1;
  // Button 5 gives level 4, stored value 5 and 60 frames a second.
  return QualityButton{level, number, frame_rate_for_level(level)};
}

int frame_rate_for_level(int engine_level) { return engine_level < 4 ? 30 : 60; }

std::optional<int> check_mark_of_quality_level(int stored) {
  if (stored < 1 || stored > 6) return std::nullopt;
  return stored;
}

// Level 5 gives mark 6; level -1 becomes 0 and gives none.
std::optional<int> check_mark_of_engine_level(int level) { return check_mark_of_quality_level(level + 1); }

std::string player_level_text(int level) { return level < 10 ? "0" + std::to_string(level) : std::to_string(level); }

}  // namespace game::menu
