// The older screens' pieces: the three fades at 0.125 s frames (exact in binary), "FadeIn" by
// name, the background fit, the dial table, the high-resolution frames running out, the rotated
// GUI texture, the frame-rate display, the skin cycle, the one-time achievement report and the
// older splash's load of "Menu".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/screen_texture.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/menu/older_layout.hpp"
#include "game/menu/older_showroom.hpp"
#include "game/menu/screen_fades.hpp"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::services::NetworkReachability;

constexpr float kFrame = 0.125f;

// Gives a test its own engine, in-memory preferences, service fakes and a scripted screen size.
// Tests create objects inside build, as a scene load would, and then move time on with step, so a
// number of frames converts exactly into seconds.
class OlderScreens : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    input.size = {1280, 720};
  }
  void TearDown() override { engine::services::reset(); }

  // An object with a screen texture at the given alpha, built as a scene builds it.
  template <class Fade>
  Fade* faded(float alpha, ui::ScreenTexture** texture_out = nullptr) {
    Fade* fade = nullptr;
    e.build([&] {
      engine::GameObject* g = e.create_object("Faded");
      auto* t = g->add_component<ui::ScreenTexture>();
      t->color.a = alpha;
      if (texture_out) *texture_out = t;
      fade = g->add_component<Fade>();
    });
    return fade;
  }

  // Reads the alpha after each step, so the first entry is the result of one frame and not the
  // starting value. It also serves just to let frames pass.
  std::vector<float> alphas(ui::ScreenTexture* t, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      e.step(kFrame);
      out.push_back(t->color.a);
    }
    return out;
  }

  engine::Engine e;
  engine::services::FakeSet fakes;
  ui::ScriptedInput input;
  // Built from input and so declared after it: members are destroyed in reverse order, which ends
  // the scope while input still exists.
  ui::InputSourceScope scope{input};
};

// ---- fades

TEST(FadeStep, InAndOutFollowTheClockAndEndOnTheNextFrame) {
  // The clock belongs to the caller, and step counts it down by the frame. A fade in sets the
  // alpha to the length less what is left: 0.5 - 0.375 = 0.125.
  float clock = 0.5f;
  // In from 0: the clock alone sets the alpha.
  EXPECT_EQ(fade::step(0, clock, 0.5f, true, kFrame).alpha, 0.125f);
  EXPECT_EQ(clock, 0.375f);
  // Already at 0.5 or more: the fade ends, the clock is full again, the alpha is left.
  fade::Step s = fade::step(0.6f, clock, 0.5f, true, kFrame);
  // The end is decided on the alpha passed in: 0.6 is at least 0.5, so the 0.375 left on the clock
  // plays no part.
  EXPECT_EQ(s.end, fade::End::FadedIn);
  EXPECT_EQ(s.alpha, 0.6f);
  EXPECT_EQ(clock, 0.5f);
  // A fade in that starts full and with the texture low drops near 0 on its first step.
  EXPECT_EQ(fade::step(0.3f, clock, 0.5f, true, kFrame).alpha, 0.125f);
  // Out: a frame longer than the rest passes 0, and the next frame ends it uncorrected.
  clock = 0.1f;
  // The clock goes to 0.1 - 0.125 = -0.025, and fading out uses it directly as the alpha. Since
  // the end is decided on the incoming alpha, a slightly negative value can last for one frame.
  s = fade::step(0.1f, clock, 0.5f, false, kFrame);
  EXPECT_LT(s.alpha, 0);
  EXPECT_EQ(fade::step(s.alpha, clock, 0.5f, false, kFrame).end, fade::End::FadedOut);
}

// The component starts disabled, so nothing moves until the message enables it. Four frames take
// the alpha to 0.5; later frames find it there and leave it, and reaching the top does not disable
// the component.
TEST_F(OlderScreens, GUIControlIsIdleUntilFadeInThenRisesToHalfAndHolds) {
  ui::ScreenTexture* t = nullptr;
  GUIControl* c = faded<GUIControl>(0, &t);
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(alphas(t, 2), (std::vector<float>{0, 0}));
  c->game_object().send(msg::FadeIn);
  EXPECT_TRUE(c->enabled());
  EXPECT_EQ(alphas(t, 7), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(c->enabled());
}

TEST_F(OlderScreens, GUIControlAlreadyAtHalfKeepsItsAlphaAndStaysOn) {
  ui::ScreenTexture* t = nullptr;
  GUIControl* c = faded<GUIControl>(0.7f, &t);
  c->FadeIn();
  EXPECT_EQ(alphas(t, 3), (std::vector<float>{0.7f, 0.7f, 0.7f}));
  EXPECT_TRUE(c->enabled());
}

TEST_F(OlderScreens, GUIControlFadeOutReachesZeroInHalfASecondAndSwitchesOff) {
  ui::ScreenTexture* t = nullptr;
  GUIControl* c = faded<GUIControl>(0, &t);
  c->FadeIn();
  // Four frames rise to 0.5 and the fifth ends the fade, which fills the clock again, so the fade
  // out counts down from a full 0.5.
  alphas(t, 5);
  c->start_routine(c->FadeOut());
  EXPECT_EQ(alphas(t, 4), (std::vector<float>{0.375f, 0.25f, 0.125f, 0}));
  e.step(kFrame);  // the frame that finds 0 ends the fade and disables the component
  EXPECT_FALSE(c->enabled());
  c->set_enabled(true);  // and the routine disables it again 1 s after the call
  // With the four fading frames and the one that ended the fade, these three make eight: 8 x 0.125
  // = 1 s since the routine was started.
  for (int i = 0; i < 3; ++i) e.step(kFrame);
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(t->color.a, 0);
}

TEST_F(OlderScreens, GUIControlInOutPulsesFromCreation) {
  ui::ScreenTexture* t = nullptr;
  faded<GUIControlInOut>(0, &t);
  // Up in four frames, one frame to turn, down in four, one to turn, up again.
  EXPECT_EQ(alphas(t, 11),
            (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f, 0.5f, 0.375f, 0.25f, 0.125f, 0, 0, 0.125f}));
}

// The same pulse as GUIControlInOut, held back until the message. The second message arrives at
// 0.25 during the rise and the next value is 0.375, so the clock is not started again.
TEST_F(OlderScreens, GUIControlInOutDemandWaitsForItsFirstFadeIn) {
  ui::ScreenTexture* t = nullptr;
  GUIControlInOutDemand* d = faded<GUIControlInOutDemand>(0, &t);
  EXPECT_EQ(alphas(t, 3), (std::vector<float>{0, 0, 0}));
  d->game_object().send(msg::FadeIn);
  EXPECT_EQ(alphas(t, 2), (std::vector<float>{0.125f, 0.25f}));
  d->game_object().send(msg::FadeIn);  // a second one changes nothing
  EXPECT_EQ(alphas(t, 7), (std::vector<float>{0.375f, 0.5f, 0.5f, 0.375f, 0.25f, 0.125f, 0}));
}

TEST_F(OlderScreens, FadeInWithoutAFadeIsIgnored) {
  ui::ScreenTexture* t = nullptr;
  e.build([&] { t = e.create_object("Plain")->add_component<ui::ScreenTexture>(); });
  t->color.a = 0.2f;
  t->game_object().send(msg::FadeIn);
  e.step(kFrame);
  EXPECT_EQ(t->color.a, 0.2f);
}

// ---- layout

TEST(OlderLayout, BackgroundInsetRoundsTheHalvesTowardZero) {
  // The halves are -540.5 and -240.5; rounding down instead would give -541 and -241. Width and
  // height are kept whole.
  const ui::Rect r = older::fit_inset(1081, 481);
  EXPECT_EQ(r.x, -540);
  EXPECT_EQ(r.y, -240);
  EXPECT_EQ(r.width, 1081);
  EXPECT_EQ(r.height, 481);
}

// Widths must match exactly. 1024 uses the plain positions as configured and 2048 doubles them, so
// heat (10, 20) becomes (20, 40). 960 and 1136 take x from the high-resolution values and leave y
// where the object already was. 1023 and 2047 match nothing and move nothing.
TEST_F(OlderScreens, TheDialTableByScreenWidth) {
  struct Case {
    int width;
    bool laid_out;
    float frame_y, heat_x, heat_y, speed_x, speed_y;
  };
  // Configured: plain heat (10, 20), speed (30, 40); high-resolution heat (100, 0), speed (100, 0).
  const Case cases[] = {
      {2048, true, 0.43f, 20, 40, 60, 80}, {1024, true, 0.42f, 10, 20, 30, 40}, {1136, true, 0.41f, 118, 7, 118, 8},
      {960, true, 0.41f, 100, 7, 100, 8},  {1023, false, 0.9f, 5, 7, 6, 8},     {2047, false, 0.9f, 5, 7, 6, 8},
  };
  for (const Case& c : cases) {
    input.size = {static_cast<float>(c.width), 768};
    // The capture has to exist before build, because the component lays out and logs during the
    // build; the checks below follow without a step.
    engine::log::Capture log;
    ui::ScreenTexture* frame = nullptr;
    engine::GameObject *heat = nullptr, *speed = nullptr;
    e.build([&] {
      frame = e.create_object("Frame")->add_component<ui::ScreenTexture>();
      frame->transform().set_position({0.5f, 0.9f, 3});
      heat = e.create_object("Heat");
      heat->transform().set_position({5, 7, 1});
      speed = e.create_object("Speed");
      speed->transform().set_position({6, 8, 2});
      auto* d = e.create_object("Dials")->add_component<iPadDetectCorrect>();
      d->HeatometerGUI = frame;
      d->heatometer = heat->transform();
      d->speedometer = speed->transform();
      d->heatometerposx = 10, d->heatometerposy = 20, d->speedometerposx = 30, d->speedometerposy = 40;
      d->HiResheatometerposx = 100, d->HiResspeedometerposx = 100;
    });
    const std::string w = std::to_string(c.width);
    EXPECT_EQ(frame->transform().position(), engine::Vec3(0.5f, c.frame_y, 3)) << w;
    EXPECT_NEAR(heat->transform().position().x, c.heat_x, 1e-4) << w;
    EXPECT_EQ(heat->transform().position().y, c.heat_y) << w;
    EXPECT_NEAR(speed->transform().position().x, c.speed_x, 1e-4) << w;
    EXPECT_EQ(speed->transform().position().y, c.speed_y) << w;
    EXPECT_EQ(speed->transform().position().z, 2) << w;
    const std::vector<std::string> lines = log.texts();
    std::vector<std::string> expected{"Screen.width = " + w + "Screen.height = 768"};
    if (c.laid_out) expected.push_back("Screen.width = " + w);
    EXPECT_EQ(lines, expected) << w;
  }
}

TEST_F(OlderScreens, HighResolutionFramesRunOutAndTheRestAreSkipped) {
  // One pixel above the limit: the end of the test sets 500 to show that the limit itself is left
  // out.
  input.size = {501, 320};
  auto tex = [] { return std::make_shared<engine::Texture2D>(2, 2); };
  const auto f0 = tex(), f1 = tex(), same = tex(), plain = tex();
  std::vector<ui::ScreenTexture*> dif;
  ui::ScreenTexture* shared = nullptr;
  iPhoneHiResDetectCorrect* c = nullptr;
  e.build([&] {
    for (int i = 0; i < 3; ++i) {
      auto* t = e.create_object("Dif")->add_component<ui::ScreenTexture>();
      t->texture = plain;
      t->pixel_inset = {1, 2, 3, 4};
      dif.push_back(t);
    }
    shared = e.create_object("Same")->add_component<ui::ScreenTexture>();
    shared->pixel_inset = {-5, 0, 10, 10};
    c = e.create_object("HiRes")->add_component<iPhoneHiResDetectCorrect>();
    c->DifTextures = {dif[0], dif[1], dif[2]};
    c->Difframes = {f0, f1};
    c->sameTextures = {shared};
    c->sameframe = same;
  });
  // Two frames for three textures: the third keeps its texture and its inset.
  EXPECT_EQ(dif[0]->texture, f0);
  EXPECT_EQ(dif[1]->texture, f1);
  EXPECT_EQ(dif[2]->texture, plain);
  // A texture that gets a frame also has its inset doubled, here 3 to 6. Image and inset change
  // together or not at all.
  EXPECT_EQ(dif[0]->pixel_inset.width, 6);
  EXPECT_EQ(dif[2]->pixel_inset.width, 3);
  EXPECT_EQ(shared->pixel_inset.x, -10);
  EXPECT_EQ(c->i, 2);
  // Correct again: no frames left, so the list is skipped; the shared frame doubles once more.
  c->Correct();
  EXPECT_EQ(dif[0]->pixel_inset.width, 6);
  // Nothing records that the shared textures were already corrected, so each call above the width
  // limit doubles them again: 10, 20, 40.
  EXPECT_EQ(shared->pixel_inset.width, 40);
  EXPECT_EQ(c->i, 2);
  // 500 pixels wide: nothing at all.
  input.size = {500, 320};
  e.step(kFrame);
  c->Correct();
  EXPECT_EQ(shared->pixel_inset.width, 40);
}

TEST_F(OlderScreens, TheRotatedTextureIsDrawnAboutItsCentreAndTheMatrixPutBack) {
  RotatableGuiItem2* item = nullptr;
  e.build([&] {
    engine::GameObject* g = e.create_object("Rotated");
    g->transform().set_local_position({200, 100, 0});
    item = g->add_component<RotatableGuiItem2>();
    item->texture = std::make_shared<engine::Texture2D>(2, 2);
    item->angle = 90;
  });
  // Taking 64 off both coordinates of the position (200, 100) gives the corner (136, 36), while
  // the pivot stays at the position itself.
  e.step(kFrame);
  EXPECT_EQ(item->rect.x, 136);
  EXPECT_EQ(item->rect.y, 36);
  EXPECT_EQ(item->pivot, engine::Vec2(200, 100));
  ui::RecordingCanvas canvas;
  {
    // The scope makes this canvas the one on_gui draws to. The canvas is declared outside the
    // block, so its record can be read after the scope has ended.
    ui::CanvasScope scope(canvas);
    item->on_gui();
  }
  ASSERT_EQ(canvas.quads.size(), 1u);
  EXPECT_EQ(canvas.matrix, ui::Mat3x2(1.0f));  // the transform is put back after drawing
}

TEST(OlderLayout, FrameRateText) {
  EXPECT_EQ(older::fps_text(60, 1.0), "16.7ms 60.00FPS");
  // Zero frames give a rate of 0. The expected time equals 1000 / 0.00001, a large finite number
  // where dividing by the rate itself would give infinity.
  EXPECT_EQ(older::fps_text(0, 1.5), "100000000.0ms 0.00FPS");
}

TEST_F(OlderScreens, FrameRateShownAfterASecondAndMadeAgainAfterADisable) {
  ShowFps* fps = nullptr;
  e.build([&] { fps = e.create_object("Fps")->add_component<ShowFps>(); });
  // The first frame starts the clock; nine frames later exactly one second has passed, which is
  // not more than the interval yet.
  for (int i = 0; i < 9; ++i) e.step(kFrame);
  EXPECT_EQ(e.find("FPS Display"), nullptr);
  // The tenth frame comes 9 x 0.125 = 1.125 s after the first, the first time the interval is
  // exceeded. The rate is 10 / 1.125 = 8.89, and 1125 ms over ten frames is 112.5 ms.
  e.step(kFrame);
  ASSERT_NE(e.find("FPS Display"), nullptr);
  EXPECT_EQ(fps->gui->text, "112.5ms 8.89FPS");  // ten frames in 1.125 s
  EXPECT_EQ(fps->gui->pixel_offset, engine::Vec2(5, 55));
  fps->set_enabled(false);
  e.step(kFrame);
  EXPECT_EQ(e.find("FPS Display"), nullptr);
  fps->set_enabled(true);
  for (int i = 0; i < 9; ++i) e.step(kFrame);
  EXPECT_NE(e.find("FPS Display"), nullptr);
}

// ---- the showroom

TEST(OlderShowroomRules, SkinCycle) {
  struct Case {
    int current;
    std::size_t skins;
    int next;
  };
  // The cycle wraps at ten or at the number of skins, whichever is smaller: 9 of 12 goes to 0, and
  // so does 2 of 3. A current value of -1 leads to skin 0. With no skins the answer is -1, which
  // cannot be used as an index.
  const Case cases[] = {{-1, 10, 0}, {0, 10, 1}, {8, 10, 9}, {9, 10, 0}, {9, 12, 0}, {2, 3, 0}, {1, 3, 2}, {4, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(older::next_skin(c.current, c.skins), c.next) << c.current << " of " << c.skins;
}

// A report needs no marker, a connection and a star key. The first key in table order wins:
// FloridaLevel3Stars gives QTVLevel3 although TexasLevel1Stars is stored too. The marker is
// written along with a report, so a visit that is offline or has no stars leaves the report open
// for a later one.
TEST_F(OlderScreens, TheOneTimeReport) {
  struct Case {
    const char* what;
    bool marker, online;
    std::vector<std::string> stars;
    std::vector<std::string> reported;
    bool marker_after;
  };
  const Case cases[] = {
      {"marker present", true, true, {"FloridaLevel1Stars"}, {}, true},
      {"offline", false, false, {"FloridaLevel1Stars"}, {}, false},
      {"online, no star key", false, true, {}, {}, false},
      {"one star key", false, true, {"TexasLevel2Stars"}, {"QTVLevel8"}, true},
      {"two star keys", false, true, {"TexasLevel1Stars", "FloridaLevel3Stars"}, {"QTVLevel3"}, true},
      {"the last row", false, true, {"ColoradoLevel3Stars"}, {"QTVLevel12"}, true},
  };
  for (const Case& c : cases) {
    // Rows must not see each other's marker or achievements, so both stores are replaced here. The
    // prefs reference is taken afterwards, so that it refers to the store in use.
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    fakes.reachability->value = c.online ? NetworkReachability::ViaCarrierDataNetwork
                                         : NetworkReachability::NotReachable;
    engine::Prefs& prefs = engine::prefs();
    if (c.marker) prefs.set_string(keys::ReportedAchievements, "True");
    for (const std::string& k : c.stars) prefs.set_int(k, 3);
    engine::log::Capture log;
    e.build([&] { e.create_object("Truck")->add_component<MenuControl>(); });
    e.step(kFrame);
    std::vector<std::string> reported;
    for (const auto& [id, percent] : fakes.game->achievements) {
      reported.push_back(id);
      EXPECT_EQ(percent, 100);
    }
    EXPECT_EQ(reported, c.reported) << c.what;
    EXPECT_EQ(prefs.has_key(keys::ReportedAchievements), c.marker_after) << c.what;
    EXPECT_EQ(log.contains("already reported"), c.marker) << c.what;
  }
}

TEST_F(OlderScreens, AStarKeyStoredLaterIsReportedOnTheNextVisitOnce) {
  fakes.reachability->value = NetworkReachability::ViaLocalAreaNetwork;
  auto visit = [&] {
    e.build([&] { e.create_object("Truck")->add_component<MenuControl>(); });
    e.step(kFrame);
  };
  visit();
  EXPECT_TRUE(fakes.game->achievements.empty());
  // Level 2 of California follows Florida's three entries: 3 + 2 = 5. The first visit left no
  // marker, so the second one reports, and the third finds the marker and adds nothing.
  engine::prefs().set_int(keys::LevelStars("California", 2), 1);
  visit();
  visit();
  ASSERT_EQ(fakes.game->achievements.size(), 1u);
  EXPECT_EQ(fakes.game->achievements[0].first, "QTVLevel5");
}

TEST_F(OlderScreens, SkinsChangeEveryTenSecondsWithFireworksFromTheSecondChange) {
  engine::prefs().set_int(keys::MyTruck, 4);
  std::vector<std::shared_ptr<engine::Texture>> skins;
  for (int i = 0; i < 10; ++i) skins.push_back(std::make_shared<engine::Texture2D>(2, 2));
  MenuControl* m = nullptr;
  e.build([&] {
    engine::GameObject* g = e.create_object("Truck");
    m = g->add_component<MenuControl>();
    m->MyMaterial = skins;
  });
  EXPECT_EQ(MenuControl::MyTruck, 4);
  // Until the first frame advances it, randmaterial is one below the starting skin: -1 to 7 stands
  // for skins 0 to 8. It has to be read before the step.
  const int first = m->randmaterial + 1;
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 8);
  e.step(kFrame);  // the first frame above 0 shows the starting skin again, without fireworks
  EXPECT_EQ(m->randmaterial, first);
  EXPECT_TRUE(m->emitnow);
  // The first change came at 0.125 s, so the next is due once the time is over 10.125 s. Frame 81
  // lands exactly on that and is too early; frame 82, at 10.25 s, changes the skin.
  for (int i = 0; i < 80; ++i) e.step(kFrame);  // game time 10.125: not past the next change yet
  EXPECT_EQ(m->randmaterial, first);
  e.step(kFrame);
  EXPECT_EQ(m->randmaterial, (first + 1) % 10);
}

TEST_F(OlderScreens, GCTestObjectTakesItsNameAndShowsWhatItIsSent) {
  ui::ScreenText* text = nullptr;
  engine::GameObject* g = nullptr;
  e.build([&] {
    // Created under another name, so that the check on the name shows the component renaming its
    // own object.
    g = e.create_object("Receiver");
    text = e.create_object("Status")->add_component<ui::ScreenText>();
    g->add_component<GCTestObject>()->statusText = text;
  });
  EXPECT_EQ(g->name, "GCTestObject");
  g->send(msg::receiveTime, std::string("12:30"));
  EXPECT_EQ(text->text, "12:30");
}

TEST_F(OlderScreens, TheOlderSplashLoadsMenuAfterItsWait) {
  // The engine is given the address of this local, so it has to outlive the loads below, including
  // the one the splash starts by itself.
  engine::SceneRegistry registry;
  registry.add("OlderSplash", 91, [](engine::Engine& eng) {
    eng.create_object("Intro")->add_component<IntroductionControl>()->WaitTime = 2;
  });
  registry.add("Menu", 1, [](engine::Engine& eng) { eng.create_object("MenuMarker"); });
  e.set_scene_registry(&registry);
  e.load_scene("OlderSplash");
  // Fifteen frames make 1.875 s, short of the 2 s wait. Twenty more reach 4.375 s, which leaves
  // the load spare frames, so the test does not depend on the exact one.
  for (int i = 0; i < 15; ++i) e.step(kFrame);
  EXPECT_EQ(e.find("MenuMarker"), nullptr);
  for (int i = 0; i < 20; ++i) e.step(kFrame);
  EXPECT_NE(e.find("MenuMarker"), nullptr);
}

}  // namespace
}  // namespace game
