#include "game/scenes/registry.hpp"

#include "game/scenes/detail/core_test_scene.hpp"
#include "game/scenes/detail/demo_scene.hpp"
#include "game/scenes/detail/ui_test_scene.hpp"
#include "game/scenes/drive_test_scene.hpp"

namespace game {

void register_scenes(engine::SceneRegistry& registry) {
  registry.add("CoreTest", kFirstTestSceneIndex, scenes::build_core_test);
  registry.add("Demo", kFirstTestSceneIndex + 1, scenes::build_demo);
  registry.add("UITest", kFirstTestSceneIndex + 2, scenes::build_ui_test);
  registry.add("DriveTest", kFirstTestSceneIndex + 3, scenes::build_drive_test);
}

}  // namespace game
