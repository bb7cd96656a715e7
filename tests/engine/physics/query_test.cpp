// Ray casts, sphere casts, sphere overlaps and line casts: layer masks, the trigger choice,
// casts that start inside a collider, hit fields and exactness against a large box.
#include <cmath>

#include "physics_rig.hpp"

using namespace engine;
using namespace physics_test;

namespace {

// Along +x from the origin: a trigger at x = 3 (layer 0), a wall at x = 6 (layer 8), a wall at
// x = 9 (layer 9).
struct Lane {
  Rig r;
  Lane() {
    r.e.build([&] {
      GameObject* t = static_box(r.e, {3, 0, 0}, {1, 4, 4}, "Gate");
      t->get_component<BoxCollider>()->set_is_trigger(true);
      static_box(r.e, {6, 0, 0}, {1, 4, 4}, "Near")->layer = 8;
      static_box(r.e, {9, 0, 0}, {1, 4, 4}, "Far")->layer = 9;
    });
  }
};

struct RayCase {
  const char* name;
  int mask;
  QueryTriggers triggers;
  float max_distance;
  const char* expect;  // nullptr: no hit
};

class RayMasks : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayMasks, PickTheFirstAllowedCollider) {
  const RayCase& c = GetParam();
  Lane lane;
  RaycastHit hit;
  const bool got = Physics::raycast({0, 0, 0}, {1, 0, 0}, &hit, c.max_distance, c.mask, c.triggers);
  if (!c.expect) {
    EXPECT_FALSE(got);
    return;
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(hit.game_object->name, c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Lane, RayMasks,
    ::testing::Values(RayCase{"default", Physics::kDefaultRaycastLayers, QueryTriggers::UseGlobal, kInfinity, "Near"},
                      RayCase{"triggers_asked", Physics::kAllLayers, QueryTriggers::Collide, kInfinity, "Gate"},
                      RayCase{"triggers_refused", Physics::kAllLayers, QueryTriggers::Ignore, kInfinity, "Near"},
                      RayCase{"only_far_layer", 1 << 9, QueryTriggers::Collide, kInfinity, "Far"},
                      RayCase{"too_short", Physics::kAllLayers, QueryTriggers::Ignore, 5.0f, nullptr},
                      RayCase{"just_long_enough", Physics::kAllLayers, QueryTriggers::Ignore, 5.6f, "Near"},
                      RayCase{"empty_mask", 0, QueryTriggers::Collide, kInfinity, nullptr}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Raycast, GlobalTriggerSettingAndHitFields) {
  Lane lane;
  RaycastHit hit;
  Physics::set_queries_hit_triggers(true);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {2, 0, 0}, &hit));  // direction need not be unit length
  EXPECT_EQ(hit.game_object->name, "Gate");
  EXPECT_TRUE(hit.is_trigger);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  Physics::set_queries_hit_triggers(false);
  auto all = Physics::raycast_all({0, 0, 0}, {1, 0, 0}, kInfinity, Physics::kAllLayers, QueryTriggers::Collide);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].game_object->name, "Gate");
  EXPECT_EQ(all[1].game_object->name, "Near");
  EXPECT_EQ(all[2].game_object->name, "Far");
  EXPECT_TRUE(Physics::linecast({0, 0, 0}, {7, 0, 0}, &hit));
  EXPECT_EQ(hit.game_object->name, "Near");
  EXPECT_FALSE(Physics::linecast({0, 0, 0}, {5, 0, 0}));
}

TEST(Raycast, ReportsTheChildColliderBodyAndMaterialOfACompound) {
  Rig r;
  auto ice = std::make_shared<PhysicMaterial>();
  ice->name = "Ice";
  ice->dynamic_friction = 0.05f;
  r.e.build([&] {
    GameObject* root = r.e.create_object("Car");
    root->transform().set_position({0, 5, 0});
    auto* rb = root->add_component<Rigidbody>();
    rb->set_use_gravity(false);
    for (float z : {-2.0f, 2.0f}) {
      GameObject* part = r.e.create_object(z < 0 ? "Rear" : "Front");
      part->transform().set_parent(&root->transform(), false);
      part->transform().set_local_position({0, 0, z});
      auto* box = part->add_component<BoxCollider>();
      if (z > 0) box->set_shared_material(ice);
    }
  });
  r.steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 2}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.game_object->name, "Front");
  EXPECT_EQ(hit.rigidbody, r.e.find("Car")->get_component<Rigidbody>());
  ASSERT_NE(hit.material, nullptr);
  EXPECT_EQ(hit.material->name, "Ice");
  ASSERT_TRUE(Physics::raycast({0, 10, -2}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.game_object->name, "Rear");
  EXPECT_EQ(hit.material, nullptr);
  EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}));  // the gap between them
}

// Bullet's own ray tests against a 2 km box are off by centimetres (default test) or miss it
// now and then (both its tests, at some lengths and places); every ray here must hit exactly.
TEST(Raycast, IsExactAgainstAVeryLargeBox) {
  Rig r;
  r.e.build([&] { static_box(r.e, {0, -0.5f, 0}, {2000, 1, 2000}); });
  int misses = 0;
  for (int i = 0; i < 400; ++i) {
    const float x = std::fmod(static_cast<float>(i) * 97.31f, 1980.0f) - 990.0f;
    const float z = std::fmod(static_cast<float>(i) * 61.77f, 1980.0f) - 990.0f;
    const float h = 0.2f + static_cast<float>(i % 7) * 0.7f;
    const float len = i % 3 == 0 ? kInfinity : (i % 3 == 1 ? h + 0.5f : 150.0f);
    const Vec3 dir = math::normalized(Vec3(std::sin(i * 0.3f) * 0.2f, -1, std::cos(i * 0.7f) * 0.2f));
    RaycastHit hit;
    if (!Physics::raycast({x, h, z}, dir, &hit, len)) {
      ++misses;
      continue;
    }
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << i;
    EXPECT_NEAR(hit.distance, h / -dir.y, 2e-4f) << i;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f) << i;
  }
  EXPECT_EQ(misses, 0);
}

// Rays on a static hull are measured from its face planes; the same wedge on a kinematic body
// goes through Bullet's casts. Both, 20 m apart, must agree on every ray: onto the slope, the
// flat top and a side, slanted, grazing an edge (where the rounded margin decides), just past
// the wedge, and from inside it.
TEST(Raycast, StaticHullsAgreeWithBulletsCastsOnTheSameHull) {
  Rig r;
  auto wedge = std::make_shared<CollisionMesh>();  // 4 m long, rising from 0 to 1 m along x, 2 m wide
  wedge->vertices = {{-2, 0, -1}, {-2, 0, 1}, {2, 0, -1}, {2, 0, 1}, {2, 1, -1}, {2, 1, 1}};
  r.e.build([&] {
    for (const bool moving : {false, true}) {
      GameObject* g = r.e.create_object(moving ? "Moving" : "Static");
      g->transform().set_position({moving ? 20.0f : 0.0f, 0, 0});
      g->transform().set_rotation(math::euler(0, 30, 0));
      auto* mc = g->add_component<MeshCollider>();
      mc->set_convex(true);
      mc->set_shared_mesh(wedge);
      if (moving) g->add_component<Rigidbody>()->set_is_kinematic(true);
    }
  });
  struct Ray {
    Vec3 from, dir;
  };
  const Quat turn = math::euler(0, 30, 0);
  const Ray rays[] = {
      {{0, 5, 0}, {0, -1, 0}},         // onto the slope
      {{1.5f, 3, 0.5f}, {0, -1, 0}},   // high on the slope
      {{-1.9f, 3, 0}, {0, -1, 0}},     // at its foot
      {{-4, 0.5f, 0}, {1, -0.1f, 0}},  // slanted along it
      {{5, 0.5f, 0}, {-1, 0, 0}},      // into the tall end
      {{0, 0.3f, 4}, {0, 0, -1}},      // into a side
      {{2.01f, 4, 0}, {0, -1, 0}},     // grazing the top edge
      {{2.05f, 4, 0}, {0, -1, 0}},     // past it
      {{0, 3, 1.015f}, {0, -1, 0}},    // within the margin of a side edge
      {{0, 3, 1.1f}, {0, -1, 0}},      // beside the wedge
      {{1, 0.2f, 0}, {0, 1, 0}},       // from inside
  };
  for (const Ray& ray : rays) {
    const Vec3 from = turn * ray.from, dir = turn * ray.dir;
    SCOPED_TRACE(testing::Message() << ray.from.x << " " << ray.from.y << " " << ray.from.z);
    RaycastHit a, b;
    const bool hit_a = Physics::raycast(from, dir, &a, 20.0f);
    const bool hit_b = Physics::raycast(from + Vec3(20, 0, 0), dir, &b, 20.0f);
    ASSERT_EQ(hit_a, hit_b);
    if (!hit_a) continue;
    EXPECT_EQ(a.game_object->name, "Static");
    EXPECT_NEAR(a.distance, b.distance, 2e-3f);
    EXPECT_GT(glm::dot(a.normal, b.normal), 0.999f);
  }
  // The slope is met at its face pushed out by the hull's 2 cm margin, straight below.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, &hit));
  const float slope = 0.25f, up = 0.5f;  // rise per metre, height at the middle
  EXPECT_NEAR(hit.point.y, up + 0.02f * std::sqrt(1 + slope * slope), 1e-4f);
  EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(turn * Vec3(-slope, 1, 0))), 1.0f, 1e-5f);
}

struct InsideCase {
  const char* name;
  int shape;  // 0 box, 1 sphere, 2 capsule, 3 convex mesh
};

class CastFromInside : public ::testing::TestWithParam<InsideCase> {};

// A cast that starts inside a collider does not report it, and finds what lies beyond.
TEST_P(CastFromInside, SkipsTheColliderItStartsIn) {
  Rig r;
  r.e.build([&] {
    GameObject* g = r.e.create_object("Around");
    switch (GetParam().shape) {
      case 0:
        g->add_component<BoxCollider>()->set_size({2, 2, 2});
        break;
      case 1:
        g->add_component<SphereCollider>()->set_radius(1);
        break;
      case 2:
        g->add_component<CapsuleCollider>()->set_radius(1);
        break;
      case 3: {
        auto mesh = std::make_shared<CollisionMesh>();
        for (int i = 0; i < 8; ++i)
          mesh->vertices.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
        auto* mc = g->add_component<MeshCollider>();
        mc->set_convex(true);
        mc->set_shared_mesh(mesh);
        break;
      }
    }
    static_box(r.e, {5, 0, 0}, {1, 1, 1}, "Beyond");
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0.2f, 0}, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.game_object->name, "Beyond");
  ASSERT_TRUE(Physics::sphere_cast({0, 0.2f, 0}, 0.3f, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.game_object->name, "Beyond");
  // A sphere that only pokes out of the shape at the start is not stopped by it either.
  ASSERT_TRUE(Physics::sphere_cast({0.9f, 0, 0}, 0.3f, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.game_object->name, "Beyond");
  EXPECT_NEAR(hit.distance, 5.0f - 0.5f - 0.3f - 0.9f, 0.05f);
  // From outside it is hit as usual.
  ASSERT_TRUE(Physics::raycast({-5, 0.2f, 0}, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.game_object->name, "Around");
}

INSTANTIATE_TEST_SUITE_P(Shapes, CastFromInside,
                         ::testing::Values(InsideCase{"box", 0}, InsideCase{"sphere", 1}, InsideCase{"capsule", 2},
                                           InsideCase{"convex_mesh", 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(OverlapSphere, ReturnsEveryColliderTouchingIt) {
  Rig r;
  r.e.build([&] {
    static_box(r.e, {0, 0, 0}, {1, 1, 1}, "Centre");
    static_box(r.e, {1.9f, 0, 0}, {1, 1, 1}, "Edge")->layer = 8;  // its face at 1.4
    static_box(r.e, {4, 0, 0}, {1, 1, 1}, "Away");
    GameObject* t = static_box(r.e, {0, 1.2f, 0}, {1, 1, 1}, "Sensor");
    t->get_component<BoxCollider>()->set_is_trigger(true);
    GameObject* car = dynamic_box(r.e, {0, 0, -1.8f}, {1, 1, 1}, 1, "Car");
    car->get_component<Rigidbody>()->set_is_kinematic(true);
  });
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->game_object().name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(Physics::overlap_sphere({0, 0, 0}, 1.5f)), (V{"Centre", "Edge", "Car"}));
  EXPECT_EQ(names(Physics::overlap_sphere({0, 0, 0}, 1.5f, Physics::kAllLayers, QueryTriggers::Collide)),
            (V{"Centre", "Edge", "Sensor", "Car"}));
  EXPECT_EQ(names(Physics::overlap_sphere({0, 0, 0}, 1.5f, ~(1 << 8))), (V{"Centre", "Car"}));
  EXPECT_EQ(names(Physics::overlap_sphere({0, 0, 0}, 1.3f)), (V{"Centre", "Car"}));
  EXPECT_TRUE(Physics::overlap_sphere({0, 10, 0}, 1.0f).empty());
}

TEST(Queries, WithoutAWorldFindNothing) {
  Engine e;
  log::Capture quiet;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, -1, 0}));
  EXPECT_TRUE(Physics::overlap_sphere({0, 0, 0}, 1).empty());
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
}

TEST(Queries, BadArgumentsFindNothing) {
  Lane lane;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, -1.0f));
  EXPECT_FALSE(Physics::raycast({NAN, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(Physics::sphere_cast({0, 0, 0}, 0.0f, {1, 0, 0}));
  EXPECT_TRUE(Physics::overlap_sphere({0, NAN, 0}, 1).empty());
}

}  // namespace
