// The camera keeps each drawn widget's branch (its root, the widgets whose anchors move it, the
// panels whose alpha fades it) with the drawing order. Each case changes one thing after a first
// drawing; what the widget is then given while drawn must be what it works out by walking its
// branch itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/builder.hpp"

namespace engine::ui {
namespace {

// Reads its rectangle and alpha both ways each time it is drawn.
class Probe final : public Widget {
 public:
  struct Seen {
    bool kept = false;  // the camera handed this widget its branch
    Rect rect, walked_rect;
    float alpha = 0, walked_alpha = 0;
  };
  std::vector<Seen> seen;
  void draw(const DrawContext& ctx) override {
    seen.push_back({ctx.drawn == this && ctx.chain, gui_rect(ctx), flip_y(screen_rect(ctx.screen), ctx.screen.y),
                    inherited_alpha(ctx), inherited_alpha()});
  }
};

bool same(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct Scene {
  Engine engine;
  UiRootParts ui = make_ui_root(engine);
  Panel* outer = add_widget<Panel>(ui.parent(), "Outer", {-100, 50});
  Panel* inner = add_widget<Panel>(outer->transform(), "Inner", {30, -20});
  Panel* other = add_widget<Panel>(ui.parent(), "Other", {200, 100});
  Probe* probe = add_widget<Probe>(inner->transform(), "Probe", {10, 5});
  Vec2 screen{1280, 720};
};

TEST(KeptBranch, WhatADrawnWidgetIsGivenFollowsEveryChangeToItsBranch) {
  using Change = std::function<void(Scene&)>;
  struct Case {
    const char* name;
    Change change;
  };
  const Case cases[] = {
      {"nothing", [](Scene&) {}},
      {"own anchor",
       [](Scene& s) {
         s.probe->anchor_to(Anchor::BottomRight, {-10, 10});
       }},
      {"parent's anchor", [](Scene& s) { s.inner->anchor = Anchor::TopLeft; }},
      {"grandparent's anchor", [](Scene& s) { s.outer->anchor = Anchor::Right; }},
      {"panel alpha", [](Scene& s) { s.inner->group_alpha = 0.5f; }},
      {"outer panel alpha", [](Scene& s) { s.outer->group_alpha = 0.25f; }},
      {"panel moved",
       [](Scene& s) {
         s.outer->set_local_position({40, -60});
       }},
      {"panel scaled",
       [](Scene& s) {
         s.inner->transform().set_local_scale({2, 0.5f, 1});
       }},
      {"root's safe margin",
       [](Scene& s) {
         s.outer->anchor = Anchor::TopLeft;
         s.ui.root->safe_margin = 60;
       }},
      {"root's scale mode", [](Scene& s) { s.ui.root->scale_mode = ScaleMode::FitHeight; }},
      {"root's virtual size",
       [](Scene& s) {
         s.ui.root->virtual_size = {1024, 768};
       }},
      {"root moved",
       [](Scene& s) {
         s.ui.root->transform().set_local_position({15, -25, 0});
       }},
      {"size",
       [](Scene& s) {
         s.probe->size = {300, 20};
       }},
      {"pivot",
       [](Scene& s) {
         s.probe->pivot = {0, 1};
       }},
      {"screen size",
       [](Scene& s) {
         s.screen = {800, 1200};
       }},
      {"reparented",
       [](Scene& s) {
         s.other->group_alpha = 0.75f;
         s.other->anchor = Anchor::Bottom;
         s.probe->transform().set_parent(&s.other->transform(), false);
       }},
      {"a panel added above", [](Scene& s) { s.inner->game_object().add_component<Panel>()->group_alpha = 0.5f; }},
      {"an anchored widget added on its object",
       [](Scene& s) { s.probe->game_object().add_component<Widget>()->anchor = Anchor::Top; }},
      {"a root of its own above",
       [](Scene& s) {
         s.inner->game_object().add_component<UIRoot>()->virtual_size = {640, 360};
         s.probe->anchor = Anchor::TopRight;
       }},
      {"a panel destroyed above",
       [](Scene& s) {
         Panel* extra = s.inner->game_object().add_component<Panel>();
         extra->group_alpha = 0.5f;
         s.engine.destroy_immediate(extra);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.outer->group_alpha = 0.8f;
    RecordingCanvas canvas;
    s.ui.camera->draw(canvas, s.screen);
    c.change(s);
    s.ui.camera->draw(canvas, s.screen);
    s.ui.camera->draw(canvas, s.screen);  // and again, unchanged
    ASSERT_EQ(s.probe->seen.size(), 3u);
    for (const Probe::Seen& seen : s.probe->seen) {
      EXPECT_TRUE(seen.kept);
      EXPECT_TRUE(same(seen.rect, seen.walked_rect))
          << seen.rect.x << "," << seen.rect.y << " " << seen.rect.width << "x" << seen.rect.height << " walked "
          << seen.walked_rect.x << "," << seen.walked_rect.y << " " << seen.walked_rect.width << "x"
          << seen.walked_rect.height;
      EXPECT_EQ(seen.alpha, seen.walked_alpha);
    }
  }
}

// A context made for another widget (or none) gives the widget its own walk.
TEST(KeptBranch, AContextForAnotherWidgetIsNotTaken) {
  Scene s;
  s.inner->group_alpha = 0.5f;
  s.inner->anchor = Anchor::Left;
  RecordingCanvas canvas;
  WidgetChain empty;  // no root: a chain that would give an empty rectangle
  DrawContext ctx{canvas, *s.ui.root, s.screen, s.ui.root->scale(s.screen), s.inner, &empty};
  s.probe->draw(ctx);
  ASSERT_EQ(s.probe->seen.size(), 1u);
  const Probe::Seen& seen = s.probe->seen.front();
  EXPECT_FALSE(seen.kept);
  EXPECT_TRUE(same(seen.rect, seen.walked_rect));
  EXPECT_GT(seen.rect.width, 0);
  EXPECT_EQ(seen.alpha, 0.5f);
}

}  // namespace
}  // namespace engine::ui
