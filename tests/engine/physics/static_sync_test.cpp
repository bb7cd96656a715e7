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
  Vec3 centre;              // the box's world centre after the act
  float half;               // half its edge after the act
  bool under_grand = true;  // a later move of Grand still moves the box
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
  EXPECT_NEAR(top_at(c.centre.x, c.centre.z - (c.under_grand ? 10 : 0)), c.centre.y + c.half, 1e-3f);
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
                 0.5f,
                 false},
        MoveCase{"reparented_then_the_new_parent_moved",
                 [](Chain& k) {
                   k.box->transform().set_parent(&k.other->transform(), false);
                   k.r.steps(1);
                   k.other->transform().translate({0, 3, 0});
                 },
                 {5, 3, 20},
                 0.5f,
                 false},
        MoveCase{"parent_moved_away_with_it",
                 [](Chain& k) {
                   k.parent->transform().set_parent(&k.other->transform(), false);
                   k.r.steps(1);
                   k.other->transform().translate({-3, 0, 0});
                 },
                 {2, 0, 20},
                 0.5f,
                 false}),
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

// Writes are listed process-wide and taken by whichever world looks first: each world must still
// see its own statics move.
TEST(StaticFollows, InEachOfTwoWorldsWhicheverStepsFirst) {
  Chain a, b;
  auto top = [](const Chain& k, float x, float z) {
    RaycastHit hit;
    if (!k.r.w.raycast({x, 50, z}, {0, -1, 0}, &hit, 100, ~0, QueryTriggers::UseGlobal)) return -1.0f;
    return hit.point.y;
  };
  a.parent->transform().translate({0, 0, 4});
  b.parent->transform().translate({0, 2, 0});
  b.r.steps(1);  // takes both writes
  a.r.steps(1);
  EXPECT_NEAR(top(a, 5, 4), 0.5f, 1e-3f);
  EXPECT_EQ(top(a, 5, 0), -1);
  EXPECT_NEAR(top(b, 5, 0), 2.5f, 1e-3f);
  // And again the other way round, with one world stepping twice before the other.
  a.grand->transform().translate({0, 1, 0});
  a.r.steps(2);
  b.r.steps(1);
  EXPECT_NEAR(top(a, 5, 4), 1.5f, 1e-3f);
  EXPECT_NEAR(top(b, 5, 0), 2.5f, 1e-3f);
}

// A static collider that leaves the world stops watching; one that comes back is where its
// transform went meanwhile; one destroyed right after a move is simply gone.
TEST(StaticFollows, LeavingAndComingBack) {
  Chain k;
  auto* box = k.box->get_component<BoxCollider>();
  box->set_enabled(false);
  k.r.steps(1);
  EXPECT_EQ(top_at(5, 0), -1);
  k.parent->transform().translate({0, 0, 6});
  k.r.steps(1);
  EXPECT_EQ(top_at(5, 6), -1) << "disabled";
  box->set_enabled(true);
  k.r.steps(1);
  EXPECT_NEAR(top_at(5, 6), 0.5f, 1e-3f);
  k.parent->transform().translate({0, 0, 6});
  k.r.e.destroy(k.box);
  k.r.steps(2);
  EXPECT_EQ(top_at(5, 6), -1);
  EXPECT_EQ(top_at(5, 12), -1);
  EXPECT_EQ(k.r.w.collider_count(), 0u);
  EXPECT_EQ(k.parent->transform().watched_at_or_below(), 0u);
}

// Several statics below one moved parent (and one on the parent itself) all follow it, in one
// step, and the ones elsewhere stay.
TEST(StaticFollows, EveryStaticBelowAMovedParent) {
  Rig r;
  GameObject *base = nullptr, *apart = nullptr;
  r.e.build([&] {
    base = static_box(r.e, {0, 0, 0}, {1, 1, 1}, "Base");
    for (int i = 1; i <= 3; ++i) {
      GameObject* g = static_box(r.e, {3.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}, "Piece");
      g->transform().set_parent(&base->transform(), true);
    }
    apart = static_box(r.e, {0, 0, 30}, {1, 1, 1}, "Apart");
  });
  r.steps(1);
  base->transform().translate({0, 4, 0});
  r.steps(1);
  for (int i = 0; i <= 3; ++i) EXPECT_NEAR(top_at(3.0f * static_cast<float>(i), 0), 4.5f, 1e-3f) << i;
  EXPECT_NEAR(top_at(0, 30), 0.5f, 1e-3f);
  EXPECT_EQ(base->transform().watched_at_or_below(), 4u);
  EXPECT_EQ(apart->transform().watched_at_or_below(), 1u);
}
