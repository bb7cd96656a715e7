// "LevelUp", the level-up scene: a title, the new player level in two large digits on a badge,
// one button back to "Menu" (`LevelUpDeck.menu()`) and the fader that reveals the scene. Laid
// out on the 1280x720 reference canvas, the button anchored to the bottom edge.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_level_up(engine::Engine& engine);

}  // namespace game::scenes
