// Meshes held on the CPU and editable: vertices, normals, uvs, colours, triangles in one or more
// sub-meshes (one per material), bounds and blend shapes. A device uploads a mesh when it first
// draws it and again whenever its version has changed, so editing is just setting arrays; a
// mesh marked dynamic ("changes often") is kept in buffers meant for frequent rewrites.
//
// Arrays other than vertices may be empty (normals then read as up, uvs as 0, colours as
// white); when not empty they must have one entry per vertex, or the mesh is not drawn and
// validate() says why. Triangles are three vertex indices each, wound clockwise seen from the
// front (the left-handed convention of the world).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// An axis-aligned box, local to whatever holds it (a mesh) or in world space (a renderer).
struct Aabb {
  Vec3 center{0};
  Vec3 extents{0};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  static Aabb from_min_max(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  void encapsulate(const Vec3& p);
  bool contains(const Vec3& p) const;
  // The box around this one carried through the matrix (all eight corners).
  Aabb transformed(const Mat4& m) const;
  bool operator==(const Aabb&) const = default;
};

// One morph target: offsets added to the base vertices (and normals) times the weight / 100.
struct BlendShape {
  std::string name;
  std::vector<Vec3> delta_vertices;
  std::vector<Vec3> delta_normals;  // may be empty
};

class Mesh {
 public:
  Mesh();
  // A copy with its own id (the "own copy" of a shared mesh).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  ~Mesh();

  std::string name;
  std::uint64_t id() const { return id_; }
  // Grows with every change; a device uploads again when it differs from what it holds.
  std::uint64_t version() const { return version_; }

  int vertex_count() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  // Normals asked for by recalculate_normals() are worked out here, when first read after it.
  const std::vector<Vec3>& normals() const {
    if (normals_owed_) settle_normals();
    return normals_;
  }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<Vec2>& uv2() const { return uv2_; }
  const std::vector<Color>& colors() const { return colors_; }
  void set_vertices(std::vector<Vec3> v);
  void set_normals(std::vector<Vec3> n);
  void set_uv(std::vector<Vec2> uv);
  void set_uv2(std::vector<Vec2> uv);
  void set_colors(std::vector<Color> c);

  // Triangles of every sub-mesh, one after the other.
  std::vector<int> triangles() const;
  // Replaces all sub-meshes with one.
  void set_triangles(std::vector<int> t);
  int submesh_count() const { return static_cast<int>(submeshes_.size()); }
  void set_submesh_count(int n);                             // at least 1; new ones are empty
  const std::vector<int>& get_triangles(int submesh) const;  // empty for a bad index
  void set_triangles(std::vector<int> t, int submesh);       // grows the sub-mesh count if needed
  int triangle_count() const;                                // of every sub-mesh

  // Empties every array and blend shape (the name and the dynamic hint stay).
  void clear();

  const Aabb& bounds() const { return bounds_; }
  void set_bounds(const Aabb& b) { bounds_ = b; }
  void recalculate_bounds();
  // Smooth normals: each vertex gets the area-weighted average of its triangles' faces.
  // Vertices at the same place but listed apart keep apart (hard edges stay hard). The work is
  // put off until normals() is next read (a waving flag sets its vertices and asks for normals
  // every frame, but only a drawn frame reads them); what is read is what the call would have
  // given at once, from the vertices and triangles as they were when it was made.
  void recalculate_normals();

  void mark_dynamic() { dynamic_ = true; }
  bool dynamic() const { return dynamic_; }

  int blend_shape_count() const { return static_cast<int>(blend_shapes_.size()); }
  const BlendShape* blend_shape(int index) const;
  int blend_shape_index(const std::string& name) const;  // -1 when absent
  // False (and nothing added) when the arrays do not match the vertex count.
  bool add_blend_shape(BlendShape shape);
  void clear_blend_shapes();

  // Appends another mesh's geometry moved by `m` (normals by its rotation), keeping this mesh's
  // sub-mesh `submesh`; missing colours fill with `tint`. For building one mesh out of parts.
  void append(const Mesh& other, const Mat4& m, int submesh = 0, Color tint = Color::white());

  // Why the mesh cannot be drawn, or empty when it can.
  std::string validate() const;

  // Marks the mesh changed without touching an array (after editing in place through a
  // mutable accessor).
  void touch() { ++version_; }

 private:
  // Works out the normals recalculate_normals() put off.
  void settle_normals() const;
  // Before the triangles change under normals still owed (they are of the old ones).
  void settle_before_triangles_change() const {
    if (normals_owed_) settle_normals();
  }

  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool dynamic_ = false;
  std::vector<Vec3> vertices_;
  mutable std::vector<Vec3> normals_;
  // recalculate_normals() was called and normals() not read since; the normals are of
  // `owed_vertices_` when `owed_kept_` (the vertices were replaced after the call), else of
  // the present ones.
  mutable bool normals_owed_ = false;
  mutable bool owed_kept_ = false;
  mutable std::vector<Vec3> owed_vertices_;
  std::vector<Vec2> uv_;
  std::vector<Vec2> uv2_;
  std::vector<Color> colors_;
  std::vector<std::vector<int>> submeshes_;
  std::vector<BlendShape> blend_shapes_;
  Aabb bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
