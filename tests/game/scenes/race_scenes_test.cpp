// The race scenes loaded whole, with physics: every name at its list index (19 to 27), the lanes,
// the cameras, the countdown from the first touch and the opponent racing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/gestures.hpp"
#include "game/common/scenes.hpp"
#include "game/effects/ios_post_effects.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/car_new_event.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

class RaceScenes : public LevelSceneTest {
 protected:
  void open(const std::string& scene) {
    engine::random::seed(3);
    ASSERT_TRUE(eng.load_scene(scene));
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    deck = truck->get_component<CarDeck>();
    ASSERT_NE(deck, nullptr);
    eng.step(1.0f / 60);
  }
  CarDeck* deck = nullptr;
};

TEST_F(RaceScenes, EveryNameLoadsAtItsIndexWithoutAnError) {
  for (Mode mode : {Mode::Racing}) {
    for (int state = 1; state <= 9; ++state) {
      const std::string name = *scene::level_scene(mode, state);
      const engine::SceneInfo* info = registry.by_name(name);
      ASSERT_NE(info, nullptr) << name;
      EXPECT_EQ(info->build_index, *scene::build_index(name)) << name;
      EXPECT_GE(info->build_index, 19);
      EXPECT_LE(info->build_index, 27);
      engine::log::Capture log;
      open(name);
      eng.run_for(0.5, 1.0f / 60);
      for (const auto& line : log.lines())
        EXPECT_NE(line.level, engine::log::Level::Error) << name << ": " << line.text;
      EXPECT_NE(truck->get_component<CarNewEvent>(), nullptr) << name;
    }
  }
}

TEST_F(RaceScenes, TheRaceHasTwoLanesARaceCameraAndACountdown) {
  open("RacingScene01");
  eng.run_for(0.5, 1.0f / 60);
  EXPECT_NEAR(truck->transform().position().x, 4.5f, 1e-3f);
  ASSERT_TRUE(deck->AICarController);
  EXPECT_NEAR(deck->AICarController->transform().position().x, -4, 1e-3f);
  EXPECT_EQ(deck->AICarController->game_object().layer, layer::Vehicle);
  ASSERT_TRUE(deck->RaceCamera);
  EXPECT_TRUE(deck->RaceCamera->game_object().active_in_hierarchy());
  ASSERT_TRUE(deck->MyWheelCam);
  EXPECT_FALSE(deck->MyWheelCam->active_self());
  EXPECT_TRUE(deck->CurBlurEffect && !deck->CurBlurEffect->enabled());
  eng.run_for(1.0, 1.0f / 60);
  EXPECT_EQ(deck->RaceCamera->cameraMode, CameraMode::CINEMATIC);
  touch();
  eng.run_for(0.2, 1.0f / 60);
  EXPECT_TRUE(deck->CountDownStarted);
  EXPECT_TRUE(deck->MyWheelCam->active_self());
  eng.run_for(9.0, 1.0f / 60);
  EXPECT_TRUE(deck->RaceStarted);
  EXPECT_TRUE(deck->CurBlurEffect->enabled());
  const float ai_z = deck->AICarController->transform().position().z;
  eng.run_for(3.0, 1.0f / 60);
  EXPECT_GT(deck->AICarController->transform().position().z, ai_z + 10);  // the opponent races
}

TEST_F(RaceScenes, ThePhoneLookCopiesTheFollowCamerasPictureToTheScreen) {
  // The race opens on its race camera, the follow camera off: the final copy must still take
  // the follow camera's picture, or the screen stays black from the first touch on.
  engine::prefs().set_int("ForceHiQuality", 0);
  open("RacingScene01");
  eng.run_for(1.2, 1.0f / 60);
  touch();
  eng.run_for(0.5, 1.0f / 60);
  engine::GameObject* blit = eng.find("FinalBlitCamera");
  ASSERT_NE(blit, nullptr);
  auto* final_copy = blit->get_component<IOSPostEffectsFinalBlit>();
  ASSERT_NE(final_copy, nullptr);
  ASSERT_NE(final_copy->chain(), nullptr);
  EXPECT_EQ(&final_copy->chain()->game_object(), deck->MyWheelCam.get());
}

}  // namespace
}  // namespace game::scenes::testing_levels
