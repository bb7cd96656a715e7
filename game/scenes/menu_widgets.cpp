/*
 * Draws the menu's button faces and icons pixel by pixel, packs them into one atlas under short
 * names, and builds the panels, labels, buttons and check marks that the menu code puts together.
 * Widgets pick their picture by name, so a face name passed to add_button() has to match an entry
 * in menu_atlas(). Every call of menu_atlas() draws and packs again, so a caller should fetch it
 * once and share the pointer. Button captions go through add_keyed_label() and add_label(), which
 * gives all text the same bold outlined look.
 */
#include "game/scenes/detail/menu_widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.hpp"
#include "engine/ui/text_table.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Image;
namespace ui = engine::ui;

// All bytes start at zero, so a pixel that is never drawn stays fully transparent. The painters
// below rely on this when they skip the pixels outside their shape.
Image blank(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return img;
}

void put(Image& img, int x, int y, Color c) {
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
  p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
  p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
  p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
}

// A rounded face with a vertical gradient, a light top edge and a darker rim.
Image face(Color top, Color bottom) {
  const int w = 240, h = 80, r = 22;
  Image img = blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The nearest point of an inner rectangle, x 22 to 217 and y 22 to 57. The distance to it is
      // 0 in the middle and grows toward the border: pixel (0, 0) is about 31 away, beyond the
      // radius of 22, and stays clear, which rounds the corner.
      const int cx = std::clamp(x, r, w - 1 - r), cy = std::clamp(y, r, h - 1 - r);
      const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
      if (d > r) continue;
      Color c = Color::lerp(top, bottom, static_cast<float>(y) / (h - 1));
      if (d > r - 4) c = Color(c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1);
      // Softens the outline: a distance of 21.5 or less is opaque, 22 gives half.
      c.a = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
      put(img, x, y, c);
    }
  return img;
}

// A thick tick on a clear ground.
Image tick() {
  const int s = 64;
  Image img = blank(s, s);
  // Distance from a point to a line segment. Clamping t to 0..1 keeps the nearest point between
  // the ends, which rounds the stroke's tips. The ends must differ, or the division is by zero.
  auto dist = [](float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
  };
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // Two strokes meet at (26, 50), the tick's low point, as rows count downward.
      const float d = std::min(dist(x, y, 10, 34, 26, 50), dist(x, y, 26, 50, 54, 14));
      const float a = std::clamp(7.5f - d, 0.0f, 1.0f);
      const float edge = std::clamp(10.5f - d, 0.0f, 1.0f);
      // Here a only chooses the colour. At distance 7 the pixel is solid green, at 8 solid dark
      // green, and at 10 the dark border is half clear.
      if (edge > 0) put(img, x, y, a > 0 ? Color(0.35f, 1, 0.35f, 1) : Color(0, 0.15f, 0, edge));
    }
  return img;
}

Image disc(Color c) {
  const int s = 64;
  Image img = blank(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // The centre is 31.5 because the pixels run from 0 to 63.
      const float d = std::hypot(x - 31.5f, y - 31.5f);
      const float a = std::clamp(31.5f - d, 0.0f, 1.0f);
      if (a > 0) put(img, x, y, {c.r, c.g, c.b, a});
    }
  return img;
}

// A coin: a disc of `c` with a darker rim and a lighter centre ring.
Image coin(Color c) {
  const int s = 64;
  Image img = blank(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float d = std::hypot(x - 31.5f, y - 31.5f);
      const float a = std::clamp(31.5f - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      // The ring's factor can push a channel past 1, as 0.95 * 1.25 does, and put() cuts it back.
      float k = d > 26 ? 0.55f : (d > 18 && d < 21 ? 1.25f : 1.0f);
      put(img, x, y, {c.r * k, c.g * k, c.b * k, a});
    }
  return img;
}

// A wooden crate: planks with dark seams and a cross brace.
Image crate() {
  const int s = 96;
  Image img = blank(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const bool rim = x < 7 || x > s - 8 || y < 7 || y > s - 8;
      // Rows 22, 44, 66 and 88 show as seams; row 0 is one too, but the rim covers it.
      const bool seam = y % 22 == 0;
      const bool brace = std::abs(x - y) < 6 || std::abs(x - (s - 1 - y)) < 6;
      Color c(0.62f, 0.40f, 0.18f, 1);
      // Later tests win: the rim covers the brace, and a seam cuts across the brace but not the
      // rim.
      if (brace) c = Color(0.50f, 0.31f, 0.12f, 1);
      if (rim) c = Color(0.40f, 0.24f, 0.09f, 1);
      if (seam && !rim) c = Color(0.25f, 0.14f, 0.05f, 1);
      put(img, x, y, c);
    }
  return img;
}

}  // namespace

std::shared_ptr<ui::SpriteAtlas> menu_atlas() {
  return ui::SpriteAtlas::pack({
      {"Green", face({0.40f, 0.80f, 0.30f, 1}, {0.12f, 0.42f, 0.10f, 1})},
      {"Orange", face({1.00f, 0.68f, 0.20f, 1}, {0.78f, 0.34f, 0.04f, 1})},
      {"Blue", face({0.30f, 0.58f, 0.95f, 1}, {0.08f, 0.24f, 0.60f, 1})},
      {"Grey", face({0.62f, 0.62f, 0.66f, 1}, {0.32f, 0.32f, 0.36f, 1})},
      {"Dark", face({0.20f, 0.20f, 0.24f, 0.92f}, {0.08f, 0.08f, 0.10f, 0.92f})},
      {"Check", tick()},
      {"Badge", disc({0.85f, 0.1f, 0.1f, 1})},
      {"Coin", coin({0.95f, 0.75f, 0.15f, 1})},
      {"Geez", coin({0.35f, 0.85f, 0.55f, 1})},
      {"Crate", crate()},
  });
}

void add_text(std::string_view key, std::string_view english, std::string_view arabic) {
  ui::TextTable::shared().add(key, english, arabic);
}

ui::Panel* add_panel(engine::Transform& parent, std::string name, Place place, Color background) {
  ui::Panel* p = ui::add_widget<ui::Panel>(parent, std::move(name), place.at);
  p->size = place.size;
  p->anchor = place.anchor;
  p->color = background;
  // A panel without a background is only a group: the pointer goes through it.
  p->raycast_target = background.a > 0;
  return p;
}

ui::Label* add_label(engine::Transform& parent, std::string name, Place place, float font_size, std::string_view text,
                     Color color) {
  ui::Label* l = ui::add_widget<ui::Label>(parent, std::move(name), place.at);
  l->size = place.size;
  l->anchor = place.anchor;
  l->font_size = font_size;
  l->color = color;
  // Readable over the showroom, the sand and the button faces alike.
  l->bold = true;
  l->effect = ui::TextEffect::Outline;
  l->effect_color = {0, 0, 0, 0.85f};
  l->effect_size = 2;
  l->set_text(text);
  return l;
}

ui::Label* add_keyed_label(engine::Transform& parent, std::string name, Place place, float font_size,
                           std::string_view key, Color color) {
  ui::Label* l = add_label(parent, std::move(name), place, font_size, "", color);
  l->set_key(key);
  return l;
}

ui::Button* add_button(engine::Transform& parent, std::string name, Place place, std::string_view key,
                       const std::shared_ptr<ui::SpriteAtlas>& atlas, const char* face_name, float font_size) {
  ui::Button* b = ui::add_widget<ui::Button>(parent, std::move(name), place.at);
  b->size = place.size;
  b->anchor = place.anchor;
  b->atlas = atlas;
  b->sprite_name = face_name;
  // The caption gets the button's full size. An empty key adds none.
  if (!key.empty()) add_keyed_label(b->transform(), "Caption", {{0, 0}, place.size}, font_size, key);
  return b;
}

ui::Sprite* add_check_mark(ui::Button& button, const std::shared_ptr<ui::SpriteAtlas>& atlas) {
  // On the top-right corner, clear of the caption whatever its language.
  const float s = button.size.y * 0.62f;
  ui::Sprite* mark = ui::add_widget<ui::Sprite>(button.transform(), "CheckMark",
                                                {button.size.x * 0.5f - s * 0.3f, button.size.y * 0.5f - s * 0.3f});
  mark->size = {s, s};
  mark->atlas = atlas;
  mark->set_sprite_name("Check");
  return mark;
}

}  // namespace game::scenes
