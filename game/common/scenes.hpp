// Names of the scenes the game loads by name, the builders of the level and event scene names
// by mode and state, and the one build list: every game scene's build index. The names are the
// save-independent half of the scene road: start-up -> Menu -> SellectMode -> Sellect -> Sellect2
// -> a level -> back.
//
// The build list (an index constant beside each name below):
//   0 "Introduction", 1 "Menu", 2 "SellectMode", 3 "Sellect", 4 "Sellect2", 5 "SellectClass",
//   6 "SellectEventCity", 7 "SellectEvent", 8 "LevelUp", 9 "Scene01Tether";
//   10-45 the slot levels, career, racing, jam, free style, states 1 to 9 each;
//   46-81 the event levels in the same order; 82-90 ARace01-03, ANature01-03,
//   RacingStreetScene01-03; 91 "OlderSplash", 92 "OlderShowroom", 93 "OlderGarage", 94 "Shop";
//   95 "RoomList"; 96-99 later screens; 100 on test scenes.
// The menu music keeper survives a load only when it was created in a scene below index 6.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/keys.hpp"

namespace game::scene {

// The launch scene (counts launches, asks the language, loads "Menu"). Its name is the
// build's own choice; this is the name the scene list uses.
inline constexpr std::string_view StartUp = "Introduction";
inline constexpr int StartUpIndex = 0;
inline constexpr std::string_view Menu = "Menu";
inline constexpr int MenuIndex = 1;
inline constexpr std::string_view SellectMode = "SellectMode";
inline constexpr int SellectModeIndex = 2;
inline constexpr std::string_view Sellect = "Sellect";  // career state map
inline constexpr int SellectIndex = 3;
inline constexpr std::string_view Sellect2 = "Sellect2";  // slot screen of the current state
inline constexpr int Sellect2Index = 4;
inline constexpr std::string_view SellectClass = "SellectClass";
inline constexpr int SellectClassIndex = 5;
inline constexpr std::string_view SellectEventCity = "SellectEventCity";
inline constexpr int SellectEventCityIndex = 6;
inline constexpr std::string_view SellectEvent = "SellectEvent";
inline constexpr int SellectEventIndex = 7;
inline constexpr std::string_view LevelUp = "LevelUp";
inline constexpr int LevelUpIndex = 8;
inline constexpr std::string_view Scene01Tether = "Scene01Tether";  // multiplayer level
inline constexpr int Scene01TetherIndex = 9;
// First index of the slot levels (4 modes x 9 states), of the event levels (the same order) and
// of the event-city and street levels (ARace01 .. RacingStreetScene03).
inline constexpr int FirstLevelIndex = 10;
inline constexpr int FirstEventIndex = 46;
inline constexpr int FirstCityLevelIndex = 82;
// 91 to 99: the older screens and screens added later; from 100 on: test and demo scenes.
inline constexpr int FirstLaterScreenIndex = 91;
// The older screen-texture screens and the power-up shop. No button of the game opens them (they
// are reached with --scene); every way out of them leads to "Menu".
inline constexpr std::string_view OlderSplash = "OlderSplash";
inline constexpr int OlderSplashIndex = 91;
inline constexpr std::string_view OlderShowroom = "OlderShowroom";
inline constexpr int OlderShowroomIndex = 92;
inline constexpr std::string_view OlderGarage = "OlderGarage";
inline constexpr int OlderGarageIndex = 93;
inline constexpr std::string_view Shop = "Shop";  // the power-up shop
inline constexpr int ShopIndex = 94;
// The multiplayer room list, reached from "Multiplayer" on "Sellect".
inline constexpr std::string_view RoomList = "RoomList";
inline constexpr int RoomListIndex = 95;
inline constexpr int FirstTestSceneIndex = 100;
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

// One entry of the build list.
struct ListedScene {
  std::string name;
  int index;
};

// Every scene of the build list in index order (0 to 95; test scenes are not on it).
const std::vector<ListedScene>& build_list();

// The list's index of a scene; none for a name not on the list (test scenes included).
std::optional<int> build_index(std::string_view name);

}  // namespace game::scene
