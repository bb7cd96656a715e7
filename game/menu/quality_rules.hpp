// The quality settings' rules as tables: the six level buttons of the settings panel, the frame
// rate of an engine level, which check mark a stored value shows, and the player-level label.
#pragma once

#include <optional>
#include <string>

namespace game::menu {

// Level button N (1 to 6) stands for engine level N - 1.
struct QualityButton {
  int engine_level;
  int stored;      // `QualityLevel` written by the button
  int frame_rate;  // target frames per second
};

// The button's row; none for a number outside 1 to 6.
std::optional<QualityButton> quality_button(int number);

// 30 frames a second below engine level 4, else 60 (the low switch's rule).
int frame_rate_for_level(int engine_level);

// The check mark 1 to 6 of a stored `QualityLevel`; none outside 1 to 6 (a damaged save).
std::optional<int> check_mark_of_quality_level(int stored);
// The check mark of an engine level 0 to 5 (button level + 1); none outside 0 to 5.
std::optional<int> check_mark_of_engine_level(int level);

// The menu's player-level label: two digits below 10 ("01", "09"), the plain number from 10 on.
std::string player_level_text(int level);

}  // namespace game::menu
