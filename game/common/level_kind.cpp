#include "game/common/level_kind.hpp"

#include <array>

namespace game {
namespace {

struct Family {
  std::string_view prefix;
  Mode mode;
  bool event_scene;
};

// Longer prefixes that start like a shorter one ("RacingArenaScene" and "RacingScene") cannot be
// confused, because the rest of the name must be the state digits and nothing else.
constexpr std::array<Family, 8> Families = {{
    {"Scene", Mode::Career, false},
    {"Event", Mode::Career, true},
    {"RacingScene", Mode::Racing, false},
    {"RacingEvent", Mode::Racing, true},
    {"RacingArenaScene", Mode::Jam, false},
    {"RacingJamEvent", Mode::Jam, true},
    {"FreeStyleArenaScene", Mode::FreeStyle, false},
    {"FreeStyleEvent", Mode::FreeStyle, true},
}};

// The event-city races: a base word and one city digit 1 to 3, nothing after it.
constexpr std::array<std::string_view, 2> CityRaces = {"ARace0", "ANature0"};

bool city_race(std::string_view name) {
  for (std::string_view base : CityRaces)
    if (name.size() == base.size() + 1 && name.substr(0, base.size()) == base && name.back() >= '1' &&
        name.back() <= '3')
      return true;
  return false;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The state written after the prefix, or 0 when the digits are not a valid form.
int state_of(std::string_view digits, bool event_scene) {
  if (digits.size() == 2 && digits[0] == '0' && digit(digits[1])) {
    const int s = digits[1] - '0';
    if (s < 1) return 0;
    return (event_scene || s <= 3) ? s : 0;
  }
  if (digits.size() == 1 && digit(digits[0]) && !event_scene) {
    const int s = digits[0] - '0';
    return s >= 4 ? s : 0;
  }
  return 0;
}

}  // namespace

LevelKind classify_level(std::string_view scene_name) {
  LevelKind kind;
  if (city_race(scene_name)) {
    kind.level = true;
    kind.event_city = true;
    kind.event = true;
    kind.is_racing = true;
    return kind;
  }
  for (const Family& f : Families) {
    if (scene_name.size() <= f.prefix.size() || scene_name.substr(0, f.prefix.size()) != f.prefix) continue;
    const int state = state_of(scene_name.substr(f.prefix.size()), f.event_scene);
    if (state == 0) continue;
    kind.level = true;
    kind.mode = f.mode;
    kind.state = state;
    kind.event_scene = f.event_scene;
    kind.event = f.event_scene || f.mode != Mode::Career;
    kind.is_racing = f.mode == Mode::Racing || f.mode == Mode::Jam;
    kind.is_arena = f.mode == Mode::Jam || f.mode == Mode::FreeStyle;
    return kind;
  }
  return kind;
}

}  // namespace game
