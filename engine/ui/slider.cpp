/*
 * Keeps a value from 0 to 1, draws it as a partly filled bar, and lets a slider set it from the
 * pointer. Pointer input goes through set_value(), so dragging and code changes notify handlers
 * alike.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void ProgressBar::set_value(float v) {
  v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  // A handler may add another handler, which could reallocate the list during the loop, so a copy
  // is walked.
  const auto copy = change_;
  for (const auto& f : copy) f(v);
}

void ProgressBar::draw(const DrawContext& ctx) {
  const Rect r = gui_rect(ctx);
  const Color c = final_color(ctx);
  Color bg = background;
  bg.a *= inherited_alpha(ctx);
  if (bg.a > 0) ctx.canvas.fill_rect(r, bg);
  if (value_ > 0) ctx.canvas.fill_rect({r.x, r.y, r.width * value_, r.height}, c);
}

void Slider::set_from(const PointerInfo& p) {
  const Rect r = screen_rect(p.screen);
  if (r.width <= 0) return;
  float v = std::clamp((p.position.x - r.x) / r.width, 0.0f, 1.0f);
  // With 5 steps, 0.6 * 4 = 2.4 rounds to 2, giving 2 / 4 = 0.5.
  if (steps >= 2) v = std::round(v * static_cast<float>(steps - 1)) / static_cast<float>(steps - 1);
  set_value(v);
}

void Slider::pointer_down(const PointerInfo& p) { set_from(p); }
void Slider::drag(const PointerInfo& p) { set_from(p); }

void Slider::draw(const DrawContext& ctx) {
  ProgressBar::draw(ctx);
  const Rect r = gui_rect(ctx);
  const float w = std::max(r.height * 0.6f, 6.0f);
  Color t = thumb_color;
  t.a *= inherited_alpha(ctx);
  ctx.canvas.fill_rect({r.x + r.width * value_ - w * 0.5f, r.y - r.height * 0.25f, w, r.height * 1.5f}, t);
}

}  // namespace engine::ui
