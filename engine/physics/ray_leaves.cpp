// The broadphase walk behind every ray: the boxes of both of Bullet's trees that a segment enters.
// Bullet's own walk visits every box along the whole segment, in both trees, though a game ray
// down from a truck (2 km long when unlimited) wants only the nearest hit: here a query may say
// how far it still looks, nearer boxes go first, and boxes beyond its nearest hit are skipped.
// Every box Bullet's walk would visit within that reach is visited (the slab test below is no
// stricter than Bullet's), so the colliders measured, and so the answers, are the same.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <vector>

#include "engine/physics/detail/world_impl.hpp"

namespace engine::physics_detail {

namespace {

// A box entered less than this far (m) beyond the nearest hit is still looked at: a shape's hit
// is never nearer than its box's entry, but the two are worked out apart and round apart.
constexpr btScalar kSlack = 1e-3f;

struct Ray {
  btVector3 from;
  btVector3 inverse;  // of the unit direction, BT_LARGE_FLOAT across an axis it does not move along
};

// Where (m along the ray) the ray enters the box, when it does before `reach`. Per axis the slab
// is entered at the nearer of its two sides' crossings, as Bullet's test has it (the side picked
// by the direction's sign is always the nearer one).
bool enters(const Ray& ray, const btDbvtVolume& box, btScalar reach, btScalar& entry) {
  btScalar near[4], far[4];
#if defined(__SSE2__)
  const __m128 from = _mm_loadu_ps(ray.from.m_floats), inverse = _mm_loadu_ps(ray.inverse.m_floats);
  const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Mins().m_floats), from), inverse);
  const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Maxs().m_floats), from), inverse);
  _mm_storeu_ps(near, _mm_min_ps(a, b));
  _mm_storeu_ps(far, _mm_max_ps(a, b));
#else
  for (int i = 0; i < 3; ++i) {
    const btScalar a = (box.Mins()[i] - ray.from[i]) * ray.inverse[i];
    const btScalar b = (box.Maxs()[i] - ray.from[i]) * ray.inverse[i];
    near[i] = std::min(a, b);
    far[i] = std::max(a, b);
  }
#endif
  // Lanes x, y and z only: the fourth is no axis.
  const btScalar lo = std::max({btScalar(0), near[0], near[1], near[2]});
  const btScalar hi = std::min({reach, far[0], far[1], far[2]});
  entry = lo;
  return lo <= hi;
}

struct Pending {
  const btDbvtNode* node;
  btScalar entry;
};

}  // namespace

void ray_leaves(const btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to, RayLeaf leaf,
                void* ctx) {
  // The world's broadphase is always Bullet's tree broadphase (PhysicsWorld makes it).
  const auto& trees = static_cast<const btDbvtBroadphase&>(broadphase);
  const btVector3 span = to - from;
  const btScalar length = span.length();
  if (!(length > 0)) return;
  const btVector3 dir = span / length;
  Ray ray{from, btVector3(0, 0, 0)};
  for (int i = 0; i < 3; ++i) ray.inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
  btScalar reach = length;  // m: nearest hit so far, as the query counts it
  // Kept between rays; a leaf callback never casts a ray of its own.
  static thread_local std::vector<Pending> stack;
  // The tree of objects that have not moved for a while (the ground) first: its hits cut the
  // walk of the other one short.
  for (const btDbvt* tree : {&trees.m_sets[1], &trees.m_sets[0]}) {
    btScalar entry;
    if (!tree->m_root || !enters(ray, tree->m_root->volume, reach + kSlack, entry)) continue;
    stack.clear();
    stack.push_back({tree->m_root, entry});
    while (!stack.empty()) {
      const Pending p = stack.back();
      stack.pop_back();
      if (p.entry > reach + kSlack) continue;  // a hit found since it was pushed is nearer
      if (p.node->isleaf()) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(p.node->data);
        const btScalar wanted = leaf(ctx, *static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (wanted * length < reach) reach = wanted * length;
        continue;
      }
      btScalar e0, e1;
      const bool in0 = enters(ray, p.node->childs[0]->volume, reach + kSlack, e0);
      const bool in1 = enters(ray, p.node->childs[1]->volume, reach + kSlack, e1);
      // The nearer child on top, walked first.
      if (in0 && in1) {
        if (e0 <= e1) {
          stack.push_back({p.node->childs[1], e1});
          stack.push_back({p.node->childs[0], e0});
        } else {
          stack.push_back({p.node->childs[0], e0});
          stack.push_back({p.node->childs[1], e1});
        }
      } else if (in0) {
        stack.push_back({p.node->childs[0], e0});
      } else if (in1) {
        stack.push_back({p.node->childs[1], e1});
      }
    }
  }
}

}  // namespace engine::physics_detail
