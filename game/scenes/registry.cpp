#include "game/scenes/registry.hpp"

#include "game/scenes/core_test_scene.hpp"

namespace game {

void register_scenes(engine::SceneRegistry& registry) {
  registry.add("CoreTest", kFirstTestSceneIndex, scenes::build_core_test);
}

}  // namespace game
