// A static collider follows its transform however the world pose changed: its own writes, a
// parent's or grandparent's move, turn or scale, a new parent. The world reads only the
// transforms written since its last look, so each way of moving is pinned here.
#include <functional>
#include <ostream>

#include "physics_rig.hpp"

using namespace engine;
using namespace physics_test;

namespace {

// Grand at the origin → Parent at the origin → Box, a 1 m static cube at local (5, 0, 0).
struct Chain {
  Rig r;
  GameObject *grand, *parent, *box, *other;
  Chain() {
    r.e.build([&] {
      grand = r.e.create_object("Grand");
      parent = r.e.create_object("Parent");
      parent->transform().set_parent(&grand->transform(), false);
      other = r.e.create_object("Other");
      other->transform().set_position({0, 0, 20});
      box = static_box(r.e, {5, 0, 0}, {1, 1, 1}, "Box");
      box->transform().set_parent(&parent->transform(), false);
    });
    r.steps(2);
  }
};

// The box's top seen by a ray straight down at (x, z); nullopt-like -1 when nothing is hit.
float top_at(float x, float z) {
  RaycastHit hit;
  if (!Physics::raycast({x, 50, z}, {0, -1, 0}, &hit, 100)) return -1;
  return hit.point.y;
}

struct MoveCase {
  const char* name;
  std::function<void(Chain&)> act;
  Vec3 centre;  // the box's world centre after the act
  float half;   // half its edge after the act
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class StaticFollows : public ::testing::TestWithParam<MoveCase> {};

TEST_P(StaticFollows, ItsTransformThroughTheParentChain) {
  const MoveCase& c = GetParam();
  Chain k;
  ASSERT_NEAR(top_at(5, 0), 0.5f, 1e-4f);
  c.act(k);
  k.r.steps(1);
  EXPECT_NEAR(top_at(c.centre.x, c.centre.z), c.centre.y + c.half, 1e-3f);
  if (glm::length(c.centre - Vec3(5, 0, 0)) > 2) {
    EXPECT_EQ(top_at(5, 0), -1) << "still at the old place";
  }
  // Nothing written since: it stays where it went.
  k.r.steps(3);
  EXPECT_NEAR(top_at(c.centre.x, c.centre.z), c.centre.y + c.half, 1e-3f);
  // And a later move of the same kind is seen as well.
  k.grand->transform().translate({0, 0, -10}, Space::World);
  k.r.steps(1);
  EXPECT_NEAR(top_at(c.centre.x, c.centre.z - (c.name == std::string("reparented") ? 0 : 10)), c.centre.y + c.half,
              1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StaticFollows,
    ::testing::Values(
        MoveCase{"untouched", [](Chain&) {}, {5, 0, 0}, 0.5f},
        MoveCase{"own_local_position",
                 [](Chain& k) {
                   k.box->transform().set_local_position({8, 0, 0});
                 },
                 {8, 0, 0},
                 0.5f},
        MoveCase{"own_world_position",
                 [](Chain& k) {
                   k.box->transform().set_position({5, 0, 7});
                 },
                 {5, 0, 7},
                 0.5f},
        MoveCase{"parent_moved",
                 [](Chain& k) {
                   k.parent->transform().set_local_position({0, 2, 3});
                 },
                 {5, 2, 3},
                 0.5f},
        MoveCase{"grandparent_moved",
                 [](Chain& k) {
                   k.grand->transform().translate({-9, 0, 0});
                 },
                 {-4, 0, 0},
                 0.5f},
        MoveCase{"grandparent_turned",
                 [](Chain& k) {
                   k.grand->transform().set_rotation(math::euler({0, 90, 0}));
                 },
                 {0, 0, -5},  // +90 about y takes +x to -z
                 0.5f},
        MoveCase{"parent_scaled", [](Chain& k) { k.parent->transform().set_local_scale(Vec3(2)); }, {10, 0, 0}, 1.0f},
        MoveCase{"moved_and_back_in_one_frame",
                 [](Chain& k) {
                   k.parent->transform().set_local_position({30, 0, 0});
                   k.parent->transform().set_local_position({0, 0, 0});
                 },
                 {5, 0, 0},
                 0.5f},
        MoveCase{"reparented",
                 [](Chain& k) { k.box->transform().set_parent(&k.other->transform(), false); },
                 {5, 0, 20},
                 0.5f}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace

// A layer is no transform write: the look still follows it on an unmoved static collider.
TEST(StaticFollows, ALayerChangedWithoutAMove) {
  Chain k;
  auto hits = [](int mask) {
    RaycastHit hit;
    return Physics::raycast({5, 50, 0}, {0, -1, 0}, &hit, 100, mask);
  };
  ASSERT_TRUE(hits(1 << 0));
  k.box->layer = 9;
  k.r.steps(1);
  EXPECT_FALSE(hits(1 << 0));
  EXPECT_TRUE(hits(1 << 9));
  k.box->layer = 0;
  k.r.steps(1);
  EXPECT_TRUE(hits(1 << 0));
  EXPECT_FALSE(hits(1 << 9));
}
