// The arenas' layout: a closed loop through the lanes, clear of the walls, the infield and the
// obstacles; waypoints over 40 m apart in the ratios the position label expects; the finish line
// behind the start.
#include <gtest/gtest.h>

#include <cmath>

#include "game/scenes/arena_layout.hpp"

namespace game::scenes::arena {
namespace {

using engine::Vec3;

bool inside(const Box& b, const Vec3& p, float margin) {
  const Vec3 h = b.size * 0.5f + Vec3(margin);
  return std::fabs(p.x - b.center.x) < h.x && std::fabs(p.z - b.center.z) < h.z;
}

TEST(ArenaLayout, TheLoopIsClosedAndClearOfEverything) {
  const float L = loop_length();
  EXPECT_GT(L, 760);
  Vec3 last = loop_point(0);
  for (float s = 1; s <= L + 0.5f; s += 1) {
    const Vec3 p = loop_point(s);
    EXPECT_NEAR(glm::length(p - last), 1.0f, 0.02f) << s;
    last = p;
    EXPECT_LT(std::fabs(p.x), kHalfX - 10) << s;
    EXPECT_LT(std::fabs(p.z), kHalfZ - 10) << s;
    for (const Box& b : infield()) EXPECT_FALSE(inside(b, p, 10)) << s;
    for (int state : {1, 9})
      for (const Box& b : obstacles(state)) EXPECT_FALSE(inside(b, p, 4)) << s;
  }
  EXPECT_NEAR(glm::length(loop_point(L) - loop_point(0)), 0, 1e-3f);
  EXPECT_NEAR(glm::dot(loop_direction(10), Vec3(1, 0, 0)), 1, 1e-4f);  // the near straight runs +x
}

TEST(ArenaLayout, WaypointsAndGatesByState) {
  struct Row {
    int state;
    float per_gate;
  };
  for (const Row& r : {Row{1, 1.9f}, Row{2, 1.0f}, Row{3, 0.9f}}) {
    const int w = waypoint_count(r.state), g = gate_count(r.state);
    EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(g), r.per_gate, 0.01f) << r.state;
    EXPECT_GT(loop_length() / static_cast<float>(w), 40) << r.state;
  }
}

TEST(ArenaLayout, TheTrucksStartSideBySideAheadOfTheFinish) {
  const Vec3 p = player_start(), o = opponent_start();
  EXPECT_NEAR(glm::length(p - o), 14, 1e-3f);
  const Vec3 finish = loop_point(finish_s());
  EXPECT_LT(finish.x, std::min(p.x, o.x) - 5);  // behind both, facing +x
  EXPECT_EQ(start_heading(), 90);
}

}  // namespace
}  // namespace game::scenes::arena
