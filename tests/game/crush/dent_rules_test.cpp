// The dent rules as pure functions: what the truck presses with, soft-body radii and thresholds,
// impact-deformation forces, and the smoothing-angle normals.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/primitives.hpp"
#include "game/crush/dent_rules.hpp"

namespace game::crush {
namespace {

TEST(DentRules, TruckPressesWithItsSinkAndForwardSpeed) {
  struct Case {
    Vec3 v;
    float force, scale;
    bool dents;
  };
  const Case cases[] = {
      {{0, -8, 10}, 8, 13, true},       // landing on a car
      {{0, 0, 10}, 3, 6, true},         // rolling level over it
      {{0, 2, -4}, 3, 3, true},         // rising, backwards: z counts by its size
      {{0, -0.5f, 0}, 0.5f, 1, false},  // sinking slower than 1 m/s: no dent
      {{0, 0, 0}, 3, 1, true},          // the scale never drops below 1
      {{5, -1, 0}, 1, 1, true},         // x plays no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v " << c.v.x << "," << c.v.y << "," << c.v.z);
    EXPECT_FLOAT_EQ(impact_force(c.v), c.force);
    EXPECT_FLOAT_EQ(impact_scale(c.v), c.scale);
    EXPECT_EQ(impact_force(c.v) >= kLeastImpactForce, c.dents);
  }
  EXPECT_NEAR(race_damage(20, 60), 26.67f, 0.005f);
}

TEST(DentRules, CrushDentRadiusCapAndThresholds) {
  struct Case {
    float force, scale, radius;
    bool capped, too_small;
  };
  const Case cases[] = {
      {3, 1, 0.075f, false, true},   {3, 2, 0.3f, false, false}, {10, 3, 2.0f, true, false},  // 2.25 capped at 2
      {3, 6, 2.0f, true, false},                                                              // 2.7
      {1, 2.0f, 0.1f, false, false},                                                          // exactly 0.1 dents
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.force << " x " << c.scale);
    const CrushDent d = crush_dent(c.force, c.scale);
    EXPECT_NEAR(d.radius, c.radius, 1e-6f);
    EXPECT_EQ(d.capped, c.capped);
    EXPECT_EQ(dent_too_small(d.radius), c.too_small);
  }
  EXPECT_FLOAT_EQ(crush_damage(2), 20);
  EXPECT_FLOAT_EQ(dent_factor(0, 2.5f), 0.2f);  // 0 means the component's own multiplier
  EXPECT_FLOAT_EQ(dent_factor(5, 2.5f), 0.4f);
  EXPECT_FALSE(glass_due(50));
  EXPECT_TRUE(glass_due(51));
  EXPECT_FALSE(lights_due(75));
  EXPECT_TRUE(lights_due(76));
  EXPECT_FALSE(explosion_due(100));
  EXPECT_TRUE(explosion_due(101));
  EXPECT_TRUE(collider_refresh_due(20, false));
  EXPECT_FALSE(collider_refresh_due(21, false));
  EXPECT_TRUE(collider_refresh_due(21, true));
}

TEST(DentRules, CollisionDentRadiusAndVolume) {
  EXPECT_FLOAT_EQ(collision_dent_radius(8, 1, 1), 0.2f);
  EXPECT_FLOAT_EQ(collision_dent_radius(400, 1, 1), 1.25f);  // capped at size + 0.25
  EXPECT_FLOAT_EQ(collision_dent_radius(10, 2, 4), 2.0f);
  EXPECT_FLOAT_EQ(collision_volume(3), 0.3f);
  EXPECT_FLOAT_EQ(collision_volume(30), 1.0f);
}

TEST(DentRules, ImpactDeformationForces) {
  const Vec3 f = val02_force({4, -3, 7});
  EXPECT_EQ(f, Vec3(4, -3, 0));  // z is dropped
  EXPECT_FLOAT_EQ(crumple_damage(f), 50);
  EXPECT_EQ(crumple_dent_force(f), Vec3(4, 1, 0));  // |y| capped at 1
  EXPECT_EQ(crumple_dent_force({0, 0.5f, 2}), Vec3(0, 0.5f, 2));
  EXPECT_NEAR(crumple_damage(val02_force({0.002f, 0.001f, 0})), 0.02236f, 1e-4f);
  EXPECT_TRUE(crumple_dents(3));
  EXPECT_FALSE(crumple_dents(4));

  const Vec3 local(0.3f, 0.2f, -0.4f);
  EXPECT_EQ(crumple_vertex_move(local, 0, 0.5f), Vec3(0.3f, 0.2f, 0));  // full force, no backward z
  EXPECT_EQ(crumple_vertex_move(local, 0.25f, 0.5f), Vec3(0));          // at the radius: nothing
  EXPECT_EQ(crumple_vertex_move({0, 0, 0.4f}, 0.0625f, 0.5f), Vec3(0, 0, 0.3f));
}

TEST(DentRules, SmoothingNormalsShareASeamAndKeepHardEdges) {
  // Two quads meeting at a 30-degree fold along x = 0, the fold's vertices listed twice (a seam).
  const float s = std::sin(30.0f * 3.14159265f / 180.0f), c = std::cos(30.0f * 3.14159265f / 180.0f);
  const std::vector<Vec3> v = {{-1, 0, 0}, {-1, 0, 1}, {0, 0, 1},  {0, 0, 0},    // flat half
                               {0, 0, 0},  {0, 0, 1},  {c, -s, 1}, {c, -s, 0}};  // bent half
  const std::vector<int> t = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  const std::vector<Vec3> n = smoothing_angle_normals(v, t);
  ASSERT_EQ(n.size(), v.size());
  for (auto [a, b] : {std::pair<std::size_t, std::size_t>{2, 5}, {3, 4}}) {
    EXPECT_NEAR(glm::distance(n[a], n[b]), 0, 1e-5f) << a;
    EXPECT_NEAR(glm::length(n[a]), 1, 1e-5f);
  }
  // The shared normal lies between the two faces' normals.
  EXPECT_GT(n[2].y, 0.95f);
  EXPECT_GT(n[2].x, 0.05f);
  // A vertex away from the fold keeps its own face's normal.
  EXPECT_NEAR(glm::distance(n[0], Vec3(0, 1, 0)), 0, 1e-5f);

  // A box's 90-degree edges stay split: each corner vertex keeps its own face's normal.
  const engine::MeshPtr box = engine::meshes::box(Vec3(1));
  const std::vector<Vec3> bn = smoothing_angle_normals(box->vertices(), box->triangles());
  for (std::size_t i = 0; i < bn.size(); ++i) EXPECT_NEAR(glm::distance(bn[i], box->normals()[i]), 0, 1e-4f) << i;
}

}  // namespace
}  // namespace game::crush
