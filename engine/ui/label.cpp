#include "engine/ui/label.hpp"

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
  auto layout = text::TextService::shared().layout(drawn_text(), font_size, wrap ? size.x : 0, line_spacing);
  return {layout->width, layout->height};
}

void Label::draw(const DrawContext& ctx) {
  const std::string shown = drawn_text();
  if (shown.empty()) return;
  text::TextService& service = text::TextService::shared();
  auto layout = service.layout(shown, font_size, wrap ? size.x : 0, line_spacing);
  const Rect r = gui_rect(ctx);
  const Vec2 origin{r.x, r.y + (r.height - layout->height * ctx.scale) * 0.5f};
  ctx.canvas.draw_text(service, *layout, origin, ctx.scale, final_color(), align_factor(alignment), r.width);
}

}  // namespace engine::ui
