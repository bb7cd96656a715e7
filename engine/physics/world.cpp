// PhysicsWorld: Bullet's world, the global Bullet hooks, and the order of one physics step.
#include "engine/physics/world.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

ObjectTag* tag_of(const btCollisionObject* o) { return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr; }

ColliderRec* collider_of(const btCollisionObject* o, int child_index) {
  ObjectTag* t = tag_of(o);
  if (!t) return nullptr;
  if (t->kind == ObjectTag::Kind::Collider) return static_cast<ColliderRec*>(t);
  auto* b = static_cast<BodyRec*>(t);
  if (b->solids.empty()) return nullptr;
  if (b->direct) return b->solids.front();
  if (child_index >= 0 && child_index < static_cast<int>(b->solids.size())) return b->solids[child_index];
  // A triangle mesh inside a compound reports triangle indices, not child indices.
  return b->solids.front();
}

ColliderRec* collider_of_shape(const btCollisionShape* s) {
  return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
}

ColliderRec* collider_of_wrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (ColliderRec* r = collider_of_shape(w->getCollisionShape())) return r;
  return nullptr;
}

namespace {

// Friction and bounciness of every new contact from the two colliders' materials.
bool material_callback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                       const btCollisionObjectWrapper* w1, int, int) {
  static const PhysicMaterial kDefault;
  const ColliderRec* r0 = collider_of_wrapper(w0);
  const ColliderRec* r1 = collider_of_wrapper(w1);
  const PhysicMaterial& m0 = r0 && r0->material ? *r0->material : kDefault;
  const PhysicMaterial& m1 = r1 && r1->material ? *r1->material : kDefault;
  cp.m_combinedFriction = PhysicMaterial::combine(m0.dynamic_friction, m0.friction_combine, m1.dynamic_friction,
                                                  m1.friction_combine);
  cp.m_combinedRestitution = PhysicMaterial::combine(m0.bounciness, m0.bounce_combine, m1.bounciness,
                                                     m1.bounce_combine);
  return true;
}

// Children of one compound can sit on different layers: the pair filter lets the objects meet
// when any of their layers collide, and this drops the child pairs the matrix forbids.
bool child_pair_callback(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderRec* ra = collider_of_shape(a);
  const ColliderRec* rb = collider_of_shape(b);
  if (!ra || !rb || !ra->world || ra->world != rb->world) return true;
  return ra->world->layers_collide(1u << ra->layer, 1u << rb->layer);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  ObjectTag* t0 = tag_of(o0);
  ObjectTag* t1 = tag_of(o1);
  if (!t0 || !t1) {
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }
  struct Side {
    const BodyRec* body = nullptr;
    bool trigger = false;
    std::uint32_t bits = 0;
  };
  auto side = [](ObjectTag* t) {
    Side s;
    if (t->kind == ObjectTag::Kind::Body) {
      s.body = static_cast<BodyRec*>(t);
      s.bits = s.body->layer_bits;
    } else {
      auto* r = static_cast<ColliderRec*>(t);
      s.body = r->body;
      s.trigger = r->trigger;
      s.bits = 1u << r->layer;
    }
    return s;
  };
  const Side a = side(t0), b = side(t1);
  if (!a.body && !b.body) return false;  // two static colliders never meet
  if (a.body && a.body == b.body) return false;
  if (!world_.layers_collide(a.bits, b.bits)) return false;
  if (a.trigger || b.trigger) return true;
  // A solid pair needs something that moves under forces.
  const bool a_dyn = a.body && !a.body->kinematic;
  const bool b_dyn = b.body && !b.body->kinematic;
  return a_dyn || b_dyn;
}

}  // namespace physics_detail

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), filter(*this) {
  collide.fill(~0u);
  // Process-wide Bullet hooks; they only act on shapes that carry a ColliderRec.
  gContactAddedCallback = &material_callback;
  gCompoundChildShapePairCallback = &child_pair_callback;
  gCompoundCompoundChildShapePairCallback = &child_pair_callback;
  make_bullet_world();
}

PhysicsWorld::Impl::~Impl() {
  // Components outlive the world in some teardown orders: cut their links first.
  for (auto& r : colliders) {
    if (r->watching && r->collider) r->collider->transform().unwatch();
    if (r->collider) {
      r->collider->rec_ = nullptr;
      r->collider->world_ = nullptr;
    }
    if (r->object && world) world->removeCollisionObject(r->object.get());
  }
  for (auto& b : bodies) {
    if (b->rb) {
      b->rb->rec_ = nullptr;
      b->rb->world_ = nullptr;
    }
    if (b->in_bullet && world) world->removeRigidBody(b->body.get());
  }
  bodies.clear();
  colliders.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
}

void PhysicsWorld::Impl::make_bullet_world() {
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<LeanWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(to_bt(gravity));
  world->getPairCache()->setOverlapFilterCallback(&filter);
  // Sleeping and static objects keep their boxes; moved statics are updated one by one.
  world->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::Impl::note_engine(GameObject& g) {
  Engine* e = &g.engine();
  if (std::find(engines.begin(), engines.end(), e) == engines.end()) engines.push_back(e);
}

bool PhysicsWorld::Impl::layers_collide(std::uint32_t a, std::uint32_t b) const {
  for (int i = 0; a != 0; ++i, a >>= 1)
    if ((a & 1u) && (collide[i] & b)) return true;
  return false;
}

bool PhysicsWorld::Impl::rec_active(const ColliderRec& r) const {
  // Static colliders sleep for good; triggers on a body follow it.
  return r.body && r.body->active_after;
}

void PhysicsWorld::Impl::prepare_add() {
  // Only an empty world can start afresh; bodies rebuilt while the old scene is torn down
  // come through here too, so the wish stands until the world is empty.
  if (reset_pending && world->getNumCollisionObjects() == 0) {
    make_bullet_world();
    reset_pending = false;
  }
}

void PhysicsWorld::Impl::add_object(btCollisionObject& o, bool trigger) {
  prepare_add();
  world->addCollisionObject(&o, trigger ? kTriggerGroup : kSolidGroup, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::remove_object(btCollisionObject& o) { world->removeCollisionObject(&o); }

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  // The engine keeps a plain pointer to its systems: leave every engine that can still be
  // alive (the current one, and any with a component still in this world).
  std::vector<Engine*> live;
  if (Engine* cur = Engine::current_or_null()) live.push_back(cur);
  for (auto& r : impl_->colliders)
    if (r->collider) live.push_back(&r->collider->game_object().engine());
  for (auto& b : impl_->bodies)
    if (b->rb) live.push_back(&b->rb->game_object().engine());
  for (Engine* e : impl_->engines)
    if (std::find(live.begin(), live.end(), e) != live.end()) e->remove_system(this);
  if (Engine* cur = Engine::current_or_null()) cur->remove_system(this);
  impl_.reset();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::set_gravity(const Vec3& g) {
  if (g == impl_->gravity) return;  // set again at every level start: do not wake everything
  impl_->gravity = g;
  impl_->world->setGravity(to_bt(g));
  // Bullet gives a body the world's gravity only when it is added; bodies that ignore gravity
  // keep zero.
  for (auto& b : impl_->bodies) {
    if (!b->rb->use_gravity()) continue;
    b->body->setGravity(to_bt(g));
    b->body->activate();
  }
}

void PhysicsWorld::ignore_layer_collision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::error("Physics.ignore_layer_collision: layer numbers must be 0 to 31");
    return;
  }
  auto set = [&](int i, int j) {
    if (ignore)
      impl_->collide[i] &= ~(1u << j);
    else
      impl_->collide[i] |= 1u << j;
  };
  const std::uint32_t before_a = impl_->collide[a], before_b = impl_->collide[b];
  set(a, b);
  set(b, a);
  if (before_a == impl_->collide[a] && before_b == impl_->collide[b]) return;
  // Pairs already made under the old matrix are dropped and found again under the new one.
  for (auto& r : impl_->colliders)
    if (r->object) impl_->world->refreshBroadphaseProxy(r->object.get());
  for (auto& b : impl_->bodies)
    if (b->in_bullet) impl_->world->refreshBroadphaseProxy(b->body.get());
}

bool PhysicsWorld::get_ignore_layer_collision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->collide[a] & (1u << b)) == 0;
}

bool PhysicsWorld::queries_hit_triggers() const { return impl_->queries_hit_triggers; }
void PhysicsWorld::set_queries_hit_triggers(bool on) { impl_->queries_hit_triggers = on; }

std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }

std::size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }

void PhysicsWorld::sync_transforms() { impl_->pre_step(impl_->damping_dt); }

void PhysicsWorld::physics_step(float dt) {
  if (dt <= 0.0f) return;
  Impl& w = *impl_;
  w.pre_step(dt);
  w.step_wheels(dt);
  // One Bullet step of exactly dt (a max of 0 sub-steps means "step by the given time").
  w.world->stepSimulation(dt, 0, dt);
  w.post_step();
  w.gather_contacts();
  w.deliver_events();
}

void PhysicsWorld::scene_unloading() {
  // The scene's objects leave one by one as they are destroyed; the world itself (gravity,
  // layer matrix) stays. A world emptied by the load is rebuilt fresh when the next object
  // arrives, so replaying a scene does not depend on what ran before it.
  impl_->pending_exits.clear();
  impl_->reset_pending = true;
}

}  // namespace engine
