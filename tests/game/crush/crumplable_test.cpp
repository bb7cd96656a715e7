// Crumplable on a small plate with a recording CarDamage2: the "Val01"/"Val02" pair, the dent and
// its limits, four dents then the explosion, one mesh change per frame, one cache per shared mesh.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "game/common/tags.hpp"
#include "game/crush/crumplable.hpp"
#include "game/crush/mesh_tools.hpp"
#include "tests/game/crush/crush_fixture.hpp"

namespace game {
namespace {

using crush_test::Journal;
using crush_test::SpyDamage;
using engine::Vec3;

// Each test gets its own world, engine and truck. The fixed seed makes random dents repeatable,
// and the truck's recorder counts the explosions that really take effect.
class CrumplableTest : public testing::Test {
 protected:
  void SetUp() override {
    eng.add_system(&world);
    engine::random::seed(3);
    eng.build([&] {
      engine::GameObject* truck = eng.create_object("Truck");
      truck->tag = std::string(tag::Player);
      recorder = truck->add_component<crush_test::TruckRecorder>();
    });
  }

  // Pointers into the engine's objects, which the engine owns. The spy notes each call the
  // crumpling makes on the damage component.
  struct Car {
    engine::GameObject* g = nullptr;
    Crumplable* crumple = nullptr;
    SpyDamage* spy = nullptr;
  };

  // A "Cars01" plate has `boxes` box colliders; any other kind a mesh collider.
  Car make(std::string_view kind = tag::Cars03, int boxes = 2) {
    Car c;
    eng.build([&] {
      c.g = eng.create_object("Car");
      c.g->tag = std::string(kind);
      c.g->add_component<engine::MeshFilter>(crush_test::plate_mesh());
      c.g->add_component<engine::MeshRenderer>();
      if (kind == tag::Cars01) {
        for (int i = 0; i < boxes; ++i) c.g->add_component<engine::BoxCollider>();
      } else {
        // The collider gets a mesh derived from the plate, not the one that is drawn.
        c.g->add_component<engine::MeshCollider>()->set_shared_mesh(crush::collision_mesh(*crush_test::plate_mesh()));
      }
      c.spy = c.g->add_component<SpyDamage>();
      // The first explosion needs this permission to take effect and uses it up, which the
      // four-dents test relies on.
      c.spy->CanExplode = true;
      c.crumple = c.g->add_component<Crumplable>();
    });
    return c;
  }

  // The order matters: "Val01" only stores the point, and "Val02" makes the dent with it. Sent the
  // other way round, the dent would use an older point.
  static void hit(Car& c, Vec3 point, Vec3 velocity) {
    c.g->send(msg::Val01, point);
    c.g->send(msg::Val02, velocity);
  }
  // Returns a copy, so a saved result stays as it was when the mesh is dented later.
  static std::vector<Vec3> vertices(const Car& c) {
    return c.g->get_component<engine::MeshFilter>()->mesh()->vertices();
  }

  engine::PhysicsWorld world;
  engine::Engine eng;
  crush_test::TruckRecorder* recorder = nullptr;
};

TEST_F(CrumplableTest, ThePairBecomesADentAndADamageReport) {
  Car c = make();
  Vec3 local_force(0);
  c.crumple->OnDeformForce = [&](Crumplable&, const Vec3&, const Vec3& f) { local_force = f; };
  // The length of (4, -3) is 5, so the report says 50; the 7 in z counts neither for the damage
  // nor for the force.
  hit(c, {0, 1, 0}, {4, -3, 7});
  EXPECT_EQ(c.spy->calls, (Journal{"Damage 50"}));  // z dropped: 10 x |(4, -3)|
  EXPECT_EQ(local_force, Vec3(4, 1, 0));            // |y| capped at 1, hardness 1
  EXPECT_EQ(c.crumple->Val2, engine::Vec2(4, -3));
  EXPECT_EQ(c.crumple->HitCounter, 1);

  // A feather of a pair reports its strength but is too small a dent to count.
  Car other = make();
  hit(other, {0, 1, 0}, {0.002f, 0.001f, 0});
  ASSERT_EQ(other.spy->calls.size(), 1u);
  // Skips the seven characters of "Damage " to read the number: 10 x |(0.002, 0.001)| is about
  // 0.02236.
  EXPECT_NEAR(std::stof(other.spy->calls[0].substr(7)), 0.02236f, 1e-4f);
  EXPECT_EQ(other.crumple->HitCounter, 0);
  EXPECT_FALSE(other.crumple->change_pending());
}

TEST_F(CrumplableTest, AVal02BeforeAnyVal01DentsAtTheOrigin) {
  Car c = make();
  // Starts away from zero, so that reading the origin afterwards proves the callback ran.
  Vec3 at(1);
  c.crumple->OnDeformForce = [&](Crumplable&, const Vec3& p, const Vec3&) { at = p; };
  c.g->send(msg::Val02, Vec3(0.5f, -2, 0));
  EXPECT_EQ(at, Vec3(0));
  EXPECT_EQ(c.crumple->HitCounter, 1);
}

TEST_F(CrumplableTest, FourDentsThenTheCarGivesUp) {
  for (std::string_view kind : {tag::Cars01, tag::Cars03}) {
    SCOPED_TRACE(std::string(kind));
    // The truck and its recorder serve both kinds of car, so the count starts again for each.
    recorder->total = 0;
    Car c = make(kind);
    // Four dents within one frame; the step after them brings them to the mesh before the vertices
    // are saved.
    for (int i = 0; i < 4; ++i) hit(c, {0, 1, 0}, {0.5f, -2, 0});
    EXPECT_EQ(c.crumple->HitCounter, 4);
    eng.step(0.02f);
    const std::vector<Vec3> dented = vertices(c);
    for (int i = 0; i < 2; ++i) {
      hit(c, {0, 1, 0}, {0.5f, -2, 0});  // the 5th and the 6th
      eng.step(0.02f);
    }
    EXPECT_EQ(c.crumple->HitCounter, 4);
    EXPECT_EQ(vertices(c), dented);
    // Both late hits ask for the explosion, but the first one uses up the permission, so the truck
    // hears of it once.
    EXPECT_EQ(c.spy->count("Explode"), 2);
    EXPECT_EQ(recorder->total, 1);                 // the explosion acts once
    // 10 x |(0.5, -2)| = 10 x 2.06155 gives the number in the text.
    EXPECT_EQ(c.spy->count("Damage 20.6155"), 4);  // only the dents report damage
    // A car has only one of the two collider kinds, so one of these loops is empty each time.
    for (auto* box : c.g->get_components<engine::BoxCollider>()) EXPECT_FALSE(box->enabled());
    for (auto* mesh : c.g->get_components<engine::MeshCollider>()) EXPECT_FALSE(mesh->enabled());
    EXPECT_EQ(c.crumple->BoxCollider, kind == tag::Cars01);
  }
}

TEST_F(CrumplableTest, ACars01WithOneBoxSwitchesOffWhatItHas) {
  Car c = make(tag::Cars01, 1);
  // Set directly to the limit, so the next hit goes to the giving-up branch without any dents
  // before it.
  c.crumple->HitCounter = 4;
  hit(c, {0, 1, 0}, {0.5f, -2, 0});
  EXPECT_FALSE(c.g->get_component<engine::BoxCollider>()->enabled());
  EXPECT_EQ(c.spy->count("Explode"), 1);
}

TEST_F(CrumplableTest, RandomDentsStayInTheBoundsAndTheVertexLimit) {
  Car c = make();
  // The limit holds for the distance from the undented place, not per dent: 200 dents with forces
  // up to 3 per axis still may not add up to more than 0.1.
  c.crumple->MaxVertexMov = 0.1f;
  c.crumple->RandomFactorDeformation = 0.5f;
  const std::vector<Vec3> start = crush_test::plate_mesh()->vertices();
  const engine::Aabb box = crush_test::plate_mesh()->bounds();
  for (int i = 0; i < 200; ++i) {
    const Vec3 p(engine::random::range(-1.0f, 1.0f), engine::random::range(0.0f, 1.0f),
                 engine::random::range(-1.0f, 1.0f));
    const Vec3 f(engine::random::range(-3.0f, 3.0f), engine::random::range(-3.0f, 3.0f),
                 engine::random::range(-3.0f, 3.0f));
    c.crumple->Deform(p, f);
  }
  // The dents only collect until a frame runs, so without this step the mesh would still be flat.
  eng.step(0.02f);
  const std::vector<Vec3> v = vertices(c);
  // Guards against an empty success: a plate that didn't move at all would keep within both limits
  // too.
  bool any_moved = false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_LE(glm::distance(v[i], start[i]), 0.1f + 1e-5f) << i;
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(v[i], box.min() - Vec3(1e-5f)))) << i;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(v[i], box.max() + Vec3(1e-5f)))) << i;
    any_moved = any_moved || v[i] != start[i];
  }
  EXPECT_TRUE(any_moved);
}

TEST_F(CrumplableTest, DentsOfOneFrameReachTheMeshTogether) {
  Car c = make();
  // The same mesh object is read before and after the step; its version number tells whether the
  // collected dents have been written to it.
  const engine::Mesh* mesh = c.g->get_component<engine::MeshFilter>()->mesh();
  const std::uint64_t version = mesh->version();
  for (int i = 0; i < 3; ++i) c.crumple->Deform({0, 1, 0}, {0.3f, 0.5f, 0});
  EXPECT_EQ(mesh->version(), version);  // nothing applied yet
  EXPECT_TRUE(c.crumple->change_pending());
  eng.step(0.02f);
  EXPECT_EQ(c.crumple->applied_changes(), 1);
  EXPECT_FALSE(c.crumple->change_pending());
  EXPECT_NE(mesh->version(), version);
  EXPECT_NE(mesh->vertices(), crush_test::plate_mesh()->vertices());
  eng.step(0.02f);
  EXPECT_EQ(c.crumple->applied_changes(), 1);  // no dent, no change
}

TEST_F(CrumplableTest, OneUndentedCachePerSharedMeshForAsLongAsItIsUsed) {
  Car a = make();
  Car b = make();
  ASSERT_NE(a.crumple->undented(), nullptr);
  // Compares addresses, so the two cars really share one cache and don't just hold equal copies.
  EXPECT_EQ(a.crumple->undented(), b.crumple->undented());
  // The cache is counted across the program, so exactly one entry also means that earlier tests
  // left none behind.
  EXPECT_EQ(crush::undented_cache_size(), 1u);
  EXPECT_EQ(a.crumple->undented()->vertices, crush_test::plate_mesh()->vertices());
  eng.destroy(a.g);
  eng.destroy(b.g);
  // The cars go in this step, and with the last user gone the cache entry goes too.
  eng.step(0.02f);
  EXPECT_EQ(crush::undented_cache_size(), 0u);
}

}  // namespace
}  // namespace game
