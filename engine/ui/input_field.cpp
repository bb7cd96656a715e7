/*
 * Applies typed characters to the field's text and draws the text with a caret at its end. Typing
 * and set_text() both edit whole code points, converting from UTF-8 and back, and store the new
 * text before they call changed(), so listeners read the finished value.
 */
#include "engine/ui/input_field.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/text/text_service.hpp"
#include "engine/text/utf8.hpp"

namespace engine::ui {

void InputField::set_text(std::string_view text) {
  std::u32string cps = text::utf8_to_utf32(text);
  // The cut comes before the comparison: with max_length 3, setting "abcd" over "abc" calls no
  // listener.
  if (max_length > 0 && cps.size() > static_cast<std::size_t>(max_length))
    cps.resize(static_cast<std::size_t>(max_length));
  std::string next = text::utf32_to_utf8(cps);
  if (next == text_) return;
  text_ = std::move(next);
  changed();
}

void InputField::changed() {
  // Walks a copy because a listener may add another. The text itself goes by reference, so if one
  // calls set_text(), those after it get the newer text.
  const auto copy = change_;
  for (const auto& f : copy) f(text_);
}

std::string InputField::drawn_text() const {
  if (text_.empty()) return placeholder;
  if (!password) return text_;
  std::string dots;
  const std::size_t n = text::utf8_to_utf32(text_).size();
  for (std::size_t i = 0; i < n; ++i) dots += kPasswordDot;
  return dots;
}

void InputField::receive_text(const std::string& utf8) {
  std::u32string cps = text::utf8_to_utf32(text_);
  bool edited = false, enter = false;
  for (char32_t c : text::utf8_to_utf32(utf8)) {
    if (c == U'\b') {
      if (!cps.empty()) {
        cps.pop_back();
        edited = true;
      }
    } else if (c == U'\n' || c == U'\r') {
      enter = true;
      break;                              // what follows a return belongs to no field
    } else if (c >= 0x20 && c != 0x7F) {  // other control characters are keys, not text
      if (max_length > 0 && cps.size() >= static_cast<std::size_t>(max_length)) continue;
      cps.push_back(c);
      edited = true;
    }
  }
  // One notification covers the whole batch, and it comes before any submit.
  if (edited) {
    text_ = text::utf32_to_utf8(cps);
    changed();
  }
  if (enter) {
    const auto copy = submit_;
    for (const auto& f : copy) f(text_);
    // The submit handlers have run and may have moved the focus, so it is released only if this
    // field still holds it.
    if (UICamera* cam = UICamera::find(); cam && cam->selected() == this) cam->select(nullptr);
  }
}

void InputField::draw(const DrawContext& ctx) {
  const Rect r = gui_rect(ctx);
  const Color bg = final_color(ctx);
  if (bg.a > 0) ctx.canvas.fill_rect(r, bg);
  const float pad = 8 * ctx.scale;
  const Rect inner{r.x + pad, r.y, std::max(0.0f, r.width - 2 * pad), r.height};
  text::TextService& service = text::TextService::shared();
  const std::string shown = drawn_text();
  auto layout = service.layout(shown, font_size, 0);
  Color tc = text_.empty() ? placeholder_color : text_color;
  tc.a *= inherited_alpha(ctx);
  const float top = inner.y + (inner.height - layout->height * ctx.scale) * 0.5f;
  if (!shown.empty())
    ctx.canvas.draw_text(service, *layout, {inner.x, top}, ctx.scale, tc, align_factor(alignment), inner.width);
  if (!focused_) return;
  // The caret blinks at the end of the text: the right end, or the left end of a right-to-left line.
  if (std::fmod(Time::real_time_since_startup(), 1.0f) >= 0.5f) return;
  // An empty field counts as 0 wide, so the caret ignores the placeholder's width.
  const float w = text_.empty() ? 0 : layout->width * ctx.scale;
  const bool rtl = !text_.empty() && !layout->lines.empty() && layout->lines.front().rtl;
  const float a = align_factor(alignment);
  // Centred text 80 wide in 200 starts 60 in, which puts a left-to-right caret at 140.
  const float line_x = inner.x + (inner.width - w) * (a < 0 ? (rtl ? 1.0f : 0.0f) : a);
  const float x = rtl ? line_x : line_x + w;
  const float h = font_size * 1.2f * ctx.scale;
  Color cc = text_color;
  cc.a *= inherited_alpha(ctx);
  ctx.canvas.fill_rect({x, r.y + (r.height - h) * 0.5f, std::max(1.0f, 2 * ctx.scale), h}, cc);
}

}  // namespace engine::ui
