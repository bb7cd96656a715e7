/*
 * Builds scene names from a mode and state, and ties each listed name to its build index. The list
 * is made once, on first use, with the same name builders, so build_index finds what level_scene
 * and event_scene return for a valid state. Push order and running counters must agree with the
 * header's index constants, since nothing here checks them.
 */
#include "game/common/scenes.hpp"

namespace game::scene {
namespace {

bool is_state(int state) { return state >= 1 && state <= 9; }

std::string_view level_prefix(Mode mode) {
  switch (mode) {
    case Mode::Career:
      return "Scene";
    case Mode::Racing:
      return "RacingScene";
    case Mode::Jam:
      return "RacingArenaScene";
    case Mode::FreeStyle:
      return "FreeStyleArenaScene";
  }
  // Reached only by a Mode value outside the four cases, which then gets the career prefix.
  return "Scene";
}

std::string_view event_prefix(Mode mode) {
  switch (mode) {
    case Mode::Career:
      return "Event";
    case Mode::Racing:
      return "RacingEvent";
    case Mode::Jam:
      return "RacingJamEvent";
    case Mode::FreeStyle:
      return "FreeStyleEvent";
  }
  return "Event";
}

}  // namespace

std::optional<std::string> level_scene(Mode mode, int state) {
  if (!is_state(state)) return std::nullopt;
  std::string name(level_prefix(mode));
  if (state <= 3) name += '0';
  name += std::to_string(state);
  return name;
}

std::optional<std::string> event_scene(Mode mode, int state) {
  if (!is_state(state)) return std::nullopt;
  std::string name(event_prefix(mode));
  name += '0';
  name += std::to_string(state);
  return name;
}

// The 0 is there for every n, so 4 gives "Scene04" where level_scene gives "Scene4"; from 4 on the
// two forms do not match.
std::string numbered_level_scene(int n) { return keys::with_number("Scene0", n); }

namespace {

std::vector<ListedScene> make_build_list() {
  std::vector<ListedScene> list = {
      {std::string(StartUp), StartUpIndex},
      {std::string(Menu), MenuIndex},
      {std::string(SellectMode), SellectModeIndex},
      {std::string(Sellect), SellectIndex},
      {std::string(Sellect2), Sellect2Index},
      {std::string(SellectClass), SellectClassIndex},
      {std::string(SellectEventCity), SellectEventCityIndex},
      {std::string(SellectEvent), SellectEventIndex},
      {std::string(LevelUp), LevelUpIndex},
      {std::string(Scene01Tether), Scene01TetherIndex},
  };
  constexpr Mode kModes[] = {Mode::Career, Mode::Racing, Mode::Jam, Mode::FreeStyle};
  int index = FirstLevelIndex;
  // The dereference needs state to stay within 1 to 9, where a name always exists. Jam state 2
  // gets 10 + 2 * 9 + 1 = 29.
  for (Mode mode : kModes)
    for (int state = 1; state <= 9; ++state) list.push_back({*level_scene(mode, state), index++});
  index = FirstEventIndex;
  for (Mode mode : kModes)
    for (int state = 1; state <= 9; ++state) list.push_back({*event_scene(mode, state), index++});
  index = FirstCityLevelIndex;
  for (std::string_view name : {ARace01, ARace02, ARace03, ANature01, ANature02, ANature03, RacingStreetScene01,
                                RacingStreetScene02, RacingStreetScene03})
    list.push_back({std::string(name), index++});
  // The index runs on from the nine city names, 82 + 9 = 91, so a name added above would shift
  // these off their constants.
  for (std::string_view name : {OlderSplash, OlderShowroom, OlderGarage, Shop, RoomList})
    list.push_back({std::string(name), index++});
  return list;
}

}  // namespace

const std::vector<ListedScene>& build_list() {
  static const std::vector<ListedScene> list = make_build_list();
  return list;
}

std::optional<int> build_index(std::string_view name) {
  for (const ListedScene& s : build_list())
    if (s.name == name) return s.index;
  return std::nullopt;
}

}  // namespace game::scene
