// "EffectsTest": every effect component is there beside the truck, and its keys run the
// operations nothing in the game calls.
#include "game/scenes/detail/effects_test_scene.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/services.hpp"
#include "game/common/layers.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/flag_wave.hpp"
#include "game/effects/glow.hpp"
#include "game/effects/height_depth_of_field.hpp"
#include "game/effects/ios_post_effects.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/mood_box.hpp"
#include "game/effects/render_fog_plane.hpp"
#include "game/effects/shader_database.hpp"
#include "game/effects/small_animators.hpp"
#include "game/effects/water_line.hpp"
#include "game/effects/world_space_specular.hpp"

namespace game::scenes {
namespace {

using engine::KeyCode;

// Loads the whole scene on in-memory prefs and fake services, so no test touches stored data. The
// engine is given pointers to the world, the input system and the registry, so it is declared
// after them and destroyed before them.
class EffectsTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    engine::random::seed(5);
    layer::set_layer_names();
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    registry.add("EffectsTest", 106, build_effects_test);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that did
    // not load.
    ASSERT_TRUE(eng.load_scene("EffectsTest"));
    eng.run_frames(2, 1.0f / 60.0f);
  }
  // The fakes are installed process-wide and would otherwise outlast this fixture into later
  // tests.
  void TearDown() override { engine::services::reset(); }
  // Time 0 counts from the call to play, and the two frames let the scene react to the key before
  // the caller checks the result.
  void press(KeyCode k) {
    input.play(script.key_press(0, k));
    eng.run_frames(2, 1.0f / 60.0f);
  }
  // A missing T is reported by type name but does not stop the test, and null is still returned.
  // Finding one is enough to pass: a second T goes unnoticed.
  template <class T>
  T* one() const {
    T* t = eng.find_object_of_type<T>();
    EXPECT_NE(t, nullptr) << typeid(T).name();
    return t;
  }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  engine::InputScript script;
  engine::services::FakeSet fakes;
};

// The lookups fail without aborting, so a single run lists every missing component.
TEST_F(EffectsTestScene, EveryEffectComponentIsThere) {
  one<ShaderDatabase>();
  one<ColoredNoise>();
  one<MobileBloom>();
  one<RenderFogPlane>();
  one<HeightDepthOfField>();
  one<WorldSpaceSpecular>();
  one<MoodBoxManager>();
  one<MoodBox>();
  one<WaterLine>();
  one<FlagWave>();
  one<Flare>();
  one<GlowChange>();
  one<GlowPlane>();
  one<GlowPlaneOrient>();
  one<GlowPlaneAngleFade>();
  one<Rotate>();
  one<SelfIlluminationBlink>();
  one<SetScrollSpeed>();
  EXPECT_NE(eng.find_with_tag("RainBoxManager"), nullptr);
  EXPECT_NE(eng.find_with_tag("RainSplashManager"), nullptr);
  engine::GameObject* truck = eng.find_with_tag("Player");
  ASSERT_NE(truck, nullptr);
  // Compares addresses: the focus has to be the truck's own transform, not one at the same place.
  EXPECT_EQ(one<HeightDepthOfField>()->objectFocus.get(), &truck->transform());
  EXPECT_FALSE(one<MoodBoxManager>()->playerReflectionMaterials.empty());
  EXPECT_EQ(eng.find("Sun")->get_component<engine::Light>()->shadows, engine::LightShadows::Soft);
}

TEST_F(EffectsTestScene, TheKeysRunTheOperationsNothingCalls) {
  auto* db = one<ShaderDatabase>();
  // With the cover gone first, a cover after the key can only come from the key.
  eng.run_for(3, 1.0f / 60.0f);  // the warm-up's cover has gone
  EXPECT_EQ(db->cover(), nullptr);
  press(KeyCode::Alpha1);
  EXPECT_NE(db->cover(), nullptr) << "WhiteIn";

  auto* water = one<WaterLine>();
  // Samples the segment a third of the way along, by integer division: a size of 30 gives index
  // 10.
  const float before =
      water->get_parts()[static_cast<std::size_t>(water->get_size() / 3)].segmentObject->transform().local_position().y;
  press(KeyCode::Alpha3);
  // Either direction of movement passes.
  EXPECT_NE(
      water->get_parts()[static_cast<std::size_t>(water->get_size() / 3)].segmentObject->transform().local_position().y,
      before);

  auto* glow = one<GlowChange>();
  press(KeyCode::Alpha4);
  EXPECT_EQ(glow->signalsNeeded, 1);
  auto* blink = one<SelfIlluminationBlink>();
  press(KeyCode::Alpha5);
  EXPECT_EQ(blink->blink, 1);
  auto* bloom = one<MobileBloom>();
  press(KeyCode::Alpha6);
  EXPECT_GT(bloom->agonyTint, 0);
  auto* dof = one<HeightDepthOfField>();
  // The lookup also finds a disabled component, so the key's enabling it can be seen.
  EXPECT_FALSE(dof->enabled());
  press(KeyCode::Alpha7);
  EXPECT_TRUE(dof->enabled());
  press(KeyCode::Alpha0);
  EXPECT_TRUE(dof->visualize);
  press(KeyCode::Alpha8);
  EXPECT_NE(eng.find("Flash"), nullptr);
  press(KeyCode::Alpha9);
  EXPECT_NE(eng.find_object_of_type<IOSPostEffects>(), nullptr);
  // The bloom is switched off but still exists, so the earlier pointer is still good here.
  EXPECT_FALSE(bloom->enabled());
}

}  // namespace
}  // namespace game::scenes
