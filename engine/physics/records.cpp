// Registration: colliders and bodies joining and leaving the world, their Bullet shapes, and
// the compound, mass and centre of mass of every body.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Ties each collider and Rigidbody added to the world to a record holding its Bullet side.
// place_collider decides where a collider belongs: in a static object of its own, or among the
// solids, triggers or wheels of the nearest body above it. rebuild_body takes a body out of
// Bullet, works out its shape, mass and flags anew and puts it back, so changes to the solids end
// there. The bodies and colliders lists own the records; components and other records hold raw
// pointers, which are cleared before a record is freed.
constexpr float kMinExtent = 1e-4f;  // m: shapes never shrink to nothing

// A mirrored object has negative scale; its shapes use the size alone.
Vec3 abs_scale(const Transform& t) { return glm::abs(t.lossy_scale()); }

bool near_vec(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-5f; }
// q and -q are the same rotation, so a w near -1 passes as well. The tolerance allows a turn of
// about 0.16 degrees.
bool near_identity(const Quat& q) { return std::fabs(std::fabs(q.w) - 1.0f) < 1e-6f; }

// Bullet damping d' with (1 - d')^dt equal to 1 / (1 + d dt).
float bullet_damping(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // With drag 1 and dt 0.02, 1.02 to the power -50 is about 0.37, so the damping is about 0.63.
  // Bullet raises 1 - 0.63 to the power 0.02 and slows the body by 1 / 1.02 per step.
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- shapes

bool PhysicsWorld::Impl::build_shape(ColliderRec& r) {
  // Relies on r.desc and r.body, which must be current before the call. False means that the
  // collider has no shape to collide with.
  const ColliderShape& d = r.desc;
  const Transform& t = r.collider->transform();
  const Vec3 s = abs_scale(t);
  // The triangle surface held until now: its tree may serve the next mesh (a dent). Forgotten
  // on the way out if nothing took it.
  std::shared_ptr<TriangleSurface> before = r.surface;
  // A destructor does this so that the early returns are covered too. A use count of 1 means that
  // only before still holds the surface; forget is declared after before, so it runs while the
  // surface is still alive.
  struct Forget {
    PhysicsWorld::Impl& w;
    std::shared_ptr<TriangleSurface>& s;
    ~Forget() {
      if (s && s.use_count() == 1) w.forget_surface(*s);
    }
  } forget{*this, before};
  release_shape(r);
  // The volume serves as a weight when a body's mass and centre are shared among its solids, so
  // its ratio to the others is what matters.
  r.volume = 0;
  switch (d.kind) {
    case ColliderShape::Kind::Wheel:
      return false;
    case ColliderShape::Kind::Box: {
      // A size of (2, 1, 4) under scale (1, 1, 0.5) gives half extents (1, 0.5, 1) and a volume of
      // 4.
      const Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(kMinExtent));
      r.shape = std::make_unique<btBoxShape>(to_bt(half));
      r.volume = 8.0f * half.x * half.y * half.z;
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 1)
      // becomes 1.5.
      const float radius = std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      r.shape = std::make_unique<btSphereShape>(radius);
      r.volume = 4.0f / 3.0f * math::kPi * radius * radius * radius;
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      const float radius = std::max(std::fabs(d.radius) * across, kMinExtent);
      const float length = std::fabs(d.height) * s[axis];
      // Bullet's capsule height leaves out the two caps. Height 2 with radius 0.5 gives a cylinder
      // of 1; height 0.8 leaves none, and the capsule becomes a sphere.
      const float cylinder = std::max(0.0f, length - 2.0f * radius);
      if (cylinder <= 0.0f)
        r.shape = std::make_unique<btSphereShape>(radius);
      else if (axis == 0)
        r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (axis == 1)
        r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      else
        r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      // The formula also covers the sphere case: a cylinder of 0 leaves 4/3 pi r cubed.
      r.volume = math::kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!d.mesh || d.mesh->vertices.empty()) return false;
      const CollisionMesh& m = *d.mesh;
      // A triangle surface cannot move under forces: it collides as its hull on such a body.
      const bool hull = d.convex || (r.body && !r.body->rb->is_kinematic());
      if (hull) {
        auto h = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds until all points are in; recalcLocalAabb then works
        // them out once.
        for (const Vec3& v : m.vertices) h->addPoint(to_bt(v * s), false);
        h->recalcLocalAabb();
        h->optimizeConvexHull();
        h->setMargin(0.02f);
        // A static hull keeps its face planes: rays are measured on them (geometry.cpp).
        if (!r.body) h->initializePolyhedralFeatures();
        btVector3 lo, hi;
        h->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = hi - lo;
        // The volume of the hull's bounding box stands in for its own, so a hull weighs more than
        // it fills when mass is shared out.
        r.volume = e.x() * e.y() * e.z();
        r.shape = std::move(h);
      } else {
        // The volume stays 0 on this path, so beside solids with volume a triangle surface takes
        // no share of mass or centre.
        r.surface = triangle_surface(r, d.mesh, s, before);
        if (!r.surface) return false;
        // The surface may be shared, while this thin wrapper belongs to one collider and can carry
        // its user pointer. Its scale is 1 because s has already gone into triangle_surface.
        r.shape = std::make_unique<btScaledBvhTriangleMeshShape>(r.surface->shape.get(), btVector3(1, 1, 1));
      }
      break;
    }
  }
  r.shape->setUserPointer(&r);
  return true;
}

// ---------------------------------------------------------------- bodies

BodyRec* PhysicsWorld::Impl::owner_body(const GameObject& g) const {
  // The search starts at g itself, and the nearest body wins. A Rigidbody not registered with this
  // world is passed over, which add_body and remove_body rely on when they move colliders.
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->game_object().get_component<Rigidbody>())
      if (rb->rec_ && rb->world_ == &owner) return rb->rec_;
  return nullptr;
}

btTransform PhysicsWorld::Impl::body_transform(const BodyRec& b) const {
  const Transform& t = b.rb->transform();
  const Quat q = t.rotation();
  // Bullet puts a body's origin at its centre of mass. An unrotated object at (0, 5, 0) with com
  // (0, -0.5, 0) has its Bullet body at (0, 4.5, 0).
  return btTransform(to_bt(q), to_bt(t.position() + q * b.com));
}

void PhysicsWorld::Impl::apply_damping(BodyRec& b) {
  // The converted values hold only for the step length in damping_dt, so they must be set again if
  // it changes.
  b.body->setDamping(bullet_damping(b.rb->drag(), damping_dt), bullet_damping(b.rb->angular_drag(), damping_dt));
}

namespace {

btVector3 body_inertia(const BodyRec& b, float mass) {
  // A body without solids turns like a solid cube with 1 m sides.
  if (b.solids.empty()) return btVector3(1, 1, 1) * (mass / 6.0f);
  if (b.direct) {
    btVector3 i;
    b.solids.front()->shape->calculateLocalInertia(mass, i);
    return i;
  }
  float total = 0;
  for (const ColliderRec* r : b.solids) total += r->volume;
  glm::mat3 sum(0.0f);
  for (const ColliderRec* r : b.solids) {
    // Mass follows volume: 8 kg over volumes 3 and 1 gives 6 and 2. If no solid has a volume, each
    // gets an equal share, which avoids dividing by zero.
    const float m = total > 0 ? mass * r->volume / total : mass / static_cast<float>(b.solids.size());
    btVector3 li;
    r->shape->calculateLocalInertia(m, li);
    const glm::mat3 rot = glm::mat3_cast(r->rotation_in_body);
    // Turns the shape's tensor from its own axes to the body's.
    sum += rot * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) *
           glm::transpose(rot);
    const Vec3 d = r->center_in_body - b.com;
    // The parallel axis term: 2 kg at an offset of (0, 3, 0) adds 18 about x and z and nothing
    // about y. It reads b.com, so rebuild_body sets that before asking for the inertia.
    sum += m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
  }
  // Bullet keeps a diagonal tensor in the body frame; the cross terms are dropped.
  return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

}  // namespace

void PhysicsWorld::Impl::rebuild_body(BodyRec& b) {
  btRigidBody& body = *b.body;
  // Shape, mass and flags change only while Bullet does not hold the body. On the first call from
  // add_body there is nothing to remove.
  if (b.in_bullet) {
    world->removeRigidBody(&body);
    b.in_bullet = false;
  }
  const bool kinematic = b.rb->is_kinematic();
  b.kinematic = kinematic;
  for (ColliderRec* r : b.solids) {
    const bool is_hull = r->shape && dynamic_cast<btConvexHullShape*>(r->shape.get()) != nullptr;
    // A non-convex mesh is a hull on a dynamic body and a triangle surface on a kinematic one.
    // When is_hull equals kinematic, the collider holds the wrong one of the two, or none on a
    // dynamic body, and must be built again.
    if (r->desc.kind == ColliderShape::Kind::Mesh && !r->desc.convex && is_hull == kinematic) build_shape(*r);
  }
  // A build can fail, so solids without a shape leave the list here; the code below uses each
  // remaining shape unchecked.
  b.solids.erase(std::remove_if(b.solids.begin(), b.solids.end(),
                                [](ColliderRec* r) {
                                  if (r->shape) return false;
                                  r->body = nullptr;
                                  return true;
                                }),
                 b.solids.end());

  // Centre of mass: set by the game, or the volume-weighted centre of the solid colliders.
  Vec3 com{0};
  if (b.rb->com_set_) {
    com = b.rb->com_;
  } else if (!b.solids.empty()) {
    // Volumes 3 at x = 0 and 1 at x = 4 put the centre at x = 1.
    float total = 0;
    for (const ColliderRec* r : b.solids) total += r->volume;
    for (const ColliderRec* r : b.solids)
      com += r->center_in_body * (total > 0 ? r->volume / total : 1.0f / static_cast<float>(b.solids.size()));
  }
  b.com = com;

  b.compound.reset();
  b.direct = false;
  btCollisionShape* shape = b.empty.get();
  // One unrotated solid centred on the centre of mass needs no compound: its own frame is already
  // the body's.
  if (b.solids.size() == 1 && near_vec(b.solids[0]->center_in_body, com) &&
      near_identity(b.solids[0]->rotation_in_body)) {
    b.direct = true;
    b.solids[0]->child_index = 0;
    b.solids[0]->local.setIdentity();
    shape = b.solids[0]->shape.get();
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
      ColliderRec& r = *b.solids[i];
      // Children are placed from the centre of mass, which is the compound's origin. child_index
      // must match the order of addChildShape, because a hit names a child by that number.
      r.local = btTransform(to_bt(r.rotation_in_body), to_bt(r.center_in_body - com));
      r.child_index = static_cast<int>(i);
      b.compound->addChildShape(r.local, r.shape.get());
    }
    shape = b.compound.get();
  }
  body.setCollisionShape(shape);

  b.layer_bits = 0;
  for (const ColliderRec* r : b.solids) b.layer_bits |= 1u << r->layer;
  // A body without solids falls back on its own object's layer, so the bits are never 0.
  if (b.layer_bits == 0) b.layer_bits = 1u << (b.rb->game_object().layer & 31);

  const float mass = b.rb->mass();
  int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kinematic) {
    // With zero mass Bullet marks the body static, so the flags are set after this call to leave
    // it kinematic alone.
    body.setMassProps(0, btVector3(0, 0, 0));
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setMassProps(mass, body_inertia(b, mass));
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    body.setCollisionFlags(flags);
    // DISABLE_DEACTIVATION is left over from a kinematic spell and would keep the body awake for
    // good. Only the forced call can replace it.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  const btTransform pose = body_transform(b);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  // The world-space tensor depends on both the mass and the rotation, so it comes after the two
  // are set.
  body.updateInertiaTensor();

  // Continuous detection: a sphere a little smaller than the body's thinnest half is swept
  // whenever the body moves more than half that in a step.
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  // Half extents of 1, 0.5 and 2 make thin 0.5: sweeping starts above 0.25 m per step, with a
  // sphere of radius 0.4.
  const float thin = std::max(kMinExtent, std::min({half.x(), half.y(), half.z()}));
  if (b.rb->collision_detection_mode() == CollisionDetection::Continuous && !b.solids.empty()) {
    body.setCcdMotionThreshold(thin * 0.5f);
    body.setCcdSweptSphereRadius(thin * 0.8f);
  } else {
    body.setCcdMotionThreshold(0);
  }
  apply_damping(b);
  // The flag must be right before addRigidBody, which otherwise gives the body the world's
  // gravity. The setGravity call after it clears any gravity left from before.
  if (b.rb->use_gravity())
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);

  prepare_add();
  world->addRigidBody(&body, kSolidGroup, btBroadphaseProxy::AllFilter);
  if (!b.rb->use_gravity()) body.setGravity(btVector3(0, 0, 0));
  b.in_bullet = true;

  // Trigger offsets are measured from the centre of mass, so a new centre changes them even though
  // the triggers stay put in the world.
  for (ColliderRec* r : b.triggers) {
    r->local = btTransform(to_bt(r->rotation_in_body), to_bt(r->center_in_body - com));
    r->object->setWorldTransform(pose * r->local);
    world->updateSingleAabb(r->object.get());
  }
  const Transform& t = b.rb->transform();
  b.seen_pos = t.position();
  b.seen_rot = t.rotation();
  b.seen_scale = t.lossy_scale();
  if (!t.parent()) {
    b.seen_pos = t.local_position();
    b.seen_rot = t.local_rotation();
    b.seen_scale = t.local_scale();
  }
}

void PhysicsWorld::Impl::add_body(Rigidbody& rb) {
  GameObject& g = rb.game_object();
  note_engine(g);
  auto rec = std::make_unique<BodyRec>();
  BodyRec& b = *rec;
  b.rb = &rb;
  b.tf = &g.transform();
  b.id = next_id++;
  // Depth counts the parents above, whether or not they have bodies.
  for (const Transform* t = g.transform().parent(); t; t = t->parent()) ++b.depth;
  b.empty = std::make_unique<btEmptyShape>();
  // Mass, inertia and the empty shape are placeholders until the rebuild below.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.empty.get(), btVector3(1, 1, 1));
  // Sleep below about 0.1 m/s and 0.1 rad/s held for Bullet's two seconds.
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(static_cast<ObjectTag*>(&b));
  // Carries over the velocity saved by remove_body; the rebuild sets it to zero on a kinematic
  // body.
  b.body->setLinearVelocity(to_bt(rb.pending_velocity_));
  b.body->setAngularVelocity(to_bt(rb.pending_angular_velocity_));
  // Goes in before the first deeper body, so parents precede children and equals keep their order
  // of arrival. With depths 0, 1, 1, 2 a new 1 lands just before the 2.
  auto at = std::find_if(bodies.begin(), bodies.end(), [&](const auto& o) { return o->depth > b.depth; });
  bodies.insert(at, std::move(rec));
  // Both must be set before the loop below, since owner_body accepts a body only when they are.
  rb.rec_ = &b;
  rb.world_ = &owner;

  // Colliders below that now belong to this body (it may arrive after them, or at run time on
  // a child of another body) move over.
  for (Collider* c : g.get_components_in_children<Collider>(false)) {
    ColliderRec* r = c->rec_;
    // Leaves alone colliders not in this world, those already here and those with a nearer body of
    // their own.
    if (!r || c->world_ != &owner || r->body == &b || owner_body(c->game_object()) != &b) continue;
    unplace_collider(*r);
    // Passing false saves a rebuild per collider; the one at the end covers them all.
    place_collider(*r, false);
  }
  rebuild_body(b);
}

void PhysicsWorld::Impl::remove_body(Rigidbody& rb) {
  BodyRec* b = rb.rec_;
  if (!b) return;
  if (b->in_bullet) world->removeRigidBody(b->body.get());
  b->in_bullet = false;
  // The velocities are kept on the component, so a body added again carries on as it was.
  rb.pending_velocity_ = to_vec(b->body->getLinearVelocity());
  rb.pending_angular_velocity_ = to_vec(b->body->getAngularVelocity());
  // Cleared before the colliders are placed again, so that owner_body looks past this body.
  rb.rec_ = nullptr;
  rb.world_ = nullptr;
  // A copy, because the lists go with the record when it is erased below.
  std::vector<ColliderRec*> orphans = b->solids;
  orphans.insert(orphans.end(), b->triggers.begin(), b->triggers.end());
  orphans.insert(orphans.end(), b->wheels.begin(), b->wheels.end());
  for (ColliderRec* r : orphans) {
    if (r->object) {
      remove_object(*r->object);
      r->object.reset();
    }
    r->body = nullptr;
  }
  wheeled.erase(std::remove(wheeled.begin(), wheeled.end(), b), wheeled.end());
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& o) { return o.get() == b; });
  if (it != bodies.end()) bodies.erase(it);
  // Colliders that stay (the body alone was removed) go to the next body up, or become static.
  for (ColliderRec* r : orphans) {
    Collider* c = r->collider;
    if (c && c->is_active_and_enabled() && !c->game_object().destroy_marked()) place_collider(*r);
  }
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::place_collider(ColliderRec& r, bool rebuild) {
  // Reads layer, trigger, shape and material afresh from the component. The record must not be
  // placed already, or it would end up in the body's lists twice.
  Collider& c = *r.collider;
  const Transform& t = c.transform();
  // Keeps the layer usable as a bit number: 33 becomes 1.
  r.layer = c.game_object().layer & 31;
  r.trigger = c.is_trigger();
  r.desc = c.shape();
  r.material = c.instance_material_ ? c.instance_material_.get() : c.shared_material_.get();
  r.on_body_object = false;
  BodyRec* b = owner_body(c.game_object());
  // Wheels have no shape or object here and are only listed with their body. wheeled holds each
  // body with wheels once, so the body is added with its first wheel.
  if (r.wheel) {
    r.body = b;
    if (b) {
      if (b->wheels.empty()) wheeled.push_back(b);
      b->wheels.push_back(&r);
    }
    return;
  }
  r.body = b;  // hull or triangle surface depends on the body
  // Without a shape the collider stays registered but collides with nothing; the cleared body
  // tells unplace_collider that no list holds it.
  if (!build_shape(r)) {
    r.body = nullptr;
    return;
  }
  const Vec3 center = t.transform_point(r.desc.center);
  const Quat rot = t.rotation();
  if (!b) {
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(to_bt(center, rot));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    r.object->setUserPointer(static_cast<ObjectTag*>(&r));
    add_object(*r.object, r.trigger);
    // Static objects sleep, so Bullet neither updates their boxes nor pairs them with sleepers.
    r.object->forceActivationState(ISLAND_SLEEPING);
    const bool root = !t.parent();
    r.seen_pos = root ? t.local_position() : t.position();
    r.seen_rot = root ? t.local_rotation() : rot;
    r.seen_scale = root ? t.local_scale() : t.lossy_scale();
    r.seen_stamp = Transform::change_stamp();
    add_static(r);
    return;
  }
  const Transform& bt = b->rb->transform();
  const Quat inv = math::inverse(bt.rotation());
  const Vec3 origin = bt.position();
  r.on_body_object = &c.game_object() == &b->rb->game_object();
  // Measured in metres along the body's axes, with no scale divided out: a centre at (10, 1, 0) on
  // an unrotated body at (10, 0, 0) gives (0, 1, 0).
  r.center_in_body = inv * (center - origin);
  r.rotation_in_body = math::normalize(inv * rot);
  r.seen_pos = inv * (t.position() - origin);
  r.seen_rot = math::normalize(inv * rot);
  r.seen_scale = t.lossy_scale();
  if (r.trigger) {
    // A trigger gets an object of its own, since Bullet's no-response flag applies to a whole
    // object and would otherwise stop the body's solids from colliding.
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    r.object->setUserPointer(static_cast<ObjectTag*>(&r));
    r.object->setWorldTransform(to_bt(center, rot));
    add_object(*r.object, true);
    b->triggers.push_back(&r);
  } else {
    b->solids.push_back(&r);
  }
  // A solid takes effect only through the rebuild, so a caller passing false must run rebuild_body
  // itself.
  if (rebuild) rebuild_body(*b);
}

void PhysicsWorld::Impl::unplace_collider(ColliderRec& r) {
  if (r.object) {
    // Tells static objects apart by the missing body, so it must come before r.body is cleared.
    if (!r.body) drop_static(r);
    remove_object(*r.object);
    r.object.reset();
  }
  BodyRec* b = r.body;
  if (!b) return;
  r.body = nullptr;
  auto drop = [&](std::vector<ColliderRec*>& v) {
    auto it = std::find(v.begin(), v.end(), &r);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
  };
  // The body leaves wheeled with its last wheel.
  if (drop(b->wheels) && b->wheels.empty())
    wheeled.erase(std::remove(wheeled.begin(), wheeled.end(), b), wheeled.end());
  drop(b->triggers);
  // The body's shape may be this collider's: switch it before the shape can go.
  if (drop(b->solids)) rebuild_body(*b);
}

void PhysicsWorld::Impl::add_collider(Collider& c) {
  note_engine(c.game_object());
  auto rec = std::make_unique<ColliderRec>();
  ColliderRec& r = *rec;
  r.collider = &c;
  r.game_object = &c.game_object();
  r.wheel = dynamic_cast<WheelCollider*>(&c);
  r.id = next_id++;
  r.world = this;
  // The list holds pointers, so r stays valid when the vector grows.
  colliders.push_back(std::move(rec));
  c.rec_ = &r;
  c.world_ = &owner;
  place_collider(r);
}

void PhysicsWorld::Impl::remove_collider(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  // Done first, while the record still has its object and body.
  forget_pairs_of(*r);
  unplace_collider(*r);
  // The shape goes only after unplacing, because until then a Bullet object or body may still use
  // it.
  release_shape(*r);
  c.rec_ = nullptr;
  c.world_ = nullptr;
  r->collider = nullptr;
  auto it = std::find_if(colliders.begin(), colliders.end(), [&](const auto& o) { return o.get() == r; });
  if (it != colliders.end()) colliders.erase(it);
}

void PhysicsWorld::Impl::reshape_collider(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  // Contact pairs stay: the collider is the same, only its shape changed.
  unplace_collider(*r);
  // Placing reads the component again and picks up its new shape. A solid on a body costs two
  // rebuilds, one without it and one with it.
  place_collider(*r);
}

}  // namespace engine
