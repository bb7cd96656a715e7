// Render state belongs to an engine: a scene load starts from the default fog and ambient (the
// quality level and the screen stay), two engines keep their own settings, screen and 2D list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"

namespace {

using namespace engine;

const SceneLighting* last_view(const NullDevice& device) {
  const SceneLighting* out = nullptr;
  for (const auto& r : device.records)
    if (r.kind == DrawRecord::Kind::View) out = &r.lighting;
  return out;
}

TEST(RenderState, ASceneLoadStartsFromTheDefaultFogAndAmbient) {
  Engine eng;
  NullDevice device;
  RenderSystem system{eng, device};
  SceneRegistry registry;
  eng.set_scene_registry(&registry);
  auto camera = [](Engine& e) { e.create_object("Main Camera")->add_component<Camera>(); };
  registry.add("Foggy", 0, [&](Engine& e) {
    camera(e);
    RenderSettings::set_fog(true);
    RenderSettings::set_fog_mode(FogMode::Linear);
    RenderSettings::set_fog_color(Color(0.9f, 0.8f, 0.7f));
    RenderSettings::set_ambient_light(Color(0.6f, 0.5f, 0.4f));
  });
  registry.add("Plain", 1, camera);
  Screen::set_size(800, 480);
  QualitySettings::set_quality_level(1);

  ASSERT_TRUE(eng.load_scene("Foggy"));
  eng.step(1.0f / 60.0f);
  ASSERT_NE(last_view(device), nullptr);
  EXPECT_TRUE(last_view(device)->fog);
  EXPECT_EQ(last_view(device)->ambient, Color(0.6f, 0.5f, 0.4f));

  ASSERT_TRUE(eng.load_scene("Plain"));
  eng.step(1.0f / 60.0f);
  const SceneLighting defaults;
  const SceneLighting* plain = last_view(device);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->fog);
  EXPECT_EQ(plain->fog_mode, defaults.fog_mode);
  EXPECT_EQ(plain->fog_color, defaults.fog_color);
  EXPECT_EQ(plain->ambient, defaults.ambient);
  // The player's quality and the window's size are not the scene's.
  EXPECT_EQ(QualitySettings::get_quality_level(), 1);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 480);
}

TEST(RenderState, TwoEnginesKeepTheirOwnSettingsAndScreen) {
  Engine first;
  Screen::set_size(800, 480);
  RenderSettings::set_fog(true);
  RenderSettings::set_ambient_light(Color(0.7f, 0.7f, 0.7f));
  QualitySettings::set_quality_level(0);
  QualitySettings::set_vsync_count(0);
  {
    Engine second;  // now the current one
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::ambient_light(), RenderSettingsState{}.ambient_light);
    EXPECT_EQ(QualitySettings::get_quality_level(), 3);
    EXPECT_EQ(QualitySettings::vsync_count(), 1);
    Screen::set_size(2400, 1080);
    QualitySettings::set_quality_level(5);
    EXPECT_EQ(first.state<ScreenState>().width, 800);
  }
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::ambient_light(), Color(0.7f, 0.7f, 0.7f));
  EXPECT_EQ(QualitySettings::get_quality_level(), 0);
  EXPECT_EQ(QualitySettings::vsync_count(), 0);
}

// Both engines are on frame 1 when they draw: a frame is known by its engine as well.
TEST(RenderState, TwoEnginesNeverShareQuads) {
  struct Drawer : Behaviour {
    void on_gui() override { Draw2DList::gui(engine()).rect({0, 0, 10, 10}, Color::white()); }
  };
  Draw2DList apart;  // a list of no engine, such as the renderer's flares
  Engine first;
  first.create_object("Drawer")->add_component<Drawer>();
  first.step(1.0f / 60.0f);
  apart.rect({0, 0, 1, 1}, Color::white());
  ASSERT_EQ(Draw2DList::gui(first).size(), 1u);
  {
    Engine second;
    second.create_object("Drawer")->add_component<Drawer>();
    second.step(1.0f / 60.0f);
    EXPECT_EQ(second.time().frame_count, first.time().frame_count);
    EXPECT_NE(&Draw2DList::gui(second), &Draw2DList::gui(first));
    EXPECT_EQ(Draw2DList::gui(second).size(), 1u);
    EXPECT_EQ(Draw2DList::gui(first).size(), 1u);
    EXPECT_EQ(&Draw2DList::gui(), &Draw2DList::gui(second));
    apart.rect({0, 0, 1, 1}, Color::white());  // the second engine's frame 1: a new frame
    EXPECT_EQ(apart.size(), 1u);
  }
  // A new engine's list starts empty, whatever the last one drew in its frame 1.
  Engine third;
  EXPECT_TRUE(Draw2DList::gui(third).empty());
  third.step(1.0f / 60.0f);
  EXPECT_TRUE(Draw2DList::gui().empty());
}

}  // namespace
