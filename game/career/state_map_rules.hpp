// The career map's pure rules: which of the nine states are open for a visit, the texts of a
// selection, and the selection blink (shared with the city screen).
#pragma once

#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

inline constexpr int kStates = 9;

// Whether state 1 to 9 is open, from the stored keys and the player level read at the visit's
// start: 1 always; 2 `Level2` present or level 10 or more; 3 `Level3` present or level 20; 4
// level 30; 5 level 40; 6 to 9 their star key present ("NevadaLevel3Stars", "OhioLevel3Stars",
// "MontanaLevel3Stars", "NewYorkLevel3Stars"). Presence counts, whatever the value.
bool state_open(const engine::Prefs& prefs, int state, int player_level);

// The marker sprite of an open and a locked state.
inline constexpr std::string_view kOpenMarker = "Star";
inline constexpr std::string_view kLockedMarker = "StarLocked";

// The labels of a selected state. States 4 to 9 show state 3's letter and difficulty: the map has
// no texts of their own for them.
struct StateTexts {
  std::string_view letter;                                 // `StateGUI`
  std::string_view difficulty_english, difficulty_arabic;  // `DifficultyGUI`
};
StateTexts state_texts(int state);

inline constexpr std::string_view kOpenEnglish = "Open", kOpenArabic = "مفتوح";
inline constexpr std::string_view kLockedEnglish = "Locked", kLockedArabic = "مغلق";

// The selection blink: the selected marker pulses between alpha 0.5 and 0, `fadeDuration` each
// way. One blink serves every marker, so a new selection goes on with the phase of the old one.
struct SelectionBlink {
  float fadeDuration = 0.5f;
  float timeLeft = 0.5f;
  bool fadein = false;  // false: fading the marker out
  float alpha = 0;      // timeLeft / fadeDuration of the last step

  // One frame: takes the selected marker's current alpha and the frame time and gives the alpha
  // to set, or a negative number when this frame only turns the direction (the alpha stays).
  float step(float current_alpha, float dt);
};

}  // namespace game
