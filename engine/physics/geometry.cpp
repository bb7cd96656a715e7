// Exact ray hits on a collider's own shape. Bullet's default ray test finds the right collider
// but is off by up to 10 cm against a very large box; its GJK cast gets the distance right over
// a short stretch, but over 100 m or more it sometimes misses such a box, from inside a box it
// may report a hit at the start, and its normal wanders (against a 2 km ground box by up to 0.2
// degrees from one step to the next, enough to push a parked truck sideways through its
// suspension); and even the default test now and then misses such a box. So rays take only
// their candidates from Bullet's broadphase and are measured here: boxes and spheres
// analytically, static hulls from their face planes where the ray comes in through a face,
// other shapes by Bullet's test on that one shape (convex ones then measured again with a GJK
// cast over a few metres around the hit).
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.hpp"

namespace engine::physics_detail {

btTransform shape_transform(const ColliderRec& r) {
  if (r.object) return r.object->getWorldTransform();
  if (r.body) return r.body->body->getWorldTransform() * r.local;
  return btTransform::getIdentity();
}

btVector3 surface_normal(const ColliderRec& r, const btVector3& point, const btVector3& fallback) {
  const btCollisionShape* s = r.shape.get();
  if (!s) return fallback;
  const btTransform t = shape_transform(r);
  const btVector3 p = t.invXform(point);
  btVector3 n;
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      int axis = 0;
      float best = -1;
      for (int i = 0; i < 3; ++i) {
        const float d = std::fabs(p[i]) / std::max(half[i], btScalar(1e-6));
        if (d > best) {
          best = d;
          axis = i;
        }
      }
      n = btVector3(0, 0, 0);
      n[axis] = p[axis] >= 0 ? 1 : -1;
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      if (p.length2() < 1e-12f) return fallback;
      n = p.normalized();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(s);
      const int up = c->getUpAxis();
      btVector3 q = p;
      q[up] = std::clamp(p[up], -c->getHalfHeight(), c->getHalfHeight());
      const btVector3 d = p - q;
      if (d.length2() < 1e-12f) return fallback;
      n = d.normalized();
      break;
    }
    default:
      return fallback;  // triangle normals are exact already; hulls keep the cast's
  }
  return t.getBasis() * n;
}

namespace {

// Entry of the segment a + t d, t in 0..1, into a box or sphere in its local frame; false when
// it misses or starts inside.
bool enter_box(const btVector3& a, const btVector3& d, const btVector3& half, float& t) {
  float lo = -1e30f, hi = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
  }
  if (lo > hi || lo < 0.0f || lo > 1.0f) return false;
  t = lo;
  return true;
}

bool enter_sphere(const btVector3& a, const btVector3& d, float r, float& t) {
  const float qa = d.dot(d), qb = 2.0f * a.dot(d), qc = a.dot(a) - r * r;
  if (qc < 0.0f || qa <= 0.0f) return false;  // inside, or no length
  const float disc = qb * qb - 4.0f * qa * qc;
  if (disc < 0.0f) return false;
  t = (-qb - std::sqrt(disc)) / (2.0f * qa);
  return t >= 0.0f && t <= 1.0f;
}

// Entry of the segment a + t d, t in 0..1, into a static hull's rounded surface (its faces
// pushed out by the margin, its edges and corners rounded by it), from the hull's face planes.
// Exact where the segment comes in through the flat part of a face. Where it would come in at
// a rounded edge or corner, or starts inside, the answer is Unsure and Bullet's casts measure.
enum class HullEntry { Miss, Hit, Unsure };
HullEntry enter_hull(const btConvexPolyhedron& hull, float margin, const btVector3& a, const btVector3& d, float& t,
                     btVector3& normal) {
  // Beyond the margin, a segment that misses the faces pushed out this much further misses the
  // rounded surface by more than the casts' own tolerance.
  constexpr float kBeyond = 0.002f;  // m
  float lo = 0, hi = 1, wide_lo = 0, wide_hi = 1;
  int entered = -1;
  bool inside = true;
  for (int k = 0; k < hull.m_faces.size(); ++k) {
    const btScalar* p = hull.m_faces[k].m_plane;
    const btVector3 n(p[0], p[1], p[2]);
    const float s0 = n.dot(a) + p[3] - margin, ds = n.dot(d);
    if (s0 > 0) inside = false;
    if (std::fabs(ds) < 1e-12f) {
      if (s0 - kBeyond > 0) return HullEntry::Miss;
      if (s0 > 0) lo = 2;  // parallel, between the two: no entry through the flat faces
      continue;
    }
    const float tk = -s0 / ds, wide = -(s0 - kBeyond) / ds;
    if (ds < 0) {
      if (tk > lo) {
        lo = tk;
        entered = k;
      }
      wide_lo = std::max(wide_lo, wide);
    } else {
      hi = std::min(hi, tk);
      wide_hi = std::min(wide_hi, wide);
    }
  }
  if (wide_lo > wide_hi) return HullEntry::Miss;
  if (inside || entered < 0 || lo > hi) return HullEntry::Unsure;
  // The point on the hull under the entry must lie on the entered face, not beyond its edges.
  const btScalar* pe = hull.m_faces[entered].m_plane;
  const btVector3 ne(pe[0], pe[1], pe[2]);
  const btVector3 q = a + d * lo - ne * margin;
  for (int k = 0; k < hull.m_faces.size(); ++k) {
    if (k == entered) continue;
    const btScalar* p = hull.m_faces[k].m_plane;
    if (btVector3(p[0], p[1], p[2]).dot(q) + p[3] > 1e-5f) return HullEntry::Unsure;
  }
  t = lo;
  normal = ne;
  return HullEntry::Hit;
}

}  // namespace

bool ray_shape(const ColliderRec& r, const btCollisionObject& obj, const btVector3& from, const btVector3& to,
               RayHit& out) {
  const btCollisionShape* s = r.shape.get();
  if (!s) return false;
  const btTransform t = shape_transform(r);
  float fraction = 1;
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE: {
      const btVector3 a = t.invXform(from), d = t.invXform(to) - a;
      const bool hit = s->getShapeType() == BOX_SHAPE_PROXYTYPE
                           ? enter_box(a, d, static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin(), fraction)
                           : enter_sphere(a, d, static_cast<const btSphereShape*>(s)->getRadius(), fraction);
      if (!hit) return false;
      out.fraction = fraction;
      out.normal = surface_normal(r, from.lerp(to, fraction), btVector3(0, 1, 0));
      return true;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE:
      // Static hulls carry their face planes (the ramps and kickers under a wheel's ray).
      if (const btConvexPolyhedron* hull = static_cast<const btConvexHullShape*>(s)->getConvexPolyhedron()) {
        const btVector3 a = t.invXform(from), d = t.invXform(to) - a;
        btVector3 n;
        switch (enter_hull(*hull, s->getMargin(), a, d, fraction, n)) {
          case HullEntry::Miss:
            return false;
          case HullEntry::Hit:
            out.fraction = fraction;
            out.normal = t.getBasis() * n;
            return true;
          case HullEntry::Unsure:
            break;
        }
      }
      break;
    default:
      break;
  }
  // Bullet's own test on this one shape (exact on triangles, a little off on convex shapes).
  struct One final : btCollisionWorld::RayResultCallback {
    float fraction = 1;
    btVector3 normal{0, 1, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& h, bool in_world) override {
      fraction = h.m_hitFraction;
      normal = in_world ? h.m_hitNormalLocal : h.m_collisionObject->getWorldTransform().getBasis() * h.m_hitNormalLocal;
      m_collisionObject = h.m_collisionObject;
      m_closestHitFraction = h.m_hitFraction;
      return h.m_hitFraction;
    }
  };
  One first;
  const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&obj), s, t, first);
  if (!first.hasHit()) return false;
  out.fraction = first.fraction;
  out.normal = first.normal;
  const int type = s->getShapeType();
  if (type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) return true;
  // Convex: measured again by a GJK cast over a few metres around the hit.
  constexpr float kWindow = 1.0f;  // m each side: well beyond the default test's error
  const float length = (to - from).length();
  const float d = first.fraction * length;
  const float start = std::max(0.0f, d - kWindow), end = std::min(length, d + kWindow);
  if (end > start) {
    One exact;
    exact.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const btVector3 dir = (to - from) / length;
    const btTransform ea(btQuaternion::getIdentity(), from + dir * start),
        eb(btQuaternion::getIdentity(), from + dir * end);
    btCollisionWorld::rayTestSingle(ea, eb, const_cast<btCollisionObject*>(&obj), s, t, exact);
    // A GJK hit at the very start of the stretch is the start lying inside: not a measurement.
    if (exact.hasHit() && !(start > 0 && exact.fraction <= 0.0f))
      out.fraction = (start + exact.fraction * (end - start)) / length;
  }
  out.normal = surface_normal(r, from.lerp(to, out.fraction), out.normal);
  return true;
}

}  // namespace engine::physics_detail
