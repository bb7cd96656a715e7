// Triangle surfaces shared between colliders. Building a BVH is by far the dearest part of a
// mesh collider joining the world, and a level places rows of cars that show one mesh each: a
// collider whose mesh and scale match a surface some other collider holds wraps that surface in a
// shape of its own instead of building another. Setting a new mesh (a dent) gives a new key, so
// the dented collider gets its own surface and the others keep theirs. A dented collider then
// holds its surface alone, and its next dents (same triangles, moved vertices) refit that
// surface's tree in place, which costs a fraction of a build.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/log.hpp"
#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

std::shared_ptr<TriangleSurface> build_surface(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& s) {
  const CollisionMesh& m = *mesh;
  auto out = std::make_shared<TriangleSurface>();
  out->mesh = mesh;
  out->scale = s;
  const std::size_t nv = m.vertices.size();
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const std::uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    if (a >= nv || b >= nv || c >= nv) {
      ++out->dropped;
      continue;
    }
    out->indices.insert(out->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
  }
  out->ragged = m.triangles.size() % 3 != 0;
  if (out->indices.empty()) return out;
  out->vertices.reserve(nv * 3);
  for (const Vec3& v : m.vertices) {
    const Vec3 w = v * s;
    out->vertices.insert(out->vertices.end(), {w.x, w.y, w.z});
  }
  out->iface = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out->indices.size() / 3), out->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(nv), out->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
  out->shape = std::make_unique<btBvhTriangleMeshShape>(out->iface.get(), true);
  return out;
}

// The surface takes the mesh's vertices when it has the same triangles and vertex count; its
// tree is refitted to them (the tree's shape stays, its boxes follow the vertices).
bool refit_surface(TriangleSurface& out, const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& s) {
  const CollisionMesh& m = *mesh;
  if (!out.shape || out.dropped > 0 || out.ragged || out.scale != s || m.vertices.size() * 3 != out.vertices.size() ||
      m.triangles.size() != out.indices.size() ||
      !std::equal(m.triangles.begin(), m.triangles.end(), out.indices.begin(),
                  [](std::uint32_t a, int b) { return static_cast<int>(a) == b; }))
    return false;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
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
  out.mesh = mesh;
  out.shape->refitTree(lo, hi);
  return true;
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
                                                                      std::shared_ptr<TriangleSurface> own) {
  const SurfaceKey key{mesh.get(), scale};
  std::shared_ptr<TriangleSurface> surface;
  if (!r.fresh_surface)
    if (auto it = surfaces.find(key); it != surfaces.end()) surface = it->second.lock();
  r.fresh_surface = false;
  if (!surface && own) {
    const SurfaceKey was{own->mesh.get(), own->scale};
    if (refit_surface(*own, mesh, scale)) {
      if (auto it = surfaces.find(was); it != surfaces.end() && it->second.lock() == own) surfaces.erase(it);
      surfaces[key] = own;
      surface = std::move(own);
      ++refits;
    }
  }
  if (own && own.use_count() == 1) forget_surface(*own);
  own.reset();
  if (!surface) {
    surface = build_surface(mesh, scale);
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
std::size_t PhysicsWorld::surface_refits() const { return impl_->refits; }

}  // namespace engine
