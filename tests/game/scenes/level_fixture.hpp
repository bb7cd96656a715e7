// A career level scene for the whole-level tests: the game's registry, a physics world and an
// input system, preferences in memory, fake services and random seeded, so a run repeats.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/gestures.hpp"
#include "game/common/handoff.hpp"
#include "game/common/layers.hpp"
#include "game/level/stage_setup.hpp"
#include "game/scenes/level_rows.hpp"
#include "game/scenes/registry.hpp"

namespace game::scenes::testing_levels {

class LevelSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    layer::set_layer_names();
    eng.add_system(&world);
    eng.add_system(&input);
    register_scenes(registry);
    eng.set_scene_registry(&registry);
  }
  void TearDown() override {
    reset_handoff_values();
    engine::services::reset();
    engine::QualitySettings::set_quality_level(3);
  }

  // Loads `scene` with `seed`; `force_hi` stores ForceHiQuality first.
  void load(const std::string& scene, std::uint32_t seed, bool force_hi = false) {
    engine::random::seed(seed);
    engine::prefs().set_int("ForceHiQuality", force_hi ? 1 : 0);
    ASSERT_TRUE(eng.load_scene(scene));
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    builder = eng.find_object_of_type<StageSetup>();
    ASSERT_NE(builder, nullptr);
  }
  void seconds(double s) { eng.run_for(s, 1.0f / 60.0f); }
  // Runs until the builder has sent its count (at most 6 s) and its last row is full.
  void until_built() {
    for (int i = 0; i < 360 && !builder->finished(); ++i) eng.step(1.0f / 60.0f);
    ASSERT_TRUE(builder->finished());
    for (int i = 0; i < 60 && eng.find_object_of_type<CarRowFill>(); ++i) eng.step(1.0f / 60.0f);
    ASSERT_EQ(eng.find_object_of_type<CarRowFill>(), nullptr);
  }
  void hold_gas() { input.play(script.key_down(0, engine::KeyCode::UpArrow)); }
  // A tap anywhere, as the scene's gesture kit sees it: a race's first touch starts its countdown.
  void touch() {
    auto* kit = engine::ui::GestureKit::find();
    ASSERT_NE(kit, nullptr);
    kit->recognizer().feed({0, engine::ui::PointerPhase::Began, {100, 100}, 0});
    kit->recognizer().feed({0, engine::ui::PointerPhase::Ended, {100, 100}, 0.05});
  }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  engine::InputScript script;
  engine::services::FakeSet fakes;
  engine::GameObject* truck = nullptr;
  StageSetup* builder = nullptr;
};

}  // namespace game::scenes::testing_levels
