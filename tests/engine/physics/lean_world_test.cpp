// The physics module's Bullet world walks only the objects that are not static. Built by hand
// side by side with Bullet's own world, the same scene must play bit for bit alike: islands,
// sleeping, kinematic pushes, and objects coming and going (which reorders Bullet's array).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/detail/lean_world.hpp"

using engine::physics_detail::LeanWorld;

namespace {

// Plays one scene on either of two worlds, so that a difference can come only from the world. Sim
// owns the shapes and objects while the world holds bare pointers to them, so the destructor takes
// everything out of the world before the vectors free it. One test steps two Sims in lockstep,
// makes the same changes to both in the same order, and compares their bodies after each step. The
// other runs a LeanWorld alone and checks its list of moving objects against the collision object
// array.
struct Sim {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape small{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape ground_shape{btVector3(50, 1, 50)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;  // dynamic and kinematic
  btRigidBody* pusher = nullptr;

  explicit Sim(bool lean) {
    if (lean)
      world = std::make_unique<LeanWorld>(&dispatcher, &broadphase, &solver, &config);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    // Bullet then refreshes the bounding boxes of active objects only, so a sleeping static keeps
    // the box computed when it was added.
    world->setForceUpdateAllAabbs(false);
    add_static(ground_shape, {0, -1, 0});
    for (int i = 0; i < 12; ++i) add_static(small, {-20.0f + 3.5f * static_cast<float>(i), 0.5f, 12});
    // Two stacks (two islands), a lone box that falls asleep, and a kinematic pusher.
    for (int i = 0; i < 5; ++i) add_body({0.05f * static_cast<float>(i), 0.5f + 1.01f * static_cast<float>(i), 0}, 1);
    for (int i = 0; i < 4; ++i) add_body({10, 0.5f + 1.01f * static_cast<float>(i), 0.1f * static_cast<float>(i)}, 2);
    add_body({-15, 3, -10}, 1);
    pusher = add_body({-4, 1, 0}, 0);
  }
  ~Sim() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
    for (auto& s : statics) world->removeCollisionObject(s.get());
  }

  void add_static(btCollisionShape& shape, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world->addCollisionObject(o.get(), 1, -1);
    o->forceActivationState(ISLAND_SLEEPING);  // as the physics module keeps its statics
    statics.push_back(std::move(o));
  }
  btRigidBody* add_body(const btVector3& at, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) small.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &small, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto b = std::make_unique<btRigidBody>(info);
    if (mass == 0) {
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Zero mass has made the body static in its constructor. The flags must be right before
      // addRigidBody, which treats static bodies differently, and the pusher has to count as a
      // moving object.
      b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
      b->forceActivationState(DISABLE_DEACTIVATION);
    }
    world->addRigidBody(b.get(), 1, -1);
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }
  void remove_static(std::size_t i) {
    // The world must let go first, as the erase frees the object.
    world->removeCollisionObject(statics[i].get());
    statics.erase(statics.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The pusher must stay, since step() keeps using its pointer. It was added last, at index 10;
  // index 2, removed below, is the third box of the first stack.
  void remove_body(std::size_t i) {
    world->removeRigidBody(bodies[i].get());
    bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
  }

  void step() {
    // The pusher slides through the first stack and stops at x = 6.
    btTransform t = pusher->getWorldTransform();
    if (t.getOrigin().x() < 6) t.getOrigin().setX(t.getOrigin().x() + 0.05f);
    pusher->setWorldTransform(t);
    // With zero substeps Bullet takes exactly one step of the given time. It derives the pusher's
    // velocity from the move just made, 0.05 m in 0.02 s or 2.5 m/s, and that is what shoves the
    // boxes.
    world->stepSimulation(0.02f, 0, 0.02f);
  }
};

// Everything a step leaves on a body that the next step or the game reads.
struct BodyState {
  float pose[7], velocity[6];
  int activation, island;
  bool operator==(const BodyState& o) const {
    // Bytes are compared, not values, so even 0.0 against -0.0 counts as a difference.
    return std::memcmp(pose, o.pose, sizeof pose) == 0 && std::memcmp(velocity, o.velocity, sizeof velocity) == 0 &&
           activation == o.activation && island == o.island;
  }
};

std::vector<BodyState> state_of(const Sim& s) {
  std::vector<BodyState> out;
  for (const auto& b : s.bodies) {
    const btTransform& t = b->getWorldTransform();
    const btQuaternion q = t.getRotation();
    const btVector3 v = b->getLinearVelocity(), w = b->getAngularVelocity();
    out.push_back({{t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w()},
                   {v.x(), v.y(), v.z(), w.x(), w.y(), w.z()},
                   b->getActivationState(),
                   b->getIslandTag()});
  }
  return out;
}

TEST(LeanWorld, PlaysBitForBitAsBulletsOwnWorld) {
  Sim bullet(false), lean(true);
  std::size_t asleep = 0;
  for (int step = 0; step < 400; ++step) {
    if (step == 100)
      for (Sim* s : {&bullet, &lean}) s->remove_static(3);  // the array's last object moves into its place
    if (step == 150)
      for (Sim* s : {&bullet, &lean}) {
        s->remove_body(2);
        s->add_body({10, 8, 0}, 1);  // dropped onto the second stack
        s->add_static(s->small, {-8, 0.5f, -3});
      }
    bullet.step();
    lean.step();
    ASSERT_TRUE(state_of(bullet) == state_of(lean)) << "apart after step " << step;
    if (step == 399)
      for (const auto& b : lean.bodies) asleep += b->getActivationState() == ISLAND_SLEEPING;
  }
  EXPECT_GT(asleep, 0u) << "the scene should let some bodies sleep";
  // state_of reads bodies only, so the statics are checked here for the values Bullet's own island
  // pass writes on them.
  for (const auto& o : lean.statics) {
    EXPECT_EQ(o->getIslandTag(), -1);
    EXPECT_EQ(o->getCompanionId(), -2);
  }
}

TEST(LeanWorld, WalksOnlyItsObjectsThatAreNotStaticAndFollowsTheArray) {
  Sim s(true);
  auto& lean = static_cast<LeanWorld&>(*s.world);
  const btCollisionObjectArray& all = lean.getCollisionObjectArray();
  // The size test alone would miss a stale list: the scene starts with 11 moving objects and has
  // 11 again after the removals and the addition below. Matching indices in rising order, with the
  // right count, prove that each moving object is listed once and in array order.
  auto check = [&] {
    std::size_t expected = 0;
    for (int i = 0; i < all.size(); ++i) expected += !all[i]->isStaticObject();
    ASSERT_EQ(lean.moving().size(), expected);
    for (const LeanWorld::Entry& e : lean.moving()) {
      ASSERT_LT(e.index, all.size());
      EXPECT_EQ(all[e.index], e.object);
      EXPECT_FALSE(e.object->isStaticObject());
    }
    for (std::size_t i = 1; i < lean.moving().size(); ++i)
      EXPECT_LT(lean.moving()[i - 1].index, lean.moving()[i].index);
  };
  check();
  s.step();
  // Read after a first step, so a rebuild caused by building the scene is not counted.
  const std::size_t rebuilds = lean.rebuilds();
  s.step();
  EXPECT_EQ(lean.rebuilds(), rebuilds) << "no object came or went";
  s.remove_static(0);
  s.remove_body(0);
  s.add_body({3, 5, 3}, 1);
  check();
  s.step();
}

}  // namespace
