// Triangle surfaces shared between colliders. Building a BVH is by far the dearest part of a
// mesh collider joining the world, and a level places rows of cars that show one mesh each: a
// collider whose mesh and scale match a surface some other collider holds wraps that surface in a
// shape of its own instead of building another. Setting a new mesh (a dent) gives a new key, so
// the dented collider gets its own surface and the others keep theirs. A dent keeps the
// triangles and moves vertices, so no tree is built for it: the first dent copies the tree of
// the surface the collider shared and refits the copy to the new vertices; later dents, on a
// surface the collider holds alone, refit it in place. A refit costs a small part of a build.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/log.hpp"
#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// A surface's shape whose tree can be given new vertices without the full walk over every
// triangle that Bullet's own refit ends with: the local box is the vertices' box, known here.
class SurfaceShape final : public btBvhTriangleMeshShape {
 public:
  SurfaceShape(btStridingMeshInterface* iface, bool build) : btBvhTriangleMeshShape(iface, true, build) {}
  void refit(const btVector3& lo, const btVector3& hi) {
    getOptimizedBvh()->refit(getMeshInterface(), lo, hi);
    m_localAabbMin = lo;
    m_localAabbMax = hi;
  }
};

// Whether the mesh at the scale has the surface's triangles and vertex count, so that the
// surface's tree fits it once refitted.
bool same_triangles(const TriangleSurface& s, const CollisionMesh& m, const Vec3& scale) {
  return s.shape && s.dropped == 0 && !s.ragged && s.scale == scale && m.vertices.size() * 3 == s.vertices.size() &&
         m.triangles.size() == s.indices.size() &&
         std::equal(m.triangles.begin(), m.triangles.end(), s.indices.begin(),
                    [](std::uint32_t a, int b) { return static_cast<int>(a) == b; });
}

// The mesh's scaled vertices into the surface's own list (of the right size already), and their box.
void take_vertices(TriangleSurface& out, const CollisionMesh& m, const Vec3& s, btVector3& lo, btVector3& hi) {
  lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  hi = -lo;
  btScalar* v = out.vertices.data();
  for (const Vec3& p : m.vertices) {
    const Vec3 w = p * s;
    v[0] = w.x;
    v[1] = w.y;
    v[2] = w.z;
    const btVector3 b(w.x, w.y, w.z);
    lo.setMin(b);
    hi.setMax(b);
    v += 3;
  }
}

// A new surface of the mesh at the scale. With `like` (a surface of the same triangles) its tree
// is copied and refitted to the mesh's vertices; else the tree is built.
std::shared_ptr<TriangleSurface> build_surface(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& s,
                                               const TriangleSurface* like) {
  const CollisionMesh& m = *mesh;
  auto out = std::make_shared<TriangleSurface>();
  out->mesh = mesh;
  out->scale = s;
  const std::size_t nv = m.vertices.size();
  if (like) {
    out->indices = like->indices;
  } else {
    for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
      const std::uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
      if (a >= nv || b >= nv || c >= nv) {
        ++out->dropped;
        continue;
      }
      out->indices.insert(out->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    out->ragged = m.triangles.size() % 3 != 0;
  }
  if (out->indices.empty()) return out;
  out->vertices.resize(nv * 3);
  btVector3 lo, hi;
  take_vertices(*out, m, s, lo, hi);
  out->iface = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out->indices.size() / 3), out->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(nv), out->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
  if (!like) {
    out->shape = std::make_unique<SurfaceShape>(out->iface.get(), true);
    return out;
  }
  // The box given up front spares the shape its walk over every triangle for it.
  out->iface->setPremadeAabb(lo, hi);
  auto shape = std::make_unique<SurfaceShape>(out->iface.get(), false);
  out->tree = std::make_unique<btOptimizedBvh>(*like->shape->getOptimizedBvh());
  shape->setOptimizedBvh(out->tree.get());
  shape->refit(lo, hi);
  out->shape = std::move(shape);
  return out;
}

// The surface takes the mesh's vertices, its tree refitted to them (the tree's shape stays, its
// boxes follow the vertices).
void refit_surface(TriangleSurface& out, const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& s) {
  btVector3 lo, hi;
  take_vertices(out, *mesh, s, lo, hi);
  out.mesh = mesh;
  out.iface->setPremadeAabb(lo, hi);
  static_cast<SurfaceShape&>(*out.shape).refit(lo, hi);
}

}  // namespace

std::size_t PhysicsWorld::Impl::SurfaceKeyHash::operator()(const SurfaceKey& k) const {
  std::size_t h = std::hash<const void*>()(k.mesh);
  for (int i = 0; i < 3; ++i) h = h * 1000003u ^ std::bit_cast<std::uint32_t>(k.scale[i]);
  return h;
}

std::shared_ptr<TriangleSurface> PhysicsWorld::Impl::triangle_surface(ColliderRec& r,
                                                                      const std::shared_ptr<const CollisionMesh>& mesh,
                                                                      const Vec3& scale,
                                                                      const std::shared_ptr<TriangleSurface>& before) {
  const SurfaceKey key{mesh.get(), scale};
  std::shared_ptr<TriangleSurface> surface;
  if (!r.fresh_surface)
    if (auto it = surfaces.find(key); it != surfaces.end()) surface = it->second.lock();
  r.fresh_surface = false;
  if (!surface && before && same_triangles(*before, *mesh, scale)) {
    if (before.use_count() == 1) {
      // Held by the collider alone (the record let it go for the caller): refitted in place,
      // under its new key.
      forget_surface(*before);
      refit_surface(*before, mesh, scale);
      surface = before;
      ++refits;
    } else {
      surface = build_surface(mesh, scale, before.get());
      ++copies;
    }
    surfaces[key] = surface;
  }
  if (!surface) {
    surface = build_surface(mesh, scale, nullptr);
    if (surface->shape) surfaces[key] = surface;
  }
  // Said for every collider, as if each had built its own.
  if (surface->dropped > 0 || surface->ragged)
    log::warning("MeshCollider on '" + r.collider->game_object().name + "': triangles with indices outside the " +
                 "vertex list (" + std::to_string(surface->dropped) + ") or an incomplete last triangle were left out");
  if (!surface->shape) return nullptr;
  return surface;
}

void PhysicsWorld::Impl::forget_surface(const TriangleSurface& s) {
  const SurfaceKey key{s.mesh.get(), s.scale};
  if (auto it = surfaces.find(key); it != surfaces.end() && it->second.lock().get() == &s) surfaces.erase(it);
}

void PhysicsWorld::Impl::release_shape(ColliderRec& r) {
  r.shape.reset();
  if (!r.surface) return;
  const SurfaceKey key{r.surface->mesh.get(), r.surface->scale};
  r.surface.reset();
  if (auto it = surfaces.find(key); it != surfaces.end() && it->second.expired()) surfaces.erase(it);
}

std::size_t PhysicsWorld::shared_surface_count() const { return impl_->surfaces.size(); }
std::size_t PhysicsWorld::surface_refits() const { return impl_->refits + impl_->copies; }

}  // namespace engine
