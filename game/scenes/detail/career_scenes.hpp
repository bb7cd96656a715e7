// "SellectMode", the mode screen (four mode tiles in the group `Continue`, "Events", back and the
// fader), and "Sellect", the career state map (the nine markers on the map with the three city
// pictures, the state panel with `StateGUI`, `DifficultyGUI`, `LockedGUI` and `Continue`, the
// first-opening bursts, the pop-up, back, "Multiplayer" and the fader). Both are laid out on the
// 1280x720 reference canvas, what belongs to an edge anchored to it.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_sellect_mode(engine::Engine& engine);
void build_sellect(engine::Engine& engine);

}  // namespace game::scenes
