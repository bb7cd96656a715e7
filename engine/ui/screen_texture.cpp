/*
 * Places textures and texts at a fraction of the screen plus a pixel offset, and draws them in the
 * GUI pass. Positions are worked out with y up, which hit tests use directly; drawing flips them
 * to the canvas's y down at the last step.
 */
#include "engine/ui/screen_texture.hpp"

#include <algorithm>

#include "engine/text/text_service.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui {

Rect ScreenTexture::screen_rect(Vec2 screen) const {
  const Vec3 p = transform().position();
  // At position (0.5, 0.5) on an 800 x 600 screen, an inset of (-50, -20, 100, 40) gives (350,
  // 280, 100, 40).
  return {p.x * screen.x + pixel_inset.x, p.y * screen.y + pixel_inset.y, pixel_inset.width, pixel_inset.height};
}

Rect ScreenTexture::screen_rect() const { return screen_rect(InputFeed::screen_size()); }

bool ScreenTexture::hit_test(Vec2 point, Vec2 screen) const {
  return is_active_and_enabled() && screen_rect(screen).contains(point);
}

bool ScreenTexture::hit_test(Vec2 point) const { return hit_test(point, InputFeed::screen_size()); }

void ScreenTexture::on_gui() {
  if (!texture) return;
  const Vec2 screen = InputFeed::screen_size();
  // Doubling stops at 1, so 0.25 becomes 0.5 while 0.5 and 0.75 both become 1.
  const Color c{std::min(1.0f, color.r * 2), std::min(1.0f, color.g * 2), std::min(1.0f, color.b * 2),
                std::min(1.0f, color.a * 2)};
  if (c.a <= 0) return;
  Canvas::current().draw_texture(*texture, flip_y(screen_rect(screen), screen.y), c);
}

Vec2 ScreenText::anchor_point(Vec2 screen) const {
  const Vec3 p = transform().position();
  return {p.x * screen.x + pixel_offset.x, p.y * screen.y + pixel_offset.y};
}

void ScreenText::on_gui() {
  if (text.empty() || color.a <= 0) return;
  const Vec2 screen = InputFeed::screen_size();
  const Vec2 at = anchor_point(screen);
  text::TextService& service = text::TextService::shared();
  auto layout = service.layout(text, font_size);
  // The anchor is the top-left corner; right and centre alignment move the text to its left.
  float a = align_factor(alignment);
  // A negative factor leaves the side to the text: right if its first line runs right to left,
  // otherwise left, also when there are no lines.
  if (a < 0) a = !layout->lines.empty() && layout->lines.front().rtl ? 1.0f : 0.0f;
  const float x = at.x - layout->width * a;
  Canvas::current().draw_text(service, *layout, {x, screen.y - at.y}, 1.0f, color, a, layout->width);
}

}  // namespace engine::ui
