/*
 * Collects world-space triangles, turns them into a navigation mesh with Recast and answers
 * nearest-point and path queries on it with Detour. The build runs one way: triangles become
 * voxels, voxels become regions, contours and polygons, and these are packed into a single Detour
 * tile. Any failed step ends the build with null. Queries share one dtNavMeshQuery whose search
 * nodes are rewritten by each path search, so although the methods are const, calls on one mesh
 * must not overlap between threads.
 */
#include "engine/nav/nav_mesh.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::nav {

namespace {
constexpr unsigned short kWalkFlag = 1;  // Detour's default filter needs some flag set
// Limits both the polygons in a path and the corners returned, and sizes the stack arrays in
// find_path(). A longer route is cut off, and the path then ends part of the way.
constexpr int kMaxPolys = 512;

// Frees a Recast object on every way out of build(), including the early returns. Keep one owner
// per pointer: a copy would free it twice.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  ~Owned() { Free(p); }
};
}  // namespace

void NavGeometry::add_box(const Mat4& to_world, const Vec3& center, const Vec3& size) {
  // Indices are offset by the vertices already present, so many shapes can share one buffer.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const Vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 (binary 101) is +x, -y, +z. The
    // face table below relies on this numbering and lists each face's corners around its rim, so
    // the diagonal from first to third splits it.
    const Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    vertices.push_back(Vec3(to_world * Vec4(local, 1)));
  }
  const Vec3 mid = Vec3(to_world * Vec4(center, 1));
  static const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                            {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    for (const auto [a, b, c] : {std::array{f[0], f[1], f[2]}, std::array{f[0], f[2], f[3]}}) {
      const Vec3 &va = vertices[base + a], &vb = vertices[base + b], &vc = vertices[base + c];
      // Recast's walkable test takes cross(b - a, c - a) as the face's normal: make it point out.
      const Vec3 n = glm::cross(vb - va, vc - va);
      // The normal is compared with the direction from the box centre to the triangle, in world
      // space, so mirroring matrices work too. For a box of size 2, top triangle 2, 3, 7 has
      // normal (0, -4, 0) and lies 1 above the centre; the dot product is negative, so it is
      // stored as 2, 7, 3.
      const bool outward = glm::dot(n, (va + vb + vc) / 3.0f - mid) >= 0;
      triangles.insert(triangles.end(), {base + a, outward ? base + b : base + c, outward ? base + c : base + b});
    }
  }
}

void NavGeometry::add_mesh(const Mat4& to_world, const std::vector<Vec3>& verts,
                           const std::vector<std::uint32_t>& tris) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const Vec3& v : verts) vertices.push_back(Vec3(to_world * Vec4(v, 1)));
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    // Triangles that name a missing vertex are skipped, and the loop condition ignores one or two
    // leftover indices.
    if (tris[i] >= verts.size() || tris[i + 1] >= verts.size() || tris[i + 2] >= verts.size()) continue;
    std::uint32_t a = base + tris[i], b = base + tris[i + 1], c = base + tris[i + 2];
    // A negative y means the triangle faces down, and swapping two corners turns it over. Vertical
    // ones have y 0 and stay as they are.
    if (glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).y < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
}

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polys = 0;
  // The query points into the mesh, so it goes first. Both calls accept null, which lets build()
  // drop a half-filled Impl.
  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs that to delete it.
NavMesh::~NavMesh() = default;
int NavMesh::polygon_count() const { return impl_->polys; }

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& g, const Vec3& lo, const Vec3& hi,
                                        const NavBuildSettings& s) {
  if (g.empty()) return nullptr;
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.max_slope;
  // Recast wants these limits in cells. Height and radius round up and climb rounds down, so the
  // agent never gets less room or a higher step than asked. The defaults give 2.0 / 0.2 = 10 cells
  // of height, 0.6 / 0.2 = 3 of climb and 1.0 / 0.5 = 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.max_edge_length / cfg.cs);
  cfg.maxSimplificationError = s.max_simplification_error;
  // Settings give a side length, Recast an area in cells: 8 becomes 64.
  cfg.minRegionArea = s.min_region_size * s.min_region_size;
  cfg.mergeRegionArea = s.merge_region_size * s.merge_region_size;
  // Six is also the most vertices Detour accepts in a polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  for (int i = 0; i < 3; ++i) {
    cfg.bmin[i] = lo[i];
    cfg.bmax[i] = hi[i];
  }
  // 100 metres at a cell size of 0.5 make 200 cells.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Recast reads a flat float array, so this relies on Vec3 being three packed floats.
  const float* verts = &g.vertices[0].x;
  const int nv = static_cast<int>(g.vertices.size());
  std::vector<int> tris(g.triangles.begin(), g.triangles.end());
  const int nt = static_cast<int>(tris.size() / 3);

  Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
  if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
  // Zero means not walkable; the next call marks only triangles within the slope limit. The others
  // are rasterized as well, so walls still block.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid.p, cfg.walkableClimb))
    return nullptr;
  // This filter can make spans walkable (low kerbs and steps), while the next two only take
  // walkability away. It has to run first, or it could undo the ledge filter.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p)) return nullptr;
  // Shrinks the walkable area by the agent's radius, so a path can be followed by the agent's
  // centre.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return nullptr;
  // Monotone regions: no distance field, the fastest partition; open arenas suit it.
  if (!rcBuildRegionsMonotone(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
  Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
  if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) return nullptr;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
  if (!rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) return nullptr;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.p))
    return nullptr;
  // All steps can succeed and still leave no polygons, for example when every surface is too
  // steep.
  if (pmesh.p->npolys == 0) return nullptr;
  for (int i = 0; i < pmesh.p->npolys; ++i) pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  // The params only borrow these arrays; dtCreateNavMeshData() copies them into `data`, so the
  // Recast objects may be freed on return.
  params.verts = pmesh.p->verts;
  params.vertCount = pmesh.p->nverts;
  params.polys = pmesh.p->polys;
  params.polyAreas = pmesh.p->areas;
  params.polyFlags = pmesh.p->flags;
  params.polyCount = pmesh.p->npolys;
  params.nvp = pmesh.p->nvp;
  params.detailMeshes = dmesh.p->meshes;
  params.detailVerts = dmesh.p->verts;
  params.detailVertsCount = dmesh.p->nverts;
  params.detailTris = dmesh.p->tris;
  params.detailTriCount = dmesh.p->ntris;
  // These three are in metres again, not cells.
  params.walkableHeight = s.agent_height;
  params.walkableRadius = s.agent_radius;
  params.walkableClimb = s.agent_max_climb;
  for (int i = 0; i < 3; ++i) {
    // Polygon vertices are stored as cell counts from this corner: x 10 at a cell size of 0.5 lies
    // 5 metres from bmin. Bounds, cs and ch must therefore match the polygon mesh.
    params.bmin[i] = pmesh.p->bmin[i];
    params.bmax[i] = pmesh.p->bmax[i];
  }
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;

  auto impl = std::make_unique<Impl>();
  impl->polys = pmesh.p->npolys;
  impl->mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds; after a failure it is still
  // ours to free.
  if (dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  impl->query = dtAllocNavMeshQuery();
  // The number caps the search nodes. A search that runs out of them returns the best partial path
  // it has.
  if (dtStatusFailed(impl->query->init(impl->mesh, 2048))) return nullptr;
  impl->filter.setIncludeFlags(kWalkFlag);
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::nearest(const Vec3& p, Vec3* on_mesh, float reach) const {
  const float ext[3] = {reach, reach, reach};
  dtPolyRef ref = 0;
  float pt[3];
  // Detour reports success with a zero ref when the search box holds no polygon, so both are
  // checked.
  if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, ext, &impl_->filter, &ref, pt)) || !ref) return false;
  if (on_mesh) *on_mesh = Vec3(pt[0], pt[1], pt[2]);
  return true;
}

// Finds the polygons to cross, then pulls a straight line through them to get the corners.
// `corners` is left untouched if a search fails, so the caller must clear old ones.
bool NavMesh::find_path(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners) const {
  // Half extents of the search boxes: the start must be within about 2 metres sideways and 4
  // vertically, while the destination may be much farther off.
  const float near_ext[3] = {2, 4, 2};
  const float far_ext[3] = {50, 20, 50};  // a destination off the mesh still gives the closest approach
  dtPolyRef a = 0, b = 0;
  float pa[3], pb[3];
  auto& q = *impl_->query;
  if (dtStatusFailed(q.findNearestPoly(&from.x, near_ext, &impl_->filter, &a, pa)) || !a) return false;
  if (dtStatusFailed(q.findNearestPoly(&to.x, far_ext, &impl_->filter, &b, pb)) || !b) return false;
  dtPolyRef path[kMaxPolys];
  int n = 0;
  if (dtStatusFailed(q.findPath(a, b, pa, pb, &impl_->filter, path, &n, kMaxPolys)) || n == 0) return false;
  float end[3] = {pb[0], pb[1], pb[2]};
  // The last polygon differs from the goal's when the goal cannot be reached or the path was cut
  // short. The end then moves to the point of that polygon closest to the goal.
  if (path[n - 1] != b) q.closestPointOnPoly(path[n - 1], pb, end, nullptr);
  float straight[kMaxPolys * 3];
  int ns = 0;
  q.findStraightPath(pa, end, path, n, straight, nullptr, nullptr, &ns, kMaxPolys);
  if (corners) {
    corners->clear();
    for (int i = 0; i < ns; ++i) corners->emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  }
  return ns > 0;
}

}  // namespace engine::nav
