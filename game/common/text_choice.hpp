// The English/Arabic text choice: every text shown to the player has both forms, and the stored
// flag `ArabicLanguage` (boolean rule: Arabic only when it is exactly 1) picks one. The choice
// returns logical text; a label keeps it as set and is shaped for display when drawn
// (engine/text/arabic.hpp), so code never shapes a text itself.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

// True when the player chose Arabic. Absent, 0 or any value but 1 is English.
bool arabic(const engine::Prefs& prefs);

// The text of the chosen language, in logical order. Most screens read the flag once when they
// start (their `IsArabic`) and pass it here.
std::string choose_text(bool is_arabic, std::string_view english, std::string_view arabic_text);
std::string choose_text(const engine::Prefs& prefs, std::string_view english, std::string_view arabic_text);

}  // namespace game
