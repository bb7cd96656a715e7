// MolloBody on a small plate with a recording CarDamage2: crush dents by radius, the hit count and
// what it breaks, the height floor, collision dents and the collider set-up.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "game/crush/dent_rules.hpp"
#include "game/crush/mesh_tools.hpp"
#include "game/crush/mollo_body.hpp"
#include "tests/game/crush/crush_fixture.hpp"

namespace game {
namespace {

using crush_test::Journal;
using crush_test::SpyDamage;
using engine::Vec3;

const Vec3 kTop{0, 1, 0};
const Vec3 kUp{0, 1, 0};

class MolloBodyTest : public testing::Test {
 protected:
  void SetUp() override { eng.add_system(&world); }

  struct Soft {
    engine::GameObject* g = nullptr;
    MolloBody* soft = nullptr;
    SpyDamage* spy = nullptr;
  };

  // With `dynamic` off the plate keeps its own mesh collider; with it on MolloBody makes its own.
  Soft make(bool dynamic = false, Vec3 position = Vec3(0), float force_multiplier = 1) {
    Soft s;
    eng.build([&] {
      s.g = eng.create_object("Car");
      s.g->transform().set_position(position);
      s.g->add_component<engine::MeshFilter>(crush_test::plate_mesh());
      s.g->add_component<engine::MeshRenderer>();
      s.g->add_component<engine::BoxCollider>()->set_size({2, 1, 2});
      if (!dynamic)
        s.g->add_component<engine::MeshCollider>()->set_shared_mesh(crush::collision_mesh(*crush_test::plate_mesh()));
      auto* audio = s.g->add_component<engine::AudioSource>();
      audio->play_on_awake = false;
      audio->set_clip(clip);
      s.spy = s.g->add_component<SpyDamage>();
      s.spy->CanExplode = true;
      s.soft = s.g->add_component<MolloBody>();
      s.soft->dynamicMeshCollision = dynamic;
      s.soft->forceMultiplier = force_multiplier;
    });
    return s;
  }

  static std::vector<Vec3> vertices(const Soft& s) {
    return s.g->get_component<engine::MeshFilter>()->mesh()->vertices();
  }

  engine::PhysicsWorld world;
  engine::Engine eng;
  engine::AudioSystem audio{&eng, {engine::AudioBackend::Silent, 48000, 1024, false}};
  engine::AudioClipPtr clip = engine::AudioClip::generate("bend", 1.0f, 8000, [](double) { return 0.5f; });
};

TEST_F(MolloBodyTest, CrushDentsByRadius) {
  struct Case {
    float force, scale;
    Journal calls;
    int counter;
    bool refreshed;
  };
  const Case cases[] = {
      {3, 1, {}, 0, false},             // r = 0.075: nothing at all
      {3, 2, {"Damage 20"}, 1, false},  // r = 0.3
      {10, 3, {"Damage 30"}, 6, true},  // r = 2.25: capped at 2, counts 5 more, fixes the collider
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.force << " x " << c.scale);
    Soft s = make();
    const std::vector<Vec3> before = vertices(s);
    const auto* collider = s.g->get_component<engine::MeshCollider>();
    const auto old_shape = collider->shared_mesh();
    s.soft->DeformAtPoint(kTop, kUp, c.force, c.scale, false, 0);
    EXPECT_EQ(s.spy->calls, c.calls);
    EXPECT_EQ(s.soft->DeformingCounter, c.counter);
    // The collider is marked for the dented mesh, and takes it before the next physics step.
    EXPECT_EQ(s.soft->collider_stale(), c.refreshed);
    EXPECT_EQ(collider->shared_mesh(), old_shape);
    s.soft->RefreshCollider();
    EXPECT_EQ(collider->shared_mesh() != old_shape, c.refreshed);
    const float r = std::min(c.force * c.scale * c.scale / 40, 2.0f);
    const std::vector<Vec3> after = vertices(s);
    for (std::size_t i = 0; i < before.size(); ++i) {
      const float d = glm::distance(before[i], kTop);
      // Inside the radius a vertex goes into the body by k (r - d), k = 1 / 12.5, down to the floor
      // at world height 0.1 (the bottom face is below it); outside it stays.
      const float expected = (c.counter > 0 && d < r) ? std::max(before[i].y - 0.08f * (r - d), 0.1f) : before[i].y;
      EXPECT_NEAR(after[i].y, expected, 1e-5f) << i;
      EXPECT_NEAR(before[i].x, after[i].x, 1e-5f);
    }
  }
}

TEST_F(MolloBodyTest, DentedNormalsAreTheSmoothingAngleNormalsOfTheDentedShape) {
  Soft s = make();
  for (int i = 0; i < 3; ++i) s.soft->DeformAtPoint({0.3f * static_cast<float>(i), 1, 0}, kUp, 10, 3, false, 0);
  const engine::Mesh& mesh = *s.g->get_component<engine::MeshFilter>()->mesh();
  // Found afresh on the dented shape, the normals are those the soft body kept from its start.
  const std::vector<Vec3> fresh = crush::smoothing_angle_normals(mesh.vertices(), mesh.triangles());
  ASSERT_EQ(mesh.normals().size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_NEAR(glm::distance(mesh.normals()[i], fresh[i]), 0, 1e-5f) << i;
  EXPECT_NE(mesh.normals(), crush_test::plate_mesh()->normals());
}

// Worked out again only where a dent moved vertices, the normals after each change are exactly
// those of the whole dented shape, also after changes the soft body made without them (normals
// off, the plain normals), a pull back toward the original, vertices set by hand and a reset.
TEST_F(MolloBodyTest, NormalsAfterEachChangeAreThoseOfTheWholeShape) {
  Soft s = make(false, {3, 0.5f, -2});
  s.g->transform().set_euler_angles({0, 35, 0});
  // A reset gives the filter a new mesh, so the mesh is looked up again after each change.
  auto mesh = [&]() -> const engine::Mesh& { return *s.g->get_component<engine::MeshFilter>()->mesh(); };
  const auto groups = crush::shared_normal_groups(*crush_test::plate_mesh());
  const Vec3 at = s.g->transform().transform_point({0, 1, 0});
  struct Step {
    const char* what;
    std::function<void()> act;
    bool smoothing;  // the normals are the smoothing-angle ones afterwards
  };
  const Step steps[] = {
      {"first dent", [&] { s.soft->DeformAtPoint(at, kUp, 10, 2, false, 0); }, true},
      {"another place", [&] { s.soft->DeformAtPoint(at + Vec3(0.6f, 0, 0.3f), kUp, 10, 2.5f, false, 0); }, true},
      {"the same place", [&] { s.soft->DeformAtPoint(at, kUp, 10, 2, false, 0); }, true},
      {"a dent that misses", [&] { s.soft->DeformAtPoint(at + Vec3(0, 30, 0), kUp, 10, 2, false, 0); }, true},
      {"normals off",
       [&] {
         s.soft->recalculateNormals = false;
         s.soft->DeformAtPoint(at + Vec3(-0.5f, 0, 0), kUp, 10, 2, false, 0);
         s.soft->recalculateNormals = true;
       },
       false},
      {"after normals off", [&] { s.soft->DeformAtPoint(at + Vec3(0.2f, 0, -0.4f), kUp, 10, 2, false, 0); }, true},
      {"plain normals",
       [&] {
         s.soft->betterRecalculateNormals = false;
         s.soft->DeformAtPoint(at + Vec3(0.7f, 0, 0.7f), kUp, 10, 2, false, 0);
         s.soft->betterRecalculateNormals = true;
       },
       false},
      {"after plain normals", [&] { s.soft->DeformAtPoint(at + Vec3(-0.6f, 0, 0.5f), kUp, 10, 2, false, 0); }, true},
      {"pulled back", [&] { s.soft->LerpTowardsOriginal(0.3f); }, true},
      {"by hand",
       [&] {
         s.soft->softVerts = mesh().vertices();
         s.soft->softVerts[5].y -= 0.2f;
         s.soft->DeformAtPoint(at + Vec3(0, 0, -0.7f), kUp, 10, 2, false, 0);
       },
       true},
      {"reset", [&] { s.soft->ResetMesh(); }, false},
      {"after the reset", [&] { s.soft->DeformAtPoint(at, kUp, 10, 2, false, 0); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    if (!step.smoothing) continue;
    EXPECT_EQ(mesh().normals(), crush::smoothing_angle_normals(mesh().vertices(), mesh().triangles(), *groups));
  }
  EXPECT_NE(mesh().normals(), crush_test::plate_mesh()->normals());
}

TEST_F(MolloBodyTest, TheCountBreaksGlassThenLightsThenExplodes) {
  Soft s = make();
  int glass = 0, lights = 0, boom = 0;
  for (int call = 1; call <= 18; ++call) {
    s.spy->calls.clear();
    s.soft->DeformAtPoint(kTop, kUp, 3, 6, false, 0);  // r = 2.7: capped, +6 a call
    if (!glass && s.spy->count("BrakeRestOfGlass")) glass = call;
    if (!lights && s.spy->count("BrakeFrontTailLights")) lights = call;
    if (!boom && s.spy->count("Explode")) boom = call;
  }
  EXPECT_EQ(glass, 9);                            // 48 + 5 = 53 before the check
  EXPECT_EQ(lights, 13);                          // 72 + 5 = 77
  EXPECT_EQ(boom, 18);                            // 102 > 100
  EXPECT_EQ(s.spy->calls, (Journal{"Explode"}));  // the exploding call dents and counts nothing
  EXPECT_EQ(s.soft->DeformingCounter, 102);
}

TEST_F(MolloBodyTest, GlassBreaksInTheCallThatPassesFiftyOne) {
  Soft s = make();
  s.soft->DeformingCounter = 48;
  s.soft->DeformAtPoint(kTop, kUp, 10, 3, false, 0);
  EXPECT_EQ(s.spy->calls, (Journal{"BrakeRestOfGlass", "Damage 30"}));
  EXPECT_EQ(s.soft->DeformingCounter, 54);
}

TEST_F(MolloBodyTest, AHundredStillDentsTheNextExplodes) {
  Soft s = make();
  s.soft->DeformingCounter = 100;
  s.soft->DeformAtPoint(kTop, kUp, 3, 2, false, 0);
  EXPECT_EQ(s.soft->DeformingCounter, 101);
  EXPECT_EQ(s.spy->count("Damage 20"), 1);
  const std::vector<Vec3> dented = vertices(s);
  s.spy->calls.clear();
  s.soft->DeformAtPoint(kTop, kUp, 3, 2, false, 0);
  EXPECT_EQ(s.spy->calls, (Journal{"Explode"}));
  EXPECT_EQ(vertices(s), dented);
  EXPECT_EQ(s.soft->DeformingCounter, 101);
}

TEST_F(MolloBodyTest, ADentStopsAtTheHeightFloor) {
  Soft s = make(false, {0, -0.85f, 0});  // top at world height 0.15
  s.soft->DeformAtPoint({0, 0.15f, 0}, kUp, 10, 3, false, 0);
  const engine::Transform& t = s.g->transform();
  float lowest_moved = 10;
  const std::vector<Vec3> before = crush_test::plate_mesh()->vertices();
  const std::vector<Vec3> after = vertices(s);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (glm::distance(t.transform_point(before[i]), Vec3(0, 0.15f, 0)) >= 2.0f) continue;
    lowest_moved = std::min(lowest_moved, t.transform_point(after[i]).y);
  }
  EXPECT_NEAR(lowest_moved, 0.1f, 1e-5f);
}

TEST_F(MolloBodyTest, ItsOwnForceMultiplierWhenTheCallerGivesNone) {
  Soft s = make(false, Vec3(0), 2.5f);
  s.soft->DeformAtPoint(kTop, kUp, 3, 2, false, 0);
  const std::vector<Vec3> before = crush_test::plate_mesh()->vertices();
  const std::vector<Vec3> after = vertices(s);
  int moved = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const float d = glm::distance(before[i], kTop);
    if (d >= 0.3f) continue;
    EXPECT_NEAR(before[i].y - after[i].y, 0.2f * (0.3f - d), 1e-5f);
    ++moved;
  }
  EXPECT_GT(moved, 0);
  // A custom multiplier replaces it; inverse impacts push out along the normal.
  Soft other = make(false, Vec3(0), 2.5f);
  other.soft->DeformAtPoint(kTop, kUp, 3, 2, true, 5);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (before[i] == kTop) {
      EXPECT_NEAR(vertices(other)[i].y - 1.0f, 0.4f * 0.3f, 1e-5f);
    }
  }
}

TEST_F(MolloBodyTest, CollisionsCountAndSoundButOnlyFastOnesDent) {
  Soft s = make();
  engine::Collision slow;
  slow.relative_velocity = {0, -3, 0};
  slow.contacts.push_back({kTop, kUp, 0, nullptr, nullptr});
  s.soft->on_collision_enter(slow);
  EXPECT_EQ(s.soft->DeformingCounter, 1);
  auto* source = s.g->get_component<engine::AudioSource>();
  const auto plays = audio.played_by(*source);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "bend");
  EXPECT_FALSE(plays[0].one_shot);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);  // speed / 10
  EXPECT_EQ(vertices(s), crush_test::plate_mesh()->vertices());

  engine::Collision fast = slow;
  fast.relative_velocity = {0, -8, 0};
  s.soft->on_collision_enter(fast);
  EXPECT_EQ(s.soft->DeformingCounter, 2);
  EXPECT_NE(vertices(s), crush_test::plate_mesh()->vertices());
  EXPECT_TRUE(s.spy->calls.empty());  // collision dents pay nothing
  // A lasting collision dents only with useCollisionStay, and does not count.
  const std::vector<Vec3> dented = vertices(s);
  s.soft->on_collision_stay(fast);
  EXPECT_EQ(vertices(s), dented);
  s.soft->useCollisionStay = true;
  s.soft->on_collision_stay(fast);
  EXPECT_NE(vertices(s), dented);
  EXPECT_EQ(s.soft->DeformingCounter, 2);
}

TEST_F(MolloBodyTest, DynamicCollisionSwapsTheCollidersForOneThatFollowsTheDents) {
  Soft s = make(true);
  eng.step(0.02f);  // the old colliders go at the frame's end
  EXPECT_EQ(s.g->get_components<engine::BoxCollider>().size(), 0u);
  ASSERT_EQ(s.g->get_components<engine::MeshCollider>().size(), 1u);
  auto* collider = s.g->get_component<engine::MeshCollider>();
  EXPECT_EQ(s.soft->mC.get(), collider);
  const auto before = collider->shared_mesh();
  s.soft->DeformAtPoint(kTop, kUp, 3, 2, false, 0);  // count 1: refreshed all the same
  s.soft->DeformAtPoint(kTop, kUp, 3, 2, false, 0);  // two dents of one frame, one rebuild
  EXPECT_EQ(collider->shared_mesh(), before);
  eng.step(0.02f);  // the physics step sees the dented shape
  EXPECT_NE(collider->shared_mesh(), before);
  EXPECT_EQ(collider->shared_mesh()->vertices, vertices(s));

  // Switching it at run time is undone with a warning.
  engine::log::Capture log;
  s.soft->dynamicMeshCollision = false;
  s.soft->DeformAtPoint(kTop, kUp, 3, 2, false, 0);
  EXPECT_TRUE(s.soft->dynamicMeshCollision);
  EXPECT_TRUE(log.contains("MolloBody: Dyanamic collision should not be changed at runtime."));
}

TEST_F(MolloBodyTest, ASkinnedMeshLeavesItInert) {
  engine::log::Capture log;
  MolloBody* soft = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("Skinned");
    g->add_component<engine::SkinnedMeshRenderer>()->set_shared_mesh(crush_test::plate_mesh());
    soft = g->add_component<MolloBody>();
  });
  EXPECT_TRUE(log.contains("MolloBody: Skinned meshes are not supported"));
  EXPECT_TRUE(soft->inert());
  soft->DeformAtPoint(kTop, kUp, 10, 3, false, 0);
  EXPECT_EQ(soft->DeformingCounter, 0);
}

TEST_F(MolloBodyTest, ADentWithoutADamageComponentStillDents) {
  MolloBody* soft = nullptr;
  engine::GameObject* g = nullptr;
  eng.build([&] {
    g = eng.create_object("Bare");
    g->add_component<engine::MeshFilter>(crush_test::plate_mesh());
    soft = g->add_component<MolloBody>();
    soft->dynamicMeshCollision = false;
  });
  soft->DeformingCounter = 80;
  soft->DeformAtPoint(kTop, kUp, 10, 3, false, 0);
  EXPECT_EQ(soft->DeformingCounter, 86);
  soft->DeformingCounter = 101;
  soft->DeformAtPoint(kTop, kUp, 10, 3, false, 0);  // would explode: nothing to tell
  EXPECT_EQ(soft->DeformingCounter, 101);
}

// What cars of one kind share: the collider mesh and the normal groups of one render mesh, one of
// each while the mesh is unchanged; an edit of the mesh (a new version) gets fresh ones, and a
// collider mesh is shared by every render mesh of that shape.
TEST(SharedMeshParts, OneForAMeshUntilItChanges) {
  auto mesh = std::make_shared<engine::Mesh>(*crush_test::plate_mesh());
  const auto collider = crush::shared_collision_mesh(*mesh);
  const auto groups = crush::shared_normal_groups(*mesh);
  EXPECT_EQ(crush::shared_collision_mesh(*mesh), collider);
  EXPECT_EQ(crush::shared_normal_groups(*mesh), groups);
  EXPECT_EQ(collider->vertices, mesh->vertices());
  EXPECT_EQ(groups->members.size(), mesh->vertices().size());

  std::vector<Vec3> moved = mesh->vertices();
  moved.front().y += 0.5f;
  mesh->set_vertices(moved);
  const auto edited = crush::shared_collision_mesh(*mesh);
  EXPECT_NE(edited, collider);
  EXPECT_EQ(edited->vertices, moved);
  EXPECT_NE(collider->vertices, moved);  // the one handed out before is left as it was
  // Another mesh of the same shape (another paint of a body) gets the same one; a mesh of
  // another shape does not.
  engine::Mesh twin(*mesh);
  twin.set_colors(std::vector<engine::Color>(moved.size(), engine::Color::black()));
  EXPECT_EQ(crush::shared_collision_mesh(twin), edited);
  moved.back().x += 0.25f;
  twin.set_vertices(moved);
  EXPECT_NE(crush::shared_collision_mesh(twin), edited);
  EXPECT_EQ(crush::shared_collision_mesh(twin)->vertices, moved);
}

}  // namespace
}  // namespace game
