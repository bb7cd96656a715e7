// The widgets' own state as the screens read it back: label texts, sprite names, fill amounts,
// the text table's language, input fields, sliders; and what they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/text/arabic.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text_table.hpp"

namespace engine::ui {
namespace {

Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, 255});
  return img;
}

// The area a recorded quad covers (a triangle repeats a corner).
float area(const Canvas::Quad& q) {
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return std::abs(a) * 0.5f;
}

class Widgets : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(text::TextService::shared().fonts_ready()) << text::TextService::shared().fonts().error();
    TextTable::shared().clear();
  }
  void TearDown() override { TextTable::shared().clear(); }

  // Draws every widget of the UI on a recording canvas at 1280x720.
  RecordingCanvas draw() {
    RecordingCanvas canvas;
    ui.camera->draw(canvas, {1280, 720});
    return canvas;
  }

  Engine engine;
  UiRootParts ui = make_ui_root(engine, {1280, 720});
};

TEST_F(Widgets, LabelTextReadsBackExactlyAsSetAndIsShapedOnlyWhenDrawn) {
  Label* label = add_widget<Label>(ui.parent(), "Cash", {0, 0});
  text::TextService& service = text::TextService::shared();
  const std::string arabic = "لقد ربحت 250 دولار";  // "you won 250 dollars", logical order
  const auto before = service.layouts_made();
  label->set_text(arabic);
  EXPECT_EQ(label->text(), arabic);
  EXPECT_EQ(service.layouts_made(), before);  // setting shapes nothing

  draw();
  const auto after_first = service.layouts_made();
  EXPECT_GE(after_first, before + 1);
  draw();
  label->set_text(arabic);  // set again every frame, as screens do
  draw();
  EXPECT_EQ(service.layouts_made(), after_first);  // unchanged text: no new shaping
  EXPECT_EQ(label->text(), arabic);

  // The screens' round trip: read it back, shape it for display, set that: it reads back as set
  // and draws the same glyphs, not shaped a second time.
  const std::string display = text::arabic_display(label->text());
  label->set_text(display);
  EXPECT_EQ(label->text(), display);
  const RecordingCanvas drawn = draw();
  EXPECT_FALSE(drawn.quads.empty());
  EXPECT_TRUE(service.layout(label->drawn_text(), label->font_size)->display_form);
}

TEST_F(Widgets, LabelWithAnArabicFormDrawsTheDisplayFormButKeepsItsText) {
  Label* label = add_widget<Label>(ui.parent(), "Prize", {0, 0});
  label->arabic_form = text::ArabicForm::Default;
  label->set_text("الجائزة 100");
  EXPECT_EQ(label->text(), "الجائزة 100");
  EXPECT_EQ(label->drawn_text(), text::arabic_display("الجائزة 100"));
  label->arabic_form = text::ArabicForm::KeepDiacritics;
  label->set_text("مَرْحَبًا");
  EXPECT_EQ(label->drawn_text(), text::arabic_display("مَرْحَبًا", text::ArabicForm::KeepDiacritics));
  label->arabic_form.reset();
  EXPECT_EQ(label->drawn_text(), "مَرْحَبًا");
}

TEST_F(Widgets, TextTableSwitchesKeyedLabelsBetweenEnglishAndArabic) {
  TextTable& table = TextTable::shared();
  table.add("Play", "Play", "العب");
  Label* label = add_widget<Label>(ui.parent(), "PlayLabel", {0, 0});
  label->set_key("Play");
  EXPECT_EQ(table.language(), "English");
  EXPECT_EQ(label->text(), "Play");
  EXPECT_TRUE(table.set_language("Arabic"));
  EXPECT_EQ(label->text(), "العب");
  EXPECT_EQ(label->drawn_text(), text::arabic_display("العب"));  // table Arabic draws in display form
  EXPECT_FALSE(table.set_language("French"));
  EXPECT_EQ(table.language(), "Arabic");
  EXPECT_EQ(table.get("Missing"), "Missing");  // a missing entry shows its key
  label->set_text("Custom");                   // a text set by code replaces the key
  EXPECT_EQ(label->key(), "");
  EXPECT_EQ(label->text(), "Custom");
}

TEST_F(Widgets, LabelPlacesItsLinesByAlignmentWithinItsRectangle) {
  Label* label = add_widget<Label>(ui.parent(), "Banner", {0, 0});
  label->size = {600, 60};  // x 340..940 at 1280x720
  label->set_text("مرحبا");
  auto extent = [&] {
    const RecordingCanvas c = draw();
    float lo = 1e9f, hi = -1e9f;
    for (const auto& q : c.quads) {
      lo = std::min(lo, q.corners[0].x);
      hi = std::max(hi, q.corners[1].x);
    }
    return std::pair<float, float>(lo, hi);
  };
  label->alignment = TextAlign::Right;
  EXPECT_NEAR(extent().second, 940, 4);
  label->alignment = TextAlign::Left;
  EXPECT_NEAR(extent().first, 340, 4);
  label->alignment = TextAlign::Center;
  const auto [lo, hi] = extent();
  EXPECT_NEAR((lo + hi) / 2, 640, 4);
  label->alignment = TextAlign::Natural;  // a right-to-left line starts on the right
  EXPECT_NEAR(extent().second, 940, 4);
  label->set_text("Garage");
  EXPECT_NEAR(extent().first, 340, 4);
}

TEST_F(Widgets, SpriteNameReadsBackAsSetEvenWithoutSuchASprite) {
  auto atlas = SpriteAtlas::pack({{"Star", solid(8, 8, 255, 235, 4)}, {"StarLocked", solid(8, 8, 90, 90, 90)}});
  Sprite* marker = add_widget<Sprite>(ui.parent(), "Level2", {0, 0});
  marker->atlas = atlas;
  marker->set_sprite_name("StarLocked");
  EXPECT_EQ(marker->sprite_name(), "StarLocked");
  marker->set_sprite_name("Star");
  EXPECT_EQ(marker->sprite_name(), "Star");
  EXPECT_EQ(draw().quads.size(), 1u);
  marker->set_sprite_name("JeepAlpha03");  // not in this atlas: kept, drawn as nothing
  EXPECT_EQ(marker->sprite_name(), "JeepAlpha03");
  EXPECT_TRUE(draw().quads.empty());
}

TEST_F(Widgets, SpriteDrawsItsAtlasRegionTintedByItsColour) {
  auto atlas = SpriteAtlas::pack({{"A", solid(10, 4, 255, 0, 0)}, {"B", solid(6, 6, 0, 255, 0)}});
  const Rect* b = atlas->find("B");
  ASSERT_NE(b, nullptr);
  // The region holds the picture's pixels (the texture's rows run from the bottom).
  const Texture2D& tex = *atlas->texture();
  const Color px = tex.get_pixel(static_cast<int>(b->x) + 2, tex.height() - 1 - (static_cast<int>(b->y) + 2));
  EXPECT_EQ(px, Color(0, 1, 0, 1));
  Sprite* s = add_widget<Sprite>(ui.parent(), "S", {0, 0});
  s->atlas = atlas;
  s->set_sprite_name("B");
  s->color = {1, 235 / 255.0f, 4 / 255.0f, 0.5f};
  const RecordingCanvas c = draw();
  ASSERT_EQ(c.quads.size(), 1u);
  EXPECT_EQ(c.quads[0].texture, atlas->texture().get());
  EXPECT_EQ(c.quads[0].color, s->color);
  // The quad's uvs cover exactly the region.
  const float u0 = b->x / tex.width(), u1 = (b->x + b->width) / tex.width();
  EXPECT_FLOAT_EQ(c.quads[0].uv[0].x, u0);
  EXPECT_FLOAT_EQ(c.quads[0].uv[1].x, u1);
}

struct FillCase {
  FillMethod method;
  float amount;
  float covered;  // expected share of the sprite's area drawn
};

class SpriteFill : public testing::TestWithParam<FillCase> {};

TEST_P(SpriteFill, DrawsTheFilledShareOfTheSprite) {
  Engine engine;
  UiRootParts ui = make_ui_root(engine, {1280, 720});
  Sprite* s = add_widget<Sprite>(ui.parent(), "LoadingWheel", {0, 0});
  s->size = {100, 100};  // square: a radial fill's angle share is its area share at each eighth
  s->fill_method = GetParam().method;
  s->set_fill_amount(GetParam().amount);
  RecordingCanvas canvas;
  ui.camera->draw(canvas, {1280, 720});
  float drawn = 0;
  for (const auto& q : canvas.quads) drawn += area(q);
  EXPECT_NEAR(drawn / (100 * 100), GetParam().covered, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpriteFill,
    testing::Values(FillCase{FillMethod::None, 0.3f, 1.0f},  // no fill method: all of it
                    FillCase{FillMethod::Horizontal, 0.4f, 0.4f}, FillCase{FillMethod::Horizontal, 0.0f, 0.0f},
                    FillCase{FillMethod::Vertical, 0.1f, 0.1f}, FillCase{FillMethod::Radial360, 0.125f, 0.125f},
                    FillCase{FillMethod::Radial360, 0.5f, 0.5f}, FillCase{FillMethod::Radial360, 0.875f, 0.875f},
                    FillCase{FillMethod::Radial360, 1.0f, 1.0f}));

TEST_F(Widgets, FillAmountIsClampedAndReadsBack) {
  Sprite* bar = add_widget<Sprite>(ui.parent(), "LevelProgressSprite", {0, 0});
  EXPECT_EQ(bar->fill_amount(), 1.0f);
  bar->set_fill_amount(0.4f);
  EXPECT_FLOAT_EQ(bar->fill_amount(), 0.4f);
  bar->set_fill_amount(1.5f);
  EXPECT_EQ(bar->fill_amount(), 1.0f);
  bar->set_fill_amount(-2);
  EXPECT_EQ(bar->fill_amount(), 0.0f);
  bar->set_fill_amount(NAN);
  EXPECT_EQ(bar->fill_amount(), 0.0f);
}

TEST_F(Widgets, HorizontalFillKeepsItsLeftEdge) {
  Sprite* s = add_widget<Sprite>(ui.parent(), "S", {0, 0});
  s->size = {100, 20};
  s->fill_method = FillMethod::Horizontal;
  s->set_fill_amount(0.25f);
  RecordingCanvas c = draw();
  ASSERT_EQ(c.quads.size(), 1u);
  EXPECT_FLOAT_EQ(c.quads[0].corners[0].x, 590);
  EXPECT_FLOAT_EQ(c.quads[0].corners[1].x, 615);
  s->invert_fill = true;
  c = draw();
  EXPECT_FLOAT_EQ(c.quads[0].corners[1].x, 690);
}

TEST_F(Widgets, AlphaAndPanelFadesReachTheDrawnColour) {
  Panel* panel = add_widget<Panel>(ui.parent(), "Panel", {0, 0});
  Sprite* s = add_widget<Sprite>(panel->transform(), "Marker", {0, 0});
  s->set_alpha(0.5f);
  EXPECT_EQ(s->alpha(), 0.5f);
  panel->group_alpha = 0.5f;
  RecordingCanvas c = draw();
  ASSERT_EQ(c.quads.size(), 1u);  // the panel has no background
  EXPECT_FLOAT_EQ(c.quads[0].color.a, 0.25f);
  panel->hide();
  EXPECT_TRUE(draw().quads.empty());
}

class InputFields : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    field = add_widget<InputField>(ui.parent(), "registerUsername", {0, 0});
  }
  void focus() {
    ui.camera->process({0, PointerPhase::Began, {640, 360}}, {1280, 720});
    ui.camera->process({0, PointerPhase::Ended, {640, 360}}, {1280, 720});
  }
  InputField* field = nullptr;
};

TEST_F(InputFields, TakeTypedTextOnlyWhileFocused) {
  ScriptedInput input;
  InputSourceScope scope(input);
  input.text = "lost";
  engine.step(1 / 60.0f);
  EXPECT_EQ(field->text(), "");  // typed with nothing focused
  input.touch(0, PointerPhase::Began, {640, 360});
  input.touch(0, PointerPhase::Ended, {640, 360});
  engine.step(1 / 60.0f);
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(ui.camera->selected(), field);
  input.text = "Sam";
  engine.step(1 / 60.0f);
  EXPECT_EQ(field->text(), "Sam");
  field->receive_text("i\b\bmy");  // backspaces remove characters, not bytes
  EXPECT_EQ(field->text(), "Samy");
  field->receive_text("\xD8\xB3\b");  // an Arabic letter and its backspace
  EXPECT_EQ(field->text(), "Samy");
  // A press elsewhere takes the focus away.
  ui.camera->process({0, PointerPhase::Began, {10, 10}}, {1280, 720});
  EXPECT_FALSE(field->focused());
}

TEST_F(InputFields, ReturnSubmitsAndLetsGoOfTheFocus) {
  std::string submitted;
  field->add_on_submit([&](const std::string& t) { submitted = t; });
  focus();
  field->receive_text("dune\nbrawl");
  EXPECT_EQ(submitted, "dune");
  EXPECT_EQ(field->text(), "dune");
  EXPECT_FALSE(field->focused());
}

TEST_F(InputFields, MaxLengthCountsCharacters) {
  field->max_length = 3;
  focus();
  field->receive_text("سلام");
  EXPECT_EQ(field->text(), "سلا");
  field->set_text("abcdef");
  EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFields, PasswordDrawsOneDotPerCharacterAndKeepsTheText) {
  field->password = true;
  field->placeholder = "Password";
  EXPECT_EQ(field->drawn_text(), "Password");
  field->set_text("s3cr\xC3\xA9t");  // six characters, seven bytes
  EXPECT_EQ(field->text(), "s3cr\xC3\xA9t");
  std::string dots;
  for (int i = 0; i < 6; ++i) dots += "\u2022";
  EXPECT_EQ(field->drawn_text(), dots);
}

TEST_F(Widgets, SliderFollowsThePointerInSteps) {
  Slider* slider = add_widget<Slider>(ui.parent(), "Volume", {0, 0});
  slider->size = {400, 30};  // x 440..840 at 1280x720
  std::vector<float> seen;
  slider->add_on_change([&](float v) { seen.push_back(v); });
  const Vec2 screen{1280, 720};
  ui.camera->process({0, PointerPhase::Began, {540, 360}}, screen);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  ui.camera->process({0, PointerPhase::Moved, {2000, 360}}, screen);  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ui.camera->process({0, PointerPhase::Ended, {2000, 360}}, screen);
  slider->steps = 5;                                                 // 0, 0.25, 0.5, 0.75, 1
  ui.camera->process({0, PointerPhase::Began, {700, 360}}, screen);  // 0.65 -> 0.75
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 0.75f}));
}

TEST_F(Widgets, ProgressBarClampsAndFillsItsShare) {
  ProgressBar* bar = add_widget<ProgressBar>(ui.parent(), "Bar", {0, 0});
  bar->size = {200, 20};
  bar->set_value(2);
  EXPECT_EQ(bar->value(), 1.0f);
  bar->set_value(0.3f);
  const RecordingCanvas c = draw();
  ASSERT_EQ(c.quads.size(), 2u);  // background, then the filled part
  EXPECT_NEAR(area(c.quads[1]), 0.3f * 200 * 20, 0.5f);
  EXPECT_FALSE(bar->raycast_target);  // a progress bar does not take the pointer
}

}  // namespace
}  // namespace engine::ui
