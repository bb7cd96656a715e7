// Triangle surfaces shared between mesh colliders: one per mesh and scale while any collider holds
// it, a surface of its own for a collider given another mesh (a dent) that its later dents refit,
// contacts and rays that still name the collider that was touched, and sphere overlaps measured
// on static surfaces.
#include <memory>

#include "physics_rig.hpp"

using namespace engine;
using namespace physics_test;

namespace {

// A low tent 4 m square: a ridge along z at `apex` metres, the eaves at 0.5 m.
std::shared_ptr<CollisionMesh> tent(float apex = 1.0f) {
  auto m = std::make_shared<CollisionMesh>();
  m->vertices = {{-2, 0.5f, -2}, {-2, 0.5f, 2}, {0, apex, 2}, {0, apex, -2}, {2, 0.5f, 2}, {2, 0.5f, -2}};
  m->triangles = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
  return m;
}

GameObject* tent_at(Engine& e, const std::string& name, float x, std::shared_ptr<const CollisionMesh> mesh,
                    Transform* parent = nullptr) {
  GameObject* g = e.create_object(name);
  if (parent) g->transform().set_parent(parent, false);
  g->transform().set_local_position({x, 0, 0});
  g->add_component<MeshCollider>()->set_shared_mesh(std::move(mesh));
  return g;
}

// Height of the surface straight below (x, 10, z), or -1 when nothing is there.
float height_at(float x, float z = 0) {
  RaycastHit hit;
  if (!Physics::raycast({x, 10, z}, {0, -1, 0}, &hit)) return -1;
  return hit.point.y;
}

TEST(TriangleSurfaces, OneMeshAtOneScaleIsBuiltOnceAndGoesWithItsLastCollider) {
  Rig r;
  const auto a = tent(), b = tent(2);
  GameObject *a1 = nullptr, *a2 = nullptr, *doubled = nullptr, *b1 = nullptr;
  r.e.build([&] {
    a1 = tent_at(r.e, "A1", 0, a);
    a2 = tent_at(r.e, "A2", 10, a);
    doubled = r.e.create_object("Doubled");
    doubled->transform().set_local_scale(Vec3(2));
    tent_at(r.e, "A3", 10, a, &doubled->transform());  // at x 20, twice the size
    b1 = tent_at(r.e, "B1", -10, b);
  });
  EXPECT_EQ(r.w.shared_surface_count(), 3u);  // a at 1, a at 2, b
  // Every collider shows its own place and size.
  EXPECT_NEAR(height_at(0), 1.0f, 1e-4f);
  EXPECT_NEAR(height_at(10), 1.0f, 1e-4f);
  EXPECT_NEAR(height_at(20), 2.0f, 1e-4f);
  EXPECT_NEAR(height_at(-10), 2.0f, 1e-4f);
  EXPECT_NEAR(height_at(11), 0.75f, 1e-4f);
  EXPECT_NEAR(height_at(22), 1.5f, 1e-4f);

  r.e.destroy(a1);
  r.steps(1);
  EXPECT_EQ(r.w.shared_surface_count(), 3u);  // A2 still holds it
  EXPECT_NEAR(height_at(10), 1.0f, 1e-4f);
  r.e.destroy(a2);
  r.steps(1);
  EXPECT_EQ(r.w.shared_surface_count(), 2u);
  r.e.destroy(doubled);
  r.e.destroy(b1);
  r.steps(1);
  EXPECT_EQ(r.w.shared_surface_count(), 0u);
  EXPECT_EQ(height_at(20), -1.0f);
}

TEST(TriangleSurfaces, ADentGivesTheDentedColliderASurfaceOfItsOwn) {
  Rig r;
  const auto shared = tent();
  MeshCollider *first = nullptr, *second = nullptr;
  r.e.build([&] {
    first = tent_at(r.e, "First", 0, shared)->get_component<MeshCollider>();
    second = tent_at(r.e, "Second", 10, shared)->get_component<MeshCollider>();
  });
  ASSERT_EQ(r.w.shared_surface_count(), 1u);
  first->set_shared_mesh(tent(0.7f));  // the dented copy
  EXPECT_EQ(r.w.shared_surface_count(), 2u);
  EXPECT_NEAR(height_at(0), 0.7f, 1e-4f);
  EXPECT_NEAR(height_at(10), 1.0f, 1e-4f);
  // Dented back to the shared mesh: the two share again.
  first->set_shared_mesh(shared);
  EXPECT_EQ(r.w.shared_surface_count(), 1u);
  EXPECT_NEAR(height_at(0), 1.0f, 1e-4f);

  // The same mesh set again after its contents changed: that collider's surface is built from
  // what the mesh holds now; the other keeps the surface it was given.
  const auto edited = tent();
  MeshCollider *third = nullptr, *fourth = nullptr;
  r.e.build([&] {
    third = tent_at(r.e, "Third", 20, edited)->get_component<MeshCollider>();
    fourth = tent_at(r.e, "Fourth", 30, edited)->get_component<MeshCollider>();
  });
  edited->vertices[2].y = edited->vertices[3].y = 1.5f;
  third->set_shared_mesh(edited);
  EXPECT_NEAR(height_at(20), 1.5f, 1e-4f);
  EXPECT_NEAR(height_at(30), 1.0f, 1e-4f);
  (void)fourth;
}

// Two tents 40 m apart with a box dropped onto each, the tents static or kinematic bodies; the
// second tent shows the first one's mesh or a copy of its own.
struct TwoDrops {
  std::vector<Recorder::Entry> box_logs[2], tent_logs[2];
  Vec3 box_positions[2];
  Quat box_rotations[2];
  std::size_t surfaces = 0;
};

TwoDrops two_drops(bool share, bool on_bodies) {
  Rig r;
  const auto mesh = tent();
  Recorder *tents[2] = {}, *boxes[2] = {};
  GameObject* box_objects[2] = {};
  r.e.build([&] {
    static_box(r.e, {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      const float x = 40.0f * static_cast<float>(i);
      GameObject* t = tent_at(r.e, "Tent" + n, x, i == 0 || share ? mesh : tent());
      if (on_bodies) t->add_component<Rigidbody>()->set_is_kinematic(true);
      tents[i] = t->add_component<Recorder>();
      box_objects[i] = dynamic_box(r.e, {x + 0.3f, 2.5f, 0.5f}, {0.6f, 0.6f, 0.6f}, 5, "Box" + n);
      boxes[i] = box_objects[i]->add_component<Recorder>();
    }
  });
  TwoDrops out;
  out.surfaces = r.w.shared_surface_count();
  r.run(1.5);
  for (int i = 0; i < 2; ++i) {
    out.box_logs[i] = boxes[i]->log;
    out.tent_logs[i] = tents[i]->log;
    out.box_positions[i] = box_objects[i]->transform().position();
    out.box_rotations[i] = box_objects[i]->transform().rotation();
  }
  return out;
}

TEST(TriangleSurfaces, ContactsOnASharedSurfaceNameTheirOwnColliderAndAreThoseOfAnUnsharedOne) {
  for (const bool on_bodies : {false, true}) {
    SCOPED_TRACE(on_bodies ? "kinematic bodies" : "static");
    const TwoDrops shared = two_drops(true, on_bodies), apart = two_drops(false, on_bodies);
    EXPECT_EQ(shared.surfaces, 1u);
    EXPECT_EQ(apart.surfaces, 2u);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const std::string n = std::to_string(i);
      // Each box met its own tent, and each tent its own box.
      ASSERT_FALSE(shared.box_logs[i].empty());
      ASSERT_FALSE(shared.tent_logs[i].empty());
      for (const Recorder::Entry& e : shared.box_logs[i]) EXPECT_EQ(e.other_collider, "Tent" + n) << e.what;
      for (const Recorder::Entry& e : shared.tent_logs[i]) EXPECT_EQ(e.other, "Box" + n) << e.what;
      // Sharing changes nothing of what happens.
      ASSERT_EQ(shared.box_logs[i].size(), apart.box_logs[i].size());
      for (std::size_t k = 0; k < shared.box_logs[i].size(); ++k) {
        const Recorder::Entry &a = shared.box_logs[i][k], &b = apart.box_logs[i][k];
        EXPECT_EQ(a.what, b.what);
        EXPECT_EQ(a.normal, b.normal);
        EXPECT_EQ(a.relative_velocity, b.relative_velocity);
        EXPECT_EQ(a.points, b.points);
      }
      EXPECT_EQ(shared.box_positions[i], apart.box_positions[i]);
      EXPECT_EQ(shared.box_rotations[i], apart.box_rotations[i]);
    }
  }
}

TEST(TriangleSurfaces, LaterDentsRefitTheDentedCollidersOwnSurfaceAndRaysContactsAndOverlapsFollow) {
  Rig r;
  const auto shared = tent();
  MeshCollider *dented = nullptr, *other = nullptr;
  GameObject* box = nullptr;
  r.e.build([&] {
    dented = tent_at(r.e, "Dented", 0, shared)->get_component<MeshCollider>();
    other = tent_at(r.e, "Other", 10, shared)->get_component<MeshCollider>();
  });
  dented->set_shared_mesh(tent(0.8f));  // the first dent: a surface of its own, from a copied tree
  EXPECT_EQ(r.w.surface_refits(), 1u);
  EXPECT_EQ(r.w.shared_surface_count(), 2u);
  EXPECT_NEAR(height_at(0), 0.8f, 1e-4f);
  EXPECT_NEAR(height_at(10), 1.0f, 1e-4f);

  // Later dents: a new mesh of the same triangles each time, in and out beyond the first box.
  for (const float apex : {0.6f, 1.8f, 0.7f}) {
    SCOPED_TRACE(apex);
    const std::size_t refits = r.w.surface_refits();
    dented->set_shared_mesh(tent(apex));
    EXPECT_EQ(r.w.surface_refits(), refits + 1);
    EXPECT_EQ(r.w.shared_surface_count(), 2u);  // the undented one still shares nothing new
    EXPECT_NEAR(height_at(0), apex, 1e-4f);
    EXPECT_NEAR(height_at(1), 0.5f + (apex - 0.5f) * 0.5f, 1e-4f);
    EXPECT_NEAR(height_at(10), 1.0f, 1e-4f);
    EXPECT_EQ(Physics::overlap_sphere({0, apex + 0.2f, 0}, 0.25f).size(), 1u);
    EXPECT_TRUE(Physics::overlap_sphere({0, apex + 0.3f, 0}, 0.25f).empty());
  }
  (void)other;

  // Dented flat at 0.5 m: a box dropped on it comes to rest on it there.
  dented->set_shared_mesh(tent(0.5f));
  r.e.build([&] { box = dynamic_box(r.e, {-1, 2.5f, 0}, {0.4f, 0.4f, 0.4f}, 2, "Box"); });
  r.run(2.0);
  EXPECT_NEAR(box->transform().position().y, 0.5f + 0.2f, 0.03f);

  // Other triangles: no refit, a new surface that shows them.
  auto flat = std::make_shared<CollisionMesh>();
  flat->vertices = {{-2, 0.3f, -2}, {-2, 0.3f, 2}, {2, 0.3f, 2}, {2, 0.3f, -2}, {0, 0.3f, 0}, {1, 0.3f, 1}};
  flat->triangles = {0, 1, 2, 0, 2, 3};
  const std::size_t refits = r.w.surface_refits();
  dented->set_shared_mesh(flat);
  EXPECT_EQ(r.w.surface_refits(), refits);
  EXPECT_NEAR(height_at(1.5f), 0.3f, 1e-4f);
}

TEST(TriangleSurfaces, ASharedSurfaceIsNeverRefittedInPlace) {
  Rig r;
  const auto shared = tent();
  MeshCollider *a = nullptr, *b = nullptr;
  r.e.build([&] {
    a = tent_at(r.e, "A", 0, shared)->get_component<MeshCollider>();
    b = tent_at(r.e, "B", 10, shared)->get_component<MeshCollider>();
  });
  // Both dented to one mesh: they share its surface again.
  const auto dent = tent(0.9f);
  a->set_shared_mesh(dent);
  b->set_shared_mesh(dent);
  EXPECT_EQ(r.w.shared_surface_count(), 1u);
  // A's next dent leaves B's surface as it was, and so does B's after it.
  a->set_shared_mesh(tent(0.7f));
  EXPECT_EQ(r.w.shared_surface_count(), 2u);
  EXPECT_NEAR(height_at(0), 0.7f, 1e-4f);
  EXPECT_NEAR(height_at(10), 0.9f, 1e-4f);
  b->set_shared_mesh(tent(1.3f));
  EXPECT_NEAR(height_at(0), 0.7f, 1e-4f);
  EXPECT_NEAR(height_at(10), 1.3f, 1e-4f);
  EXPECT_EQ(Physics::overlap_sphere({10, 1.5f, 0}, 0.25f).size(), 1u);
  EXPECT_EQ(r.w.shared_surface_count(), 2u);
}

// Sphere overlaps measure static triangle surfaces themselves; a tent on a kinematic body goes
// through Bullet's contact test. The two tents, 20 m apart, must answer every probe alike: near
// a face from above and below, an edge, a corner, and just in and out of reach.
TEST(TriangleSurfaces, SphereOverlapsOfStaticSurfacesAgreeWithBulletsContactTest) {
  Rig r;
  r.e.build([&] {
    tent_at(r.e, "Static", 0, tent());
    tent_at(r.e, "Moving", 20, tent())->add_component<Rigidbody>()->set_is_kinematic(true);
  });
  struct Probe {
    Vec3 at;
    float radius;
    bool touches;
  };
  const Probe probes[] = {
      {{-1, 1.05f, 0}, 0.5f, true},                                     // over a face
      {{-1, 2.0f, 0}, 0.5f, false},                                     // high over it
      {{-1, 0.3f, 0}, 0.5f, true},                                      // under it
      {{-1, -0.2f, 0}, 0.5f, false},                                    // further under it
      {{0, 1.45f, 0}, 0.5f, true},                                      // over the ridge
      {{0, 1.55f, 0}, 0.5f, false},                                     // just beyond
      {{2.4f, 0.5f, 0}, 0.45f, true},                                   // beyond an eave, within reach of it
      {{2.6f, 0.5f, 0}, 0.45f, false},                                  // beyond reach
      {{2.3f, 0.5f, 2.3f}, 0.45f, true},                                // at a corner
      {{2.4f, 0.5f, 2.4f}, 0.45f, false}, {{0, 0.6f, 0}, 0.3f, false},  // inside the tent, clear of its roof
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.at.x << " " << p.at.y << " " << p.at.z << " r " << p.radius);
    EXPECT_EQ(Physics::overlap_sphere(p.at, p.radius).size(), p.touches ? 1u : 0u);
    EXPECT_EQ(Physics::overlap_sphere(p.at + Vec3(20, 0, 0), p.radius).size(), p.touches ? 1u : 0u);
  }
}

}  // namespace
