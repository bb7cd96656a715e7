/*
 * Paints the older scenes' pictures pixel by pixel in memory. A picture starts as a transparent
 * image from `blank`, takes shapes from `rect`, `disc`, `line` and `rounded`, and usually leaves
 * through `texture`. Those four shapes write through `blend`, which clips and composites, so
 * drawing order is layering order: what comes later covers what came before. Coordinates are
 * pixels from the top-left corner, with y growing downward. No state is kept between calls, so
 * calling a function twice paints twice.
 */
#include "game/scenes/detail/older_art.hpp"

#include <algorithm>
#include <cmath>

namespace game::scenes::older_art {

namespace {

using engine::Color;
using engine::Image;

// The width is widened to size_t before the multiplication, so the byte count is not computed in
// int.
Image blank(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return img;
}

// Blends `c` over the pixel by `c.a`; y from the top.
void blend(Image& img, int x, int y, Color c) {
  // Clipping here lets the shape loops run past the borders, as `disc` and `line` do with their
  // margins.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || c.a <= 0) return;
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  const float a = std::clamp(c.a, 0.0f, 1.0f), old_a = p[3] / 255.0f;
  const float out_a = a + old_a * (1 - a);
  auto mix = [&](std::uint8_t& ch, float v) {
    const float old = ch / 255.0f;
    // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha. White at
    // alpha 0.5 over opaque black gives 0.5 / 1, stored as 128; over an empty pixel old_a is 0 and
    // the new colour comes out unchanged, without a dark fringe.
    const float r = out_a > 0 ? (std::clamp(v, 0.0f, 1.0f) * a + old * old_a * (1 - a)) / out_a : 0;
    ch = static_cast<std::uint8_t>(std::lround(r * 255));
  };
  mix(p[0], c.r);
  mix(p[1], c.g);
  mix(p[2], c.b);
  p[3] = static_cast<std::uint8_t>(std::lround(out_a * 255));
}

// The start is cut down and the end rounded up, with no soft edge, so a partly covered pixel is
// painted in full: rows 7.5 to 17.5 become 7 through 17, eleven rows.
void rect(Image& img, float x0, float y0, float x1, float y1, Color c) {
  for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) blend(img, x, y, c);
}

// A filled disc (inner 0) or a ring, with a soft one-pixel edge.
void disc(Image& img, float cx, float cy, float r, Color c, float inner = 0) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Coverage falls off over the last pixel of the radius: with r = 46 it is 1 at distance 45,
      // 0.5 at 45.5 and 0 from 46 on.
      float a = std::clamp(r - d, 0.0f, 1.0f);
      if (inner > 0) a *= std::clamp(d - inner, 0.0f, 1.0f);
      if (a > 0) blend(img, x, y, {c.r, c.g, c.b, c.a * a});
    }
}

// Shades pixels by their distance to the nearest point of the segment, which rounds both ends, so
// strokes that share an end point join without a notch.
void line(Image& img, float ax, float ay, float bx, float by, float width, Color c) {
  const int x0 = static_cast<int>(std::min(ax, bx) - width - 1), x1 = static_cast<int>(std::max(ax, bx) + width + 1);
  const int y0 = static_cast<int>(std::min(ay, by) - width - 1), y1 = static_cast<int>(std::max(ay, by) + width + 1);
  // The floor keeps the division by len2 finite when both ends coincide; the result is then a
  // round dot.
  const float vx = bx - ax, vy = by - ay, len2 = std::max(vx * vx + vy * vy, 1e-6f);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / len2, 0.0f, 1.0f);
      const float d = std::hypot(px - (ax + t * vx), py - (ay + t * vy));
      const float a = std::clamp(width / 2 + 0.5f - d, 0.0f, 1.0f);
      if (a > 0) blend(img, x, y, {c.r, c.g, c.b, c.a * a});
    }
}

// Measures the distance to the rectangle shrunk by r, so the corners curve while the sides stay
// straight. The rectangle must be at least 2 * r wide and high, or the bounds given to std::clamp
// cross.
void rounded(Image& img, float x0, float y0, float x1, float y1, float r, Color c) {
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
      const float cx = std::clamp(x + 0.5f, x0 + r, x1 - r), cy = std::clamp(y + 0.5f, y0 + r, y1 - r);
      const float a = std::clamp(r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f, 0.0f, 1.0f);
      if (a > 0) blend(img, x, y, {c.r, c.g, c.b, c.a * a});
    }
}

TexturePtr texture(const Image& img) {
  auto t = engine::Texture2D::from_image(img);
  // Clamping keeps filtered samples at a border from picking up the opposite edge.
  t->wrap_mode = engine::WrapMode::Clamp;
  return t;
}

// `horizon` is a fraction of the height measured from the top, and must be above zero because the
// sky gradient divides by it.
void dunes(Image& img, float horizon) {
  const int w = img.width, h = img.height;
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(h);
    rect(img, 0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y + 1),
         Color::lerp({0.16f, 0.10f, 0.28f, 1}, {0.98f, 0.55f, 0.25f, 1}, std::min(1.0f, t / horizon)));
  }
  // Painted after the sky and before the sand. In a 512-row picture with horizon 0.6 the centre is
  // near row 246 and the radius about 46.
  disc(img, w * 0.72f, h * horizon * 0.8f, h * 0.09f, {1, 0.85f, 0.45f, 1});
  for (int layer = 0; layer < 3; ++layer) {
    const Color sand = Color::lerp({0.78f, 0.52f, 0.28f, 1}, {0.50f, 0.30f, 0.15f, 1}, layer / 2.0f);
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) / static_cast<float>(w);
      const float top = h * (horizon + 0.08f * layer) + h * 0.05f * std::sin(fx * (5.0f + layer * 2.3f) + layer * 1.7f);
      // The column runs down to the bottom edge, so a nearer, darker layer covers the lower part
      // of the one behind it.
      rect(img, static_cast<float>(x), top, static_cast<float>(x + 1), static_cast<float>(h), sand);
    }
  }
}

}  // namespace

TexturePtr splash() {
  Image img = blank(1024, 512);
  dunes(img, 0.6f);
  return texture(img);
}

std::vector<TexturePtr> jeep_frames() {
  std::vector<TexturePtr> frames;
  for (int f = 0; f < 4; ++f) {
    Image img = blank(128, 64);
    // Odd frames lift the body 1.5 pixels while the wheels stay at row 46, so the body seems to
    // bob on them.
    const float bounce = (f % 2) ? 1.5f : 0;
    rounded(img, 14, 18 - bounce, 114, 42 - bounce, 6, {0.95f, 0.75f, 0.15f, 1});
    rounded(img, 40, 6 - bounce, 88, 22 - bounce, 4, {0.95f, 0.75f, 0.15f, 1});
    rect(img, 46, 9 - bounce, 82, 19 - bounce, {0.35f, 0.55f, 0.75f, 1});
    for (float cx : {34.0f, 94.0f}) {
      disc(img, cx, 46, 15, {0.1f, 0.1f, 0.1f, 1});
      disc(img, cx, 46, 7, {0.75f, 0.75f, 0.78f, 1});
      const float a = static_cast<float>(f) * 3.14159265f / 8;  // a spoke a quarter turn of 90 degrees
      line(img, cx - 12 * std::cos(a), 46 - 12 * std::sin(a), cx + 12 * std::cos(a), 46 + 12 * std::sin(a), 3,
           {0.45f, 0.45f, 0.48f, 1});
    }
    frames.push_back(texture(img));
  }
  return frames;
}

TexturePtr backdrop(Color top, Color bottom) {
  Image img = blank(8, 128);
  // Dividing by 127 rather than 128 makes the first row exactly `top` and the last exactly
  // `bottom`.
  for (int y = 0; y < 128; ++y)
    rect(img, 0, static_cast<float>(y), 8, static_cast<float>(y + 1), Color::lerp(top, bottom, y / 127.0f));
  return texture(img);
}

TexturePtr vignette() {
  Image img = blank(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float dx = (x + 0.5f) / 64 - 1, dy = (y + 0.5f) / 64 - 1;
      // Taking the larger axis gives a rectangular frame, and the 0.9 weakens its sides: alpha
      // reaches about 0.83 at the top and bottom edges but about 0.55 at the left and right.
      const float d = std::max(std::abs(dx) * 0.9f, std::abs(dy));
      blend(img, x, y, {0.12f, 0.07f, 0.03f, std::clamp((d - 0.7f) / 0.3f, 0.0f, 1.0f) * 0.85f});
    }
  return texture(img);
}

TexturePtr arrow(bool right) {
  Image img = blank(96, 96);
  disc(img, 48, 48, 46, {0.05f, 0.05f, 0.08f, 0.75f});
  disc(img, 48, 48, 46, {1, 0.92f, 0.02f, 1}, 40);
  // The sign mirrors the chevron about x = 48: its tip is at 62 for right and 34 for left.
  const float s = right ? 1.0f : -1.0f;
  line(img, 48 - 14 * s, 24, 48 + 14 * s, 48, 12, {1, 0.92f, 0.02f, 1});
  line(img, 48 + 14 * s, 48, 48 - 14 * s, 72, 12, {1, 0.92f, 0.02f, 1});
  return texture(img);
}

TexturePtr plate(Color c) {
  Image img = blank(192, 72);
  // The rim is 0.4 of the body colour and stays opaque whatever alpha `c` has.
  rounded(img, 0, 0, 192, 72, 20, {c.r * 0.4f, c.g * 0.4f, c.b * 0.4f, 1});
  rounded(img, 4, 4, 188, 68, 17, c);
  rounded(img, 10, 8, 182, 30, 10, {1, 1, 1, 0.22f});
  return texture(img);
}

TexturePtr owned_badge() {
  Image img = blank(96, 96);
  disc(img, 48, 48, 46, {0.05f, 0.3f, 0.05f, 1});
  disc(img, 48, 48, 41, {0.25f, 0.8f, 0.25f, 1});
  line(img, 28, 50, 42, 64, 10, Color::white());
  line(img, 42, 64, 70, 32, 10, Color::white());
  return texture(img);
}

std::vector<TexturePtr> stats(int count) {
  std::vector<TexturePtr> out;
  for (int i = 0; i < count; ++i) {
    Image img = blank(200, 120);
    rounded(img, 0, 0, 200, 120, 12, {0, 0, 0, 0.6f});
    const Color bar_colors[] = {{0.95f, 0.3f, 0.2f, 1}, {1, 0.75f, 0.1f, 1}, {0.3f, 0.8f, 0.3f, 1}, {0.3f, 0.6f, 1, 1}};
    for (int b = 0; b < 4; ++b) {
      const float y = 14 + b * 26.0f;
      rect(img, 14, y, 186, y + 16, {1, 1, 1, 0.15f});
      // Each truck a little better than the one before, each bar in its own way.
      const float share = std::clamp(0.25f + 0.07f * i + 0.05f * ((i + b) % 3), 0.1f, 1.0f);
      // The fill covers part of the 172-pixel track. Card 0 has 0.25 for bar 0, which is 43
      // pixels; card 9 has 0.98 for bar 2.
      rect(img, 14, y, 14 + 172 * share, y + 16, bar_colors[b]);
    }
    out.push_back(texture(img));
  }
  return out;
}

TexturePtr dial_frame(bool hi_res) {
  // Multiplying each measurement by `s` keeps the layout the same at both sizes, so one picture
  // can stand in for the other.
  const int s = hi_res ? 2 : 1;
  Image img = blank(256 * s, 128 * s);
  rounded(img, 0, 0, 256.0f * s, 128.0f * s, 24.0f * s, {0.08f, 0.08f, 0.1f, 0.85f});
  rounded(img, 4.0f * s, 4.0f * s, 252.0f * s, 124.0f * s, 20.0f * s, {0.9f, 0.35f, 0.1f, 0.35f});
  return texture(img);
}

TexturePtr dial(Color c, bool hi_res) {
  const int s = hi_res ? 2 : 1;
  const float r = 56.0f * s, mid = 60.0f * s;
  Image img = blank(120 * s, 120 * s);
  disc(img, mid, mid, r, {0.02f, 0.02f, 0.03f, 1});
  disc(img, mid, mid, r, c, r - 5.0f * s);
  for (int k = 0; k <= 8; ++k) {
    // Nine ticks span 270 degrees. As y grows downward, -225 is at the lower left, k = 4 gives -90
    // at the top and k = 8 gives 45 at the lower right.
    const float a = (-225 + k * 33.75f) * 3.14159265f / 180;
    line(img, mid + std::cos(a) * (r - 14 * s), mid + std::sin(a) * (r - 14 * s), mid + std::cos(a) * (r - 6 * s),
         mid + std::sin(a) * (r - 6 * s), 3.0f * s, Color::white());
  }
  // The needle is part of the picture at a fixed angle, pointing to the upper right.
  line(img, mid, mid, mid + (r - 18 * s) * std::cos(-0.8f), mid + (r - 18 * s) * std::sin(-0.8f), 4.0f * s, c);
  disc(img, mid, mid, 7.0f * s, Color::white());
  return texture(img);
}

TexturePtr glow_ring() {
  Image img = blank(128, 128);
  // The faint rings shrink faster outside than inside, so they pile up in the middle: at radius 43
  // eight overlap, for an alpha of about 0.49, against one at radius 60.
  for (int k = 0; k < 12; ++k) disc(img, 64, 64, 62 - k * 2.0f, {1, 0.85f, 0.2f, 0.08f}, 44 - k * 1.0f);
  return texture(img);
}

TexturePtr star() {
  Image img = blank(128, 128);
  for (int k = 0; k < 5; ++k) {
    // Starting at -90 degrees points the first arm upward; the others follow at 72-degree steps.
    const float a = k * 2 * 3.14159265f / 5 - 3.14159265f / 2;
    line(img, 64, 64, 64 + 58 * std::cos(a), 64 + 58 * std::sin(a), 16, {1, 0.85f, 0.1f, 1});
  }
  disc(img, 64, 64, 22, {1, 0.95f, 0.5f, 1});
  return texture(img);
}

std::shared_ptr<engine::ui::SpriteAtlas> shop_atlas() {
  Image yes = blank(96, 96), no = blank(96, 96);
  // Both tiles share their size, corner radius and five-pixel rim, so swapping one for the other
  // shifts nothing on the screen.
  rounded(yes, 0, 0, 96, 96, 18, {0.05f, 0.3f, 0.05f, 1});
  rounded(yes, 5, 5, 91, 91, 14, {0.25f, 0.75f, 0.25f, 1});
  line(yes, 26, 50, 42, 66, 11, Color::white());
  line(yes, 42, 66, 72, 30, 11, Color::white());
  rounded(no, 0, 0, 96, 96, 18, {0.12f, 0.12f, 0.15f, 1});
  rounded(no, 5, 5, 91, 91, 14, {0.32f, 0.32f, 0.38f, 1});
  disc(no, 52, 54, 18, {1, 0.92f, 0.02f, 0.7f}, 13);
  return engine::ui::SpriteAtlas::pack({{"StoreUpgradeYesHiRes", yes}, {"StoreUpgradeNo", no}});
}

}  // namespace game::scenes::older_art
