// How every screen of the game fits every phone shape: layouts are made on one reference canvas
// (1280x720 virtual pixels) that is scaled by the smaller of width/1280 and height/720, so the
// whole canvas is always in view (a 5:3 screen shows more height, a 20:9 one more width), and
// what belongs to an edge or a corner is placed from that edge or corner of the screen, a safe
// margin in (rounded corners, camera cut-outs, a thumb's reach). The widget kit and the touch
// controls share these rules.
#pragma once

#include "engine/core/math.hpp"

namespace engine::ui {

enum class Anchor { None, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

inline constexpr Vec2 kReferenceCanvas{1280, 720};  // virtual pixels
inline constexpr float kSafeMargin = 24;            // virtual pixels in from an anchored edge

// Screen pixels per virtual pixel: the smaller of the two ratios, so the reference fits whole.
float fit_scale(Vec2 screen, Vec2 reference = kReferenceCanvas);

// The point of a rectangle an anchor names, 0..1 from its bottom-left corner: TopRight is (1, 1),
// Top (0.5, 1); None and Center are the middle. A widget anchored to a corner uses it as its pivot.
Vec2 anchor_fraction(Anchor a);

// The anchor's point of an area of `size` centred on the origin (y up), `margin` in from each edge
// the anchor names (Top: from the top edge only; Center and None: the origin). Any unit.
Vec2 anchor_offset(Anchor a, Vec2 size, float margin);

// The anchor's point of a screen in bottom-left screen pixels, the margin (virtual pixels) scaled
// with the canvas.
Vec2 screen_anchor(Anchor a, Vec2 screen, float margin = kSafeMargin, Vec2 reference = kReferenceCanvas);

}  // namespace engine::ui
