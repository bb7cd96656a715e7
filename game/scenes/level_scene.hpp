// The career level scenes ("Scene01", "Scene02", "Scene03", "Scene4" ... "Scene9"): one builder
// for all nine, the state taken from the scene's name. The look of the state; textured ground
// along z from -50 to 1000; the career truck with its rig at the start, its run-up long enough to
// jump the first group at z 130; `StageSetup` with every ramp array and both car rows, which
// builds the track from 130 to 770 while the truck rolls; a few coins and a boost on the run-up;
// after 840 a hazard that a kicker lets the truck clear, "Finish" at 900 and a "Finish2" stop
// beyond; crowd stands along the far side with their camera flashes; lamps along the track at
// night; soft blob shadows under the truck and the cars. The race tracks reuse it with `IsRace`,
// the career events with the event truck and the event follow camera.
#pragma once

#include "engine/core/engine.hpp"
#include "game/level/level_rig.hpp"
#include "game/scenes/level_look.hpp"

namespace game {
class StageSetup;
}

namespace game::scenes {

namespace level_scene {
inline constexpr float kTruckZ = 0;       // the truck's start
inline constexpr float kRunUpEnd = 130;   // the first group's earliest foot
inline constexpr float kFixedFrom = 840;  // fixed items from here on (a group before 770 reaches 840)
// The kicker's foot before the hazard, far enough past 840 that a truck flown off the ramp at the
// end of a last group (whose row is not placed) comes down on flat ground before it, not on its face.
inline constexpr float kKickerZ = 854;
// The kicker's lip is at 864: a truck leaving it at 10 m/s comes down near 874, at 13 m/s near 881;
// one that climbed it slowly (9 m/s off the lip after a 13 m/s approach) near 870, so the bed ends
// at 869.
inline constexpr float kHazardZ = 865;
inline constexpr float kHazardLength = 4;
inline constexpr float kFinishZ = 900;
inline constexpr float kFinish2Z = 960;
}  // namespace level_scene

struct LevelSceneOptions {
  int state = 1;             // the look's row; 1 to 9
  bool IsRace = false;       // race tracks: the builder's race spacing, no car rows, no hazard
  float truck_x = 0;         // the truck's lane (races: 4.5)
  bool event_truck = false;  // the event truck's rules (`CarNewEvent`) instead of the career's
  // The side view: the career levels' follow camera, or the event follow camera of the event
  // levels and the side-view races.
  LevelCamera camera = LevelCamera::Career;
  const LevelLook* look = nullptr;  // a look of its own, else the state's row
};

struct LevelScene {
  engine::GameObject* truck = nullptr;
  engine::GameObject* camera = nullptr;
  StageSetup* builder = nullptr;
  LevelRig rig;
};

LevelScene build_level_scene(engine::Engine& engine, const LevelSceneOptions& options);

// The builder registered for the nine career names: the state from the scene's name.
void build_career_level(engine::Engine& engine);

// The career events ("Event01" .. "Event09"): the career track and its builder (which reads the
// event's difficulty while `IsEvent` is stored as 1), the event truck (`CarNewEvent`, neither a
// race nor an arena, in the middle lane x 0) and the event follow camera.
void build_event_level(engine::Engine& engine);

}  // namespace game::scenes
