// The menu's effects: the warm-up of every shader file and the pulsing lamp flares in both
// looks; bloom, depth of field on the display truck and the sun's soft shadows in the high look
// only, following the settings' quality buttons.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/effects/flag_wave.hpp"
#include "game/effects/height_depth_of_field.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/shader_database.hpp"
#include "game/menu/deck_control.hpp"
#include "game/scenes/menu_look.hpp"
#include "game/scenes/registry.hpp"
#include "game/scenes/scene_effects.hpp"

namespace game::scenes {
namespace {

// Loads the menu under a chosen quality level and stored preference, then checks the camera's
// effects, the sun's shadows and the lamp flares against the look that should result. Both
// settings have to be in place before the load, which is why the tests go through open_menu. The
// quality buttons are then pressed on the loaded scene to see the same objects switch over. Every
// load builds the scene anew, so pointers have to be fetched again after each one.
class MenuLookTest : public testing::Test {
 protected:
  void SetUp() override {
    layer::set_layer_names();
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    register_scenes(registry);
    e.set_scene_registry(&registry);
    e.add_system(&world);
  }
  void TearDown() override {
    engine::services::reset();
    // The quality level is static state that outlives the fixture, so a test's last choice would
    // otherwise carry over into the next test.
    engine::QualitySettings::set_quality_level(3);
  }
  // Unforced, level 5 gives the high look and levels 2 and 3 the low one. Passing false writes 0
  // instead of leaving the key alone, so a choice stored earlier in the same test cannot affect
  // this load.
  engine::GameObject* open_menu(int level, bool forced) {
    engine::QualitySettings::set_quality_level(level);
    engine::prefs().set_int(keys::ForceHiQuality, forced ? 1 : 0);
    EXPECT_TRUE(e.load_scene("Menu"));
    e.run_for(0.1f, 1 / 60.0f);
    return e.find("Main Camera");
  }

  engine::Engine e;
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
};

TEST_F(MenuLookTest, EveryShaderFileIsWarmedUpAndEachLampPulsesInBothLooks) {
  for (bool high : {false, true}) {
    engine::GameObject* cam = open_menu(high ? 5 : 2, false);
    ASSERT_NE(cam, nullptr);
    auto* db = cam->get_component<ShaderDatabase>();
    ASSERT_NE(db, nullptr);
    EXPECT_NE(db->cookShadersCover, nullptr);
    const auto files = every_shader_file();
    // Without a minimum size, the comparison below would also pass with two empty lists.
    ASSERT_GT(files.size(), 15u);
    EXPECT_EQ(db->shaders, files);
    for (const auto& s : files) EXPECT_FALSE(s->origin().empty()) << s->name();
    auto* deck = e.find_object_of_type<DeckControl>();
    ASSERT_EQ(deck->LightFlares.size(), 2u);
    for (const auto& lamp : deck->LightFlares) {
      auto* flare = lamp->get_component<Flare>();
      ASSERT_NE(flare, nullptr);
      EXPECT_FALSE(flare->startFirst) << "pulse, not flash";
      const float b = lamp->get_component<engine::LensFlare>()->brightness;
      // The pulse runs between 10 and 50; the small margin allows for float rounding at either
      // end.
      EXPECT_GE(b, 10 - 1e-3f);
      EXPECT_LE(b, 50 + 1e-3f);
    }
  }
}

TEST_F(MenuLookTest, TheHighLookBloomsBlursAroundTheDisplayTruckAndShadowsFollowingTheButtons) {
  engine::GameObject* cam = open_menu(5, false);
  ASSERT_NE(cam, nullptr);
  auto* deck = e.find_object_of_type<DeckControl>();
  auto* bloom = cam->get_component<MobileBloom>();
  auto* dof = cam->get_component<HeightDepthOfField>();
  auto* camera = cam->get_component<engine::Camera>();
  engine::Light* sun = deck->MyDirectionalLight.get();
  ASSERT_TRUE(bloom && dof && camera && sun);
  EXPECT_EQ(dof->resolution, DofResolution::Medium);
  ASSERT_NE(dof->objectFocus.get(), nullptr);
  engine::Transform* focus = dof->objectFocus.get();
  ASSERT_NE(focus->parent(), nullptr);
  EXPECT_EQ(focus->parent()->game_object().name, "DisplayTruck");
  // The truck stays sharp: the blur weight the effect gives a height (its band and ramp, as the
  // shader reads "_ObjectFocusParameter") stays low from the tyres' feet to the roof.
  const float centre = focus->position().y - 0.25f, k = focus->local_scale().y / dof->smoothness;
  // Zero within 0.55 of the centre, then rising by k per unit of height up to 1. With k at 2, for
  // example, a point 0.70 away gets (0.70 - 0.55) * 2 = 0.3, just within the limit used below.
  auto blur = [&](float y) { return std::clamp((std::abs(y - centre) - 0.55f) * k, 0.0f, 1.0f); };
  // Starts inverted so the first renderer sets both ends; if there is none, lo stays above hi and
  // the assertion after the loop stops the test.
  float lo = 1e9f, hi = -1e9f;
  for (auto* r : focus->parent()->game_object().get_components_in_children<engine::Renderer>()) {
    const engine::Aabb b = r->bounds();
    lo = std::min(lo, b.min().y);
    hi = std::max(hi, b.max().y);
  }
  ASSERT_LT(lo, hi) << "the display truck draws something";
  EXPECT_LE(blur(lo), 0.3f) << "tyres' feet at " << lo;
  EXPECT_LE(blur(hi), 0.3f) << "roof at " << hi;
  // Exactly zero, as the clamp cuts off negatives: the truck's mid-height has to lie inside the
  // sharp band, not on its ramp.
  EXPECT_EQ(blur((lo + hi) * 0.5f), 0.0f);

  // Checks all parts of a look together, so none can lag behind a switch. It reads the objects of
  // the first load through captured references, and dof, camera and sun are not fetched again, so
  // it must not be called after the reloads further down.
  auto expect_look = [&](bool high, const char* what) {
    EXPECT_EQ(deck->IsHighQuality, high) << what;
    EXPECT_EQ(bloom->enabled(), high) << what;
    EXPECT_EQ(dof->enabled(), high) << what;
    EXPECT_EQ(camera->depth_texture_mode == engine::DepthTextureMode::Depth, high) << what;
    EXPECT_EQ(sun->shadows, high ? engine::LightShadows::Soft : engine::LightShadows::None) << what;
  };
  expect_look(true, "level 5");
  // The buttons act on the running scene: one frame later, without a reload, every part has to
  // have followed.
  deck->ForceLowQuality();
  e.step(1 / 60.0f);
  expect_look(false, "forced low");
  deck->ForceHiQuality();
  e.step(1 / 60.0f);
  expect_look(true, "forced high");

  open_menu(3, false);
  deck = e.find_object_of_type<DeckControl>();
  bloom = e.find("Main Camera")->get_component<MobileBloom>();
  EXPECT_FALSE(bloom->enabled()) << "level 3 is the low look";
  EXPECT_EQ(deck->MyDirectionalLight->shadows, engine::LightShadows::None);
  // Level 2 alone gives the low look, so bloom here shows that the stored preference outranks the
  // level.
  open_menu(2, true);
  EXPECT_TRUE(e.find("Main Camera")->get_component<MobileBloom>()->enabled()) << "forced high";
}

}  // namespace
}  // namespace game::scenes
