// The arenas, one builder per kind for a given state; the registered builders take the state
// from the scene's name. The event scenes of the same kinds reuse the two builders: the scene's
// name decides the rest (the race set, the event difficulty).
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "game/level/level_rig.hpp"
#include "game/truck/opponent_truck.hpp"

namespace game {
class CarNewEvent;
class GateControl;
class JamCoinControl;
class TorkCarControllerV2;
}  // namespace game

namespace game::scenes {

struct Sticks;

// What an arena builder made, for the scenes built on it and for tests.
struct ArenaScene {
  engine::GameObject* truck = nullptr;
  TorkCarControllerV2* drive = nullptr;
  CarNewEvent* rules = nullptr;
  LevelRig rig;                                                         // the chase camera is `rig.camera`
  engine::GameObject* race_camera = nullptr;                            // race arenas: the fly-through
  OpponentTruck opponent;                                               // race arenas
  std::vector<GateControl*> gates;                                      // race arenas, in driving order
  JamCoinControl* coins = nullptr;                                      // race arenas
  engine::GameObject* finish = nullptr;                                 // race arenas
  std::vector<engine::GameObject*> kickers, jumping_ramps, explosions;  // free-style arenas
};

// A race (jam) arena of `state` (1 to 9): the course with its obstacles, waypoints, brake zones
// and walkable mesh; the event truck and the opponent side by side behind the start; the gates
// round the loop, tagged "Gate"; the coin chain; the start lights; the finish behind the start;
// the sticks; the race camera's fly-through through the gates until the first touch, then the
// chase camera.
ArenaScene build_race_arena_scene(engine::Engine& engine, int state);

// A free-style arena of `state`: floor, walls and infield; kickers with "JumpingRamp" triggers
// over their lips; explosion triggers; the crowd round the long walls; the sticks; the chase
// camera from the start; the level ends by the 3:00 clock.
ArenaScene build_free_style_arena_scene(engine::Engine& engine, int state);
// The free-style arena's own points to win for a state (30 in state 1 ... 70 in state 9).
int free_style_points_to_win(int state);

// The registered builders ("RacingArenaScene01".."03", "4".."9"; "FreeStyleArenaScene01"..).
void build_race_arena(engine::Engine& engine);
void build_free_style_arena(engine::Engine& engine);

}  // namespace game::scenes
