// The broadphase walk behind rays: it must offer every box Bullet's own walk offers, in both of
// the broadphase's trees, and a nearest-hit query that cuts the walk short at its nearest hit must
// still end with that hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "physics_rig.hpp"

using namespace engine;
using namespace engine::physics_detail;

namespace {

// A bare Bullet world of boxes, some large and overlapping, part of them moved for a while so
// the broadphase keeps them in its tree of moving objects, the rest settled into the other.
struct Boxes {
  // Declared in order of dependence: the dispatcher takes the address of the config, and the world
  // takes those of the dispatcher, the broadphase and the config, so all three must be constructed
  // before it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  Boxes() {
    // A fixed seed gives each test the same clutter on a rerun, which the count thresholds at the
    // ends of the tests rely on.
    random::seed(7);
    for (int i = 0; i < 400; ++i) {
      // Every 25th box, 16 of the 400, is a wide slab up to 120 m across, so many small boxes lie
      // within or under its bounds.
      const bool big = i % 25 == 0;
      const btVector3 half = big ? btVector3(random::range(5.0f, 60.0f), random::range(0.2f, 3.0f),
                                             random::range(5.0f, 60.0f))
                                 : btVector3(random::range(0.2f, 2.0f), random::range(0.2f, 2.0f),
                                             random::range(0.2f, 2.0f));
      shapes.push_back(std::make_unique<btBoxShape>(half));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(btTransform(
          btQuaternion(btVector3(0, 1, 0), random::range(0.0f, 3.0f)),
          btVector3(random::range(-80.0f, 80.0f), random::range(-5.0f, 20.0f), random::range(-80.0f, 80.0f))));
      world.addCollisionObject(o.get());
      o->forceActivationState(ISLAND_SLEEPING);  // boxes updated by hand only, as statics are
      objects.push_back(std::move(o));
    }
    // With this off, and the objects marked as sleeping, the detection pass below refreshes no
    // bounds by itself; otherwise it would update all boxes each step and none would settle.
    world.setForceUpdateAllAabbs(false);
    for (int step = 0; step < 6; ++step) {
      // Every third box is nudged and updated before each pass, so it stays in the moving tree,
      // m_sets[0]. The others get no update, and the repeated passes age them into m_sets[1].
      for (std::size_t i = 0; i < objects.size(); i += 3) {
        btTransform t = objects[i]->getWorldTransform();
        t.getOrigin() += btVector3(0.1f, 0, 0);
        objects[i]->setWorldTransform(t);
        world.updateSingleAabb(objects[i].get());
      }
      world.performDiscreteCollisionDetection();
    }
  }
};

std::set<const btCollisionObject*> bullets_walk(btDbvtBroadphase& bp, const btVector3& from, const btVector3& to) {
  struct Collect final : btBroadphaseRayCallback {
    std::set<const btCollisionObject*> seen;
    bool process(const btBroadphaseProxy* p) override {
      seen.insert(static_cast<const btCollisionObject*>(p->m_clientObject));
      return true;
    }
  } cb;
  // The segment must have some length, or there is no direction to normalise; rays() makes none
  // shorter than 0.5.
  const btVector3 dir = (to - from).normalized();
  // Bullet's rayTest reads the reciprocals, signs and length from the callback and does not derive
  // them. Straight down gives reciprocals (BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT) and signs (0, 1,
  // 0); the large value stands in for a division by zero.
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  }
  cb.m_lambda_max = dir.dot(to - from);
  bp.rayTest(from, to, cb);
  return cb.seen;
}

// The fraction of the segment where it enters the object's box (0 from inside), or 2.
float box_entry(const btCollisionObject& o, const btVector3& from, const btVector3& to) {
  btVector3 lo, hi;
  // These are the world-aligned bounds of the turned box, so the fraction is where the ray enters
  // the bounds, not the box's own faces.
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  // Goes into btRayAabb as the far limit, the segment's end, and comes back as the entry fraction.
  btScalar lambda = 1;
  btVector3 normal;
  if (lo.x() <= from.x() && from.x() <= hi.x() && lo.y() <= from.y() && from.y() <= hi.y() && lo.z() <= from.z() &&
      from.z() <= hi.z())
    return 0;
  return btRayAabb(from, to, lo, hi, lambda, normal) ? lambda : 2;
}

// Context for one ray_leaves call. It keeps pointers to the end points, so the vectors passed in
// must outlive it.
struct Walk {
  Walk(const btVector3& f, const btVector3& t, bool n) : from(&f), to(&t), nearest(n) {}
  const btVector3* from;
  const btVector3* to;
  bool nearest;
  std::set<const btCollisionObject*> seen;
  float best = 2;
  static float visit(void* ctx, const btCollisionObject& o) {
    Walk& w = *static_cast<Walk*>(ctx);
    w.seen.insert(&o);
    const float f = box_entry(o, *w.from, *w.to);
    w.best = std::min(w.best, f);
    // The returned fraction is how much of the segment is still of interest. Entries of 2
    // (missed), 0.4 and 0.25 return 1, 0.4 and 0.25 in a nearest query; the cap keeps a miss from
    // reaching past the end. Otherwise it stays 1 and nothing is cut.
    return w.nearest ? std::min(1.0f, w.best) : 1.0f;
  }
};

std::vector<std::pair<btVector3, btVector3>> rays() {
  std::vector<std::pair<btVector3, btVector3>> out;
  // Reseeded so that the rays don't depend on how many numbers building the boxes drew.
  random::seed(11);
  for (int i = 0; i < 300; ++i) {
    const btVector3 from(random::range(-90.0f, 90.0f), random::range(-10.0f, 40.0f), random::range(-90.0f, 90.0f));
    btVector3 dir(random::range(-1.0f, 1.0f), random::range(-1.0f, 1.0f), random::range(-1.0f, 1.0f));
    if (i % 4 == 0) dir = btVector3(0, -1, 0);  // straight down, as wheels and game rays are
    // Of these, i % 8 == 1 runs along +x and i % 8 == 5 along -z, so two direction components are
    // exactly zero.
    if (i % 4 == 1) dir = btVector3(i % 8 == 1 ? 1.0f : 0.0f, 0, i % 8 == 1 ? 0.0f : -1.0f);  // along an axis
    if (dir.length2() < 1e-6f) dir = btVector3(0, -1, 0);
    // A third of the rays run far past the boxes, whose centres lie within 80 of the origin on x
    // and z; the rest may end before or inside one.
    const float length = i % 3 == 0 ? 2000.0f : random::range(0.5f, 60.0f);
    out.push_back({from, from + dir.normalized() * length});
  }
  return out;
}

TEST(RayWalk, OffersEveryBoxBulletsWalkOffersInBothTrees) {
  Boxes b;
  // With either tree empty, the comparison below would pass without testing that tree.
  ASSERT_NE(b.broadphase.m_sets[0].m_root, nullptr);
  ASSERT_NE(b.broadphase.m_sets[1].m_root, nullptr);
  std::size_t offered = 0;
  for (const auto& [from, to] : rays()) {
    const std::set<const btCollisionObject*> bullet = bullets_walk(b.broadphase, from, to);
    Walk w(from, to, false);
    ray_leaves(b.broadphase, from, to, &Walk::visit, &w);
    // Checked one way only: ray_leaves may offer more boxes than Bullet does, but never fewer.
    for (const btCollisionObject* o : bullet) EXPECT_TRUE(w.seen.count(o)) << "a box Bullet's walk offers is missing";
    offered += bullet.size();
  }
  EXPECT_GT(offered, 300u) << "the rays should cross boxes";
}

TEST(RayWalk, ANearestQueryStillEndsWithTheNearestBox) {
  Boxes b;
  std::size_t cut = 0;
  for (const auto& [from, to] : rays()) {
    Walk all(from, to, false), near(from, to, true);
    ray_leaves(b.broadphase, from, to, &Walk::visit, &all);
    ray_leaves(b.broadphase, from, to, &Walk::visit, &near);
    // Exact equality is right here: both walks take the minimum of the same box_entry results, and
    // both keep 2 if no box is entered.
    EXPECT_EQ(near.best, all.best);
    // Adds one for each ray whose nearest query visited fewer boxes than the full walk.
    cut += near.seen.size() < all.seen.size();
  }
  EXPECT_GT(cut, 50u) << "the nearest hit should spare boxes beyond it";
}

// Through the world: the nearest hit of raycast is raycast_all's first, on a cluttered scene of
// static and moving colliders of every kind.
TEST(RayWalk, RaycastFindsWhatRaycastAllFindsFirst) {
  physics_test::Rig r;
  r.e.build([&] {
    random::seed(3);
    // The floor's top is at y = 0, below the start of every ray.
    physics_test::static_box(r.e, {0, -1, 0}, {400, 2, 400});
    for (int i = 0; i < 120; ++i) {
      const Vec3 at(random::range(-40.0f, 40.0f), random::range(0.0f, 8.0f), random::range(-40.0f, 40.0f));
      if (i % 3 == 0) {
        physics_test::dynamic_box(r.e, at, Vec3(random::range(0.5f, 2.0f)), 10);
      } else if (i % 3 == 1) {
        GameObject* g = r.e.create_object("Ball");
        g->transform().set_position(at);
        g->add_component<SphereCollider>()->set_radius(random::range(0.3f, 1.5f));
      } else {
        physics_test::static_box(
            r.e, at, {random::range(0.5f, 6.0f), random::range(0.5f, 3.0f), random::range(0.5f, 6.0f)}, "Block");
      }
    }
  });
  // Lets the dynamic boxes move away from where they were built before any ray is cast.
  r.steps(20);
  random::seed(5);
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    const Vec3 from(random::range(-45.0f, 45.0f), random::range(0.5f, 20.0f), random::range(-45.0f, 45.0f));
    // Mostly downwards, so that most rays can meet the floor or something on it.
    Vec3 dir(random::range(-1.0f, 1.0f), random::range(-1.0f, 0.3f), random::range(-1.0f, 1.0f));
    if (i % 3 == 0) dir = Vec3(0, -1, 0);
    // Odd rays have no limit, which covers an infinite segment; even ones stop at 30, still enough
    // for a vertical ray from at most 20 up to reach the floor.
    const float reach = i % 2 ? std::numeric_limits<float>::infinity() : 30.0f;
    RaycastHit hit;
    const bool found = Physics::raycast(from, dir, &hit, reach);
    const std::vector<RaycastHit> all = Physics::raycast_all(from, dir, reach);
    // Must stop the test on a mismatch, since front() below needs a list that isn't empty.
    ASSERT_EQ(found, !all.empty()) << i;
    if (!found) continue;
    ++hits;
    EXPECT_EQ(hit.collider, all.front().collider) << i;
    EXPECT_EQ(hit.distance, all.front().distance) << i;
    EXPECT_EQ(hit.point, all.front().point) << i;
  }
  EXPECT_GT(hits, 300);
}

}  // namespace
