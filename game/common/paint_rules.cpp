/*
 * Steps through lists, formats labels and tests ownership without keeping state. The two owned
 * tests look only for the key's presence, so a stored 0 still counts as owned.
 */
#include "game/common/paint_rules.hpp"

#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"

namespace game::paint {

int next_index(int index, int count) {
  if (count <= 0) return 0;
  return index < count - 1 ? index + 1 : 0;
}

int previous_index(int index, int count) {
  if (count <= 0) return 0;
  // An index below 0 also lands on the last entry, but one past the end just steps down: with 6
  // entries, 9 gives 8.
  return index <= 0 ? count - 1 : index - 1;
}

std::string position_text(int index, int count) { return std::to_string(index + 1) + "/" + std::to_string(count); }

int checked_index(int stored, int count) { return stored >= 0 && stored < count ? stored : 0; }

bool body_owned(const engine::Prefs& prefs, int truck, int index) {
  return index == 0 || prefs.has_key(keys::CurCustomBody(truck, index));
}

bool wheels_owned(const engine::Prefs& prefs, int truck, int index) {
  return index == 0 || prefs.has_key(keys::CurCustomWheels(truck, index));
}

std::string price_text(int price, int geez) { return "$" + std::to_string(price) + " Or G" + std::to_string(geez); }

std::string price_text_arabic(int price, int geez) {
  return "$" + std::to_string(price) + "او جيز" + std::to_string(geez);
}

}  // namespace game::paint
