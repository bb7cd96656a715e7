// The immediate-mode GUI and the older screens' screen textures and texts.
#include "engine/ui/gui.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/screen_texture.hpp"

namespace engine::ui {
namespace {

// A component that draws one immediate-mode button per GUI pass and counts its clicks.
class OldMenu final : public Behaviour {
 public:
  Rect rect{100, 50, 200, 80};  // top-left pixels: y 50..130 from the top
  float angle = 0;
  int clicks = 0;
  void on_gui() override {
    const Mat3x2 saved = gui::matrix();
    gui::rotate_around_pivot(angle, rect.center());
    if (gui::button(rect, "Play")) ++clicks;
    gui::set_matrix(saved);
  }
};

class Gui : public testing::Test {
 protected:
  void SetUp() override {
    input.size = {1280, 720};
    Draw2DList::gui().clear();
  }
  // A tap at a top-left point, over two frames.
  void tap(Vec2 top_left) {
    const Vec2 p{top_left.x, 720 - top_left.y};
    input.touch(0, PointerPhase::Began, p);
    engine.step(1 / 60.0f);
    input.touch(0, PointerPhase::Ended, p);
    engine.step(1 / 60.0f);
  }
  Engine engine;
  ScriptedInput input;
  InputSourceScope scope{input};
};

TEST_F(Gui, ButtonReportsAClickWhenLiftedInsideAfterComingDownInside) {
  auto* menu = engine.create_object("Menu")->add_component<OldMenu>();
  tap({200, 90});
  EXPECT_EQ(menu->clicks, 1);
  tap({200, 200});  // below it
  EXPECT_EQ(menu->clicks, 1);
  // Down inside, up outside: no click.
  input.touch(0, PointerPhase::Began, {200, 720 - 90});
  engine.step(1 / 60.0f);
  input.touch(0, PointerPhase::Ended, {600, 720 - 400});
  engine.step(1 / 60.0f);
  EXPECT_EQ(menu->clicks, 1);
}

TEST_F(Gui, RotatedButtonIsHitWhereItIsDrawn) {
  auto* menu = engine.create_object("Menu")->add_component<OldMenu>();
  menu->angle = 90;  // the 200x80 button stands upright about its centre (200, 90)
  tap({200, 160});   // inside the turned button, outside the unturned one
  EXPECT_EQ(menu->clicks, 1);
  tap({290, 90});  // inside the unturned one only
  EXPECT_EQ(menu->clicks, 1);
}

TEST_F(Gui, MatrixTurnsWhatIsDrawnAndIsRestored) {
  auto* menu = engine.create_object("Menu")->add_component<OldMenu>();
  menu->angle = 90;
  engine.step(1 / 60.0f);
  const auto& quads = Draw2DList::gui().quads();
  ASSERT_FALSE(quads.empty());
  // The first quad is the button's box: its top-left corner turned a quarter clockwise about
  // the centre lands at the top-right of the upright box.
  EXPECT_NEAR(quads[0].corners[0].x, 240, 1e-3f);
  EXPECT_NEAR(quads[0].corners[0].y, -10, 1e-3f);
  EXPECT_EQ(gui::matrix(), Mat3x2(1.0f));
}

TEST_F(Gui, DrawTextureAndLabelDrawIntoTheirRectangles) {
  class Painter final : public Behaviour {
   public:
    std::shared_ptr<Texture2D> tex = std::make_shared<Texture2D>(4, 4);
    void on_gui() override {
      gui::draw_texture({10, 20, 30, 40}, *tex);
      gui::label({0, 0, 400, 50}, "Score");
    }
  };
  engine.create_object("Painter")->add_component<Painter>();
  engine.step(1 / 60.0f);
  const auto& quads = Draw2DList::gui().quads();
  ASSERT_GE(quads.size(), 6u);  // the texture and five letters
  EXPECT_EQ(quads[0].fill, Draw2DQuad::Fill::Texture);
  EXPECT_EQ(quads[0].corners[0], Vec2(10, 20));
  EXPECT_EQ(quads[0].corners[2], Vec2(40, 60));
  for (std::size_t i = 1; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].fill, Draw2DQuad::Fill::Texture);  // glyphs from the atlas page
    EXPECT_GE(quads[i].corners[0].x, 0);
    EXPECT_LE(quads[i].corners[2].y, 50);
  }
}

TEST(ScreenTextures, PlacedByScreenFractionAndPixelInsetAndHitThere) {
  Engine engine;
  GameObject* g = engine.create_object("GameOver");
  g->transform().set_position({0.5f, 0.25f, 0});
  auto* tex = g->add_component<ScreenTexture>();
  tex->texture = std::make_shared<Texture2D>(8, 8);
  tex->pixel_inset = {-100, -50, 200, 100};
  const Vec2 small{1280, 720}, large{1920, 1080};
  EXPECT_EQ(tex->screen_rect(small), Rect(540, 130, 200, 100));
  EXPECT_EQ(tex->screen_rect(large), Rect(860, 220, 200, 100));
  EXPECT_TRUE(tex->hit_test({640, 180}, small));
  EXPECT_FALSE(tex->hit_test({640, 180}, large));
  EXPECT_TRUE(tex->hit_test({960, 270}, large));
  // The full-screen fit of the older screens: inset -W/2, -H/2, W, H at the centre.
  g->transform().set_position({0.5f, 0.5f, 0});
  tex->pixel_inset = {-540, -360, 1081, 720};
  EXPECT_EQ(tex->screen_rect({1081, 720}), Rect(0.5f, 0, 1081, 720));
  tex->set_enabled(false);
  EXPECT_FALSE(tex->hit_test({540, 360}, {1081, 720}));
}

TEST(ScreenTextures, ColourIsDoubledSoHalfAlphaIsOpaque) {
  Engine engine;
  GameObject* g = engine.create_object("Fade");
  g->transform().set_position({0, 0, 0});
  auto* tex = g->add_component<ScreenTexture>();
  tex->texture = std::make_shared<Texture2D>(8, 8);
  tex->pixel_inset = {0, 0, 1280, 720};
  tex->color = {0.5f, 0.5f, 0.5f, 0.5f};
  engine.step(1 / 60.0f);
  ASSERT_EQ(Draw2DList::gui().quads().size(), 1u);
  EXPECT_EQ(Draw2DList::gui().quads()[0].color, Color(1, 1, 1, 1));
  tex->color.a = 0.25f;
  engine.step(1 / 60.0f);
  EXPECT_EQ(Draw2DList::gui().quads()[0].color.a, 0.5f);
}

TEST(ScreenTexts, TextStartsAtItsPointPlusThePixelOffset) {
  Draw2DList::gui().clear();
  Engine engine;
  GameObject* g = engine.create_object("FPS Display");
  auto* t = g->add_component<ScreenText>();
  t->text = "16.7ms 60.00FPS";
  t->pixel_offset = {5, 55};
  EXPECT_EQ(t->anchor_point({1280, 720}), Vec2(5, 55));
  g->transform().set_position({0.5f, 1, 0});
  EXPECT_EQ(t->anchor_point({1280, 720}), Vec2(645, 775));
  g->transform().set_position({0, 0, 0});
  engine.step(1 / 60.0f);
  const auto& quads = Draw2DList::gui().quads();
  ASSERT_FALSE(quads.empty());
  // Top-left 55 pixels above the bottom: the glyphs hang below y = 720 - 55.
  for (const auto& q : quads) {
    EXPECT_GE(q.corners[0].y, 720 - 55 - 1);
    EXPECT_GE(q.corners[0].x, 5);
  }
}

}  // namespace
}  // namespace engine::ui
