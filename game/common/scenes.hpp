// Names of the scenes the game loads by name, and the builders of the level and event scene names
// by mode and state. The names are the save-independent half of the scene road: start-up -> Menu
// -> SellectMode -> Sellect -> Sellect2 -> a level -> back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/common/keys.hpp"

namespace game::scene {

// The launch scene (counts launches, asks the language, loads "Menu"). Its name is the
// build's own choice; this is the name the scene list uses.
inline constexpr std::string_view StartUp = "Introduction";
inline constexpr std::string_view Menu = "Menu";
inline constexpr std::string_view SellectMode = "SellectMode";
inline constexpr std::string_view Sellect = "Sellect";    // career state map
inline constexpr std::string_view Sellect2 = "Sellect2";  // slot screen of the current state
inline constexpr std::string_view SellectClass = "SellectClass";
inline constexpr std::string_view SellectEventCity = "SellectEventCity";
inline constexpr std::string_view SellectEvent = "SellectEvent";
inline constexpr std::string_view LevelUp = "LevelUp";
inline constexpr std::string_view Scene01Tether = "Scene01Tether";  // multiplayer level
// The slot screen's scene before a launch picks one, and for a state outside 1 to 9.
inline constexpr std::string_view DefaultLevel = "Scene01";

// Event-city levels of the event-city level controller.
inline constexpr std::string_view ARace01 = "ARace01";
inline constexpr std::string_view ARace02 = "ARace02";
inline constexpr std::string_view ARace03 = "ARace03";
inline constexpr std::string_view ANature01 = "ANature01";
inline constexpr std::string_view ANature02 = "ANature02";
inline constexpr std::string_view ANature03 = "ANature03";
// Side-view street races that the event follow camera recognises.
inline constexpr std::string_view RacingStreetScene01 = "RacingStreetScene01";
inline constexpr std::string_view RacingStreetScene02 = "RacingStreetScene02";
inline constexpr std::string_view RacingStreetScene03 = "RacingStreetScene03";

// The slot level of a mode and state: two digits for states 1 to 3, one digit for 4 to 9
// ("Scene01", "Scene4", "RacingScene02", "RacingArenaScene6" for jam, "FreeStyleArenaScene9").
// No name for a state outside 1 to 9.
std::optional<std::string> level_scene(Mode mode, int state);

// The state's event level: two digits for every state ("Event01".."Event09", "RacingEvent0s",
// "RacingJamEvent0s" for jam, "FreeStyleEvent0s"). No name for a state outside 1 to 9.
std::optional<std::string> event_scene(Mode mode, int state);

// "Scene0" + n: the names "Scene01".."Scene09" and "Scene010".."Scene021" that the level
// achievements are matched against.
std::string numbered_level_scene(int n);

}  // namespace game::scene
