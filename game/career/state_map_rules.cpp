#include "game/career/state_map_rules.hpp"

#include <algorithm>
#include <array>

#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"

namespace game {

bool state_open(const engine::Prefs& prefs, int state, int player_level) {
  // States 6 to 9 open by their star keys, which only the level side would write.
  static constexpr std::array<std::string_view, 4> kStarStates = {"Nevada", "Ohio", "Montana", "NewYork"};
  switch (state) {
    case 1:
      return true;
    case 2:
      return prefs.has_key(keys::Level2) || player_level >= 10;
    case 3:
      return prefs.has_key(keys::Level3) || player_level >= 20;
    case 4:
      return player_level >= 30;
    case 5:
      return player_level >= 40;
    case 6:
    case 7:
    case 8:
    case 9:
      return prefs.has_key(keys::LevelStars(kStarStates[static_cast<std::size_t>(state - 6)], 3));
    default:
      return false;
  }
}

StateTexts state_texts(int state) {
  switch (state) {
    case 1:
      return {"C", "Normal", "عادي"};
    case 2:
      return {"B", "Medium", "متوسط"};
    default:
      return {"A", "Hard", "صعب"};
  }
}

float SelectionBlink::step(float a, float dt) {
  if (!fadein) {
    if (a > 0) {
      timeLeft -= dt;
      alpha = timeLeft / fadeDuration;
      // The last step of a half overshoots by part of a frame; the alpha stops at its end.
      return std::clamp(alpha * 0.5f, 0.0f, 0.5f);
    }
  } else if (a < 0.5f) {
    timeLeft -= dt;
    alpha = timeLeft / fadeDuration;
    return std::clamp(0.5f - alpha * 0.5f, 0.0f, 0.5f);
  }
  timeLeft = fadeDuration;
  fadein = !fadein;
  return -1;
}

}  // namespace game
