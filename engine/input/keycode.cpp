/*
 * Converts between key codes and their text names through one table indexed by the code. Code to
 * name is a direct lookup; name to code is a linear search that ignores case.
 */
#include "engine/input/keycode.hpp"

#include <array>
#include <cctype>

namespace engine {
namespace {

// The order must match KeyCode, since the code is the index: 27 is Alpha0. A missing name still
// compiles, but shifts the later ones and leaves an empty name at the end.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",       "A",         "B",          "C",           "D",
    "E",          "F",         "G",          "H",           "I",
    "J",          "K",         "L",          "M",           "N",
    "O",          "P",         "Q",          "R",           "S",
    "T",          "U",         "V",          "W",           "X",
    "Y",          "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",    "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "Space",     "Escape",     "Return",      "Backspace",
    "Tab",        "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",  "F1",         "F2",          "F3",
    "F4",         "F5",        "F6",         "F7",          "F8",
    "F9",         "F10",       "F11",        "F12",
};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view key_name(KeyCode key) {
  const int i = static_cast<int>(key);
  if (i < 0 || i >= kKeyCodeCount) return kNames[0];
  return kNames[static_cast<std::size_t>(i)];
}

std::optional<KeyCode> key_from_name(std::string_view name) {
  // "7" gives Alpha0 + 7, which is Alpha7. "None" is a name like the others and gives
  // KeyCode::None, while an empty string gives nullopt.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  for (int i = 0; i < kKeyCodeCount; ++i)
    if (same_ignoring_case(kNames[static_cast<std::size_t>(i)], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace engine
