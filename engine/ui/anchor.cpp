/*
 * Turns an anchor into a fraction of a rectangle, then into a side per axis, then into an offset
 * from the centre. Screen positions add half the screen to that offset, with the margin first
 * scaled from virtual to screen pixels.
 */
#include "engine/ui/anchor.hpp"

#include <algorithm>

namespace engine::ui {

float fit_scale(Vec2 screen, Vec2 reference) {
  // A reference side of zero or less counts as ratio 1, which avoids dividing by zero.
  const float sx = reference.x > 0 ? screen.x / reference.x : 1;
  const float sy = reference.y > 0 ? screen.y / reference.y : 1;
  return std::min(sx, sy);
}

Vec2 anchor_fraction(Anchor a) {
  switch (a) {
    case Anchor::TopLeft:
      return {0, 1};
    case Anchor::Top:
      return {0.5f, 1};
    case Anchor::TopRight:
      return {1, 1};
    case Anchor::Left:
      return {0, 0.5f};
    case Anchor::Right:
      return {1, 0.5f};
    case Anchor::BottomLeft:
      return {0, 0};
    case Anchor::Bottom:
      return {0.5f, 0};
    case Anchor::BottomRight:
      return {1, 0};
    case Anchor::Center:
    case Anchor::None:
      break;
  }
  return {0.5f, 0.5f};
}

Vec2 anchor_offset(Anchor a, Vec2 size, float margin) {
  const Vec2 f = anchor_fraction(a);
  // -1, 0 or 1 per axis: which edge (if any) the anchor names.
  const Vec2 side{f.x * 2 - 1, f.y * 2 - 1};
  // TopRight of 1280x720 with margin 24 gives (616, 336); on an axis with side 0 the margin drops
  // out.
  return {side.x * (size.x * 0.5f - margin), side.y * (size.y * 0.5f - margin)};
}

Vec2 screen_anchor(Anchor a, Vec2 screen, float margin, Vec2 reference) {
  return screen * 0.5f + anchor_offset(a, screen, margin * fit_scale(screen, reference));
}

}  // namespace engine::ui
