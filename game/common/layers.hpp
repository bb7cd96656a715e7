// Physics layers the game names. A truck touches objects of these three without a dead stop; any
// other layer (a scenery wall left on 0) stops it at once. Set the names once at start-up
// (set_layer_names) so look-ups by name ("Vehicle") find them.
#pragma once

#include <string_view>

namespace game::layer {

inline constexpr int Ground = 8;     // ground, ramps, track props, obstacles
inline constexpr int Crushable = 9;  // parked cars and buses
inline constexpr int Vehicle = 13;   // the trucks

struct Named {
  int number;
  std::string_view name;
};
inline constexpr Named kNamed[] = {{Ground, "Ground"}, {Crushable, "Crushable"}, {Vehicle, "Vehicle"}};

// Gives the layers above their names (engine::LayerMask); the app, the tools, the benchmarks and
// the test fixtures call it once before any scene is built.
void set_layer_names();

}  // namespace game::layer
