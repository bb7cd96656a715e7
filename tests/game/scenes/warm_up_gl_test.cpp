// Through OpenGL: the menu's warm-up links every shader file's passes, so that a level after it
// links none of them while it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/layers.hpp"
#include "game/effects/shader_database.hpp"
#include "game/scenes/registry.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace game::scenes {
namespace {

class WarmUp : public render_test::OffscreenTest {
 protected:
  void SetUp() override {
    render_test::OffscreenTest::SetUp();
    if (IsSkipped()) return;
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    layer::set_layer_names();
    eng.add_system(&world);
    register_scenes(registry);
    eng.set_scene_registry(&registry);
  }
  void TearDown() override {
    engine::services::reset();
    render_test::OffscreenTest::TearDown();
  }

  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
};

TEST_F(WarmUp, NoShaderFileIsLinkedInALevelAfterTheMenusWarmUp) {
  ASSERT_TRUE(eng.load_scene("Menu"));
  eng.step(1.0f / 60.0f);
  auto* db = eng.find_object_of_type<ShaderDatabase>();
  ASSERT_NE(db, nullptr);
  ASSERT_NE(db->cover(), nullptr);
  // One shader a frame, then the fade: well within five seconds.
  for (int i = 0; i < 300 && db->cover(); ++i) eng.step(1.0f / 60.0f);
  EXPECT_EQ(db->cover(), nullptr) << "the warm-up ended";
  const int after_menu = device->programs_linked();

  for (const char* level : {"EffectsTest"}) {
    ASSERT_TRUE(eng.load_scene(level));
    eng.run_frames(90, 1.0f / 60.0f);
    const std::vector<std::string> late = device->shader_files_linked_since(after_menu);
    std::string names;
    for (const auto& n : late) names += " \"" + n + "\"";
    EXPECT_TRUE(late.empty()) << level << " linked" << names;
  }
}

}  // namespace
}  // namespace game::scenes
