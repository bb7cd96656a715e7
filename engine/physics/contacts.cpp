// Contact reporting: the touching pairs Bullet found during a step become enter, stay and exit
// events (trigger enter and exit for pairs with a trigger), delivered after the step.
//
// A pair is two colliders (children of one compound are told apart). A pair whose two sides are
// both asleep or static keeps touching without events until something wakes it. A collider that
// leaves the world ends its pairs: the exit reaches both sides at the next delivery if they
// still exist.
#include <algorithm>

#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

std::uint64_t pair_key(const ColliderRec& a, const ColliderRec& b) {
  return (static_cast<std::uint64_t>(a.id) << 32) | b.id;
}

Ref<Rigidbody> body_ref(const ColliderRec& r) { return r.body ? Ref<Rigidbody>(r.body->rb) : Ref<Rigidbody>(); }

}  // namespace

// Ends pair i: its exit event goes to `out`, and the last pair takes its place.
void PhysicsWorld::Impl::end_pair(std::size_t i, std::vector<ContactEvent>& out) {
  PairState& p = pairs[i];
  ContactEvent ev;
  ev.type = p.trigger ? ContactEvent::Type::TriggerExit : ContactEvent::Type::Exit;
  ev.a = Ref<Collider>(p.a->collider);
  ev.b = Ref<Collider>(p.b->collider);
  ev.body_a = body_ref(*p.a);
  ev.body_b = body_ref(*p.b);
  out.push_back(ev);
  pair_index.erase(p.key);
  if (i + 1 != pairs.size()) {
    pairs[i] = pairs.back();
    pair_index[pairs[i].key] = static_cast<int>(i);
  }
  pairs.pop_back();
}

void PhysicsWorld::Impl::forget_pairs_of(ColliderRec& r) {
  for (std::size_t i = 0; i < pairs.size();) {
    PairState& p = pairs[i];
    if (p.a != &r && p.b != &r) {
      ++i;
      continue;
    }
    end_pair(i, pending_exits);
  }
}

void PhysicsWorld::Impl::gather_contacts() {
  const std::uint64_t step = step_count;
  events.clear();
  event_points.clear();
  raw_points.clear();
  touched.clear();
  events.insert(events.end(), pending_exits.begin(), pending_exits.end());
  pending_exits.clear();

  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->isActive() && !o1->isActive()) continue;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* c0 = collider_of(o0, pt.m_index0);
      ColliderRec* c1 = collider_of(o1, pt.m_index1);
      if (!c0 || !c1 || !c0->collider || !c1->collider || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      const bool flip = c1->id < c0->id;
      ColliderRec* a = flip ? c1 : c0;
      ColliderRec* b = flip ? c0 : c1;
      const std::uint64_t key = pair_key(*a, *b);
      auto [it, inserted] = pair_index.try_emplace(key, static_cast<int>(pairs.size()));
      if (inserted) {
        PairState p;
        p.key = key;
        p.a = a;
        p.b = b;
        p.trigger = trigger;
        p.last_seen = 0;  // new: an enter
        pairs.push_back(p);
      }
      PairState& p = pairs[it->second];
      if (p.last_seen != step) {  // its first point in this step
        p.entering = p.last_seen == 0;
        p.last_seen = step;
        p.point_count = 0;
        p.slot = static_cast<int>(touched.size());
        touched.push_back(it->second);
      }
      ++p.point_count;
      raw_points.push_back({it->second, &pt, flip});
    }
  }

  // Points grouped by pair, pairs in the order they were found.
  offsets.assign(touched.size() + 1, 0);
  for (std::size_t k = 0; k < touched.size(); ++k) offsets[k + 1] = offsets[k] + pairs[touched[k]].point_count;
  sorted_points.resize(raw_points.size());
  fill.assign(offsets.begin(), offsets.end() - 1);
  for (const RawPoint& rp : raw_points) sorted_points[fill[pairs[rp.pair].slot]++] = rp;

  auto velocity_at = [&](const ColliderRec& r, const Vec3& p) {
    const BodyRec* b = r.body;
    if (!b || b->snap_step != step) return Vec3(0);
    return b->pre_lin + glm::cross(b->pre_ang, p - b->pre_com);
  };

  for (std::size_t k = 0; k < touched.size(); ++k) {
    PairState& p = pairs[touched[k]];
    const bool enter = p.entering;
    ContactEvent ev;
    ev.a = Ref<Collider>(p.a->collider);
    ev.b = Ref<Collider>(p.b->collider);
    ev.body_a = body_ref(*p.a);
    ev.body_b = body_ref(*p.b);
    if (p.trigger) {
      if (!enter) continue;  // triggers report enter and exit only
      ev.type = ContactEvent::Type::TriggerEnter;
      events.push_back(ev);
      continue;
    }
    ev.type = enter ? ContactEvent::Type::Enter : ContactEvent::Type::Stay;
    ev.first_point = static_cast<int>(event_points.size());
    for (int q = offsets[k]; q < offsets[k + 1]; ++q) {
      const btManifoldPoint& pt = *sorted_points[q].point;
      const float s = sorted_points[q].flip ? -1.0f : 1.0f;
      EventPoint e;
      e.point = (to_vec(pt.m_positionWorldOnA) + to_vec(pt.m_positionWorldOnB)) * 0.5f;
      e.normal = to_vec(pt.m_normalWorldOnB) * s;
      e.separation = pt.getDistance();
      event_points.push_back(e);
      ev.impulse += s * (to_vec(pt.m_normalWorldOnB) * pt.m_appliedImpulse +
                         to_vec(pt.m_lateralFrictionDir1) * pt.m_appliedImpulseLateral1 +
                         to_vec(pt.m_lateralFrictionDir2) * pt.m_appliedImpulseLateral2);
    }
    ev.point_count = static_cast<int>(event_points.size()) - ev.first_point;
    if (ev.point_count > 0) {
      const Vec3 at = event_points[ev.first_point].point;
      ev.relative_velocity = velocity_at(*p.b, at) - velocity_at(*p.a, at);
    }
    events.push_back(ev);
  }

  // Pairs not seen this step end, unless both sides sleep (nothing moved, so still touching).
  for (std::size_t i = 0; i < pairs.size();) {
    PairState& p = pairs[i];
    if (p.last_seen == step || (!rec_active(*p.a) && !rec_active(*p.b))) {
      ++i;
      continue;
    }
    end_pair(i, events);
  }
}

namespace {

// Calls `call` on every component of the object, re-reading the object and both colliders
// before each call since a callback may destroy any of them.
template <class F>
void deliver_to(const Ref<GameObject>& target, const Ref<Collider>& self, const Ref<Collider>& other, F&& call) {
  for (std::size_t i = 0;; ++i) {
    GameObject* g = target.get();
    if (!g || !g->active_in_hierarchy() || !self.get() || !other.get()) return;
    const auto& comps = g->components();
    if (i >= comps.size()) return;
    Behaviour* b = comps[i].get();
    if (!b->awoken()) continue;
    call(*b, *other.get());
  }
}

}  // namespace

void PhysicsWorld::Impl::deliver_events() {
  for (std::size_t e = 0; e < events.size(); ++e) {
    const ContactEvent ev = events[e];
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? ev.a : ev.b;
      const Ref<Collider>& other = side == 0 ? ev.b : ev.a;
      const Ref<Rigidbody>& self_body = side == 0 ? ev.body_a : ev.body_b;
      const Ref<Rigidbody>& other_body = side == 0 ? ev.body_b : ev.body_a;
      Collider* me = self.get();
      if (!me || !other.get()) continue;
      Ref<GameObject> targets[2] = {Ref<GameObject>(&me->game_object()), {}};
      if (Rigidbody* rb = self_body.get())
        if (&rb->game_object() != &me->game_object()) targets[1] = Ref<GameObject>(&rb->game_object());

      using T = ContactEvent::Type;
      if (ev.type == T::TriggerEnter || ev.type == T::TriggerExit) {
        const bool enter = ev.type == T::TriggerEnter;
        for (const auto& t : targets)
          deliver_to(t, self, other, [&](Behaviour& b, Collider& o) {
            if (enter)
              b.on_trigger_enter(o);
            else
              b.on_trigger_exit(o);
          });
        continue;
      }
      const float s = side == 0 ? 1.0f : -1.0f;
      Collision& c = scratch_collision;
      c.contacts.clear();
      c.relative_velocity = ev.relative_velocity * s;
      c.impulse = ev.impulse * s;
      for (int q = ev.first_point; q < ev.first_point + ev.point_count; ++q) {
        const EventPoint& p = event_points[q];
        ContactPoint cp;
        cp.point = p.point;
        cp.normal = p.normal * s;
        cp.separation = p.separation;
        c.contacts.push_back(cp);
      }
      for (const auto& t : targets)
        deliver_to(t, self, other, [&](Behaviour& b, Collider& o) {
          // Refreshed for every call: an earlier callback may have removed the other's body.
          c.collider = &o;
          c.rigidbody = other_body.get();
          c.game_object = c.rigidbody ? &c.rigidbody->game_object() : &o.game_object();
          c.transform = &c.game_object->transform();
          c.layer = c.game_object->layer;
          for (ContactPoint& cp : c.contacts) {
            cp.this_collider = self.get();
            cp.other_collider = &o;
          }
          switch (ev.type) {
            case T::Enter:
              b.on_collision_enter(c);
              break;
            case T::Stay:
              b.on_collision_stay(c);
              break;
            default:
              b.on_collision_exit(c);
              break;
          }
        });
    }
  }
  events.clear();
}

}  // namespace engine
