// The GUI pass's 2D list: corners and uvs of rectangles, the turning matrix, nested clips and
// the list's clearing from frame to frame.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/texture.hpp"

namespace {

using namespace engine;

void expect_near(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(Draw2D, ImageCornersRunClockwiseFromTopLeftWithTheTextureUpright) {
  Draw2DList list;
  Texture2D tex(4, 4);
  list.image(tex, {10, 20, 100, 50}, Color::white(), {0.25f, 0.5f, 0.5f, 0.5f});
  ASSERT_EQ(list.size(), 1u);
  const Draw2DQuad& q = list.quads()[0];
  expect_near(q.corners[0], {10, 20});
  expect_near(q.corners[1], {110, 20});
  expect_near(q.corners[2], {110, 70});
  expect_near(q.corners[3], {10, 70});
  expect_near(q.uv[0], {0.25f, 1.0f});  // the top of the rectangle shows the top of the uv rect
  expect_near(q.uv[2], {0.75f, 0.5f});
  EXPECT_EQ(q.fill, Draw2DQuad::Fill::Texture);
  EXPECT_EQ(q.texture, &tex);
}

TEST(Draw2D, RotationAboutAPivotTurnsClockwiseOnScreen) {
  const Mat2D m = Draw2DList::rotation_about(90, {100, 100});
  const Vec3 right = m * Vec3(150, 100, 1);     // 50 px right of the pivot
  expect_near({right.x, right.y}, {100, 150});  // ends 50 px below it (y down)
  const Vec3 pivot = m * Vec3(100, 100, 1);
  expect_near({pivot.x, pivot.y}, {100, 100});
  Draw2DList list;
  list.set_matrix(m);
  list.rect({100, 100, 10, 10}, Color::white());
  expect_near(list.quads()[0].corners[1], {100, 110});
}

TEST(Draw2D, ClipsNestByIntersectionAndApplyToQuadsAdded) {
  Draw2DList list;
  list.rect({0, 0, 1, 1}, Color::white());
  list.push_clip({0, 0, 100, 100});
  list.push_clip({50, 50, 100, 100});
  list.circle({60, 60}, 5, Color::white());
  list.pop_clip();
  list.rect({0, 0, 1, 1}, Color::white());
  list.pop_clip();
  list.pop_clip();  // one too many: ignored
  list.rect({0, 0, 1, 1}, Color::white());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_FALSE(list.quads()[0].clipped);
  EXPECT_TRUE(list.quads()[1].clipped);
  EXPECT_EQ(list.quads()[1].clip, ScreenRect(50, 50, 50, 50));
  EXPECT_EQ(list.quads()[1].fill, Draw2DQuad::Fill::Circle);
  EXPECT_EQ(list.quads()[2].clip, ScreenRect(0, 0, 100, 100));
  EXPECT_FALSE(list.quads()[3].clipped);
}

TEST(Draw2D, TheGuiListStartsAfreshEachFrameEvenWithoutARenderer) {
  Engine eng;
  struct Gui : Behaviour {
    void on_gui() override {
      Draw2DList::gui().set_matrix(Draw2DList::rotation_about(45, {0, 0}));
      Draw2DList::gui().rect({0, 0, 10, 10}, Color::white());
    }
  };
  eng.create_object("gui")->add_component<Gui>();
  for (int i = 0; i < 5; ++i) eng.step(1.0f / 60.0f);
  ASSERT_EQ(Draw2DList::gui().size(), 1u);
  // The matrix set before the frame's first quad holds for that quad.
  EXPECT_NEAR(Draw2DList::gui().quads()[0].corners[1].y, 7.0711f, 1e-3f);
}

}  // namespace
