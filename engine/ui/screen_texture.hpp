// The older screens' pieces: a screen texture (a texture placed at a point given as a fraction of
// the screen, sized and offset by a pixel inset, tinted by a colour whose alpha the fades drive)
// and a screen text (a text at such a point, moved by a pixel offset). Both take the point from
// their object's position: x and y as fractions of the screen's width and height from the
// bottom-left corner. Each draws itself in the GUI pass.
//
// A screen texture's colour is doubled when drawn: grey 0.5 shows the texture as it is and alpha
// 0.5 is fully opaque, which is why the older fades run between alpha 0 and 0.5.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::ui {

class ScreenTexture final : public Behaviour {
 public:
  std::shared_ptr<Texture> texture;
  Color color{0.5f, 0.5f, 0.5f, 0.5f};
  // Pixels, bottom-left origin and y up, relative to the object's point on the screen.
  Rect pixel_inset{0, 0, 0, 0};

  // Where it is drawn, bottom-left screen pixels.
  Rect screen_rect(Vec2 screen) const;
  Rect screen_rect() const;
  // Whether a screen point (bottom-left pixels) falls inside it; false while it is not drawn.
  bool hit_test(Vec2 point, Vec2 screen) const;
  bool hit_test(Vec2 point) const;

  void on_gui() override;
};

class ScreenText final : public Behaviour {
 public:
  std::string text;
  Vec2 pixel_offset{0, 0};  // pixels, y up
  Color color = Color::white();
  float font_size = 16;  // pixels
  TextAlign alignment = TextAlign::Left;

  // The text's top-left corner (as drawn), bottom-left screen pixels.
  Vec2 anchor_point(Vec2 screen) const;
  void on_gui() override;
};

}  // namespace engine::ui
