// The screen fader's alpha over time, its wording (fade in covers, fade out reveals), and the
// fade-wait-load helper of the screens.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/device.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/screen_fader.hpp"

namespace engine::ui {
namespace {

struct CurveCase {
  float start, target, seconds;
  float after;  // seconds stepped
  float alpha;
};

class FadeCurves : public testing::TestWithParam<CurveCase> {};

TEST_P(FadeCurves, AlphaMovesLinearlyAndStopsAtItsTarget) {
  const CurveCase& c = GetParam();
  FadeCurve curve(c.start);
  curve.start(c.target, c.seconds);
  const int steps = static_cast<int>(std::lround(c.after / 0.02f));
  for (int i = 0; i < steps; ++i) curve.step(0.02f);
  EXPECT_NEAR(curve.alpha(), c.alpha, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, FadeCurves,
                         testing::Values(CurveCase{1, 0, 0.5f, 0.0f, 1.0f},  // nothing yet
                                         CurveCase{1, 0, 0.5f, 0.1f, 0.8f}, CurveCase{1, 0, 0.5f, 0.26f, 0.48f},
                                         CurveCase{1, 0, 0.5f, 0.5f, 0.0f},  // 25 x 0.02 ends it exactly
                                         CurveCase{1, 0, 0.5f, 2.0f, 0.0f}, CurveCase{0, 1, 0.5f, 0.3f, 0.6f},
                                         CurveCase{0, 1, 1.0f, 0.5f, 0.5f},
                                         CurveCase{0.5f, 1, 0.5f, 0.2f, 0.7f},  // from where it is
                                         CurveCase{0, 1, 0.0f, 0.0f, 1.0f}));   // zero seconds: at once

class Fader : public testing::Test {
 protected:
  void step(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) engine.step(0.02f);
  }
  Engine engine;
};

TEST_F(Fader, FadeOutBringsTheScreenIntoViewAndFadeInCoversIt) {
  ScreenFader* fader = make_screen_fader(engine);
  EXPECT_EQ(ScreenFader::find(), fader);
  EXPECT_TRUE(fader->covered());  // a new scene starts covered
  fader->fade_out(0.5f);
  step(0.24f);
  EXPECT_NEAR(fader->alpha(), 0.52f, 1e-3f);
  EXPECT_TRUE(fader->fading());
  step(0.26f);
  EXPECT_EQ(fader->alpha(), 0.0f);
  EXPECT_FALSE(fader->fading());
  fader->fade_in(0.5f);
  step(0.1f);
  EXPECT_NEAR(fader->alpha(), 0.2f, 1e-3f);
  step(0.4f);
  EXPECT_TRUE(fader->covered());
}

TEST_F(Fader, FollowsScaledGameTime) {
  ScreenFader* fader = make_screen_fader(engine, false);
  EXPECT_EQ(fader->alpha(), 0.0f);
  Time::set_time_scale(0.5f);
  fader->fade_in(0.5f);
  step(0.5f);  // half a second of real time is a quarter of game time
  EXPECT_NEAR(fader->alpha(), 0.5f, 1e-3f);
  Time::set_time_scale(1);
}

TEST_F(Fader, DrawsAboveEverythingDrawnInTheSameGuiPass) {
  ScreenFader* fader = make_screen_fader(engine);
  class Hud final : public Behaviour {  // made after the fader, so its on_gui runs later
   public:
    void on_gui() override { Draw2DList::gui().rect({0, 0, 10, 10}, Color(1, 0, 0, 1)); }
  };
  engine.create_object("Hud")->add_component<Hud>();
  fader->set_alpha(0.5f);
  engine.step(0.02f);
  const auto& quads = Draw2DList::gui().quads();
  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads.back().color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(quads.back().corners[2], Vec2(1280, 720));  // the whole screen
  fader->set_alpha(0);
  engine.step(0.02f);
  EXPECT_EQ(Draw2DList::gui().quads().size(), 1u);  // a clear fader draws nothing
}

TEST(FaderWithRenderer, ReachesTheDrawnListWhenTheRendererCameFirst) {
  Engine engine;
  NullDevice device;
  RenderSystem renderer(engine, device);  // made before anything of the UI, as hosts do
  ScreenFader* fader = make_screen_fader(engine);
  fader->set_alpha(0.25f);
  engine.step(0.02f);
  engine.step(0.02f);
  ASSERT_FALSE(device.quads_2d.empty());
  EXPECT_EQ(device.quads_2d.back().color, Color(0, 0, 0, 0.25f));
  engine.remove_system(&renderer);
}

TEST_F(Fader, FadeAndLoadCoversTheScreenThenLoadsTheScene) {
  SceneRegistry registry;
  float alpha_at_load = -1;
  double time_at_load = -1;
  registry.add("SellectMode", 3, [&](Engine& e) {
    time_at_load = e.time().time;
    e.create_object("ModeScreen");
  });
  registry.add("Menu", 1, [&](Engine&) {});
  engine.set_scene_registry(&registry);
  engine.load_scene("Menu");
  ScreenFader* fader = make_screen_fader(engine, false);
  // Notes the fader's alpha at the end of every frame, so the last note is the one at the load.
  class Screen final : public Behaviour {
   public:
    Ref<ScreenFader> fader;
    float* alpha = nullptr;
    void late_update() override {
      if (fader) *alpha = fader->alpha();
    }
  };
  auto* screen = engine.create_object("Deck")->add_component<Screen>();
  screen->fader = fader;
  screen->alpha = &alpha_at_load;
  const double start = engine.time().time;
  screen->start_routine(fade_and_load("SellectMode"));
  step(0.4f);
  EXPECT_EQ(engine.scene_name(), "Menu");
  EXPECT_NEAR(fader->alpha(), 0.8f, 1e-3f);
  step(0.2f);
  EXPECT_EQ(engine.scene_name(), "SellectMode");
  EXPECT_NEAR(time_at_load - start, 0.5, 0.021);  // the 0.5 s wait from the start of the fade
  EXPECT_EQ(alpha_at_load, 1.0f);                 // fully covered when the old scene went
  EXPECT_NE(engine.find("ModeScreen"), nullptr);
}

TEST_F(Fader, FadeAndLoadWithoutAFaderStillLoads) {
  SceneRegistry registry;
  registry.add("Sellect", 4, [](Engine& e) { e.create_object("Map"); });
  engine.set_scene_registry(&registry);
  class Screen final : public Behaviour {};
  auto* s = engine.create_object("Deck")->add_component<Screen>();
  s->start_routine(fade_and_load("Sellect"));
  step(0.6f);
  EXPECT_EQ(engine.scene_name(), "Sellect");
}

TEST_F(Fader, FadeAndLoadOfAnUnregisteredSceneLeavesTheScreenAsItIs) {
  SceneRegistry registry;
  registry.add("Menu", 1, [](Engine& e) { e.create_object("Deck"); });
  engine.set_scene_registry(&registry);
  engine.load_scene("Menu");
  ScreenFader* fader = make_screen_fader(engine, false);
  class Screen final : public Behaviour {};
  auto* s = engine.find("Deck")->add_component<Screen>();
  log::Capture capture;
  s->start_routine(fade_and_load("SellectMode"));
  step(1.2f);
  EXPECT_EQ(engine.scene_name(), "Menu");
  EXPECT_EQ(fader->alpha(), 0.0f);  // never covered
  EXPECT_EQ(capture.count("SellectMode"), 1u);
}

// The index form, as a level loads itself again: the same fade and wait, the scene by its index;
// an index nobody registered is refused before the fade, with one error line.
TEST_F(Fader, FadeAndLoadByIndexReloadsTheSceneOrRefusesAnUnknownIndex) {
  SceneRegistry registry;
  int builds = 0;
  registry.add("Scene01", 10, [&](Engine& e) {
    ++builds;
    e.create_object("Deck");
  });
  engine.set_scene_registry(&registry);
  engine.load_scene("Scene01");
  class Screen final : public Behaviour {};
  {
    ScreenFader* fader = make_screen_fader(engine, false);
    auto* s = engine.find("Deck")->add_component<Screen>();
    log::Capture capture;
    s->start_routine(fade_and_load(42));
    step(1.2f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(fader->alpha(), 0.0f);
    EXPECT_EQ(capture.count("42"), 1u);
  }
  ScreenFader* fader = ScreenFader::find();
  auto* s = engine.find("Deck")->add_component<Screen>();
  s->start_routine(fade_and_load(engine.scene_index()));
  step(0.4f);
  EXPECT_EQ(builds, 1);
  EXPECT_NEAR(fader->alpha(), 0.8f, 1e-3f);
  step(0.2f);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.scene_index(), 10);
}

}  // namespace
}  // namespace engine::ui
