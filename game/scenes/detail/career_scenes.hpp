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
// "SellectClass" (four class tiles, the refusal, back to "Menu"), "SellectEventCity" (three city
// cards with marker, picture, name, unlock text and start button, the level badge and progress
// bar, the pop-up, back) and "SellectEvent" (three event cards, back): English only, no fader.
void build_sellect_class(engine::Engine& engine);
void build_sellect_event_city(engine::Engine& engine);
void build_sellect_event(engine::Engine& engine);

}  // namespace game::scenes
