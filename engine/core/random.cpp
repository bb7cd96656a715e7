/*
 * Draws integers, floats, colours, points and rotations from one process-wide state, which
 * next_u32() advances. The number and order of draws decide every later result, so an extra draw
 * anywhere shifts the rest of a seeded sequence.
 */
#include "engine/core/random.hpp"

namespace engine::random {
namespace {

struct State {
  std::uint32_t s[4];
};

// Spreads a 32-bit seed over the state words, so that close seeds such as 1 and 2 start far apart.
// The constant is added before the mixing, so seed 0 works too.
std::uint32_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

State make(std::uint32_t seed) {
  std::uint64_t x = seed;
  State st{};
  for (auto& v : st.s) v = splitmix(x);
  return st;
}

State& state() {
  // Until seed() is called, each run yields the same sequence.
  static State st = make(0x5EED);
  return st;
}

std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Unbiased integer in [0, n) by rejection (Lemire).
std::uint32_t below(std::uint32_t n) {
  std::uint64_t m = static_cast<std::uint64_t>(next_u32()) * n;
  auto low = static_cast<std::uint32_t>(m);
  if (low < n) {
    // This is 2^32 mod n by unsigned wraparound. For n = 6 it is 4, so a draw whose low half is
    // below 4 is redrawn; otherwise some results would come up more often. The division is skipped
    // when low >= n.
    const std::uint32_t t = static_cast<std::uint32_t>(-n) % n;
    while (low < t) {
      m = static_cast<std::uint64_t>(next_u32()) * n;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace

void seed(std::uint32_t s) { state() = make(s); }

std::uint32_t next_u32() {
  auto& s = state().s;
  const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

int range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // The difference can exceed an int: from -2000000000 to 2000000000 it is 4000000000, which still
  // fits 32 unsigned bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max_exclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(below(span)));
}

int range_inclusive(int min, int max) {
  if (max < min) return min;
  const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
  // Only the full int range gets here: its span of 2^32 does not fit below(), and any 32-bit draw
  // is a valid result.
  if (span > 0xFFFFFFFFll) return static_cast<int>(next_u32());
  return static_cast<int>(min + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(span))));
}

float value() {
  // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
  return static_cast<float>(next_u32() >> 8) / 16777215.0f;
}

float range(float min, float max) { return min + (max - min) * value(); }

Color hue(float saturation, float v) { return Color::hsv(value(), saturation, v); }

Vec3 inside_unit_sphere() {
  // Points outside the sphere are redrawn, which keeps the spread even; about 52% of tries pass,
  // so the number of draws varies.
  for (;;) {
    const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quat rotation() { return math::quat(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)); }

}  // namespace engine::random
