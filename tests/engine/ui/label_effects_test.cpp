// Labels that read on any background: bold faces, an outline or a drop shadow drawn under the
// text, and a backing box that hugs the text inside the label's rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/label.hpp"

namespace engine::ui {
namespace {

std::vector<Canvas::Quad> of_fill(const RecordingCanvas& c, Canvas::Fill fill) {
  std::vector<Canvas::Quad> out;
  for (const auto& q : c.quads)
    if (q.fill == fill) out.push_back(q);
  return out;
}

class LabelEffects : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(text::TextService::shared().fonts_ready()) << text::TextService::shared().fonts().error();
    label = add_widget<Label>(ui.parent(), "Cash");
    label->size = {400, 50};  // x 440..840 at 1280x720
    label->set_text("Cash $25");
  }
  RecordingCanvas draw(Vec2 screen = {1280, 720}) {
    RecordingCanvas canvas;
    ui.camera->draw(canvas, screen);
    return canvas;
  }

  Engine engine;
  UiRootParts ui = make_ui_root(engine);
  Label* label = nullptr;
};

TEST_F(LabelEffects, OutlineCopiesTheTextAroundItUnderneathAndShadowOnceDownRight) {
  const std::size_t n = of_fill(draw(), Canvas::Fill::Glyph).size();
  ASSERT_GT(n, 0u);
  label->color = {1, 1, 1, 0.5f};
  label->effect_color = {0, 0, 0, 0.8f};
  label->effect_size = 2;

  struct Case {
    TextEffect effect;
    Vec2 screen;
    std::size_t copies;
    float distance;  // of each copy from the text, screen pixels
  };
  for (const Case& c : {Case{TextEffect::Outline, {1280, 720}, 8, 2}, Case{TextEffect::Outline, {2400, 1080}, 16, 3},
                        Case{TextEffect::Shadow, {800, 480}, 1, 1.25f}}) {
    SCOPED_TRACE(c.screen.x);
    label->effect = c.effect;
    const std::vector<Canvas::Quad> glyphs = of_fill(draw(c.screen), Canvas::Fill::Glyph);
    ASSERT_EQ(glyphs.size(), n * (c.copies + 1));
    // The text itself comes last, so it is drawn over its outline, in the label's colour.
    const Canvas::Quad& text = glyphs[n * c.copies];
    EXPECT_FLOAT_EQ(text.color.a, 0.5f);
    EXPECT_FLOAT_EQ(text.color.r, 1);
    for (std::size_t k = 0; k < c.copies; ++k) {
      const Canvas::Quad& copy = glyphs[n * k];
      EXPECT_FLOAT_EQ(copy.color.a, 0.8f * 0.5f);  // faded with the label
      EXPECT_FLOAT_EQ(copy.color.r, 0);
      const Vec2 d = copy.corners[0] - text.corners[0];
      EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y),
                  c.distance * std::sqrt(c.effect == TextEffect::Shadow ? 2.0f : 1.0f), 1e-3f);
      if (c.effect == TextEffect::Shadow) {
        EXPECT_GT(d.x, 0);  // right
        EXPECT_GT(d.y, 0);  // and down (top-left pixels)
      }
    }
  }
}

TEST_F(LabelEffects, BackingHugsTheTextFromItsAlignedSideInsideTheLabel) {
  label->backing = {0.1f, 0.1f, 0.1f, 0.6f};
  label->backing_padding = {12, 4};
  const float width = label->text_size().x;
  for (TextAlign align : {TextAlign::Left, TextAlign::Right, TextAlign::Center}) {
    SCOPED_TRACE(static_cast<int>(align));
    label->alignment = align;
    const RecordingCanvas c = draw();
    const std::vector<Canvas::Quad> boxes = of_fill(c, Canvas::Fill::Solid);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(c.quads.front().fill, Canvas::Fill::Solid);  // under the text
    const Canvas::Quad& box = boxes.front();
    EXPECT_FLOAT_EQ(box.color.a, 0.6f);
    const float lo = box.corners[0].x, hi = box.corners[1].x;
    EXPECT_NEAR(hi - lo, width + 24, 1e-3f);
    EXPECT_NEAR(box.corners[2].y - box.corners[0].y, 50, 1e-3f);  // the label's full height
    if (align == TextAlign::Left) {
      EXPECT_FLOAT_EQ(lo, 440);
    }
    if (align == TextAlign::Right) {
      EXPECT_FLOAT_EQ(hi, 840);
    }
    if (align == TextAlign::Center) {
      EXPECT_NEAR((lo + hi) / 2, 640, 1e-3f);
    }
    // Every glyph inside the box, the padding clear of its sides (a glyph's ink may start a
    // pixel or two off its pen position).
    for (const auto& g : of_fill(c, Canvas::Fill::Glyph)) {
      EXPECT_GE(g.corners[0].x, lo + 8);
      EXPECT_LE(g.corners[1].x, hi - 8);
    }
  }
  // A long text: the box never leaves the label's rectangle.
  label->set_text("A much longer text than the label is wide, by far");
  const Canvas::Quad box = of_fill(draw(), Canvas::Fill::Solid).front();
  EXPECT_GE(box.corners[0].x, 440 - 1e-3f);
  EXPECT_LE(box.corners[1].x, 840 + 1e-3f);
  // Hidden or empty, no box either.
  label->set_text("");
  EXPECT_TRUE(draw().quads.empty());
}

TEST_F(LabelEffects, BoldUsesTheBoldFacesAndIsCachedApartFromRegular) {
  const float regular = label->text_size().x;
  label->bold = true;
  const float bold = label->text_size().x;
  EXPECT_GT(bold, regular);
  label->set_text("عادي");
  label->arabic_form = text::ArabicForm::Default;
  const float arabic_bold = label->text_size().x;
  label->bold = false;
  EXPECT_NE(label->text_size().x, arabic_bold);
}

}  // namespace
}  // namespace engine::ui
