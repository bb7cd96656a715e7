/*
 * Keeps a cube map's six square faces in memory as RGBA bytes and translates between directions
 * and pixels. Painting by direction visits each pixel, turns its centre into a unit vector and
 * stores the colour the callback returns. Sampling goes the other way, from a vector to a face and
 * its nearest pixel. The two mappings mirror each other, so a change to one face's signs must be
 * made in both.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/texture.hpp"

namespace engine {
namespace {

constexpr int kMaxCubeSide = 2048;

// Clamps first, so values outside 0..1 saturate instead of wrapping; 0.5 becomes 127.5 and rounds
// to 128.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f)); }
float from_byte(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

// The device's face frames: a direction on face f has the major axis ma and the face
// coordinates sc, tc (each -1..1 across the face), s = (sc / |ma| + 1) / 2 along a row and
// t = (tc / |ma| + 1) / 2 down the rows.
Vec3 face_direction(CubemapFace f, float sc, float tc) {
  // The major axis is set to 1 or -1, so sc and tc need no scaling here. The signs undo those in
  // sample(): on PositiveX it reads sc = -d.z, hence z = -sc.
  switch (f) {
    case CubemapFace::PositiveX:
      return {1, -tc, -sc};
    case CubemapFace::NegativeX:
      return {-1, -tc, sc};
    case CubemapFace::PositiveY:
      return {sc, 1, tc};
    case CubemapFace::NegativeY:
      return {sc, -1, -tc};
    case CubemapFace::PositiveZ:
      return {sc, -tc, 1};
    case CubemapFace::NegativeZ:
      return {-sc, -tc, -1};
  }
  return {0, 0, 1};
}

}  // namespace

Cubemap::Cubemap(int size, Color fill_colour)
    : Texture(std::clamp(size, 1, kMaxCubeSide), std::clamp(size, 1, kMaxCubeSide)) {
  // The faces get their size before fill(), which only overwrites bytes that exist.
  for (auto& f : faces_) f.resize(static_cast<std::size_t>(width_) * width_ * 4);
  fill(fill_colour);
  wrap_mode = WrapMode::Clamp;
}

Color Cubemap::get_pixel(CubemapFace face, int x, int y) const {
  // Outside the face a read answers Color::clear(), and set_pixel() ignores the write.
  if (x < 0 || y < 0 || x >= width_ || y >= width_) return Color::clear();
  const auto& p = faces_[static_cast<int>(face)];
  // Rows follow each other with four bytes a pixel: at width 4, pixel (1, 2) starts at byte (2 * 4
  // + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {from_byte(p[i]), from_byte(p[i + 1]), from_byte(p[i + 2]), from_byte(p[i + 3])};
}

void Cubemap::set_pixel(CubemapFace face, int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= width_) return;
  auto& p = faces_[static_cast<int>(face)];
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  p[i] = to_byte(c.r);
  p[i + 1] = to_byte(c.g);
  p[i + 2] = to_byte(c.b);
  p[i + 3] = to_byte(c.a);
}

void Cubemap::fill(Color c) {
  const std::uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  for (auto& f : faces_)
    for (std::size_t i = 0; i + 3 < f.size(); i += 4) std::memcpy(&f[i], px, 4);
}

Vec3 Cubemap::direction(CubemapFace face, int x, int y) const {
  const float n = static_cast<float>(width_);
  // The half aims at the pixel's centre: at width 2 the columns lie at -0.5 and 0.5, never on the
  // face's edge.
  const float sc = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
  const float tc = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
  return glm::normalize(face_direction(face, sc, tc));
}

Color Cubemap::sample(Vec3 d) const {
  const Vec3 a = glm::abs(d);
  // A zero vector points at no face and would make the division by ma below 0 / 0.
  if (a.x == 0 && a.y == 0 && a.z == 0) return Color::black();
  CubemapFace f;
  float sc, tc, ma;
  // The largest component picks the face; on a tie x wins over y and z, and y over z.
  if (a.x >= a.y && a.x >= a.z) {
    ma = a.x;
    f = d.x > 0 ? CubemapFace::PositiveX : CubemapFace::NegativeX;
    sc = d.x > 0 ? -d.z : d.z;
    tc = -d.y;
  } else if (a.y >= a.z) {
    ma = a.y;
    f = d.y > 0 ? CubemapFace::PositiveY : CubemapFace::NegativeY;
    sc = d.x;
    tc = d.y > 0 ? d.z : -d.z;
  } else {
    ma = a.z;
    f = d.z > 0 ? CubemapFace::PositiveZ : CubemapFace::NegativeZ;
    sc = d.z > 0 ? d.x : -d.x;
    tc = -d.y;
  }
  const float n = static_cast<float>(width_);
  // Dividing by ma makes the vector's length irrelevant. Straight along +x at width 4 gives (0 +
  // 1) * 0.5 * 4 = 2. A coordinate of exactly 1 would give 4, one past the end, so it is clamped
  // to 3.
  const int x = std::clamp(static_cast<int>(std::floor((sc / ma + 1.0f) * 0.5f * n)), 0, width_ - 1);
  const int y = std::clamp(static_cast<int>(std::floor((tc / ma + 1.0f) * 0.5f * n)), 0, width_ - 1);
  return get_pixel(f, x, y);
}

void Cubemap::fill_by_direction(const std::function<Color(Vec3)>& colour) {
  // The face numbers 0 to 5 are both the enum's values and the indices into faces_.
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < width_; ++y)
      for (int x = 0; x < width_; ++x) {
        const auto face = static_cast<CubemapFace>(f);
        set_pixel(face, x, y, colour(direction(face, x, y)));
      }
}

const std::vector<std::uint8_t>& Cubemap::face_pixels(CubemapFace face) const { return faces_[static_cast<int>(face)]; }

const std::shared_ptr<Cubemap>& Cubemap::white_cube() {
  // Built on the first call and shared by every caller, so a pixel changed through one pointer
  // shows for all of them.
  static const auto c = [] {
    auto x = std::make_shared<Cubemap>(1, Color::white());
    x->name = "white cube";
    return x;
  }();
  return c;
}
const std::shared_ptr<Cubemap>& Cubemap::black_cube() {
  static const auto c = [] {
    auto x = std::make_shared<Cubemap>(1, Color::black());
    x->name = "black cube";
    return x;
  }();
  return c;
}
const std::shared_ptr<Cubemap>& Cubemap::gray_cube() {
  static const auto c = [] {
    // Stored as 128, so it reads back as about 0.502 rather than exactly 0.5.
    auto x = std::make_shared<Cubemap>(1, Color(0.5f, 0.5f, 0.5f, 1));
    x->name = "gray cube";
    return x;
  }();
  return c;
}

}  // namespace engine
