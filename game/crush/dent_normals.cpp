#include "game/crush/dent_normals.hpp"

#include <cmath>
#include <cstring>

namespace game::crush {

namespace {

float cos_limit_of(float angle_degrees) { return std::cos(angle_degrees * 3.14159265358979f / 180.0f) - 1e-6f; }

// Marks once per update: a number for each update, wrapped back to 1 with the marks cleared.
bool first_mark(std::vector<std::uint32_t>& marks, std::size_t i, std::uint32_t mark) {
  if (marks[i] == mark) return false;
  marks[i] = mark;
  return true;
}

}  // namespace

// Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out, twice the area long.
void DentNormals::face(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, std::size_t t) {
  const int* tri = triangles.data() + t * 3;
  const Vec3* v = vertices.data();
  const Vec3 a = v[tri[0]];
  const Vec3 f = glm::cross(v[tri[1]] - a, v[tri[2]] - a);
  const float len = glm::length(f);
  face_[t] = f;
  unit_[t] = len > 1e-20f ? f / len : Vec3(0);
}

// A vertex's own faces summed in their order, as the whole pass adds them.
void DentNormals::own(const NormalGroups& groups, std::size_t v) {
  const Vec3* face = face_.data();
  const std::size_t* faces = groups.vertex_faces.data();
  Vec3 sum(0);
  for (std::size_t f = groups.vertex_first[v], to = groups.vertex_first[v + 1]; f < to; ++f) sum += face[faces[f]];
  own_[v] = sum;
}

// Each member of a place: the faces around the place within the angle of its own, area-weighted.
void DentNormals::group(const NormalGroups& groups, std::size_t g) {
  const std::size_t n = own_.size(), faces = face_.size();
  const Vec3 *own = own_.data(), *face = face_.data(), *unit = unit_.data();
  Vec3* out = out_.data();
  const std::size_t *members = groups.members.data(), *around = groups.around.data();
  const std::size_t from = groups.around_first[g], to = groups.around_first[g + 1];
  const float limit = cos_limit_;
  for (std::size_t m = groups.first[g], end = groups.first[g + 1]; m < end; ++m) {
    const std::size_t i = members[m];
    if (i >= n) continue;
    const float own_len = glm::length(own[i]);
    if (own_len < 1e-20f) {
      out[i] = Vec3(0, 1, 0);
      continue;
    }
    const Vec3 mine = own[i] / own_len;
    Vec3 sum(0);
    for (std::size_t f = from; f < to; ++f) {
      const std::size_t t = around[f];
      if (t < faces && glm::dot(unit[t], mine) >= limit) sum += face[t];
    }
    const float len = glm::length(sum);
    out[i] = len > 1e-20f ? sum / len : mine;
  }
}

void DentNormals::whole(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                        const NormalGroups& groups) {
  const std::size_t n = vertices.size(), faces = triangles.size() / 3;
  const std::size_t count = groups.first.empty() ? 0 : groups.first.size() - 1;
  seen_ = vertices;
  sums(vertices, triangles, groups);
  face_mark_.assign(faces, 0);
  vertex_mark_.assign(n, 0);
  group_mark_.assign(count, 0);
  mark_ = 0;
}

// Every face, every vertex's own sum (in the order of the faces) and every place, in one pass
// each over plain arrays.
void DentNormals::sums(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                       const NormalGroups& groups) {
  const std::size_t n = vertices.size(), faces = triangles.size() / 3;
  face_.assign(faces, Vec3(0));
  unit_.assign(faces, Vec3(0));
  own_.assign(n, Vec3(0));
  out_.assign(n, Vec3(0, 1, 0));
  const Vec3* v = vertices.data();
  const int* tri = triangles.data();
  Vec3 *face = face_.data(), *unit = unit_.data(), *own = own_.data();
  for (std::size_t t = 0; t < faces; ++t) {
    if (!valid_face(triangles, t, n)) continue;
    const auto a = static_cast<std::size_t>(tri[t * 3]), b = static_cast<std::size_t>(tri[t * 3 + 1]),
               c = static_cast<std::size_t>(tri[t * 3 + 2]);
    const Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
    face[t] = f;
    const float len = glm::length(f);
    if (len > 1e-20f) unit[t] = f / len;
    own[a] += f;
    own[b] += f;
    own[c] += f;
  }
  const std::size_t count = groups.first.empty() ? 0 : groups.first.size() - 1;
  for (std::size_t g = 0; g < count; ++g) group(groups, g);
}

void DentNormals::start_from(const DentNormals& start, const NormalGroups& groups, const std::vector<int>& triangles) {
  if (!start.whole_ || start.groups_ != &groups || start.triangle_count_ != triangles.size() ||
      start.triangles_copy_ != triangles) {
    whole_ = false;
    return;
  }
  *this = start;
  triangles_ = triangles.data();
  triangles_copy_.clear();
}

DentNormals DentNormals::start_of(const std::vector<Vec3>& vertices, std::vector<int> triangles,
                                  const NormalGroups& groups) {
  DentNormals d;
  d.triangles_copy_ = std::move(triangles);
  d.update(vertices, d.triangles_copy_, groups);
  return d;
}

const std::vector<Vec3>& DentNormals::update(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                             const NormalGroups& groups, float angle_degrees) {
  const std::size_t n = vertices.size();
  const float cos_limit = cos_limit_of(angle_degrees);
  // Groups that know their vertices' faces are needed to find what a moved vertex touches.
  const bool followable = groups.vertex_first.size() == n + 1 && groups.group_of.size() == n;
  if (!whole_ || !followable || groups_ != &groups || triangles_ != triangles.data() ||
      triangle_count_ != triangles.size() || seen_.size() != n || cos_limit_ != cos_limit) {
    cos_limit_ = cos_limit;
    whole(vertices, triangles, groups);
    whole_ = followable;
    groups_ = &groups;
    triangles_ = triangles.data();
    triangle_count_ = triangles.size();
    return out_;
  }
  if (++mark_ == 0) {
    for (auto* marks : {&face_mark_, &vertex_mark_, &group_mark_}) marks->assign(marks->size(), 0);
    mark_ = 1;
  }
  moved_.clear();
  for (std::size_t v = 0; v < n; ++v) {
    if (std::memcmp(&vertices[v], &seen_[v], sizeof(Vec3)) == 0) continue;
    seen_[v] = vertices[v];
    moved_.push_back(v);
  }
  if (moved_.empty()) return out_;
  // A dent that moves much of the mesh touches nearly every face and place: one whole pass then
  // costs less than finding what it touched.
  if (moved_.size() * 3 > n) {
    sums(vertices, triangles, groups);
    return out_;
  }
  faces_.clear();
  for (std::size_t v : moved_)
    for (std::size_t f = groups.vertex_first[v]; f < groups.vertex_first[v + 1]; ++f)
      if (first_mark(face_mark_, groups.vertex_faces[f], mark_)) faces_.push_back(groups.vertex_faces[f]);
  vertices_.clear();
  for (std::size_t t : faces_) {
    face(vertices, triangles, t);
    for (std::size_t k = 0; k < 3; ++k) {
      const auto v = static_cast<std::size_t>(triangles[t * 3 + k]);
      if (first_mark(vertex_mark_, v, mark_)) vertices_.push_back(v);
    }
  }
  groups_touched_.clear();
  for (std::size_t v : vertices_) {
    own(groups, v);
    if (first_mark(group_mark_, groups.group_of[v], mark_)) groups_touched_.push_back(groups.group_of[v]);
  }
  for (std::size_t g : groups_touched_) group(groups, g);
  return out_;
}

}  // namespace game::crush
