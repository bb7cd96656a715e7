/*
 * Turns an impact's velocity into dent sizes and strengths, and finds which vertices and faces
 * meet at one place so a mesh's normals can be smoothed. The dent functions keep no state;
 * impact_force and impact_scale give the two inputs of crush_dent. normal_groups does the search
 * by position, and smoothing_angle_normals hands its result to a fresh DentNormals, whose first
 * update works out the whole mesh.
 */
#include "game/crush/dent_rules.hpp"

#include "game/crush/dent_normals.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace game::crush {

float impact_force(const Vec3& v) { return v.y < 0 ? std::fabs(v.y) : 3.0f; }

float impact_scale(const Vec3& v) {
  const float s = (v.y < 0 ? std::fabs(v.y) : 1.0f) + std::fabs(0.5f * v.z);
  return s < 1.0f ? 1.0f : s;
}

// Force 4 and scale 4 give 4 x 16 / 40 = 1.6; force 5 gives exactly 2, which is not yet capped.
CrushDent crush_dent(float impact_force, float impact_scale) {
  const float r = impact_force * impact_scale * impact_scale / kRadiusDivisor;
  if (r > kMaxCrushRadius) return {kMaxCrushRadius, true};
  return {r, false};
}

float collision_dent_radius(float relative_speed, float size, float impact_scale) {
  return std::min(size * (impact_scale / kRadiusDivisor) * relative_speed, size + 0.25f);
}

float collision_volume(float relative_speed) { return std::clamp(relative_speed / 10.0f, 0.0f, 1.0f); }

float crumple_damage(const Vec3& force) { return 10.0f * glm::length(force); }

Vec3 crumple_dent_force(const Vec3& force) { return {force.x, std::min(std::fabs(force.y), 1.0f), force.z}; }

Vec3 crumple_vertex_move(const Vec3& local_force, float q, float r) {
  // The share falls with squared distance: at half the radius q / r² is 0.25, leaving three
  // quarters. Callers keep q within r², since beyond it the share turns negative, and r above 0.
  Vec3 m = local_force * (1.0f - q / (r * r));
  if (m.z < 0) m.z = 0;
  return m;
}

bool valid_face(const std::vector<int>& t, std::size_t face, std::size_t n) {
  for (std::size_t k = 0; k < 3; ++k) {
    const int i = t[face * 3 + k];
    if (i < 0 || static_cast<std::size_t>(i) >= n) return false;
  }
  return true;
}

NormalGroups normal_groups(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  const std::size_t n = vertices.size();
  const std::size_t faces = triangles.size() / 3;
  // Faces of each vertex, packed: vfirst[i] .. vfirst[i + 1] in vfaces.
  std::vector<std::size_t> vfirst(n + 1, 0), vfaces;
  // Counts go one slot up so the running sum leaves starts: counts 2, 0, 3 become 0, 2, 2, 5.
  for (std::size_t t = 0; t < faces; ++t)
    if (valid_face(triangles, t, n))
      for (std::size_t k = 0; k < 3; ++k) ++vfirst[static_cast<std::size_t>(triangles[t * 3 + k]) + 1];
  for (std::size_t i = 0; i < n; ++i) vfirst[i + 1] += vfirst[i];
  vfaces.resize(vfirst[n]);
  // A moving write position per vertex, so vfirst stays intact. Ascending faces keep each vertex's
  // list in the order DentNormals adds them, which float sums depend on.
  std::vector<std::size_t> fill(vfirst.begin(), vfirst.end() - 1);
  for (std::size_t t = 0; t < faces; ++t)
    if (valid_face(triangles, t, n))
      for (std::size_t k = 0; k < 3; ++k) vfaces[fill[static_cast<std::size_t>(triangles[t * 3 + k])]++] = t;

  // Vertices at one place (to 1e-5 m) form a group; sorting by the rounded position finds them.
  using Key = std::array<long long, 3>;
  std::vector<std::pair<Key, std::size_t>> keyed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = vertices[i];
    keyed[i] = {Key{std::llround(p.x * 100000.0), std::llround(p.y * 100000.0), std::llround(p.z * 100000.0)}, i};
  }
  std::sort(keyed.begin(), keyed.end());

  NormalGroups g;
  g.group_of.assign(n, 0);
  for (std::size_t at = 0; at < n;) {
    std::size_t end = at + 1;
    while (end < n && keyed[end].first == keyed[at].first) ++end;
    g.first.push_back(g.members.size());
    g.around_first.push_back(g.around.size());
    const std::size_t from = g.around.size();
    for (std::size_t j = at; j < end; ++j) {
      const std::size_t v = keyed[j].second;
      g.members.push_back(v);
      g.group_of[v] = g.first.size() - 1;
      for (std::size_t f = vfirst[v]; f < vfirst[v + 1]; ++f) g.around.push_back(vfaces[f]);
    }
    // A face with two corners here was added twice and would weigh double; unique drops only
    // neighbours, hence the sort, limited to this group's tail.
    std::sort(g.around.begin() + static_cast<std::ptrdiff_t>(from), g.around.end());
    g.around.erase(std::unique(g.around.begin() + static_cast<std::ptrdiff_t>(from), g.around.end()), g.around.end());
    at = end;
  }
  // Closing ends, so the last group has a g + 1 entry; an empty mesh gets {0}, no groups.
  g.first.push_back(g.members.size());
  g.around_first.push_back(g.around.size());
  g.vertex_first = std::move(vfirst);
  g.vertex_faces = std::move(vfaces);
  return g;
}

std::vector<Vec3> smoothing_angle_normals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                          const NormalGroups& groups, float angle_degrees) {
  DentNormals normals;
  return normals.update(vertices, triangles, groups, angle_degrees);
}

std::vector<Vec3> smoothing_angle_normals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                          float angle_degrees) {
  // The temporary groups live until the call returns, longer than the DentNormals that points to
  // them.
  return smoothing_angle_normals(vertices, triangles, normal_groups(vertices, triangles), angle_degrees);
}

}  // namespace game::crush
