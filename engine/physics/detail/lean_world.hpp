// Bullet's discrete dynamics world, less the walks over every collision object that a step makes
// in Bullet's own code (the boxes of active objects, the island tags, the kinematic poses). A
// level holds thousands of static colliders that never take part in any of them: they sleep for
// good (their boxes are updated one by one when they move), carry no island and are no
// kinematic body. This world walks only its other objects, in the order of Bullet's object
// array, doing for each what Bullet does, so islands, sleeping and the order of every update
// are as in Bullet's world.
//
// What it counts on: an object with CF_STATIC_OBJECT is no rigid body and sleeps from the
// moment it is added (PhysicsWorld forces ISLAND_SLEEPING on every static collider); the set
// changes only through the add and remove calls below.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class LeanWorld;

// The island manager of a LeanWorld: tags only the world's objects that are not static.
class LeanIslands final : public btSimulationIslandManager {
 public:
  explicit LeanIslands(LeanWorld& world) : world_(world) {}
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  LeanWorld& world_;
};

class LeanWorld final : public btDiscreteDynamicsWorld {
 public:
  LeanWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config);
  ~LeanWorld() override;
  LeanWorld(const LeanWorld&) = delete;
  LeanWorld& operator=(const LeanWorld&) = delete;

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

  void updateAabbs() override;

  // Bullet's object array less its static objects, each with its place in the array, in
  // array order.
  struct Entry {
    btCollisionObject* object;
    int index;
  };
  const std::vector<Entry>& moving();
  // How often the list was made anew from Bullet's array (after objects came or went).
  std::size_t rebuilds() const { return rebuilds_; }

 protected:
  void saveKinematicState(btScalar dt) override;

 private:
  static void set_static_tags(btCollisionObject& o);
  LeanIslands islands_;
  btSimulationIslandManager* bullet_islands_;  // Bullet's own, handed back before Bullet frees it
  std::vector<Entry> moving_;
  bool stale_ = true;
  std::size_t rebuilds_ = 0;
};

}  // namespace engine::physics_detail
