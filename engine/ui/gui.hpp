// The immediate-mode GUI, for components that draw in their on_gui(): textures stretched into
// rectangles, labels, boxes and buttons that report a click, all in screen pixels with the origin
// at the top-left corner (as the older screens lay them out), through the GUI matrix.
//
// A button reports a click in the frame a finger (or the mouse) is lifted inside its rectangle
// after it came down inside it. Points are compared after undoing the GUI matrix, so a rotated
// button is hit where it is drawn. The matrix is identity at the start of every GUI pass.
#pragma once

#include <string_view>

#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"

namespace engine::ui::gui {

struct Style {
  float font_size = 18;  // pixels
  Color text_color = Color::white();
  TextAlign alignment = TextAlign::Left;
  bool wrap = true;
  Color box_color{0, 0, 0, 0.5f};
  Color button_color{0.25f, 0.25f, 0.25f, 0.85f};
  Color button_pressed_color{0.45f, 0.45f, 0.45f, 0.9f};
};

// The tint of everything drawn after it; it stays as set, so a caller restores it after use.
Color color();
void set_color(Color c);

Mat3x2 matrix();
void set_matrix(const Mat3x2& m);
// matrix = rotation about `pivot` (top-left pixels) x matrix.
void rotate_around_pivot(float degrees, Vec2 pivot);

void draw_texture(const Rect& r, const Texture& texture);
void box(const Rect& r, const Style& style = {});
void label(const Rect& r, std::string_view text, const Style& style = {});
bool button(const Rect& r, std::string_view text, const Style& style = {});
bool button(const Rect& r, const Texture& texture);

// The rectangle contains the pointer position (top-left pixels), the GUI matrix undone.
bool contains(const Rect& r, Vec2 top_left_point);
// Where the pointers are this frame: the last position of the first finger down, top-left
// pixels; false when no finger is down.
bool pointer_position(Vec2& out);

}  // namespace engine::ui::gui
