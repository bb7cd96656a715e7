/*
 * Editing operations on mesh arrays kept in memory, with normals worked out late. Edits to the
 * arrays raise version_, which is how a device learns to upload again. recalculate_normals() only
 * marks normals as owed; settle_normals() does the work on the first read, or just before the
 * triangles change. If the vertices are replaced in between, the old ones are set aside so the
 * result still belongs to the moment of the request. Bounds are not kept in step by
 * set_vertices(), so callers recalculate them.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/detail/resource.hpp"

namespace engine {

// ---- Aabb

void Aabb::encapsulate(const Vec3& p) {
  // A default box is the single point at the origin, not an empty box: adding (2, 0, 0) to it
  // gives centre (1, 0, 0) and extents (1, 0, 0).
  const Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  *this = from_min_max(lo, hi);
}

bool Aabb::contains(const Vec3& p) const {
  const Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Aabb Aabb::transformed(const Mat4& m) const {
  // The extents of a box under a linear map are the absolute matrix times the extents.
  const Vec3 c = Vec3(m * Vec4(center, 1.0f));
  const Mat3 a(m);
  Vec3 e{0};
  // For example, a quarter turn about z with extents (2, 1, 0): column 0 adds (0, 2, 0) and column
  // 1 adds (1, 0, 0), giving (1, 2, 0).
  for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
  return {c, e};
}

// ---- Mesh

Mesh::Mesh() : id_(detail::next_resource_id()), submeshes_(1) {}

// Reading through other.normals() settles what the source owes, so the copy starts with finished
// normals and its default flags are right. The version starts again at 1, which is fine because
// the id is new.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      id_(detail::next_resource_id()),
      dynamic_(other.dynamic_),
      vertices_(other.vertices_),
      normals_(other.normals()),
      uv_(other.uv_),
      uv2_(other.uv2_),
      colors_(other.colors_),
      submeshes_(other.submeshes_),
      blend_shapes_(other.blend_shapes_),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  dynamic_ = other.dynamic_;
  vertices_ = other.vertices_;
  normals_ = other.normals();
  // Whatever this mesh still owed was for the arrays just overwritten, so the request is dropped
  // with them.
  normals_owed_ = owed_kept_ = false;
  owed_vertices_.clear();
  uv_ = other.uv_;
  uv2_ = other.uv2_;
  colors_ = other.colors_;
  submeshes_ = other.submeshes_;
  blend_shapes_ = other.blend_shapes_;
  bounds_ = other.bounds_;
  // The id stays the same on assignment, so only the new version tells a device that the contents
  // differ.
  ++version_;
  return *this;
}

Mesh::~Mesh() { detail::notify_resource_destroyed(detail::ResourceKind::Mesh, id_); }

void Mesh::set_vertices(std::vector<Vec3> v) {
  // Normals still owed are of the vertices being replaced: keep those (moved, not copied) until
  // the normals are read or asked for again.
  if (normals_owed_ && !owed_kept_) {
    // Only the first replacement after a request is kept. With vertices A at the request, then B,
    // then C, the normals read later are those of A.
    owed_vertices_ = std::move(vertices_);
    owed_kept_ = true;
  }
  vertices_ = std::move(v);
  ++version_;
}
void Mesh::set_normals(std::vector<Vec3> n) {
  normals_ = std::move(n);
  normals_owed_ = owed_kept_ = false;
  owed_vertices_.clear();
  ++version_;
}
void Mesh::set_uv(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  ++version_;
}
void Mesh::set_uv2(std::vector<Vec2> uv) {
  uv2_ = std::move(uv);
  ++version_;
}
void Mesh::set_colors(std::vector<Color> c) {
  colors_ = std::move(c);
  ++version_;
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::set_triangles(std::vector<int> t) {
  // Only vertices are set aside for owed normals, never triangles, so these must be settled while
  // the old triangles are still here.
  settle_before_triangles_change();
  submeshes_.assign(1, std::move(t));
  ++version_;
}

void Mesh::set_submesh_count(int n) {
  settle_before_triangles_change();
  submeshes_.resize(static_cast<std::size_t>(std::max(1, n)));
  ++version_;
}

const std::vector<int>& Mesh::get_triangles(int submesh) const {
  static const std::vector<int> kEmpty;
  if (submesh < 0 || submesh >= submesh_count()) return kEmpty;
  return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::set_triangles(std::vector<int> t, int submesh) {
  if (submesh < 0) return;
  settle_before_triangles_change();
  // Sub-meshes skipped over are left empty: setting number 3 on a mesh with one makes four, with 1
  // and 2 empty.
  if (submesh >= submesh_count()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
  submeshes_[static_cast<std::size_t>(submesh)] = std::move(t);
  ++version_;
}

int Mesh::triangle_count() const {
  std::size_t n = 0;
  for (const auto& s : submeshes_) n += s.size() / 3;
  return static_cast<int>(n);
}

void Mesh::clear() {
  vertices_.clear();
  normals_.clear();
  normals_owed_ = owed_kept_ = false;
  owed_vertices_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  // One empty sub-mesh remains, keeping the rule that the count is at least 1.
  submeshes_.assign(1, {});
  blend_shapes_.clear();
  bounds_ = {};
  ++version_;
}

void Mesh::recalculate_bounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from the first vertex, not from zero, keeps the origin out of the box unless the mesh
  // reaches it.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Aabb::from_min_max(lo, hi);
}

void Mesh::recalculate_normals() {
  normals_owed_ = true;
  // A new request is about the present vertices, so any set aside for an earlier one are dropped.
  owed_kept_ = false;
  owed_vertices_.clear();
  ++version_;
}

// Runs on a const mesh and writes its mutable members, so the first normals() call after a request
// is not a plain read. The result has one entry per vertex of the request; if the vertices have
// since been replaced by a different number, validate() reports the mismatch.
void Mesh::settle_normals() const {
  const std::vector<Vec3>& verts = owed_kept_ ? owed_vertices_ : vertices_;
  const std::size_t count = verts.size();
  normals_.assign(count, Vec3(0));
  Vec3* n = normals_.data();
  const Vec3* v = verts.data();
  for (const auto& tris : submeshes_) {
    const int* t = tris.data();
    // Indices left over after the last full triangle are ignored.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      // A negative index turns into a huge one: one compare each keeps both ends out.
      const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                 c = static_cast<std::size_t>(t[i + 2]);
      if (a >= count || b >= count || c >= count) continue;
      // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the
      // front, and its length is twice the area, which weights the sum.
      const Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const float len = glm::length(n[i]);
    // Vertices used by no triangle, or whose faces cancel out, have no direction to normalize and
    // get up instead of a division by nearly zero.
    n[i] = len > 1e-12f ? n[i] / len : Vec3(0, 1, 0);
  }
  normals_owed_ = owed_kept_ = false;
  owed_vertices_.clear();
  owed_vertices_.shrink_to_fit();
}

const BlendShape* Mesh::blend_shape(int index) const {
  if (index < 0 || index >= blend_shape_count()) return nullptr;
  return &blend_shapes_[static_cast<std::size_t>(index)];
}

int Mesh::blend_shape_index(const std::string& shape_name) const {
  for (std::size_t i = 0; i < blend_shapes_.size(); ++i)
    if (blend_shapes_[i].name == shape_name) return static_cast<int>(i);
  return -1;
}

bool Mesh::add_blend_shape(BlendShape shape) {
  // Deltas are matched to vertices by position in the array, so a shape of another length is
  // refused.
  if (shape.delta_vertices.size() != vertices_.size()) return false;
  if (!shape.delta_normals.empty() && shape.delta_normals.size() != vertices_.size()) return false;
  blend_shapes_.push_back(std::move(shape));
  ++version_;
  return true;
}

void Mesh::clear_blend_shapes() {
  blend_shapes_.clear();
  ++version_;
}

void Mesh::append(const Mesh& other, const Mat4& m, int submesh, Color tint) {
  // Owed normals are settled on both sides first, since the code below reads and extends normals_
  // directly.
  settle_before_triangles_change();
  other.normals();  // settles the other's owed normals too
  // Added to each appended index: with 4 vertices here, the other mesh's index 2 becomes 6.
  const auto base = static_cast<int>(vertices_.size());
  const std::size_t before = vertices_.size();
  // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling; it
  // needs a matrix that can be inverted.
  const Mat3 rot = glm::transpose(glm::inverse(Mat3(m)));
  // Keep every optional array in step: fill what either side lacks.
  const bool want_normals = !normals_.empty() || !other.normals_.empty();
  const bool want_uv = !uv_.empty() || !other.uv_.empty();
  const bool want_uv2 = !uv2_.empty() || !other.uv2_.empty();
  const bool want_colors = !colors_.empty() || !other.colors_.empty() || !(tint == Color::white());
  // Vertices already here get neutral values before the loop, so entry i of each array still
  // belongs to vertex i.
  if (want_normals) normals_.resize(before, Vec3(0, 1, 0));
  if (want_uv) uv_.resize(before, Vec2(0));
  if (want_uv2) uv2_.resize(before, Vec2(0));
  if (want_colors) colors_.resize(before, Color::white());
  for (std::size_t i = 0; i < other.vertices_.size(); ++i) {
    vertices_.push_back(Vec3(m * Vec4(other.vertices_[i], 1.0f)));
    if (want_normals)
      normals_.push_back(i < other.normals_.size() ? glm::normalize(rot * other.normals_[i]) : Vec3(0, 1, 0));
    if (want_uv) uv_.push_back(i < other.uv_.size() ? other.uv_[i] : Vec2(0));
    if (want_uv2) uv2_.push_back(i < other.uv2_.size() ? other.uv2_[i] : Vec2(0));
    if (want_colors) {
      const Color c = i < other.colors_.size() ? other.colors_[i] : Color::white();
      colors_.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
  }
  if (submesh >= submesh_count()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
  auto& dst = submeshes_[static_cast<std::size_t>(std::max(0, submesh))];
  // All sub-meshes of the other mesh end up in the one chosen here.
  for (const auto& tris : other.submeshes_)
    for (int idx : tris) dst.push_back(idx + base);
  // Blend shapes no longer line up with the merged vertices.
  blend_shapes_.clear();
  recalculate_bounds();
  ++version_;
}

std::string Mesh::validate() const {
  const std::size_t n = vertices_.size();
  // Calling normals() first settles owed ones, so the direct reads of normals_ that follow see the
  // final array.
  if (!normals().empty() && normals_.size() != n) return "normals do not match the vertex count";
  if (!uv_.empty() && uv_.size() != n) return "uvs do not match the vertex count";
  if (!uv2_.empty() && uv2_.size() != n) return "uv2 does not match the vertex count";
  if (!colors_.empty() && colors_.size() != n) return "colours do not match the vertex count";
  for (std::size_t s = 0; s < submeshes_.size(); ++s) {
    if (submeshes_[s].size() % 3 != 0) return "sub-mesh " + std::to_string(s) + ": triangle list not a multiple of 3";
    for (int idx : submeshes_[s])
      if (idx < 0 || static_cast<std::size_t>(idx) >= n)
        return "sub-mesh " + std::to_string(s) + ": index " + std::to_string(idx) + " out of range";
  }
  return {};
}

}  // namespace engine
