// What kind of level a scene is, from its name: the one classifier that the drive controller, the
// race opponent, the level controllers and the cameras share, so they never disagree about a scene.
//
// A level name is a mode prefix followed by a state 1 to 9. Slot levels write states 1 to 3 with
// two digits and 4 to 9 with one ("Scene01", "Scene4", "RacingScene02", "RacingArenaScene6" for
// the jam arena, "FreeStyleArenaScene9"); event levels always use two ("Event07", "RacingEvent04",
// "RacingJamEvent09", "FreeStyleEvent01"). The six event-city races ("ARace01" to "ARace03",
// "ANature01" to "ANature03") are a kind of their own: side-view races of the event truck whose
// city and class come from the event screens, so they carry no mode or state. Every other name (menus, "Scene01Tether",
// "Scene05", test scenes) is not a level and gets no flag, so it runs as a career level does.
#pragma once

#include <string_view>

#include "game/common/keys.hpp"

namespace game {

struct LevelKind {
  bool level = false;        // the name is one of the level names above
  Mode mode = Mode::Career;  // the mode its prefix names (career for "Scene" and "Event")
  int state = 0;             // 1 to 9 for a level, else 0
  bool event_scene = false;  // one of the four "...Event0s" names
  bool event_city = false;   // one of the six event-city races (with `event` and `is_racing`)

  // The flags the components read. A level is a career stunt level (none of the three), a plain
  // event (`event` only), a side-view race (`event`, `is_racing`), a race arena (all three) or a
  // free-style arena (`event`, `is_arena`).
  bool event = false;      // any event, race or arena level: the fixed truck table applies
  bool is_racing = false;  // races against an opponent: side-view race or race (jam) arena
  bool is_arena = false;   // an arena: race arena or free-style arena

  bool career() const { return level && !event; }
  bool side_view_race() const { return is_racing && !is_arena; }
  bool race_arena() const { return is_racing && is_arena; }
  bool free_style_arena() const { return is_arena && !is_racing; }
  // Arenas steer by heading instead of by arrows.
  bool steering_wheel_control() const { return is_arena; }
};

LevelKind classify_level(std::string_view scene_name);

}  // namespace game
