// The pointer events the UI kits are fed with: one finger (or the mouse as finger 0) beginning,
// moving, ending or being cancelled, at a position in screen pixels with the origin at the
// bottom-left corner and y up, as the input service reports touches. The kits are state machines
// over these events, so tests drive them with explicit sequences and the frame loop drives them
// from the input service (engine/ui/input_feed.hpp).
#pragma once

#include "engine/core/math.hpp"

namespace engine::ui {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerEvent {
  int finger = 0;
  PointerPhase phase = PointerPhase::Began;
  Vec2 position{0};  // pixels, bottom-left origin, y up
  double time = 0;   // seconds (real time), for speeds
};

// A rectangle: x, y of its lower-left corner and its size. In bottom-left screen space unless a
// function says otherwise (the immediate-mode GUI uses top-left pixel rectangles).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float x_max() const { return x + width; }
  float y_max() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the low side, excluded on the high side, so two rectangles that share an
  // edge never both contain a point on it.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// A rectangle between the two conventions: top-left-origin y flipped into bottom-left-origin y.
inline Rect flip_y(const Rect& r, float screen_height) {
  return {r.x, screen_height - r.y - r.height, r.width, r.height};
}

}  // namespace engine::ui
