// Every scene the game loads by name, registered with its build index.
#pragma once

#include "engine/core/scene.hpp"

namespace game {

void register_scenes(engine::SceneRegistry& registry);

// Build indexes of scenes that are not part of the game's own road (test and demo scenes).
inline constexpr int kFirstTestSceneIndex = 100;

}  // namespace game
