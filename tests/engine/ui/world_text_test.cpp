// Text in the world: placed where the camera sees its object, sized by distance, facing the
// camera (always upright on the screen), and hidden behind it.
#include "engine/ui/world_text.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/screen.hpp"

namespace engine::ui {
namespace {

TEST(WorldText, ShowsWhereTheCameraSeesItAndShrinksWithDistance) {
  Engine engine;
  GameObject* cam_object = engine.create_object("Main Camera");
  cam_object->tag = "MainCamera";
  auto* cam = cam_object->add_component<Camera>();
  cam->field_of_view = 90;  // at 10 m the view is 20 m high: 720 px for 20 m
  GameObject* label = engine.create_object("CashLabel");
  auto* text = label->add_component<WorldText>();
  text->text = "$25";
  text->character_size = 1;

  label->transform().set_position({0, 0, 10});
  auto near = text->placement(*cam);
  ASSERT_TRUE(near.has_value());
  EXPECT_NEAR(near->center.x, Screen::width() / 2.0f, 0.5f);
  EXPECT_NEAR(near->center.y, Screen::height() / 2.0f, 0.5f);
  EXPECT_EQ(near->pixel_size, 36);  // 1 m at 10 m: 720 / 20

  label->transform().set_position({5, 5, 20});  // up and right, twice as far
  auto far = text->placement(*cam);
  ASSERT_TRUE(far.has_value());
  EXPECT_EQ(far->pixel_size, 18);
  EXPECT_GT(far->center.x, Screen::width() / 2.0f);
  EXPECT_LT(far->center.y, Screen::height() / 2.0f);  // up in the world is up on the screen (y down)

  label->transform().set_local_scale({2, 2, 2});  // the rising, growing label
  EXPECT_EQ(text->placement(*cam)->pixel_size, 36);

  label->transform().set_position({0, 0, -5});
  EXPECT_FALSE(text->placement(*cam).has_value());
}

TEST(WorldText, DrawsItsGlyphsInTheGuiPass) {
  Draw2DList::gui().clear();
  Engine engine;
  GameObject* cam_object = engine.create_object("Main Camera");
  cam_object->tag = "MainCamera";
  cam_object->add_component<Camera>();
  GameObject* label = engine.create_object("CashLabel");
  label->transform().set_position({0, 0, 10});
  auto* text = label->add_component<WorldText>();
  text->text = "$2";
  engine.step(1 / 60.0f);
  EXPECT_EQ(Draw2DList::gui().quads().size(), 2u);
}

}  // namespace
}  // namespace engine::ui
