// Keeping Bullet and the transforms in step: before a step, poses game code changed go into
// Bullet (kinematic motion, teleports, moved static colliders, changed layers); after it, the
// poses of moving bodies go back to their transforms.
#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

struct Pose {
  Vec3 pos;
  Quat rot;
  Vec3 scale;
};

// A root transform's world pose is its local one: no matrix walk for the common case.
Pose read_pose(const Transform& t) {
  if (!t.parent()) return {t.local_position(), t.local_rotation(), t.local_scale()};
  return {t.position(), t.rotation(), t.lossy_scale()};
}

bool same_pose(const Vec3& p, const Quat& q, const Vec3& sp, const Quat& sq) { return p == sp && q == sq; }

bool near_pose(const Vec3& p, const Quat& q, const Vec3& sp, const Quat& sq) {
  return glm::length(p - sp) < 1e-5f && std::fabs(std::fabs(glm::dot(q, sq)) - 1.0f) < 1e-6f;
}

// The object's pose behind a Bullet body pose (Bullet's origin is the centre of mass).
void object_pose(const BodyRec& b, Vec3& pos, Quat& rot) {
  const btTransform& t = b.body->getWorldTransform();
  rot = to_quat(t.getRotation());
  pos = to_vec(t.getOrigin()) - rot * b.com;
}

}  // namespace

void PhysicsWorld::Impl::push_pose(BodyRec& b) {
  const btTransform pose = body_transform(b);
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  if (!b.kinematic) {
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
  }
  body.updateInertiaTensor();
  if (b.in_bullet) world->updateSingleAabb(&body);
  const Pose p = read_pose(*b.tf);
  b.seen_pos = p.pos;
  b.seen_rot = p.rot;
}

void PhysicsWorld::Impl::poll_collider(ColliderRec& r) {
  GameObject& g = *r.game_object;
  const int layer = g.layer & 31;
  if (layer != r.layer) {
    r.layer = layer;
    if (r.body && !r.trigger) {
      r.body->layer_bits = 0;
      for (const ColliderRec* s : r.body->solids) r.body->layer_bits |= 1u << s->layer;
      if (r.body->in_bullet) world->refreshBroadphaseProxy(r.body->body.get());
    } else if (r.object) {
      world->refreshBroadphaseProxy(r.object.get());
    }
  }
  const Transform& t = g.transform();
  if (!r.body) {
    // Nothing on the way to the root was written since the last look: the pose is as seen.
    if (!t.changed_since(r.seen_stamp)) return;
    r.seen_stamp = Transform::change_stamp();
    const Pose p = read_pose(t);
    if (p.scale != r.seen_scale) {
      reshape_collider(*r.collider);
      return;
    }
    if (same_pose(p.pos, p.rot, r.seen_pos, r.seen_rot)) return;
    r.seen_pos = p.pos;
    r.seen_rot = p.rot;
    r.object->setWorldTransform(to_bt(t.transform_point(r.desc.center), p.rot));
    world->updateSingleAabb(r.object.get());
    return;
  }
  if (r.on_body_object) return;
  // A collider on a child object of its body: it may move relative to the body.
  const Transform& bt = *r.body->tf;
  const Quat inv = math::inverse(bt.rotation());
  const Vec3 origin = bt.position();
  const Quat rot = t.rotation();
  const Vec3 rel_pos = inv * (t.position() - origin);
  const Quat rel_rot = math::normalize(inv * rot);
  if (t.lossy_scale() != r.seen_scale) {
    reshape_collider(*r.collider);
    return;
  }
  if (near_pose(rel_pos, rel_rot, r.seen_pos, r.seen_rot)) return;
  r.seen_pos = rel_pos;
  r.seen_rot = rel_rot;
  r.center_in_body = inv * (t.transform_point(r.desc.center) - origin);
  r.rotation_in_body = rel_rot;
  BodyRec& b = *r.body;
  r.local = btTransform(to_bt(r.rotation_in_body), to_bt(r.center_in_body - b.com));
  if (r.trigger) return;  // followed from the new local pose
  if (b.compound) {
    b.compound->updateChildTransform(r.child_index, r.local, true);
    if (b.in_bullet) world->updateSingleAabb(b.body.get());
    b.body->activate(true);
  } else {
    rebuild_body(b);
  }
}

void PhysicsWorld::Impl::pre_step(float dt) {
  ++step_count;
  if (dt != damping_dt) {
    damping_dt = dt;
    for (auto& b : bodies) apply_damping(*b);
  }

  for (std::size_t i = 0; i < bodies.size(); ++i) {
    BodyRec& b = *bodies[i];
    btRigidBody& body = *b.body;
    const Pose p = read_pose(*b.tf);
    if (p.scale != b.seen_scale) {
      // Shapes follow the scale: rebuild every collider of the body.
      b.seen_scale = p.scale;
      for (ColliderRec* r : std::vector<ColliderRec*>(b.solids)) build_shape(*r);
      for (ColliderRec* r : std::vector<ColliderRec*>(b.triggers)) {
        build_shape(*r);
        if (r->object && r->shape) r->object->setCollisionShape(r->shape.get());
      }
      rebuild_body(b);
    }
    const bool moved = !same_pose(p.pos, p.rot, b.seen_pos, b.seen_rot);
    if (b.has_move_pos || b.has_move_rot) {
      Vec3 pos;
      Quat rot;
      object_pose(b, pos, rot);
      if (b.has_move_pos) pos = b.move_pos;
      if (b.has_move_rot) rot = b.move_rot;
      const btTransform target(to_bt(rot), to_bt(pos + rot * b.com));
      body.setWorldTransform(target);
      if (!b.kinematic) {
        body.setInterpolationWorldTransform(target);
        body.activate(true);
      }
      body.updateInertiaTensor();
      b.has_move_pos = b.has_move_rot = false;
      b.kinematic_moved = true;
    } else if (moved) {
      push_pose(b);
    }

    b.was_active = body.isActive();
    // A sleeping body's colliders are left alone: nothing can have moved them relative to it,
    // and a changed layer is picked up when it wakes.
    if (!b.was_active && !moved) continue;
    b.snap_step = step_count;
    b.pre_lin = to_vec(body.getLinearVelocity());
    b.pre_ang = to_vec(body.getAngularVelocity());
    b.pre_com = to_vec(body.getWorldTransform().getOrigin());
    for (std::size_t k = 0; k < b.solids.size(); ++k) poll_collider(*b.solids[k]);
    for (std::size_t k = 0; k < b.triggers.size(); ++k) {
      ColliderRec& r = *b.triggers[k];
      poll_collider(r);
      r.object->setWorldTransform(body.getWorldTransform() * r.local);
      r.object->forceActivationState(body.isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
      world->updateSingleAabb(r.object.get());
    }
  }
  look_at_statics();
}

// ---------------------------------------------------------------- static colliders

void PhysicsWorld::Impl::add_static(ColliderRec& r) {
  r.static_order = next_static_order++;
  statics.push_back({r.game_object, &r, r.layer});
  r.game_object->transform().watch();
  r.watching = true;
}

void PhysicsWorld::Impl::drop_static(ColliderRec& r) {
  statics.erase(std::remove_if(statics.begin(), statics.end(), [&](const StaticLook& s) { return s.rec == &r; }),
                statics.end());
  if (r.watching) r.game_object->transform().unwatch();
  r.watching = false;
  if (r.moved) std::erase(moved_statics, &r);
  r.moved = false;
}

void PhysicsWorld::Impl::mark_moved(ColliderRec& r) {
  if (r.moved) return;
  r.moved = true;
  moved_statics.push_back(&r);
}

void PhysicsWorld::Impl::look_at_statics() {
  // Transforms written since any world's last look: each static at or below one goes to its own
  // world's list (the list of writes is process-wide, and this world may be one of several).
  static std::vector<Transform*> written, below;
  Transform::take_watched_writes(written);
  for (Transform* top : written) {
    below.assign(1, top);
    while (!below.empty()) {
      Transform* t = below.back();
      below.pop_back();
      if (t->watched_here() != 0)
        for (const auto& c : t->game_object().components())
          if (Collider* col = detail::component_cast<Collider>(*c))
            if (ColliderRec* r = col->rec_; r && r->watching) r->world->mark_moved(*r);
      for (Transform* ch : t->children())
        if (ch->watched_at_or_below() != 0) below.push_back(ch);
    }
  }
  written.clear();
  // A layer is no transform write: after any layer changed anywhere, every static's is compared.
  if (ObjectLayer::change_count() != seen_layer_changes) {
    seen_layer_changes = ObjectLayer::change_count();
    for (StaticLook& s : statics) {
      const int layer = s.object->layer & 31;
      if (layer == s.layer) continue;
      s.layer = layer;
      mark_moved(*s.rec);
    }
  }
  if (moved_statics.empty()) return;
  // In the order they joined, as a look at every static would meet them: Bullet's tree is the
  // same whatever order the writes came in.
  static std::vector<ColliderRec*> work;  // swapped with the list: both keep their room
  work.clear();
  work.swap(moved_statics);
  std::sort(work.begin(), work.end(),
            [](const ColliderRec* a, const ColliderRec* b) { return a->static_order < b->static_order; });
  for (ColliderRec* r : work) r->moved = false;
  for (ColliderRec* r : work) poll_collider(*r);
}

void PhysicsWorld::Impl::post_step() {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    BodyRec& b = *bodies[i];
    btRigidBody& body = *b.body;
    b.active_after = body.isActive();
    if (b.kinematic) {
      if (!b.kinematic_moved) continue;
      b.kinematic_moved = false;
    } else {
      b.kinematic_moved = false;
      if (!b.was_active && !b.active_after) continue;
      const float max_w = b.rb->max_angular_velocity();
      const btVector3 w = body.getAngularVelocity();
      const float len = w.length();
      if (len > max_w && len > 0.0f) body.setAngularVelocity(w * (max_w / len));
    }
    Vec3 pos;
    Quat rot;
    object_pose(b, pos, rot);
    Transform& t = *b.tf;
    if (!t.parent()) {
      t.set_local_position(pos);
      t.set_local_rotation(rot);
      b.seen_pos = t.local_position();
      b.seen_rot = t.local_rotation();
    } else {
      t.set_position(pos);
      t.set_rotation(rot);
      b.seen_pos = t.position();
      b.seen_rot = t.rotation();
    }
  }
}

}  // namespace engine
