// Ray casts, sphere casts and sphere overlaps against the world, with layer masks and the
// trigger choice.
//
// Rays take their candidates from Bullet's broadphase and are measured by our own code
// (geometry.cpp says why); sphere casts and overlaps are Bullet's, but for static triangle
// surfaces, which overlaps measure themselves.
#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Answers ray casts, sphere casts and overlaps by turning the layer mask and trigger choice into
// one QueryFilter, tested first against Bullet objects and then against the colliders in them.
// Casts pass through ray_setup, which gives a unit direction and a finite length; hits are kept as
// fractions of that length until fill_hit turns them into what the caller sees. A sphere cast
// begins with an overlap at its start, to learn which colliders it must leave out. Registration
// ids settle the order wherever distance does not.
constexpr float kLongestQuery = 2000.0f;  // m: an unlimited query is cut here

struct QueryFilter {
  std::uint32_t mask = ~0u;
  bool triggers = false;

  // A coarse test for bodies: layer_bits joins the layers of all solid colliders, so a match says
  // only that one of them may qualify. Colliders on layers 0 and 4 give 17, and a mask of 16 lets
  // the body through; rec_ok must then turn the layer 0 collider away.
  bool object_ok(const btCollisionObject* o) const {
    const ObjectTag* t = tag_of(o);
    if (!t) return false;
    if (t->kind == ObjectTag::Kind::Body) return (static_cast<const BodyRec*>(t)->layer_bits & mask) != 0;
    const auto* r = static_cast<const ColliderRec*>(t);
    return rec_ok(r);
  }
  // A null record or one whose collider is gone is refused. The shift stays in range because
  // place_collider keeps layer within 0 to 31.
  bool rec_ok(const ColliderRec* r) const {
    return r && r->collider && (triggers || !r->trigger) && (mask & (1u << r->layer)) != 0;
  }
};

// For a hit on a compound, Bullet passes the child's index in the triangle field. A shape without
// parts comes with no info, hence -1.
int child_of(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct Found {
  ColliderRec* rec = nullptr;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

// The record must have a live collider, which rec_ok has checked for every hit that arrives here.
// The rigidbody is null for a static collider.
void fill_hit(RaycastHit& h, const ColliderRec& r, const Vec3& point, const Vec3& normal, float distance) {
  Collider* c = r.collider;
  h.point = point;
  h.normal = math::normalized(to_vec(surface_normal(r, to_bt(point), to_bt(normal))));
  h.distance = distance;
  h.collider = c;
  h.rigidbody = r.body ? r.body->rb : nullptr;
  h.game_object = &c->game_object();
  h.transform = &c->transform();
  h.is_trigger = r.trigger;
  h.material = r.material;
}

bool ray_setup(const Vec3& origin, const Vec3& direction, float max_distance, Vec3& dir, float& length) {
  const float len = glm::length(direction);
  // The comparisons are negated so that NaN is refused too: NaN > 0 is false, and its negation
  // true.
  if (!(len > 1e-12f) || !std::isfinite(len) || !(max_distance > 0.0f)) return false;
  dir = direction / len;
  // A direction of (0, 0, -4) becomes (0, 0, -1); a maximum of 50 stays 50, while infinity or 5000
  // becomes 2000. Both outputs are written before the origin is checked, so they count only when
  // the result is true.
  length = std::isfinite(max_distance) ? std::min(max_distance, kLongestQuery) : kLongestQuery;
  return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
}

}  // namespace

bool PhysicsWorld::Impl::query_triggers(QueryTriggers q) const {
  // An explicit choice overrides the world's setting, which is read only for UseGlobal.
  return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && queries_hit_triggers);
}

namespace {

// Every collider the ray enters, through the query's filter (or, with `nearest`, at least the
// nearest ones).
template <class F>
void ray_query(const btCollisionWorld& world, const Vec3& origin, const Vec3& end, const QueryFilter& filter,
               bool nearest, F&& on_hit) {
  ray_world(
      world, to_bt(origin), to_bt(end), [&](const btCollisionObject& o) { return filter.object_ok(&o); },
      [&](const ColliderRec& r) { return filter.rec_ok(&r); }, [&](ColliderRec& r, const RayHit& h) { on_hit(r, h); },
      nearest);
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float max_distance,
                           int layer_mask, QueryTriggers triggers) const {
  Vec3 dir;
  float length;
  if (!ray_setup(origin, direction, max_distance, dir, length)) return false;
  // The mask is used as plain bits: -1 becomes all 32 ones and lets every layer through.
  const QueryFilter filter{static_cast<std::uint32_t>(layer_mask), impl_->query_triggers(triggers)};
  Found best;
  ray_query(*impl_->world, origin, origin + dir * length, filter, true, [&](ColliderRec& r, const RayHit& h) {
    // Ties go to the collider registered first, so the answer does not depend on tree order.
    if (h.fraction < best.fraction || (h.fraction == best.fraction && best.rec && r.id < best.rec->id))
      best = {&r, h.fraction, h.normal};
  });
  if (!best.rec) return false;
  // On a miss the caller's hit is left as it was. With a length of 50 and a fraction of 0.2, the
  // distance is 10.
  if (hit)
    fill_hit(*hit, *best.rec, origin + dir * (length * best.fraction), to_vec(best.normal), length * best.fraction);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                                  int layer_mask, QueryTriggers triggers) const {
  std::vector<RaycastHit> out;
  Vec3 dir;
  float length;
  if (!ray_setup(origin, direction, max_distance, dir, length)) return out;
  const QueryFilter filter{static_cast<std::uint32_t>(layer_mask), impl_->query_triggers(triggers)};
  std::vector<Found> hits;
  // Here nearest is false, because a walk cut short at the closest hit would lose the colliders
  // behind it.
  ray_query(*impl_->world, origin, origin + dir * length, filter, false, [&](ColliderRec& r, const RayHit& h) {
    hits.push_back({&r, h.fraction, h.normal});
  });
  // Hits arrive in tree order, so they are sorted by distance, with the id deciding between equal
  // fractions.
  std::sort(hits.begin(), hits.end(), [](const Found& a, const Found& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->id < b.rec->id;
  });
  for (const Found& f : hits) {
    RaycastHit h;
    fill_hit(h, *f.rec, origin + dir * (length * f.fraction), to_vec(f.normal), length * f.fraction);
    out.push_back(h);
  }
  return out;
}

namespace {

// The point of triangle abc closest to p.
btVector3 closest_on_triangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  // Works out which part of the triangle p faces, trying the corners and edges before the inside.
  // d1 to d6 are the dot products of ab and ac with p as seen from a, b and c in turn.
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // Edge ab: with a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d2 = -2, d3 = -2
  // and d4 = -2. So vc = -8, and the point lies 2 / 4 along ab, at (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const btScalar denom = va + vb + vc;
  if (!(std::fabs(denom) > 0)) return a;  // a degenerate triangle: its corner
  // Here p projects inside the triangle. va, vb and vc are in proportion to the weights of a, b
  // and c, so dividing by their sum makes the weights add up to 1.
  return a + ab * (vb / denom) + ac * (vc / denom);
}

// Whether a sphere reaches a static triangle surface: its triangles near the sphere (from the
// surface's tree) measured exactly, stopping at the first one within reach. Bullet's contact
// test makes a collision algorithm for every triangle in the sphere's box and reports them all;
// the answer is the same, within the query's 0.1 mm.
bool sphere_meets_surface(const ColliderRec& r, const btVector3& center, float radius, float slack) {
  struct Near final : btTriangleCallback {
    btVector3 c;
    btScalar reach2 = 0;
    bool met = false;
    void processTriangle(btVector3* t, int, int) override {
      // The callback has no way to end Bullet's walk, so once a triangle is within reach the rest
      // skip the distance work.
      if (!met && (closest_on_triangle(c, t[0], t[1], t[2]) - c).length2() <= reach2) met = true;
    }
  } near;
  // The triangles are stored in the object's own space, so the sphere goes there. The transform
  // only turns and shifts, which keeps distances as they are.
  near.c = r.object->getWorldTransform().invXform(center);
  const btScalar reach = radius + slack;
  near.reach2 = reach * reach;
  // The box only picks candidates: a triangle in its corner can still be farther away than reach,
  // so each one is measured.
  const btVector3 e(reach, reach, reach);
  r.surface->shape->processAllTriangles(&near, near.c - e, near.c + e);
  return near.met;
}

constexpr float kOverlapSlack = 1e-4f;  // m: a shape this near the sphere counts as touching it

// Gathers each collider once from two sources: needsCollision measures static triangle surfaces
// and withholds them from Bullet, and addSingleResult takes Bullet's contacts with the rest. found
// is mutable because needsCollision is const yet adds to it.
struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  btVector3 center{0, 0, 0};
  float radius = 0;
  mutable std::vector<ColliderRec*> found;

  bool needsCollision(btBroadphaseProxy* p) const override {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!filter.object_ok(o)) return false;
    // A static triangle surface is measured here (see sphere_meets_surface), not by Bullet.
    const ObjectTag* t = tag_of(o);
    if (t->kind != ObjectTag::Kind::Collider) return true;
    const auto* r = static_cast<const ColliderRec*>(t);
    if (!r->surface || r->body || r->object.get() != o) return true;
    auto* rec = const_cast<ColliderRec*>(r);
    if (std::find(found.begin(), found.end(), rec) == found.end() &&
        sphere_meets_surface(*r, center, radius, kOverlapSlack))
      found.push_back(rec);
    return false;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // The probe can be on either side of the pair.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    ColliderRec* rec = collider_of_wrapper(other);
    // A positive distance is a gap and a negative one a penetration. The filter runs again because
    // a body passes needsCollision as a whole, whatever the layer of the child touched.
    if (cp.getDistance() <= kOverlapSlack && filter.rec_ok(rec) &&
        std::find(found.begin(), found.end(), rec) == found.end())
      found.push_back(rec);
    return 0;
  }
};

std::vector<ColliderRec*> overlapping(btCollisionWorld& world, const Vec3& center, float radius, const QueryFilter& f) {
  // overlap_sphere accepts a radius of 0; this gives such a point query a sphere of 0.1 mm.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
  OverlapQuery q;
  q.filter = f;
  q.probe = &probe;
  q.center = to_bt(center);
  q.radius = sphere.getRadius();
  world.contactTest(&probe, q);
  std::sort(q.found.begin(), q.found.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
  return q.found;
}

// Keeps the nearest hit without comparing: each accepted hit lowers m_closestHitFraction, and
// Bullet then reports nothing farther.
struct SweepQuery final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  std::vector<ColliderRec*> skip;  // already overlapping at the start
  Found best;

  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.object_ok(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    ColliderRec* rec = collider_of(r.m_hitCollisionObject, child_of(r.m_localShapeInfo));
    // A refused hit leaves the closest fraction alone, so colliders behind it can still be found.
    if (!filter.rec_ok(rec) || std::find(skip.begin(), skip.end(), rec) != skip.end()) return m_closestHitFraction;
    const btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best = {rec, r.m_hitFraction, n, r.m_hitPointLocal};
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                               float max_distance, int layer_mask, QueryTriggers triggers) const {
  Vec3 dir;
  float length;
  if (!ray_setup(origin, direction, max_distance, dir, length) || !(radius > 0.0f)) return false;
  SweepQuery q;
  q.filter = {static_cast<std::uint32_t>(layer_mask), impl_->query_triggers(triggers)};
  // This must come before the sweep. A collider touched at the start could be hit at fraction 0
  // and hide everything farther along.
  q.skip = overlapping(*impl_->world, origin, radius, q.filter);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), to_bt(origin));
  const btTransform to(btQuaternion::getIdentity(), to_bt(origin + dir * length));
  impl_->world->convexSweepTest(&sphere, from, to, q);
  if (!q.best.rec) return false;
  // The distance is how far the sphere's centre travels, not how far away the point is. A sphere
  // of radius 0.5 dropped from 10 m onto level ground at 0 reports about 9.5.
  if (hit) fill_hit(*hit, *q.best.rec, to_vec(q.best.point), to_vec(q.best.normal), length * q.best.fraction);
  return true;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& center, float radius, int layer_mask,
                                                    QueryTriggers triggers) const {
  std::vector<Collider*> out;
  // Zero is a valid radius here, unlike in sphere_cast; negative and NaN values give an empty
  // result.
  if (!(radius >= 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return out;
  const QueryFilter f{static_cast<std::uint32_t>(layer_mask), impl_->query_triggers(triggers)};
  for (ColliderRec* r : overlapping(*impl_->world, center, radius, f)) out.push_back(r->collider);
  return out;
}

}  // namespace engine
