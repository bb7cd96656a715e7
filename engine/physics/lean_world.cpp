// LeanWorld: Bullet's step without its walks over the static objects (detail/lean_world.hpp).
#include "engine/physics/detail/lean_world.hpp"

namespace engine::physics_detail {

namespace {

// Left out of the walks: static objects other than rigid bodies (they sleep for good).
bool walked(const btCollisionObject& o) { return btRigidBody::upcast(&o) || !o.isStaticObject(); }

}  // namespace

// ---------------------------------------------------------------- islands

void LeanIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  // Bullet numbers the objects that are neither static nor kinematic 0, 1, 2... in array order
  // and clears every object's companion and hit fraction; static ones keep theirs from their add.
  int index = 0;
  for (const LeanWorld::Entry& e : world_.moving()) {
    btCollisionObject& o = *e.object;
    if (!o.isStaticOrKinematicObject()) o.setIslandTag(index++);
    o.setCompanionId(-1);
    o.setHitFraction(btScalar(1));
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void LeanIslands::storeIslandActivationState(btCollisionWorld*) {
  int index = 0;
  for (const LeanWorld::Entry& e : world_.moving()) {
    btCollisionObject& o = *e.object;
    if (!o.isStaticOrKinematicObject()) {
      o.setIslandTag(getUnionFind().find(index));
      // The island builder finds the object through its place in Bullet's array.
      getUnionFind().getElement(index).m_sz = e.index;
      o.setCompanionId(-1);
      ++index;
    } else {
      o.setIslandTag(-1);
      o.setCompanionId(-2);
    }
  }
}

// ---------------------------------------------------------------- world

LeanWorld::LeanWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(*this) {
  bullet_islands_ = m_islandManager;
  islands_.setSplitIslands(bullet_islands_->getSplitIslands());
  m_islandManager = &islands_;
}

LeanWorld::~LeanWorld() { m_islandManager = bullet_islands_; }

void LeanWorld::set_static_tags(btCollisionObject& o) {
  // What Bullet's island pass leaves on a static object at every step.
  o.setIslandTag(-1);
  o.setCompanionId(-2);
  o.setHitFraction(btScalar(1));
}

void LeanWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  if (!walked(*o)) set_static_tags(*o);
  stale_ = true;
}

void LeanWorld::removeCollisionObject(btCollisionObject* o) {
  btDiscreteDynamicsWorld::removeCollisionObject(o);
  stale_ = true;
}

void LeanWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  stale_ = true;
}

void LeanWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  stale_ = true;
}

void LeanWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  stale_ = true;
}

const std::vector<LeanWorld::Entry>& LeanWorld::moving() {
  if (!stale_) return moving_;
  stale_ = false;
  ++rebuilds_;
  moving_.clear();
  for (int i = 0; i < m_collisionObjects.size(); ++i)
    if (walked(*m_collisionObjects[i])) moving_.push_back({m_collisionObjects[i], i});
  return moving_;
}

void LeanWorld::updateAabbs() {
  // Bullet's pass updates the box of every active object (static ones sleep), in array order.
  if (m_forceUpdateAllAabbs) {
    btCollisionWorld::updateAabbs();
    return;
  }
  for (const Entry& e : moving())
    if (e.object->isActive()) updateSingleAabb(e.object);
}

void LeanWorld::saveKinematicState(btScalar dt) {
  for (const Entry& e : moving()) {
    btRigidBody* body = btRigidBody::upcast(e.object);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(dt);
  }
}

}  // namespace engine::physics_detail
