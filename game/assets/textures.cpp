/*
 * Paints textures pixel by pixel from formulas. The noise hashes the points of a grid, blends
 * between them and adds up three layers; sand, asphalt and two of the car bodies are this noise in
 * other colours. A painted picture gets its pixels first and its `apply` last, with the filter or
 * wrap mode set in between where one is needed. Results depend on the arguments alone, so the same
 * size and seed give the same picture.
 */
#include "game/assets/textures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::assets {
namespace {

// A hash of lattice point (x, y) into 0..1, wrapping at `period` so the noise tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
  // The second remainder brings negative coordinates into range: with period 8, -1 gives -1, then
  // 7, then 7. The period must be above zero.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Only 24 bits are kept, as many as a float holds exactly, so the result reaches 1 but cannot
  // exceed it.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Flat at both ends, so neighbouring cells join without a visible crease.
float smooth(float t) { return t * t * (3 - 2 * t); }

// Blends the four corners of the cell around (u, v). In the last cell the right or upper corner
// wraps to point 0, which is what makes opposite edges of the picture match.
float value_noise(float u, float v, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
  const float fx = smooth(u - x0), fy = smooth(v - y0);
  const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
  const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

}  // namespace

TexturePtr solid(Color c, int size) {
  auto t = std::make_shared<engine::Texture2D>(size, size, engine::TextureFormat::RGBA32, c, false);
  t->name = "solid";
  return t;
}

TexturePtr checker(int size, int cells, Color a, Color b) {
  auto t = std::make_shared<engine::Texture2D>(size, size);
  // Both lower limits guard the divisions: zero cells count as one, and more cells than pixels
  // give squares of one pixel. The division drops the remainder, so `size` should be a multiple of
  // `cells` to get exactly that many.
  const int cell = std::max(1, size / std::max(1, cells));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->set_pixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
  t->filter_mode = engine::FilterMode::Point;
  t->name = "checker";
  t->apply();
  return t;
}

TexturePtr noise(int size, int scale, Color dark, Color light, std::uint32_t seed) {
  auto t = std::make_shared<engine::Texture2D>(size, size);
  scale = std::max(1, scale);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
      // Three octaves, each twice as fine and half as strong.
      float n = 0, w = 0.5f;
      int period = scale;
      for (int o = 0; o < 3; ++o) {
        // Coordinates and period grow together, so each octave still wraps at the picture's edge.
        // With scale 8 the grids are 8, 16 and 32 cells wide, each with its own seed.
        n += w * value_noise(u * period, v * period, period, seed + static_cast<std::uint32_t>(o));
        w *= 0.5f;
        period *= 2;
      }
      // The weights 0.5, 0.25 and 0.125 add up to 0.875; dividing by that restores the full 0..1
      // range between the two colours.
      t->set_pixel(x, y, Color::lerp(dark, light, n / 0.875f));
    }
  t->name = "noise";
  t->apply();
  return t;
}

TexturePtr sand(int size, std::uint32_t seed) {
  auto t = noise(size, 8, Color(0.74f, 0.6f, 0.4f), Color(0.93f, 0.82f, 0.6f), seed);
  t->name = "sand";
  return t;
}

TexturePtr asphalt(int size, std::uint32_t seed) {
  auto t = noise(size, 16, Color(0.18f, 0.18f, 0.2f), Color(0.32f, 0.32f, 0.34f), seed);
  t->name = "asphalt";
  return t;
}

TexturePtr gradient(int height, Color bottom, Color top) {
  auto t = std::make_shared<engine::Texture2D>(4, height, engine::TextureFormat::RGBA32, Color::white(), false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 4; ++x)
      t->set_pixel(x, y, Color::lerp(bottom, top, static_cast<float>(y) / std::max(1, height - 1)));
  // Without clamping, filtering at the top edge would blend in the bottom colour.
  t->wrap_mode = engine::WrapMode::Clamp;
  t->name = "gradient";
  t->apply();
  return t;
}

TexturePtr soft_dot(int size) {
  auto t = std::make_shared<engine::Texture2D>(size, size);
  const float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float r = std::hypot(x - c, y - c) / c;
      // Corners lie about 1.41 radii out and would go negative, hence the clamp. Squaring softens
      // the rim: halfway out alpha is 0.25, not 0.5.
      const float a = std::clamp(1 - r, 0.0f, 1.0f);
      t->set_pixel(x, y, Color(1, 1, 1, a * a));
    }
  t->wrap_mode = engine::WrapMode::Clamp;
  t->name = "soft dot";
  t->apply();
  return t;
}

TexturePtr flare(int size) {
  auto t = std::make_shared<engine::Texture2D>(size, size);
  const float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float r = std::hypot(x - c, y - c) / c;
      const float core = std::exp(-r * r * 30.0f);
      const float halo = std::clamp(1 - r, 0.0f, 1.0f) * 0.25f;
      // In the middle core and halo add up to 1.25, so the sum is capped. A quarter of the way out
      // the core is down to 0.15 and the halo, at 0.19, takes over.
      const float v = std::min(1.0f, core + halo);
      t->set_pixel(x, y, Color(v, v, v * 0.95f, v));
    }
  t->wrap_mode = engine::WrapMode::Clamp;
  t->name = "flare";
  t->apply();
  return t;
}

}  // namespace game::assets

namespace game::assets {

TexturePtr car_body_texture(int index, int size) {
  index = std::clamp(index, 0, kCarBodyTextureCount - 1);
  // Two colours per texture: a body colour and its pattern.
  static const Color kBase[kCarBodyTextureCount] = {
      Color(0.8f, 0.12f, 0.1f),  Color(0.1f, 0.3f, 0.75f), Color(0.92f, 0.92f, 0.9f), Color(0.15f, 0.5f, 0.2f),
      Color(0.95f, 0.75f, 0.1f), Color(0.3f, 0.3f, 0.33f), Color(0.55f, 0.2f, 0.6f),  Color(0.95f, 0.5f, 0.1f),
      Color(0.45f, 0.5f, 0.3f),  Color(0.6f, 0.35f, 0.2f), Color(0.1f, 0.6f, 0.65f),  Color(0.1f, 0.1f, 0.12f)};
  static const Color kMark[kCarBodyTextureCount] = {
      Color(0.95f, 0.95f, 0.95f), Color(0.95f, 0.85f, 0.2f),  Color(0.1f, 0.1f, 0.12f),   Color(0.9f, 0.9f, 0.85f),
      Color(0.1f, 0.1f, 0.1f),    Color(0.9f, 0.3f, 0.1f),    Color(0.95f, 0.8f, 0.95f),  Color(0.2f, 0.1f, 0.05f),
      Color(0.25f, 0.3f, 0.15f),  Color(0.35f, 0.15f, 0.05f), Color(0.95f, 0.95f, 0.95f), Color(0.95f, 0.3f, 0.05f)};
  const Color a = kBase[index], b = kMark[index];
  const auto seed = static_cast<std::uint32_t>(101 + index);
  // Bodies 8 and 9 are finished by the noise itself; in the loop below they reach the default
  // case, whose `continue` skips the pixel write. The others start blank and have each pixel
  // written.
  TexturePtr t = index == 8 || index == 9 ? noise(size, 4, a, b, seed)
                                          : std::make_shared<engine::Texture2D>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
      bool mark = false;
      switch (index) {
        case 0:
          mark = std::fabs(u - 0.5f) < 0.12f;
          break;  // racing stripe
        case 1:
          mark = v < 0.35f;
          break;  // two-tone
        case 2:
          mark = ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) == 0 && v > 0.75f;
          break;  // chequered band
        case 3:
          mark = std::fabs(v - 0.5f) < 0.08f;
          break;  // waist line
        case 4:
          mark = std::fmod(u + v, 0.25f) < 0.07f;
          break;  // diagonal stripes
        case 5:
          // The edge waves between 0.05 and 0.4 of the height, as the sine runs from -1 to 1.
          mark = v < 0.5f * (1 + std::sin(u * 12.0f)) * 0.35f + 0.05f;
          break;  // flames
        case 6:
          mark = std::fabs(u - 0.35f) < 0.05f || std::fabs(u - 0.65f) < 0.05f;
          break;  // twin stripes
        case 7:
          mark = glm::distance(engine::Vec2(std::fmod(u * 4, 1.0f), std::fmod(v * 4, 1.0f)), engine::Vec2(0.5f)) <
                 0.25f;
          break;  // dots
        case 10:
          mark = v > 0.5f;
          break;  // two-tone, light top
        case 11:
          mark = v < 0.25f + 0.15f * std::fabs(std::sin(u * 9.0f));
          break;  // flames low
        default:
          continue;  // the noise ones
      }
      t->set_pixel(x, y, mark ? b : a);
    }
  t->name = "car body " + std::to_string(index);
  t->apply();
  return t;
}

}  // namespace game::assets
