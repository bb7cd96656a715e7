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
#include "game/truck/tork_car_controller_v3.hpp"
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

// "RacingScene01" raced whole from the first touch at 1 s ("GO" at 10 s), the gas key pressed at
// `gas_at` and held, the player's finish and the opponent's noted as they happen.
struct RaceRun {
  double player_finish = -1, opponent_finish = -1;
  bool over = false;
};

class RaceToTheEnd : public RaceScenes {
 protected:
  RaceRun race(double gas_at) {
    RaceRun r;
    handoff::SellectControlDeck::CurrentState = 1;
    open("RacingScene01");
    input.play(script.touch_begin(1.0, 0, {640, 360})
                   .touch_end(1.05, 0, {640, 360})
                   .key_down(gas_at, engine::KeyCode::UpArrow));
    Tork_CarControllerV3* ai = deck->AICarController.get();
    engine::GameObject* finish = eng.find_with_tag("Finish");
    if (!ai || !finish) return r;
    const float line = finish->transform().position().z;
    double t = 0;
    while (t < 120 && !deck->Smashed) {
      eng.step(1.0f / 60);
      t += 1.0 / 60;
      if (r.opponent_finish < 0 && ai->StopRightAway) r.opponent_finish = t;
    }
    r.over = deck->Smashed;
    // The level ends at the player's finish (the trigger takes its nose, a few metres short of the
    // line's middle), not by the clock 30 s after the opponent's.
    if (r.over && truck->transform().position().z > line - 15) r.player_finish = t;
    return r;
  }
};

// The player's truck outruns the opponent's top speed, so the race is the opponent's head start
// against that: kept up over every ramp group, it holds off a start 10 s or more after "GO".
struct StartCase {
  double gas_at;  // s of game; "GO" at 10
  bool won;
};
class RaceStarts : public RaceToTheEnd, public testing::WithParamInterface<StartCase> {};

TEST_P(RaceStarts, HeldGasFromTheFirstTouchWinsAndALateStartLoses) {
  const StartCase c = GetParam();
  const RaceRun r = race(c.gas_at);
  ASSERT_TRUE(r.over);
  ASSERT_GT(r.player_finish, 0);
  const engine::ui::Label* result = deck->RaceResult.get();
  ASSERT_NE(result, nullptr);
  if (c.won) {
    EXPECT_TRUE(deck->Won);
    EXPECT_EQ(result->text(), "Won");
    EXPECT_TRUE(r.opponent_finish < 0 || r.opponent_finish > r.player_finish);
  } else {
    ASSERT_GT(r.opponent_finish, 0);  // the opponent reached "Finish" first
    EXPECT_LT(r.opponent_finish, r.player_finish);
    EXPECT_FALSE(deck->Won);
    EXPECT_EQ(deck->PlayerPos, 2);
    EXPECT_EQ(result->text(), "Lost");
  }
}

INSTANTIATE_TEST_SUITE_P(FromTheTouchAndLate, RaceStarts,
                         testing::Values(StartCase{0, true}, StartCase{20, false}, StartCase{25, false}));

TEST_F(RaceToTheEnd, TheOpponentKeepsUpOverTheRampGroupsOnMonsterTyres) {
  handoff::SellectControlDeck::CurrentState = 1;
  open("RacingScene01");
  input.play(script.touch_begin(1.0, 0, {640, 360}).touch_end(1.05, 0, {640, 360}));
  Tork_CarControllerV3* ai = deck->AICarController.get();
  ASSERT_NE(ai, nullptr);
  // Tyres as large as the player's smallest, the drive geared up with them.
  for (engine::WheelCollider* w : {ai->FrontLeftWheelCollider.get(), ai->RearRightWheelCollider.get()}) {
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->settings.radius, 1.56f);
  }
  EXPECT_NEAR(ai->finalDriveRatio, 1.56f / 0.75f, 1e-4f);
  // Alone on the track (the player never moves), from "GO" to the line: over the ramp groups its
  // speed never sags below half its top speed for long, and its nose stays down the lane.
  eng.run_for(14.0, 1.0f / 60);  // 5 s after "GO"
  const float top = ai->maxspeed / 3.6f;
  int slow_frames = 0, worst_run = 0;
  float worst_yaw = 0;
  for (int i = 0; i < 60 * 60 && !ai->StopRightAway; ++i) {
    eng.step(1.0f / 60);
    const engine::Vec3 f = ai->transform().forward();
    worst_yaw = std::max(worst_yaw, std::fabs(std::atan2(f.x, f.z)));
    slow_frames = ai->rigid->velocity().z < 0.5f * top ? slow_frames + 1 : 0;
    worst_run = std::max(worst_run, slow_frames);
  }
  EXPECT_TRUE(ai->StopRightAway);  // it reached "Finish"
  EXPECT_LT(worst_run, 30);        // never half a second below half its top speed
  EXPECT_LT(worst_yaw, 0.1f);      // radians
}

TEST_F(RaceToTheEnd, AnOpponentTurnedOffItsLaneIsTurnedBackAndKeepsItsSpeed) {
  // A landing can leave it turned off the lane; pinned to x -4, its tyres would then drag
  // sideways for the rest of the race.
  handoff::SellectControlDeck::CurrentState = 1;
  open("RacingScene01");
  input.play(script.touch_begin(1.0, 0, {640, 360}).touch_end(1.05, 0, {640, 360}));
  eng.run_for(13.0, 1.0f / 60);
  Tork_CarControllerV3* ai = deck->AICarController.get();
  ASSERT_NE(ai, nullptr);
  for (float yaw : {-15.0f, 12.0f}) {
    SCOPED_TRACE(yaw);
    const float vz = ai->rigid->velocity().z;
    ASSERT_GT(vz, 15);
    ai->transform().set_rotation(engine::math::euler(engine::Vec3(0, yaw, 0)));
    eng.run_for(1.5, 1.0f / 60);
    const engine::Vec3 f = ai->transform().forward();
    EXPECT_LT(std::fabs(std::atan2(f.x, f.z)), 0.03f);
    EXPECT_GT(ai->rigid->velocity().z, vz - 3);
  }
}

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
