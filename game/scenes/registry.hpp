// Every scene the game loads by name, registered with its build index.
#pragma once

#include <string_view>

#include "engine/core/scene.hpp"
#include "game/common/scenes.hpp"

namespace game {

void register_scenes(engine::SceneRegistry& registry);

// Registers a scene of the build list (game/common/scenes.hpp) at the list's index; a name that
// is not on the list is refused with an error line.
bool register_listed_scene(engine::SceneRegistry& registry, std::string_view name, engine::SceneBuilder builder);

// Build indexes of scenes that are not part of the game's own road (test and demo scenes).
inline constexpr int kFirstTestSceneIndex = scene::FirstTestSceneIndex;

}  // namespace game
