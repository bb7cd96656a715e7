#include "game/crush/dent_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace game::crush {

float impact_force(const Vec3& v) { return v.y < 0 ? std::fabs(v.y) : 3.0f; }

float impact_scale(const Vec3& v) {
  const float s = (v.y < 0 ? std::fabs(v.y) : 1.0f) + std::fabs(0.5f * v.z);
  return s < 1.0f ? 1.0f : s;
}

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
  Vec3 m = local_force * (1.0f - q / (r * r));
  if (m.z < 0) m.z = 0;
  return m;
}

std::vector<Vec3> smoothing_angle_normals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                          float angle_degrees) {
  const std::size_t n = vertices.size();
  const std::size_t faces = triangles.size() / 3;
  std::vector<Vec3> face(faces), own(n, Vec3(0));
  // Faces of each vertex, packed: first[i]..first[i + 1] in face_of.
  std::vector<std::size_t> first(n + 1, 0), face_of;
  auto valid = [&](std::size_t t) {
    for (int k = 0; k < 3; ++k) {
      const int i = triangles[t * 3 + static_cast<std::size_t>(k)];
      if (i < 0 || static_cast<std::size_t>(i) >= n) return false;
    }
    return true;
  };
  for (std::size_t t = 0; t < faces; ++t) {
    if (!valid(t)) continue;
    const Vec3& a = vertices[static_cast<std::size_t>(triangles[t * 3])];
    // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out, twice the area long.
    face[t] = glm::cross(vertices[static_cast<std::size_t>(triangles[t * 3 + 1])] - a,
                         vertices[static_cast<std::size_t>(triangles[t * 3 + 2])] - a);
    for (int k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(triangles[t * 3 + static_cast<std::size_t>(k)]);
      own[i] += face[t];
      ++first[i + 1];
    }
  }
  for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
  face_of.resize(first[n]);
  {
    std::vector<std::size_t> fill(first.begin(), first.end() - 1);
    for (std::size_t t = 0; t < faces; ++t) {
      if (!valid(t)) continue;
      for (int k = 0; k < 3; ++k) face_of[fill[static_cast<std::size_t>(triangles[t * 3 + static_cast<std::size_t>(k)])]++] = t;
    }
  }

  // Vertices at one place (to 1e-5 m) form a group; sorting by the rounded position finds them.
  using Key = std::array<long long, 3>;
  std::vector<std::pair<Key, std::size_t>> keyed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = vertices[i];
    keyed[i] = {Key{std::llround(p.x * 100000.0), std::llround(p.y * 100000.0), std::llround(p.z * 100000.0)}, i};
  }
  std::sort(keyed.begin(), keyed.end());

  const float cos_limit = std::cos(angle_degrees * 3.14159265358979f / 180.0f);
  std::vector<Vec3> out(n, Vec3(0, 1, 0));
  std::vector<std::size_t> around;
  for (std::size_t g = 0; g < n;) {
    std::size_t end = g + 1;
    while (end < n && keyed[end].first == keyed[g].first) ++end;
    around.clear();
    for (std::size_t j = g; j < end; ++j)
      for (std::size_t f = first[keyed[j].second]; f < first[keyed[j].second + 1]; ++f) around.push_back(face_of[f]);
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    for (std::size_t j = g; j < end; ++j) {
      const std::size_t i = keyed[j].second;
      const float own_len = glm::length(own[i]);
      if (own_len < 1e-20f) continue;
      const Vec3 mine = own[i] / own_len;
      Vec3 sum(0);
      for (std::size_t t : around) {
        const float len = glm::length(face[t]);
        if (len < 1e-20f) continue;
        if (glm::dot(face[t] / len, mine) >= cos_limit - 1e-6f) sum += face[t];
      }
      const float len = glm::length(sum);
      out[i] = len > 1e-20f ? sum / len : mine;
    }
    g = end;
  }
  return out;
}

}  // namespace game::crush
