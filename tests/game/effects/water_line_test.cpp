// The water line: its build, the wave step, the splashes and the mended end segments.
#include <cmath>

#include "effects_rig.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "game/effects/water_line.hpp"

namespace effects_test {
namespace {

using game::WaterLine;

// Fixture for the water line tests. A line is only queued by add and gets its segments in the
// first frame, so a test must run a frame before it reads get_parts or calls y.
class Water : public NullRig {
 protected:
  WaterLine* add(int width = 50) {
    WaterLine* w = nullptr;
    eng.build([&] {
      w = eng.create_object("Water")->add_component<WaterLine>();
      w->Width = width;
      w->material = engine::Material::create("FX/Water");
    });
    return w;  // built at the start of the first frame
  }
  // Local height of segment i. The index is not checked, so i must lie between 0 and get_size() -
  // 1.
  static float y(const WaterLine& w, int i) {
    return w.get_parts()[static_cast<std::size_t>(i)].segmentObject->transform().local_position().y;
  }
};

TEST_F(Water, DefaultsBuildFiftySegmentsWithFortyNineMeshesAndRaiseTheMiddle) {
  WaterLine* w = add();
  frame(1.0f / 25);
  ASSERT_EQ(w->get_size(), 50);
  const auto& parts = w->get_parts();
  // Segment i stands at x = i - Width / 2: 0 - 25 = -25 for the first and 49 - 25 = 24 for the
  // last.
  EXPECT_EQ(parts.front().segmentObject->transform().local_position().x, -25);
  EXPECT_EQ(parts.back().segmentObject->transform().local_position().x, 24);
  EXPECT_EQ(parts[25].segmentObject->name, "WavePart");
  int meshes = 0;
  for (const auto& p : parts) meshes += p.mesh ? 1 : 0;
  EXPECT_EQ(meshes, 49);
  EXPECT_FALSE(parts.back().mesh);
  EXPECT_EQ(parts.back().segmentObject->get_component<engine::MeshRenderer>(), nullptr);
  // Both neighbours are at 0, so each pulls the middle by (0 - 10) / 3, together -20/3.
  EXPECT_NEAR(w->get_parts()[25].velocity, -20.0f / 3, 1e-4f);  // pulled down from 10
  EXPECT_EQ(w->material->color(), Color(0, 0, 1, 1));
  const auto& m = *parts[3].mesh;
  ASSERT_EQ(m.vertex_count(), 6);
  EXPECT_EQ(m.vertices()[5], Vec3(1, -10, 0));
  EXPECT_EQ(m.uv()[3], engine::Vec2(1, 1));
  EXPECT_EQ(m.triangles(), (std::vector<int>{5, 4, 0, 0, 1, 5, 0, 2, 3, 3, 1, 0}));
  EXPECT_TRUE(m.dynamic());
}

TEST_F(Water, ARaisedSegmentSpreadsAThirdEachWay) {
  WaterLine* w = add();
  frame(1.0f / 25);  // step factor 1 at 25 frames a second or slower
  const auto& p = w->get_parts();
  EXPECT_NEAR(p[25].velocity, -20.0f / 3, 1e-4f);
  EXPECT_NEAR(p[24].velocity, 10.0f / 3, 1e-4f);
  EXPECT_NEAR(p[26].velocity, 10.0f / 3, 1e-4f);
  // The height moves twice in one step: by the pull itself, 10 - 20/3 = 10/3, then by velocity
  // times the step factor, here 1, down to -10/3.
  EXPECT_NEAR(y(*w, 25), 10.0f / 3 - 20.0f / 3, 1e-4f);
}

TEST_F(Water, TheStepFactorIsFrameTimeTimesTwentyFiveCappedAtOne) {
  // The factors are 0.83, 1 and 2.5 capped to 1. Only the velocity part of the move is scaled, so
  // segment 24 reaches about 6.11 in the first case and 6.67 in the other two.
  for (float dt : {1.0f / 30, 1.0f / 25, 1.0f / 10}) {
    SCOPED_TRACE(dt);
    WaterLine* w = add();
    frame(dt);
    const float step = std::min(dt * 25, 1.0f);
    EXPECT_NEAR(y(*w, 24), 10.0f / 3 + step * 10.0f / 3, 1e-4f);
    clear_scene();
  }
}

TEST_F(Water, SplashesByPointRaiseTheSegmentWhoseFrontHoldsIt) {
  WaterLine* w = add();
  frame(1.0f / 30);
  const float before = y(*w, 5), right = y(*w, 6);
  // Segment 5 spans world x -20 to -19 (the line is at the origin): its left edge is included.
  w->Splash(Vec3(-19, y(*w, 5) - 1, 0), 3);
  EXPECT_NEAR(y(*w, 5), before, 1e-5f);
  // x = -19 is the left edge of segment 6 (6 - 25), so that one takes the whole 3 and segment 5
  // keeps its height.
  EXPECT_NEAR(y(*w, 6), right + 3, 1e-5f);
  w->Splash(Vec3(-19.5f, 50, 0), 3);  // above the surface: nothing
  EXPECT_NEAR(y(*w, 5), before, 1e-5f);
  w->Splash(7, 2);
  w->Splash(-1, 2);
  w->Splash(50, 2);  // outside the line: nothing
}

TEST_F(Water, AnEndSplashSettlesBackWithinItsHeightAndUnsplashedEndsStayStill) {
  WaterLine* w = add();
  frame(1.0f / 30);
  w->Splash(49, 10);
  float high = 0;
  for (int i = 0; i < 300; ++i) {
    frame(1.0f / 30);
    high = std::max(high, std::abs(y(*w, 49)));
    // An exact comparison: an end that was not splashed may not drift even slightly while waves
    // run through the line.
    EXPECT_EQ(y(*w, 0), 0) << "frame " << i;
  }
  EXPECT_LE(high, 10.0f);
  EXPECT_LT(std::abs(y(*w, 49)), 0.5f);
  // Height alone would not prove rest, since a swinging segment passes through 0 at its fastest.
  EXPECT_LT(std::abs(w->get_parts()[49].velocity), 0.5f);
}

TEST_F(Water, AnEmptyLineBuildsNothingAndSplashesDoNothing) {
  WaterLine* w = add(0);
  frame();
  EXPECT_EQ(w->get_size(), 0);
  w->Splash(0, 4);
  w->Splash(Vec3(0, 0, 0), 4);
  // The wave step must also cope with no segments at all, after splashes by index and by point.
  frames(3);
}

}  // namespace
}  // namespace effects_test
