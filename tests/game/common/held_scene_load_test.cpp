// The background load with held activation, its progress text, and the high-quality look rule.
#include "game/common/held_scene_load.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/common/device_class.hpp"

namespace game {
namespace {

// Checks three things: how a load fraction turns into text, how a background scene load behaves
// while held, and which device levels get the high-quality look. The load tests share a fixture
// whose engine already stands in one scene; a test begins a load, steps the engine and polls the
// load between steps. Activation is allowed only after the hold has been checked.
TEST(LoadingProgressText, SevenSignificantDigitsNoTrailingZeros) {
  struct Case {
    float p;
    const char* text;
  };
  // The input is a fraction and the text shows it times 100: 0.5 / 0.9 is about 0.5555556, giving
  // 55.55556. The smallest case must come out as 0.00001, not in exponent form.
  const Case cases[] = {
      {0.0f, "Loading progress: 0%"},
      {0.5f / 0.9f, "Loading progress: 55.55556%"},
      {0.6f / 0.9f, "Loading progress: 66.66667%"},
      {0.25f, "Loading progress: 25%"},
      {0.125f, "Loading progress: 12.5%"},
      {1.0f, "Loading progress: 100%"},
      {0.0000001f, "Loading progress: 0.00001%"},
  };
  for (const Case& c : cases) EXPECT_EQ(loading_progress_text(c.p), c.text) << c.p;
}

class HeldLoad : public testing::Test {
 protected:
  void SetUp() override {
    registry.add("Start", 0, [](engine::Engine& e) { e.create_object("StartThing"); });
    registry.add("Menu", 1, [](engine::Engine& e) { e.create_object("MenuThing"); });
    e.set_scene_registry(&registry);
    e.load_scene("Start");
  }
  // Declared before the engine, which is handed its address, so it is destroyed after the engine.
  engine::SceneRegistry registry;
  engine::Engine e;
};

TEST_F(HeldLoad, ProgressClimbsToOneAndTheLastStageIsReportedOnceWhileItHolds) {
  HeldSceneLoad load;
  ASSERT_TRUE(load.begin(e, "Menu"));
  EXPECT_EQ(load.progress(), 0.0f);
  EXPECT_FALSE(load.reached_last_stage());
  // Counts the frames in which the last stage is reported. The load is polled once per step, so a
  // flag that stayed up during the hold would push this past 1.
  int reports = 0;
  float last = 0;
  for (int frame = 0; frame < 120; ++frame) {
    e.step(1.0f / 60.0f);
    EXPECT_GE(load.progress(), last);
    EXPECT_LE(load.progress(), 1.0f);
    last = load.progress();
    if (load.reached_last_stage()) ++reports;
  }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(load.progress(), 1.0f);
  EXPECT_FALSE(load.done());
  EXPECT_EQ(e.scene_name(), "Start");  // held: two seconds at the last stage and still not in

  load.allow_activation();
  // Allowing activation is followed by one step before the scene is expected to have changed.
  e.step(1.0f / 60.0f);
  EXPECT_TRUE(load.done());
  EXPECT_EQ(e.scene_name(), "Menu");
  EXPECT_FALSE(load.reached_last_stage());
}

TEST_F(HeldLoad, AnUnregisteredSceneIsRefusedWithOneErrorLine) {
  // Must exist before begin() so that the refusal's log line is caught.
  engine::log::Capture capture;
  HeldSceneLoad load;
  EXPECT_FALSE(load.begin(e, "SellectMode"));
  EXPECT_FALSE(load.started());
  EXPECT_EQ(capture.count("SellectMode"), 1u);
  EXPECT_EQ(load.progress(), 0.0f);
  EXPECT_FALSE(load.reached_last_stage());
  load.allow_activation();  // nothing to allow
  e.run_frames(10);
  EXPECT_EQ(e.scene_name(), "Start");
}

TEST(HighQualityLook, LevelFourOrFiveOrTheForcedFlag) {
  struct Case {
    int level;
    bool force, high;
  };
  // Levels 3 and 6 sit just outside the accepted pair; the forced flag wins even at level 0.
  const Case cases[] = {{0, false, false}, {3, false, false},  {4, false, true}, {5, false, true},
                        {6, false, false}, {-1, false, false}, {0, true, true},  {3, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(high_quality_device(c.level, c.force), c.high);
  }
}

}  // namespace
}  // namespace game
