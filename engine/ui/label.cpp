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
      return -1.0f;
    case TextAlign::Left:
      break;
  }
  return 0.0f;
}

std::string Label::text() const { return key_.empty() ? text_ : TextTable::shared().get(key_); }

void Label::set_text(std::string_view text) {
  key_.clear();
  text_ = std::string(text);
}

void Label::set_key(std::string_view key) { key_ = std::string(key); }

std::optional<text::ArabicForm> Label::form_in_use() const {
  if (arabic_form) return arabic_form;
  if (!key_.empty() && TextTable::shared().arabic()) return text::ArabicForm::Default;
  return std::nullopt;
}

std::string Label::drawn_text() const {
  const std::optional<text::ArabicForm> form = form_in_use();
  if (!form) return text();
  shaped_.set_form(*form);
  shaped_.set(text());
  return shaped_.display();
}

Vec2 Label::text_size() const {
  auto layout = text::TextService::shared().layout(drawn_text(), font_size, wrap ? size.x : 0, line_spacing, bold);
  return {layout->width, layout->height};
}

void Label::draw_backing(const DrawContext& ctx, const Rect& r, float text_width, float align) const {
  Color c = backing;
  c.a *= inherited_alpha();
  if (c.a <= 0) return;
  const float w = std::min(r.width, text_width + 2 * backing_padding.x * ctx.scale);
  ctx.canvas.fill_rect({r.x + (r.width - w) * align, r.y, w, r.height}, c);
}

void Label::draw(const DrawContext& ctx) {
  const std::string shown = drawn_text();
  if (shown.empty()) return;
  text::TextService& service = text::TextService::shared();
  auto layout = service.layout(shown, font_size, wrap ? size.x : 0, line_spacing, bold);
  Rect r = gui_rect(ctx);
  const float align = align_factor(alignment);
  if (backing.a > 0) {
    // Natural alignment: the side of the first line's direction.
    const float side = align >= 0 ? align : !layout->lines.empty() && layout->lines.front().rtl ? 1.0f : 0.0f;
    draw_backing(ctx, r, layout->width * ctx.scale, side);
    // The text keeps the padding from the side it is aligned to, inside the box.
    if (side != 0.5f) {
      const float pad = backing_padding.x * ctx.scale;
      r.x += side == 0 ? pad : -pad;
    }
  }
  const Vec2 origin{r.x, r.y + (r.height - layout->height * ctx.scale) * 0.5f};
  const Color fill = final_color();
  if (effect != TextEffect::None && effect_color.a > 0) {
    Color shade = effect_color;
    shade.a *= fill.a;
    const float d = effect_size * ctx.scale;
    if (effect == TextEffect::Shadow) {
      ctx.canvas.draw_text(service, *layout, origin + Vec2(d, d), ctx.scale, shade, align, r.width);
    } else {
      // Copies around a circle of the outline's radius: 8 for a thin outline, 16 once gaps
      // between them would show.
      const int n = d > 2.5f ? 16 : 8;
      for (int i = 0; i < n; ++i) {
        const float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(n);
        ctx.canvas.draw_text(service, *layout, origin + Vec2(std::cos(a), std::sin(a)) * d, ctx.scale, shade, align,
                             r.width);
      }
    }
  }
  ctx.canvas.draw_text(service, *layout, origin, ctx.scale, fill, align, r.width);
}

}  // namespace engine::ui
