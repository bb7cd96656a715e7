#include "game/scenes/arena_layout.hpp"

#include <algorithm>
#include <cmath>

namespace game::scenes::arena {

namespace {
using engine::Vec3;
constexpr float kPi = 3.14159265f;
constexpr float kStraightX = 2 * (kLoopHalfX - kCornerRadius);
constexpr float kStraightZ = 2 * (kLoopHalfZ - kCornerRadius);
constexpr float kArc = 0.5f * kPi * kCornerRadius;
// The start sits this far along the near straight from its left end.
constexpr float kStartOnStraight = 50;

// Distance from the left end of the near straight, counter-clockwise: near straight (+x), corner,
// right straight (+z), corner, far straight (-x), corner, left straight (-z), corner.
Vec3 point_from_corner(float u, Vec3* dir) {
  const float ax = kLoopHalfX - kCornerRadius, az = kLoopHalfZ - kCornerRadius;
  struct Leg {
    float length;
    bool arc;
  };
  const Leg legs[8] = {{kStraightX, false}, {kArc, true}, {kStraightZ, false}, {kArc, true},
                       {kStraightX, false}, {kArc, true}, {kStraightZ, false}, {kArc, true}};
  // Each straight's start point and direction; each arc's centre and start angle.
  const Vec3 starts[4] = {{-ax, 0, -kLoopHalfZ}, {kLoopHalfX, 0, -az}, {ax, 0, kLoopHalfZ}, {-kLoopHalfX, 0, az}};
  const Vec3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  const Vec3 centres[4] = {{ax, 0, -az}, {ax, 0, az}, {-ax, 0, az}, {-ax, 0, -az}};
  for (int i = 0; i < 8; ++i) {
    if (u <= legs[i].length || i == 7) {
      const int k = i / 2;
      if (!legs[i].arc) {
        if (dir) *dir = dirs[k];
        return starts[k] + dirs[k] * u;
      }
      // The arc turns from dirs[k] to dirs[k + 1]; its radius points from the centre outward.
      const float a = u / kCornerRadius;                 // radians turned
      const Vec3 out0 = Vec3(dirs[k].z, 0, -dirs[k].x);  // outward at the arc's start
      const Vec3 out = out0 * std::cos(a) + dirs[k] * std::sin(a);
      if (dir) *dir = dirs[k] * std::cos(a) - out0 * std::sin(a);
      return centres[k] + out * kCornerRadius;
    }
    u -= legs[i].length;
  }
  return {};
}
}  // namespace

float loop_length() { return 2 * kStraightX + 2 * kStraightZ + 4 * kArc; }

static float wrap(float s) {
  const float L = loop_length();
  s = std::fmod(s, L);
  return s < 0 ? s + L : s;
}

Vec3 loop_point(float s) { return point_from_corner(wrap(s + kStartOnStraight), nullptr); }

Vec3 loop_direction(float s) {
  Vec3 d(0);
  point_from_corner(wrap(s + kStartOnStraight), &d);
  return glm::normalize(d);
}

std::vector<float> loop_spacing(int n, float offset) {
  std::vector<float> out;
  const float step = loop_length() / static_cast<float>(std::max(n, 1));
  for (int i = 0; i < n; ++i) out.push_back(offset + step * static_cast<float>(i));
  return out;
}

std::vector<Box> walls() {
  const float h = kWallHeight, t = kWallThickness;
  return {{{0, h / 2, -kHalfZ - t / 2}, {2 * kHalfX + 2 * t, h, t}},
          {{0, h / 2, kHalfZ + t / 2}, {2 * kHalfX + 2 * t, h, t}},
          {{-kHalfX - t / 2, h / 2, 0}, {t, h, 2 * kHalfZ}},
          {{kHalfX + t / 2, h / 2, 0}, {t, h, 2 * kHalfZ}}};
}

std::vector<Box> infield() {
  return {{{0, kInfieldHeight / 2, 0}, {2 * kInfieldHalfX, kInfieldHeight, 2 * kInfieldHalfZ}}};
}

std::vector<Box> obstacles(int state) {
  const int n = std::clamp(8 + 2 * state, 8, 20);
  // On the straights only (a box beside a bend would reach into the loop), spread evenly.
  const float leg_start[4] = {0, kStraightX + kArc, kStraightX + 2 * kArc + kStraightZ,
                              2 * kStraightX + 3 * kArc + kStraightZ};
  const float leg_length[4] = {kStraightX, kStraightZ, kStraightX, kStraightZ};
  const int per_leg = (n + 3) / 4;
  std::vector<Box> out;
  for (int i = 0; i < n; ++i) {
    const int leg = i % 4, k = i / 4;
    const float u = leg_start[leg] + leg_length[leg] * static_cast<float>(k + 1) / static_cast<float>(per_leg + 1);
    const float s = u - kStartOnStraight;
    const Vec3 p = loop_point(s);
    const Vec3 d = loop_direction(s);
    const Vec3 side(d.z, 0, -d.x);  // to the right of the driving direction
    const float off = (i % 2 == 0 ? 1.0f : -1.0f) * 10.0f;
    const float w = 4.0f + static_cast<float>(i % 3) * 2.0f;
    out.push_back({p + side * off + Vec3(0, 1.5f, 0), {w, 3, w}});
  }
  return out;
}

std::vector<Box> brake_zones() {
  std::vector<Box> out;
  const float ax = kLoopHalfX - kCornerRadius * 0.3f, az = kLoopHalfZ - kCornerRadius * 0.3f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) out.push_back({{sx * ax, 3, sz * az}, {45, 6, 45}});
  return out;
}

int waypoint_count(int state) {
  switch (state) {
    case 1:
      return 19;
    case 2:
      return 12;
    case 3:
      return 9;
    default:
      return 12;
  }
}

int gate_count(int state) {
  switch (state) {
    case 1:
      return 10;
    case 2:
      return 12;
    case 3:
      return 10;
    default:
      return 12;
  }
}

Vec3 player_start() { return loop_point(-8) + Vec3(0, 0, 7); }
Vec3 opponent_start() { return loop_point(-8) + Vec3(0, 0, -7); }
float start_heading() { return 90; }  // facing +x along the near straight
float finish_s() { return -20; }

}  // namespace game::scenes::arena
