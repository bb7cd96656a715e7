/*
 * Checks the transform hierarchy: how local values, parent pose and scale combine into world
 * values, and how they are converted back. The tests share a fixture with two root objects, which
 * they pose, link and then compare with vectors worked out by hand. Later tests cover lookup by
 * path and handles that turn empty when their object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

// Compares within a tolerance because rotations built from degrees leave small float errors that
// an exact comparison would reject.
void expect_vec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The engine has to stay the first member: the initializers of parent and child call it, and
// members are built in the order they are declared.
struct TransformTest : ::testing::Test {
  Engine engine;
  GameObject* parent = engine.create_object("Parent");
  GameObject* child = engine.create_object("Child");
};

}  // namespace

TEST_F(TransformTest, ChildFollowsParentPoseAndScale) {
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_rotation(math::euler(0, 90, 0));
  parent->transform().set_local_scale({2, 2, 2});
  child->transform().set_parent(&parent->transform(), false);
  child->transform().set_local_position({0, 0, 1});
  // Local +z of the parent is world +x, scaled by 2.
  expect_vec(child->transform().position(), {12, 0, 0});
  expect_vec(child->transform().forward(), math::kRight);
  expect_vec(child->transform().lossy_scale(), {2, 2, 2});
  // The world offset from the parent is (0, 5, 0). The turn about y leaves it alone and the scale
  // of 2 is divided out, giving a local y of 2.5.
  child->transform().set_position({10, 5, 0});
  expect_vec(child->transform().local_position(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalValues) {
  parent->transform().set_position({0, 0, 5});
  parent->transform().set_rotation(math::euler(0, 180, 0));
  child->transform().set_position({1, 2, 3});
  // Keeping the world pose means solving for new local values: (1, 2, 3) - (0, 0, 5) = (1, 2, -2),
  // and undoing the half turn about y negates x and z, giving (-1, 2, 2).
  child->transform().set_parent(&parent->transform(), true);
  expect_vec(child->transform().position(), {1, 2, 3});
  expect_vec(child->transform().local_position(), {-1, 2, 2});
  // Passing false keeps the local values instead, so without a parent (-1, 2, 2) becomes the world
  // position.
  child->transform().set_parent(nullptr, false);
  expect_vec(child->transform().position(), {-1, 2, 2});
  EXPECT_EQ(parent->transform().child_count(), 0u);
}

TEST_F(TransformTest, ACycleIsRefused) {
  child->transform().set_parent(&parent->transform());
  // The refused call leaves both links as they were; the child is not detached to make room for
  // the new one.
  parent->transform().set_parent(&child->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr);
  EXPECT_EQ(child->transform().parent(), &parent->transform());
}

// The three kinds differ in what they apply. A direction is only turned, a vector is turned and
// scaled, and a point is also moved: (0, 0, 1) becomes (1, 0, 0), (3, 0, 0) and (4, 0, 0).
TEST_F(TransformTest, DirectionAndPointTransforms) {
  parent->transform().set_position({1, 0, 0});
  parent->transform().set_rotation(math::euler(0, 90, 0));
  parent->transform().set_local_scale({1, 1, 3});
  Transform& t = parent->transform();
  expect_vec(t.transform_direction(math::kForward), math::kRight);
  expect_vec(t.inverse_transform_direction(math::kRight), math::kForward);
  expect_vec(t.transform_vector({0, 0, 1}), {3, 0, 0});
  expect_vec(t.transform_point({0, 0, 1}), {4, 0, 0});
  expect_vec(t.inverse_transform_point({4, 0, 0}), {0, 0, 1});
  expect_vec(t.inverse_transform_vector({3, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, TranslateRotateLookAt) {
  Transform& t = parent->transform();
  t.set_rotation(math::euler(0, 90, 0));
  t.translate({0, 0, 2});  // own forward is world +x
  expect_vec(t.position(), {2, 0, 0});
  t.translate({0, 0, 2}, Space::World);
  expect_vec(t.position(), {2, 0, 2});
  t.set_rotation(math::identity());
  t.rotate({0, 45, 0});
  // Both turns are about the y axis, which the first one leaves in place, so own and world space
  // agree here and 45 + 45 faces world +x.
  t.rotate({0, 45, 0}, Space::World);
  expect_vec(t.forward(), math::kRight);
  t.rotate(math::kRight, 90, Space::Self);  // pitch down about its own right (world -z)
  expect_vec(t.forward(), math::kDown);
  t.set_position({0, 0, 0});
  t.set_rotation(math::identity());
  // Moves the position as well as the facing: the origin swings half a circle about (1, 0, 0) to
  // (2, 0, 0), and forward turns from +z to -z.
  t.rotate_around({1, 0, 0}, math::kUp, 180);
  expect_vec(t.position(), {2, 0, 0});
  expect_vec(t.forward(), math::kBack);
  t.look_at(Vec3(2, 0, 10));
  expect_vec(t.forward(), math::kForward);
  t.look_at(Vec3(2, 0, 10));  // looking at the same point twice changes nothing
  expect_vec(t.forward(), math::kForward);
}

TEST_F(TransformTest, FindByPathAndRoot) {
  child->transform().set_parent(&parent->transform());
  GameObject* grandchild = engine.create_object("Grand");
  grandchild->transform().set_parent(&child->transform());
  EXPECT_EQ(parent->transform().find("Child/Grand"), &grandchild->transform());
  // A path is followed one child name at a time from the transform itself, so a grandchild is not
  // found by its bare name.
  EXPECT_EQ(parent->transform().find("Grand"), nullptr);
  EXPECT_EQ(&grandchild->transform().root(), &parent->transform());
  EXPECT_TRUE(grandchild->transform().is_child_of(parent->transform()));
  EXPECT_EQ(engine.find("Parent/Child/Grand"), grandchild);
  EXPECT_EQ(engine.find("/Parent/Child"), child);
  EXPECT_EQ(engine.find("/Child/Grand"), nullptr);  // a leading slash names a root
  EXPECT_EQ(engine.find("/Parent"), parent);
}

// A transform handle reads the transform while its object lives, through the end of the frame of
// a deferred destroy, then empty; the destroyed child of a kept parent goes with its own handle.
TEST(TransformHandle, ReadsEmptyOnceItsObjectIsGoneAndNeverRevives) {
  Engine engine;
  GameObject* wheel = engine.create_object("Wheel");
  GameObject* truck = engine.create_object("Truck");
  wheel->transform().set_parent(&truck->transform());
  TransformRef ref = wheel->transform();
  TransformRef truck_ref(&truck->transform());
  EXPECT_FALSE(TransformRef());
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref.get(), &wheel->transform());
  ref->set_local_position({1, 2, 3});
  EXPECT_EQ(wheel->transform().local_position(), Vec3(1, 2, 3));

  struct Tearer : Behaviour {
    GameObject* what = nullptr;
    TransformRef* seen = nullptr;
    bool read_during_frame = false;
    void update() override {
      if (!what) return;
      engine().destroy(what);
      // Cleared so that a later update does not ask for the same object to be destroyed again.
      what = nullptr;
      read_during_frame = seen->get() != nullptr;  // still there until the frame ends
    }
  };
  auto* tearer = engine.create_object("Tearer")->add_component<Tearer>();
  tearer->what = wheel;
  tearer->seen = &ref;
  engine.step(0.02f);
  EXPECT_TRUE(tearer->read_during_frame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(truck_ref);
  // The destroyed child has also been unlinked from the parent that stays.
  EXPECT_EQ(truck->transform().child_count(), 0u);

  // A new object in the freed slot is not the old one.
  GameObject* next = engine.create_object("Next");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(TransformRef(next->transform()));
}
