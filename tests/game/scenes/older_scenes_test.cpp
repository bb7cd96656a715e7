// The older screens and the shop as scenes: at their list indexes; on 800x480, 1280x720 and
// 2400x1080 every screen texture, rotated piece and widget inside the screen (and the shop's
// above the banner); each button hit where it is drawn: the older garage's by taps at the middle
// of its drawn rectangles, the shop's thirty steps and back through the widget kit; the splash
// going on to "Menu"; the showroom's skins with their fireworks.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_texture.hpp"
#include "engine/ui/text_table.hpp"
#include "engine/ui/widget.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "game/garage/customise_control.hpp"
#include "game/garage/store_control_deck.hpp"
#include "game/menu/older_layout.hpp"
#include "game/menu/older_showroom.hpp"
#include "game/scenes/registry.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;

struct Shape {
  int w, h;
};
const Shape kShapes[] = {{800, 480}, {1280, 720}, {2400, 1080}};

class OlderScenes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::text::TextService::shared().fonts_ready());
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    register_scenes(registry);
    e.set_scene_registry(&registry);
  }
  void TearDown() override {
    engine::Screen::set_size(1280, 720);
    ui::TextTable::shared().set_language("English");
    engine::services::reset();
  }

  void shape(const Shape& s) {
    engine::Screen::set_size(s.w, s.h);
    input.size = {static_cast<float>(s.w), static_cast<float>(s.h)};
  }
  engine::Vec2 screen() const { return input.size; }

  // Every drawn screen texture and rotated piece lies inside the screen.
  void expect_textures_inside(const std::string& what) {
    int drawn = 0;
    for (ui::ScreenTexture* t : e.find_objects_of_type<ui::ScreenTexture>()) {
      if (!t->enabled() || !t->texture) continue;
      ++drawn;
      const ui::Rect r = t->screen_rect(screen());
      const std::string name = what + ": " + t->game_object().name;
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, -0.5f) << name;
      EXPECT_LE(r.x + r.width, screen().x + 0.5f) << name;
      EXPECT_LE(r.y + r.height, screen().y + 0.5f) << name;
    }
    EXPECT_GT(drawn, 0) << what;
    for (RotatableGuiItem* item : e.find_objects_of_type<RotatableGuiItem>()) {
      const std::string name = what + ": " + item->game_object().name;
      // The whole turned square fits when its circumscribed circle does.
      const float radius = std::hypot(item->rect.width, item->rect.height) / 2;
      EXPECT_GE(item->pivot.x - radius, 0) << name;
      EXPECT_GE(item->pivot.y - radius, 0) << name;
      EXPECT_LE(item->pivot.x + radius, screen().x) << name;
      EXPECT_LE(item->pivot.y + radius, screen().y) << name;
    }
  }

  // Every widget inside the screen and above the banner, every label's text inside its box.
  void expect_widgets_inside(const std::string& what) {
    ui::UICamera* camera = ui::UICamera::find();
    ASSERT_NE(camera, nullptr);
    const float banner = static_cast<float>(
        fakes.banner->banner_view(static_cast<int>(screen().x), static_cast<int>(screen().y)).height);
    for (ui::Widget* w : camera->ordered_widgets()) {
      const ui::Rect r = w->screen_rect(screen());
      if (r.width <= 0 || r.height <= 0) continue;
      const std::string name = what + ": " + w->game_object().name;
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, banner - 0.5f) << name;
      EXPECT_LE(r.x + r.width, screen().x + 0.5f) << name;
      EXPECT_LE(r.y + r.height, screen().y + 0.5f) << name;
      if (auto* label = dynamic_cast<ui::Label*>(w); label && !label->drawn_text().empty()) {
        EXPECT_LE(label->text_size().x, label->size.x + 1) << name << " \"" << label->drawn_text() << "\"";
        EXPECT_LE(label->text_size().y, label->size.y + 1) << name;
      }
    }
  }

  // A finger down and up at the middle of a screen texture, in one frame.
  void tap(const ui::ScreenTexture* t) {
    const engine::Vec2 at = t->screen_rect(screen()).center();
    input.touch(0, ui::PointerPhase::Began, at);
    input.touch(0, ui::PointerPhase::Ended, at);
    e.step(1.0f / 60);
  }

  // A click on the named widget, which must be the top-most target at its middle.
  void click(const std::string& name) {
    engine::GameObject* g = e.find(name);
    ASSERT_NE(g, nullptr) << name;
    auto* w = g->get_component<ui::Widget>();
    const engine::Vec2 at = w->screen_rect(screen()).center();
    ui::UICamera* camera = ui::UICamera::find();
    ASSERT_EQ(camera->hit(at, screen()), w) << name << " is covered";
    camera->process({0, ui::PointerPhase::Began, at}, screen());
    camera->process({0, ui::PointerPhase::Ended, at}, screen());
  }

  engine::SceneRegistry registry;
  engine::Engine e;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::services::FakeSet fakes;
  ui::ScriptedInput input;
  ui::InputSourceScope scope{input};
};

TEST_F(OlderScenes, AtTheirListIndexes) {
  EXPECT_EQ(registry.by_name("OlderSplash")->build_index, 91);
  EXPECT_EQ(registry.by_name("OlderShowroom")->build_index, 92);
  EXPECT_EQ(registry.by_name("OlderGarage")->build_index, 93);
  EXPECT_EQ(registry.by_name("Shop")->build_index, 94);
}

TEST_F(OlderScenes, TheSplashFillsTheScreenAndGoesOnToTheMenu) {
  for (const Shape& s : kShapes) {
    shape(s);
    e.load_scene("OlderSplash");
    e.run_for(0.5, 1.0f / 60);
    const std::string what = "splash " + std::to_string(s.w);
    expect_textures_inside(what);
    const ui::Rect back = e.find("Splash")->get_component<ui::ScreenTexture>()->screen_rect(screen());
    EXPECT_EQ(back.width, s.w) << what;
    EXPECT_EQ(back.height, s.h) << what;
  }
  e.run_for(2.0, 1.0f / 60);
  EXPECT_EQ(e.scene_name(), "Menu");
}

TEST_F(OlderScenes, TheShowroomOnEveryShape) {
  for (const Shape& s : kShapes) {
    shape(s);
    e.load_scene("OlderShowroom");
    e.run_for(1.2, 1.0f / 60);
    expect_textures_inside("showroom " + std::to_string(s.w));
  }
  // The display truck's five renderers all show one skin, and the next one comes with fireworks.
  MenuControl* m = e.find_object_of_type<MenuControl>();
  ASSERT_NE(m, nullptr);
  const int first = m->randmaterial;
  EXPECT_EQ(m->MyBody->material()->main_texture(), m->MyMaterial[first].get());
  EXPECT_EQ(m->MyWheel4->material()->main_texture(), m->MyMaterial[first].get());
  mixer.clear_played();
  e.run_for(10, 1.0f / 60);
  EXPECT_EQ(m->randmaterial, (first + 1) % 10);
  EXPECT_EQ(m->MyWheel2->material()->main_texture(), m->MyMaterial[m->randmaterial].get());
  ASSERT_FALSE(mixer.played().empty());
  EXPECT_EQ(mixer.played().back().clip, "fireworks");
  EXPECT_GT(m->fireworks->particle_count(), 0);
}

TEST_F(OlderScenes, TheOlderGarageRescalesAndItsButtonsAreHitWhereDrawn) {
  for (const Shape& s : kShapes) {
    shape(s);
    engine::prefs_use_memory();
    engine::prefs().set_int(keys::MyCash, 300000);
    e.load_scene("OlderGarage");
    e.step(1.0f / 60);
    const std::string what = "garage " + std::to_string(s.w);
    auto* deck = e.find_object_of_type<CustomiseControl>();
    ASSERT_NE(deck, nullptr);
    // The top bar spans the width, rescaled from 480 x 320.
    EXPECT_FLOAT_EQ(e.find("TopBar")->get_component<ui::ScreenTexture>()->screen_rect(screen()).width, s.w) << what;
    tap(deck->RightArrow.get());
    EXPECT_EQ(deck->randmaterial, 1) << what;
    expect_textures_inside(what + " at 1");
    tap(deck->LeftArrow.get());
    EXPECT_EQ(deck->randmaterial, 0) << what;
    tap(deck->buy.get());
    EXPECT_EQ(engine::prefs().get_int(keys::MyTruck), 1) << what;
    EXPECT_EQ(deck->mycash, 200000) << what;
    e.step(1.0f / 60);
    EXPECT_TRUE(deck->owned->enabled());
    expect_textures_inside(what + " owned");
    tap(deck->menu.get());
    e.run_for(0.6, 1.0f / 60);
    EXPECT_EQ(e.scene_name(), "Menu") << what;
  }
}

TEST_F(OlderScenes, TheShopOnEveryShapeWithItsBannerAndEveryStepByClick) {
  for (bool arabic : {false, true}) {
    for (const Shape& s : kShapes) {
      shape(s);
      engine::prefs_use_memory();
      fakes = engine::services::use_fakes();
      engine::prefs().set_int(keys::ArabicLanguage, arabic ? 1 : 0);
      engine::prefs().set_int(keys::MyCash, 300000);
      ui::TextTable::shared().set_language(arabic ? "Arabic" : "English");
      e.load_scene("Shop");
      e.step(1.0f / 60);
      const std::string what = "shop " + std::to_string(s.w) + (arabic ? " ar" : " en");
      ASSERT_TRUE(fakes.banner->banner().has_value()) << what;
      auto* shop = e.find_object_of_type<StoreControlDeck>();
      ASSERT_NE(shop, nullptr);
      for (PowerUpLine line : shop::kLineOrder)
        for (int k = 1; k <= 5; ++k) click(keys::PowerUp(line, k) + "Button");
      for (PowerUpLine line : shop::kLineOrder) {
        EXPECT_EQ(shop->cost_label(line)->text(), "Full") << what;
        EXPECT_TRUE(engine::prefs().has_key(keys::PowerUp(line, 5))) << what;
      }
      EXPECT_EQ(shop->cash, 300000 - 6 * 38000) << what;
      expect_widgets_inside(what + " with the pop-up");
      // Back by a finger in a frame: the load waits for the frame's end, as on a device.
      const engine::Vec2 at = e.find("Back")->get_component<ui::Widget>()->screen_rect(screen()).center();
      ASSERT_EQ(ui::UICamera::find()->hit(at, screen()), e.find("Back")->get_component<ui::Widget>());
      input.touch(0, ui::PointerPhase::Began, at);
      e.step(1.0f / 60);
      input.touch(0, ui::PointerPhase::Ended, at);
      e.step(1.0f / 60);
      e.step(1.0f / 60);
      EXPECT_EQ(e.scene_name(), "Menu") << what;
    }
  }
}

}  // namespace
}  // namespace game::scenes
