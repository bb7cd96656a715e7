/*
 * Draws a label through a chain of caches: shown text, layout, glyph quads and recorded canvas
 * quads. Each stage compares a stored record of its inputs with the present values and is remade
 * only when they differ; a new shown text or layout also grows a version number that later stages
 * hold in their own records. A new property that affects drawing must therefore join the record of
 * the stage that uses it, or the label keeps its old picture.
 */
#include "engine/ui/label.hpp"

#include <cmath>

#include "engine/text/text_service.hpp"
#include "engine/ui/text_table.hpp"

namespace engine::ui {

float align_factor(TextAlign a) {
  switch (a) {
    case TextAlign::Center:
      return 0.5f;
    case TextAlign::Right:
      return 1.0f;
    case TextAlign::Natural:
      // A mark, not a position: code that multiplies a free width by the factor must first turn it
      // into 0 or 1.
      return -1.0f;
    case TextAlign::Left:
      break;
  }
  return 0.0f;
}

std::string Label::text() const { return key_.empty() ? text_ : TextTable::shared().get(key_); }

void Label::set_text(std::string_view text) {
  // Screens set their texts every frame: the same text again changes nothing.
  if (key_.empty() && text_ == text) return;
  key_.clear();
  text_ = std::string(text);
  ++text_version_;
}

void Label::set_key(std::string_view key) {
  if (key_ == key) return;
  // The plain text is kept beneath the key, so setting an empty key shows it again.
  key_ = std::string(key);
  ++text_version_;
}

std::optional<text::ArabicForm> Label::form_in_use() const {
  if (arabic_form) return arabic_form;
  if (!key_.empty() && TextTable::shared().arabic()) return text::ArabicForm::Default;
  return std::nullopt;
}

const std::string& Label::shown() const {
  // A keyed label follows the table; its language also decides the form.
  const ShownFrom from{text_version_, key_.empty() ? 0u : TextTable::shared().revision(), arabic_form};
  if (shown_from_ == from) return shown_;
  std::string next;
  if (const std::optional<text::ArabicForm> form = form_in_use()) {
    shaped_.set_form(*form);
    shaped_.set(text());
    next = shaped_.display();
  } else {
    next = text();
  }
  // The version grows only when the result differs, so a new table revision with the same entry
  // keeps the layout and the quads.
  if (!shown_from_ || next != shown_) {
    shown_ = std::move(next);
    ++shown_version_;
  }
  shown_from_ = from;
  return shown_;
}

std::string Label::drawn_text() const { return shown(); }

const text::TextLayout& Label::shown_layout() const {
  const std::string& s = shown();
  // Without wrapping the width is recorded as 0, so resizing such a label does not lay it out
  // again.
  const LayoutFrom from{shown_version_, font_size, wrap ? size.x : 0, line_spacing, bold};
  if (!layout_ || layout_from_ != from) {
    layout_ = text::TextService::shared().layout(s, from.size, from.max_width, from.line_spacing, from.bold);
    layout_from_ = from;
    ++layout_version_;
  }
  return *layout_;
}

Vec2 Label::text_size() const {
  const text::TextLayout& layout = shown_layout();
  return {layout.width, layout.height};
}

void Label::draw_backing(const DrawContext& ctx, const Rect& r, float text_width, float align, float inherited) const {
  Color c = backing;
  c.a *= inherited;
  if (c.a <= 0) return;
  const float w = std::min(r.width, text_width + 2 * backing_padding.x * ctx.scale);
  // The box hugs the text but stays within the rectangle: text 100 wide with padding 12 at scale 1
  // gives 124, and centred in 200 it starts 38 in.
  ctx.canvas.fill_rect({r.x + (r.width - w) * align, r.y, w, r.height}, c);
}

void Label::draw(const DrawContext& ctx) {
  if (shown().empty()) return;
  // Must run before the record below is filled, because it may raise the layout version that goes
  // into it.
  const text::TextLayout& layout = shown_layout();
  const float inherited = inherited_alpha(ctx);
  Color fill = color;
  fill.a *= inherited;  // final_color()
  const DrawnFrom from{.layout_version = layout_version_,
                       .atlas_generation = text::TextService::shared().atlas().generation(),
                       .rect = gui_rect(ctx),
                       .scale = ctx.scale,
                       .alignment = alignment,
                       .fill = fill,
                       .backing = backing,
                       .inherited_alpha = inherited,
                       .backing_padding = backing_padding,
                       .effect = effect,
                       .effect_color = effect_color,
                       .effect_size = effect_size,
                       .matrix = ctx.canvas.matrix,
                       .layer = ctx.canvas.layer};
  if (drawn_from_ != from) {
    recorded_.clear();
    recorded_.matrix = ctx.canvas.matrix;
    recorded_.layer = ctx.canvas.layer;
    record({recorded_, ctx.root, ctx.screen, ctx.scale}, layout, from.rect, fill, inherited);
    drawn_from_ = from;
  }
  ctx.canvas.submit_recorded(recorded_);
}

void Label::record(const DrawContext& ctx, const text::TextLayout& layout, Rect r, Color fill, float inherited) {
  text::TextService& service = text::TextService::shared();
  const float align = align_factor(alignment);
  // The atlas generation is read before the quads are made, so if making them changes it, the next
  // draw makes them again.
  const GlyphsFrom glyphs_from{layout_version_, service.atlas().generation(), ctx.scale, align, r.width};
  if (glyphs_from_ != glyphs_from) {
    glyphs_.clear();
    service.quads(layout, ctx.scale, align, r.width, glyphs_);
    glyphs_from_ = glyphs_from;
  }
  if (backing.a > 0) {
    // Natural alignment: the side of the first line's direction.
    const float side = align >= 0 ? align : !layout.lines.empty() && layout.lines.front().rtl ? 1.0f : 0.0f;
    draw_backing(ctx, r, layout.width * ctx.scale, side, inherited);
    // The text keeps the padding from the side it is aligned to, inside the box.
    if (side != 0.5f) {
      const float pad = backing_padding.x * ctx.scale;
      // Only the origin shifts; the width stays, since the glyphs are already aligned within it.
      // Centred text needs no shift, as its box has padding on both sides.
      r.x += side == 0 ? pad : -pad;
    }
  }
  const Vec2 origin{r.x, r.y + (r.height - layout.height * ctx.scale) * 0.5f};
  if (effect != TextEffect::None && effect_color.a > 0) {
    Color shade = effect_color;
    // The fill's alpha already includes the inherited one, so the effect fades with the text: 0.9
    // times 0.5 gives 0.45.
    shade.a *= fill.a;
    const float d = effect_size * ctx.scale;
    if (effect == TextEffect::Shadow) {
      ctx.canvas.draw_glyphs(glyphs_, origin + Vec2(d, d), shade);
    } else {
      // Copies around a circle of the outline's radius: 8 for a thin outline, 16 once gaps
      // between them would show.
      const int n = d > 2.5f ? 16 : 8;
      for (int i = 0; i < n; ++i) {
        const float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(n);
        ctx.canvas.draw_glyphs(glyphs_, origin + Vec2(std::cos(a), std::sin(a)) * d, shade);
      }
    }
  }
  // Drawn last, so the text covers its backing and effect.
  ctx.canvas.draw_glyphs(glyphs_, origin, fill);
}

}  // namespace engine::ui
