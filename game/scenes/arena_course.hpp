// The physical course of an arena from its layout (arena_layout.hpp): the floor, the walls, the
// infield and the lanes' obstacles (all on the layer "Ground", drawn), the race's waypoints
// (`Tork_Waypoints`, children in driving order), the corners' brake zones, and the walkable mesh
// baked from the static colliders once they are placed. The scenes dress it; the tests drive the
// opponent round it.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "game/truck/tork_ai_car_controller.hpp"

namespace game::scenes {

struct ArenaCourse {
  std::vector<engine::GameObject*> solids;  // floor, walls, infield, obstacles
  Tork_Waypoints* waypoints = nullptr;      // none when `race` is false
  std::vector<BrakeZone*> brake_zones;
};

struct ArenaCourseOptions {
  int state = 1;
  bool race = true;  // waypoints and brake zones
  bool obstacles = true;
  bool bake = true;  // the walkable mesh (only races need it)
};

ArenaCourse build_arena_course(engine::Engine& engine, const ArenaCourseOptions& options);
// Bakes the scene's walkable mesh over the arena's floor.
bool bake_arena_mesh(engine::Engine& engine);

}  // namespace game::scenes
