/*
 * The Prefs overload reads the language flag on each call and passes it to the bool overload,
 * which returns a copy that outlives the views given.
 */
#include "game/common/text_choice.hpp"

#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"

namespace game {

bool arabic(const engine::Prefs& prefs) { return prefs.get_bool(keys::ArabicLanguage); }

std::string choose_text(bool is_arabic, std::string_view english, std::string_view arabic_text) {
  return std::string(is_arabic ? arabic_text : english);
}

std::string choose_text(const engine::Prefs& prefs, std::string_view english, std::string_view arabic_text) {
  return choose_text(arabic(prefs), english, arabic_text);
}

}  // namespace game
