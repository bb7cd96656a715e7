// Layout on three phone shapes (5:3 800x480, 16:9 1280x720, 20:9 2400x1080): the canvas is
// scaled by the smaller ratio, so nothing laid out on 1280x720 is cut off; anchored widgets,
// groups and touch controls sit their safe margin in from their edge or corner; the pointer finds
// each where it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/touch_controls.hpp"

namespace engine::ui {
namespace {

struct Shape {
  const char* name;
  Vec2 screen;
  float scale;  // screen pixels per virtual pixel
};

const Shape kShapes[] = {
    {"Wide5x3", {800, 480}, 0.625f}, {"Reference", {1280, 720}, 1.0f}, {"Tall20x9", {2400, 1080}, 1.5f}};

class OnEveryShape : public testing::TestWithParam<Shape> {
 protected:
  Vec2 screen() const { return GetParam().screen; }
  float margin() const { return kSafeMargin * GetParam().scale; }  // in screen pixels
  static void expect_inside(const Rect& r, Vec2 screen, const std::string& what) {
    EXPECT_GE(r.x, -1e-3f) << what;
    EXPECT_GE(r.y, -1e-3f) << what;
    EXPECT_LE(r.x_max(), screen.x + 1e-3f) << what;
    EXPECT_LE(r.y_max(), screen.y + 1e-3f) << what;
  }
  // The gaps between a rectangle and the screen edges its anchor names.
  static Vec2 gaps(const Rect& r, Anchor a, Vec2 screen) {
    const Vec2 f = anchor_fraction(a);
    const float gx = f.x == 0 ? r.x : f.x == 1 ? screen.x - r.x_max() : 0;
    const float gy = f.y == 0 ? r.y : f.y == 1 ? screen.y - r.y_max() : 0;
    return {gx, gy};
  }
};

TEST(FitScale, IsTheSmallerRatio) {
  for (const Shape& s : kShapes) EXPECT_FLOAT_EQ(fit_scale(s.screen), s.scale) << s.name;
}

// A widget at each of the nine anchors and the whole reference canvas as a centred frame.
TEST_P(OnEveryShape, AnchoredWidgetsSitTheMarginInFromTheirEdgesAndNothingIsCutOff) {
  Engine engine;
  UiRootParts ui = make_ui_root(engine);
  Panel* frame = add_widget<Panel>(ui.parent(), "Frame");
  frame->size = kReferenceCanvas;
  frame->raycast_target = false;
  const Anchor anchors[] = {Anchor::TopLeft, Anchor::Top,        Anchor::TopRight, Anchor::Left,       Anchor::Center,
                            Anchor::Right,   Anchor::BottomLeft, Anchor::Bottom,   Anchor::BottomRight};
  std::vector<Button*> buttons;
  for (Anchor a : anchors) {
    Button* b = add_widget<Button>(ui.parent(), "B" + std::to_string(static_cast<int>(a)));
    b->size = {150, 60};
    b->anchor_to(a);
    buttons.push_back(b);
  }
  const Vec2 s = screen();
  expect_inside(frame->screen_rect(s), s, "the reference canvas");
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Anchor a = anchors[i];
    const std::string what = buttons[i]->game_object().name;
    const Rect r = buttons[i]->screen_rect(s);
    expect_inside(r, s, what);
    EXPECT_FLOAT_EQ(r.width, 150 * GetParam().scale) << what;
    const Vec2 f = anchor_fraction(a);
    const Vec2 g = gaps(r, a, s);
    if (f.x != 0.5f) {
      EXPECT_NEAR(g.x, margin(), 1e-3f) << what;
    }
    if (f.y != 0.5f) {
      EXPECT_NEAR(g.y, margin(), 1e-3f) << what;
    }
    // Centred on the axes the anchor leaves free.
    if (f.x == 0.5f) {
      EXPECT_NEAR(r.center().x, s.x / 2, 1e-3f) << what;
    }
    if (f.y == 0.5f) {
      EXPECT_NEAR(r.center().y, s.y / 2, 1e-3f) << what;
    }
    EXPECT_EQ(ui.camera->hit(r.center(), s), buttons[i]) << what;
  }
  // The margin itself belongs to nobody.
  EXPECT_EQ(ui.camera->hit({margin() * 0.5f, s.y - margin() * 0.5f}, s), nullptr);
}

// A group keeps a 1280x720 layout's centre-based coordinates and follows its corner: a button
// whose corner touches the reference canvas's bottom-right corner sits in the screen's, the
// margin in; one further in keeps its distance from it.
TEST_P(OnEveryShape, AnchorGroupsCarryReferenceLayoutsToTheirCorner) {
  Engine engine;
  UiRootParts ui = make_ui_root(engine);
  Transform& group = add_anchor_group(ui.parent(), "Group", Anchor::BottomRight)->transform();
  Button* outer = add_widget<Button>(group, "Outer", {640 - 70, -360 + 70});
  outer->size = {140, 140};
  Button* inner = add_widget<Button>(group, "Inner", {420, -320});
  inner->size = {120, 80};
  const Vec2 s = screen();
  const float k = GetParam().scale;
  const Rect o = outer->screen_rect(s);
  EXPECT_NEAR(s.x - o.x_max(), margin(), 1e-3f);
  EXPECT_NEAR(o.y, margin(), 1e-3f);
  const Rect i = inner->screen_rect(s);
  EXPECT_NEAR(s.x - i.x_max(), margin() + 160 * k, 1e-3f);
  EXPECT_NEAR(i.y, margin(), 1e-3f);
  EXPECT_EQ(ui.camera->hit(o.center(), s), outer);
  EXPECT_EQ(ui.camera->hit(i.center(), s), inner);
  // The group itself takes no pointer.
  EXPECT_EQ(ui.camera->hit({(i.x_max() + o.x) / 2, o.center().y}, s), nullptr);
}

TEST_P(OnEveryShape, AnchoredSticksAndZonesFollowTheirCorners) {
  TouchControls controls;
  TouchStick& stick = controls.add_stick();
  stick.anchor = Anchor::BottomLeft;
  stick.center = {90, 90};
  stick.radius = 80;
  TouchZone& zone = controls.add_zone("Boost");
  zone.anchor = Anchor::BottomRight;
  zone.area = {-120, 0, 120, 120};
  const Vec2 s = screen();
  const float k = GetParam().scale;

  const Vec2 c = stick.center_pixels(s);
  EXPECT_NEAR(c.x, margin() + 90 * k, 1e-3f);
  EXPECT_NEAR(c.y, margin() + 90 * k, 1e-3f);
  EXPECT_FLOAT_EQ(stick.radius_pixels(s), 80 * k);
  EXPECT_GE(c.x - stick.radius_pixels(s), 0);  // the whole base is on the screen
  const Rect z = zone.area_pixels(s);
  expect_inside(z, s, "zone");
  EXPECT_NEAR(s.x - z.x_max(), margin(), 1e-3f);
  EXPECT_NEAR(z.y, margin(), 1e-3f);
  EXPECT_FLOAT_EQ(z.width, 120 * k);

  // A thumb half a radius right of the stick's centre, another on the zone.
  controls.feed({1, PointerPhase::Began, c}, s);
  controls.feed({1, PointerPhase::Moved, c + Vec2(40 * k, 0)}, s);
  EXPECT_NEAR(stick.vector().x, 0.5f, 1e-4f);
  EXPECT_NEAR(stick.vector().y, 0, 1e-4f);
  controls.feed({2, PointerPhase::Began, z.center()}, s);
  EXPECT_TRUE(zone.pressed());
  // Just outside the zone, in the margin: nothing.
  controls.feed({2, PointerPhase::Ended, z.center()}, s);
  controls.feed({3, PointerPhase::Began, {s.x - margin() * 0.5f, z.center().y}}, s);
  EXPECT_FALSE(zone.pressed());
}

INSTANTIATE_TEST_SUITE_P(ThreeShapes, OnEveryShape, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine::ui
