/*
 * Paints small RGBA pictures in code and packs them, by name, into one sprite atlas. A picture
 * starts fully transparent; shapes are functions giving a signed distance in pixels, which becomes
 * edge coverage and is blended over what is already there. The order of the fill calls is
 * therefore the stacking order, back to front. The atlas builder adds the clear borders last, so
 * the painters work in unpadded coordinates.
 */
#include "game/scenes/detail/career_art.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/texture.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Image;
constexpr float kPi = 3.14159265f;

Image blank(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return img;
}

// Blends `c` over the pixel with coverage `cover` (0..1).
void blend(Image& img, int x, int y, Color c, float cover) {
  // Shapes may reach past the picture; what falls outside is dropped here, before the index is
  // formed.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
  if (a <= 0) return;
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  const float da = p[3] / 255.0f;
  const float out_a = a + da * (1 - a);
  auto mix = [&](int i, float s) {
    const float d = p[i] / 255.0f;
    // Dividing by the resulting alpha keeps the stored colour unmultiplied: over a clear pixel it
    // is exactly the source colour, so soft edges get no dark fringe. White at 0.5 over opaque
    // black gives 0.5, stored as 128.
    const float v = out_a > 0 ? (s * a + d * da * (1 - a)) / out_a : 0;
    p[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
  };
  mix(0, c.r);
  mix(1, c.g);
  mix(2, c.b);
  p[3] = static_cast<std::uint8_t>(out_a * 255 + 0.5f);
}

// Fills every pixel whose signed distance (negative inside) is below 0, smoothed over a pixel.
void fill(Image& img, Color c, const std::function<float(float, float)>& distance) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Sampled at the pixel's centre. A distance of -0.5 or less covers it fully, 0 covers half
      // and 0.5 or more nothing.
      const float d = distance(x + 0.5f, y + 0.5f);
      blend(img, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// The larger of the two axis distances, so subtracting n from the result moves each side out by n.
float box(float x, float y, float x0, float y0, float x1, float y1) {
  const float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
  return std::max(dx, dy);
}

// A five-pointed star: inside when the point's radius is below the star's edge at its angle.
float star(float x, float y, float cx, float cy, float outer, float inner) {
  const float dx = x - cx, dy = cy - y;
  const float r = std::hypot(dx, dy);
  float t = std::atan2(dx, dy);  // from straight up
  const float sector = 2 * kPi / 5;
  // The absolute value mirrors left onto right and the remainder folds the five points into one 72
  // degree sector, so a single edge formula serves them all.
  t = std::fmod(std::fabs(t), sector);
  const float f = std::fabs(t / (sector / 2) - 1);  // 1 at a tip, 0 between two
  // Squaring f bends the edges inward. With radii 38 and 17, 18 degrees off a tip gives f = 0.5
  // and an edge at 17 + 21 * 0.25 = 22.25.
  const float edge = inner + (outer - inner) * f * f;
  return r - edge;
}

Image star_picture(Color body, Color rim, bool locked) {
  const int s = 96;
  Image img = blank(s, s);
  fill(img, rim, [](float x, float y) { return star(x, y, 48, 51, 46, 22); });
  fill(img, body, [](float x, float y) { return star(x, y, 48, 51, 38, 17); });
  // The maximum of two distances is their overlap: only the part of the star above y = 46 is
  // lightened.
  fill(img, {1, 1, 1, 0.35f}, [](float x, float y) { return std::max(star(x, y, 48, 51, 38, 17), y - 46); });
  if (locked) {
    const Color dark{0.12f, 0.12f, 0.14f, 1};
    // Taking the maximum with a negated circle cuts it out, leaving a ring between radii 7 and 12.
    // The box drawn next starts at y = 52, the ring's centre, and hides its lower half, so this
    // order matters.
    fill(img, dark, [](float x, float y) { return std::max(circle(x, y, 48, 52, 12), -circle(x, y, 48, 52, 7)); });
    fill(img, dark, [](float x, float y) { return box(x, y, 33, 54, 63, 78) - 2; });
    fill(img, {0.85f, 0.75f, 0.3f, 1}, [](float x, float y) { return circle(x, y, 48, 64, 4); });
  }
  return img;
}

// A skyline of towers on a disc of sand, in the city's colour.
Image city_picture(Color sky, Color towers, int seed) {
  const int w = 160, h = 110;
  Image img = blank(w, h);
  fill(img, {0.1f, 0.08f, 0.06f, 0.9f}, [](float x, float y) { return box(x, y, 12, 12, 148, 98) - 10; });
  fill(img, sky, [](float x, float y) { return box(x, y, 16, 16, 144, 94) - 8; });
  for (int i = 0; i < 7; ++i) {
    const float x0 = 16 + i * 19.0f;
    // A repeatable spread of roof lines from 30 to 74: i = 2 with seed 1 gives 97 % 45 = 7, so the
    // top is 37.
    const float top = 30 + static_cast<float>((i * 37 + seed * 23) % 45);
    fill(img, towers, [x0, top](float x, float y) { return box(x, y, x0, top, x0 + 14, 96); });
    // Stopping before 90 ends the last window above the tower's foot at 96. A top of 37 gets five,
    // starting at 43, 53, 63, 73 and 83.
    for (float wy = top + 6; wy < 90; wy += 10)
      fill(img, {1, 0.9f, 0.5f, 0.8f}, [x0, wy](float x, float y) { return box(x, y, x0 + 4, wy, x0 + 9, wy + 4); });
  }
  return img;
}

// An arena ring seen from above: a track oval with a crowd rim, in the arena's colour.
Image arena_picture(Color rim, Color floor) {
  const int w = 160, h = 110;
  Image img = blank(w, h);
  auto oval = [](float x, float y, float rx, float ry) {
    const float nx = (x - 80) / rx, ny = (y - 55) / ry;
    // Scaling by the smaller radius makes this true pixels along the short axis only; along the
    // long one it reads low, so edges are softer there.
    return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx, ry);
  };
  fill(img, {0.1f, 0.08f, 0.06f, 0.9f}, [&](float x, float y) { return oval(x, y, 78, 53); });
  fill(img, rim, [&](float x, float y) { return oval(x, y, 72, 48); });
  fill(img, floor, [&](float x, float y) { return oval(x, y, 56, 34); });
  // The absolute value turns the oval into an outline, 3 pixels thick at top and bottom and nearly
  // 6 at the sides.
  fill(img, {1, 1, 1, 0.85f}, [&](float x, float y) { return std::fabs(oval(x, y, 42, 22)) - 1.5f; });
  return img;
}

// The map: a sand desert with dune bands, a dark rim and a dotted road.
Image map_picture() {
  const int w = 440, h = 220;
  Image img = blank(w, h);
  fill(img, {0.25f, 0.15f, 0.07f, 1}, [](float x, float y) { return box(x, y, 13, 13, 427, 207) - 12; });
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = box(x + 0.5f, y + 0.5f, 17, 17, 423, 203) - 10;
      // Coverage is already zero here, so skipping saves the sines without changing the picture.
      if (d > 0.5f) continue;
      // The inner sine bends the bands, and dune stays within 0 to 1; the 0.7 below stops the
      // blend short of the full dark sand.
      const float dune = 0.5f + 0.5f * std::sin(x * 0.045f + std::sin(y * 0.07f) * 2.2f + y * 0.11f);
      const Color sand = Color::lerp({0.93f, 0.78f, 0.5f, 1}, {0.8f, 0.6f, 0.34f, 1}, dune * 0.7f);
      blend(img, x, y, sand, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  return img;
}

// Painted from the outside in, each smaller shape covering the middle of the last.
Image burst_picture() {
  const int s = 128;
  Image img = blank(s, s);
  fill(img, {1, 0.55f, 0.1f, 0.9f}, [](float x, float y) { return star(x, y, 64, 64, 62, 30); });
  fill(img, {1, 0.9f, 0.3f, 1}, [](float x, float y) { return star(x, y, 64, 64, 40, 20); });
  fill(img, {1, 1, 0.9f, 1}, [](float x, float y) { return circle(x, y, 64, 64, 12); });
  return img;
}

// A mode tile: a rounded face in the mode's colour with a light band at the top.
Image tile(Color top, Color bottom) {
  const int w = 128, h = 160, r = 20;
  Image img = blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Insetting by r and growing by r again brings the face exactly to the picture's edges.
      const float d = box(x + 0.5f, y + 0.5f, r, r, w - r, h - r) - r;
      if (d > 0.5f) continue;
      Color c = Color::lerp(top, bottom, static_cast<float>(y) / (h - 1));
      // Pixel centres lie at -0.5, -1.5 and so on, so this darkens the outer four pixels into a
      // frame.
      if (d > -4) c = Color(c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1);
      blend(img, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  return img;
}

// The picture inside a clear border, so a scaled-down sprite never samples its neighbour in the
// atlas along its edges.
Image padded(const Image& in, int border = 4) {
  // A 96 by 96 star becomes 104 by 104, its rows copied whole to an offset of border pixels both
  // ways.
  Image out = blank(in.width + 2 * border, in.height + 2 * border);
  for (int y = 0; y < in.height; ++y)
    std::copy_n(&in.rgba[static_cast<std::size_t>(y) * in.width * 4], static_cast<std::size_t>(in.width) * 4,
                &out.rgba[(static_cast<std::size_t>(y + border) * out.width + border) * 4]);
  return out;
}

}  // namespace

// The strings are the sprites' names in the atlas. The nature cities reuse seeds 1 to 3, so they
// share the skylines of the first three cities and differ only in colour.
std::shared_ptr<engine::ui::SpriteAtlas> career_atlas() {
  std::vector<std::pair<std::string, Image>> pictures = {
      {"Star", star_picture({1, 235 / 255.0f, 4 / 255.0f, 1}, {0.55f, 0.3f, 0.02f, 1}, false)},
      {"StarLocked", star_picture({0.55f, 0.55f, 0.58f, 1}, {0.2f, 0.2f, 0.22f, 1}, true)},
      {"City01", city_picture({0.95f, 0.6f, 0.3f, 1}, {0.35f, 0.2f, 0.15f, 1}, 1)},
      {"City02", city_picture({0.55f, 0.75f, 0.95f, 1}, {0.2f, 0.25f, 0.4f, 1}, 2)},
      {"City03", city_picture({0.6f, 0.4f, 0.75f, 1}, {0.2f, 0.12f, 0.3f, 1}, 3)},
      {"Arena01", arena_picture({0.85f, 0.2f, 0.15f, 1}, {0.6f, 0.45f, 0.3f, 1})},
      {"Arena02", arena_picture({0.2f, 0.45f, 0.85f, 1}, {0.55f, 0.5f, 0.4f, 1})},
      {"Arena03", arena_picture({0.2f, 0.7f, 0.3f, 1}, {0.65f, 0.5f, 0.32f, 1})},
      {"EventCity01", arena_picture({0.95f, 0.75f, 0.2f, 1}, {0.45f, 0.42f, 0.4f, 1})},
      {"EventCity02", arena_picture({0.9f, 0.35f, 0.6f, 1}, {0.4f, 0.4f, 0.45f, 1})},
      {"EventCity03", arena_picture({0.3f, 0.8f, 0.85f, 1}, {0.42f, 0.38f, 0.36f, 1})},
      {"NatureRacingEventCity", city_picture({0.45f, 0.8f, 0.35f, 1}, {0.12f, 0.3f, 0.1f, 1}, 1)},
      {"NatureRacingEventCity02", city_picture({0.3f, 0.65f, 0.5f, 1}, {0.08f, 0.25f, 0.18f, 1}, 2)},
      {"NatureRacingEventCity03", city_picture({0.65f, 0.8f, 0.3f, 1}, {0.25f, 0.3f, 0.08f, 1}, 3)},
      {"Map", map_picture()},
      {"Burst", burst_picture()},
      {"ModeRacing", tile({0.35f, 0.6f, 0.95f, 1}, {0.08f, 0.22f, 0.55f, 1})},
      {"ModeJam", tile({1.0f, 0.5f, 0.3f, 1}, {0.7f, 0.18f, 0.06f, 1})},
      {"ModeFreeStyle", tile({0.75f, 0.45f, 0.95f, 1}, {0.35f, 0.12f, 0.55f, 1})},
      {"ModeStunts", tile({0.45f, 0.85f, 0.35f, 1}, {0.12f, 0.45f, 0.1f, 1})},
  };
  for (auto& [name, picture] : pictures) picture = padded(picture);
  return engine::ui::SpriteAtlas::pack(pictures, 1024);
}

}  // namespace game::scenes
