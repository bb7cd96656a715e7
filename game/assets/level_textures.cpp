/*
 * Paints the level textures pixel by pixel, except for grass, dirt and snow, which give noise()
 * two colours and name the result. No random state is kept between calls: crowd_picture() and
 * stars() derive their choices from hash() of the seed and an index, shifting the result for
 * different traits, so equal arguments give equal pictures. Shapes are painted over one another in
 * call order, and fill_rect() and fill_disc() clip them at the picture's edges.
 */
#include "game/assets/level_textures.hpp"

#include <algorithm>
#include <cmath>

namespace game::assets {
namespace {

// Overflow is part of the mixing and is defined for unsigned types. The last shift folds high bits
// into the low ones, which the callers' remainders depend on.
std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 374761393u + b * 668265263u + c * 2246822519u + 0x9e3779b9u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Reads the low 16 bits; 0xffff gives exactly 1, so the upper end is included.
float unit(std::uint32_t h) { return static_cast<float>(h & 0xffffu) / 65535.0f; }

// Shirt colours of a crowd: bright and varied, as a stand looks from afar.
Color shirt(std::uint32_t h) {
  static const Color kShirts[] = {{0.85f, 0.15f, 0.12f, 1}, {0.1f, 0.35f, 0.8f, 1},   {0.95f, 0.8f, 0.1f, 1},
                                  {0.15f, 0.6f, 0.25f, 1},  {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1},
                                  {0.9f, 0.45f, 0.1f, 1},   {0.55f, 0.2f, 0.65f, 1}};
  return kShirts[h % 8];
}

// The caller passes h >> 5, so this reads bits 5 and 6 while shirt() reads bits 0 to 2, and the
// two colours vary apart. The divisor must equal the table's length.
Color skin(std::uint32_t h) {
  static const Color kSkins[] = {
      {0.96f, 0.8f, 0.66f, 1}, {0.82f, 0.62f, 0.45f, 1}, {0.6f, 0.42f, 0.28f, 1}, {0.4f, 0.27f, 0.18f, 1}};
  return kSkins[h % 4];
}

// x1 and y1 are exclusive. A rectangle partly outside is cut to the picture; one wholly outside or
// inverted draws nothing.
void fill_rect(engine::Texture2D& t, int x0, int y0, int x1, int y1, Color c) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(t.width(), x1);
  y1 = std::min(t.height(), y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) t.set_pixel(x, y, c);
}

// The rim is included: r = 1 colours five pixels, a plus sign.
void fill_disc(engine::Texture2D& t, int cx, int cy, int r, Color c) {
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if (x >= 0 && y >= 0 && x < t.width() && y < t.height() && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
        t.set_pixel(x, y, c);
}

}  // namespace

TexturePtr crowd_picture(int pose, std::uint32_t seed, int width, int height) {
  auto t = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, Color(0, 0, 0, 0), false);
  // Rows from the back (top of the picture) to the front; pixel rows run from the bottom.
  constexpr int kRows = 2;
  // The height is split into two and a half rows, the half leaving room for the back row's heads
  // and arms. A height of 64 gives 128 / 5 = 25.
  const int row_h = height * 2 / (2 * kRows + 1);
  const int pitch = std::max(6, width / 9);
  // The back row comes first so that the front row covers it. It is shifted by half a pitch, 7
  // pixels at width 128, so its heads show between those in front.
  for (int row = kRows - 1; row >= 0; --row) {
    const int base = row * row_h;  // the row's shoulders
    const int offset = (row % 2) * pitch / 2;
    for (int i = 0, x = offset; x < width + pitch; ++i, x += pitch) {
      // The pose is left out of the hash, so a person keeps shirt, face and height from picture to
      // picture while the arms and flag change.
      const std::uint32_t h = hash(seed, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(i));
      const Color body = shirt(h);
      const Color face = skin(h >> 5);
      const int w = pitch - pitch / 5;
      // Gives 0 to 2, and 3 only when unit() returns exactly 1. Body and head are raised by the
      // same amount and stay joined.
      const int jitter = static_cast<int>(unit(h >> 9) * 3);
      fill_rect(*t, x - w / 2, base, x + w / 2, base + row_h - 3 + jitter, body);
      const int head_y = base + row_h + jitter;
      fill_disc(*t, x, head_y, std::max(2, w / 3), face);
      // Arms up in some poses: who cheers changes with the pose, so switching pictures moves them.
      const bool cheering = ((h >> 12) + static_cast<std::uint32_t>(pose)) % 3 == 0;
      // About a third of the people cheer in a pose: with h >> 12 equal to 5, the sum divides by 3
      // at pose 1 but not at pose 0.
      if (cheering) {
        const int arm = std::max(1, w / 5);
        fill_rect(*t, x - w / 2 - arm, base + row_h / 2, x - w / 2, head_y + w / 2 + 2, face);
        if ((h >> 15) % 2 == 0) fill_rect(*t, x + w / 2, base + row_h / 2, x + w / 2 + arm, head_y + w / 2 + 2, face);
        // Now and then a flag.
        if ((h >> 17) % 5 == 0)
          fill_rect(*t, x + w / 2, head_y + w / 2, x + w / 2 + w, head_y + w / 2 + w / 2 + 2, shirt(h >> 20));
      }
    }
  }
  // The stand's rail in front of the first row.
  fill_rect(*t, 0, 0, width, std::max(2, row_h / 4), Color(0.25f, 0.25f, 0.28f, 1));
  t->name = "crowd";  // repeats along a stand
  t->apply();
  return t;
}

TexturePtr grass(int size, std::uint32_t seed) {
  auto t = noise(size, 12, Color(0.22f, 0.42f, 0.14f), Color(0.42f, 0.62f, 0.22f), seed);
  t->name = "grass";
  return t;
}

TexturePtr dirt(int size, std::uint32_t seed) {
  auto t = noise(size, 10, Color(0.36f, 0.25f, 0.16f), Color(0.58f, 0.43f, 0.28f), seed);
  t->name = "dirt";
  return t;
}

TexturePtr snow(int size, std::uint32_t seed) {
  auto t = noise(size, 8, Color(0.78f, 0.82f, 0.9f), Color(0.97f, 0.98f, 1.0f), seed);
  t->name = "snow";
  return t;
}

TexturePtr stars(int size, std::uint32_t seed) {
  auto t = std::make_shared<engine::Texture2D>(size, size, engine::TextureFormat::RGBA32, Color(0, 0, 0, 0), false);
  // One star for every 180 pixels: 364 at size 256, none below size 14.
  const int count = size * size / 180;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t h = hash(seed, static_cast<std::uint32_t>(i), 7);
    const int x = static_cast<int>(h % static_cast<std::uint32_t>(size));
    const int y = static_cast<int>((h >> 12) % static_cast<std::uint32_t>(size));
    const float b = 0.5f + 0.5f * unit(h >> 3);
    // Brightness runs from 0.5 to 1, and dim stars lean slightly to blue: b = 0.5 gives a blue of
    // 0.525.
    t->set_pixel(x, y, Color(b, b, b * 0.95f + 0.05f, 1));
    if ((h >> 24) % 9 == 0) fill_disc(*t, x, y, 1, Color(b, b, b, 0.8f));
  }
  t->name = "stars";
  t->apply();
  return t;
}

TexturePtr stripes(Color a, Color b, int size, int bands) {
  auto t = std::make_shared<engine::Texture2D>(size, size);
  // A stripe's width along x, 64 / (2 * 4) = 8 by default. The inner max keeps bands = 0 from
  // dividing by zero, the outer one keeps the width at 1 or more when many bands are asked for.
  // The pattern tiles without a seam only when size is a multiple of 2 * band.
  const int band = std::max(1, size / std::max(1, 2 * bands));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->set_pixel(x, y, (((x + y) / band) % 2) ? b : a);
  t->name = "stripes";
  t->apply();
  return t;
}

}  // namespace game::assets
