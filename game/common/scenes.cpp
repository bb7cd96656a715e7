#include "game/common/scenes.hpp"

namespace game::scene {
namespace {

bool is_state(int state) { return state >= 1 && state <= 9; }

std::string_view level_prefix(Mode mode) {
  switch (mode) {
    case Mode::Career: return "Scene";
    case Mode::Racing: return "RacingScene";
    case Mode::Jam: return "RacingArenaScene";
    case Mode::FreeStyle: return "FreeStyleArenaScene";
  }
  return "Scene";
}

std::string_view event_prefix(Mode mode) {
  switch (mode) {
    case Mode::Career: return "Event";
    case Mode::Racing: return "RacingEvent";
    case Mode::Jam: return "RacingJamEvent";
    case Mode::FreeStyle: return "FreeStyleEvent";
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

std::string numbered_level_scene(int n) { return keys::with_number("Scene0", n); }

}  // namespace game::scene
