// What draws a mesh: MeshFilter holds the mesh (shared, or an own copy made on first use of
// mesh()), MeshRenderer draws it with one material per sub-mesh (the last material repeats for
// extra sub-meshes), and SkinnedMeshRenderer draws a mesh with blend shapes morphed on the CPU.
// A renderer that is switched off, or whose object is inactive, draws nothing.
//
// The renderer tells its object's components when it comes into or goes out of every camera's
// view (on_became_visible / on_became_invisible, once per change, after a frame's cameras have
// drawn) and calls on_will_render_object on them before each camera draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Renderer : public Behaviour {
 public:
  Renderer();
  ~Renderer() override;

  // Shared materials: changing one changes every renderer that shares it.
  const std::vector<MaterialPtr>& shared_materials() const { return materials_; }
  void set_shared_materials(std::vector<MaterialPtr> m);
  MaterialPtr shared_material() const { return materials_.empty() ? nullptr : materials_[0]; }
  void set_shared_material(MaterialPtr m);
  // Replaces the first material (as shared_material does) at run time.
  void set_material(MaterialPtr m) { set_shared_material(std::move(m)); }
  // The renderer's own copies: the first call copies each shared material this renderer does not
  // own yet, and later calls return the same copies.
  Material* material();
  const std::vector<MaterialPtr>& materials();

  bool is_visible() const { return visible_; }
  // World-space box of what is drawn (empty box at the position when there is no mesh).
  Aabb bounds();

  bool cast_shadows = true;
  bool receive_shadows = true;

  // Coarser meshes for a distant renderer: beyond `distance` metres from the drawing camera the
  // mesh of the farthest level passed is drawn instead (the mesh a dent edits stays the near
  // one); a level without a mesh (or an empty one) draws nothing from there on. Distances are
  // for a 60 degree view and grow as a camera zooms in. Levels in order of distance.
  struct LodLevel {
    float distance;
    MeshPtr mesh;
  };
  std::vector<LodLevel> lod_levels;

  // ---- for the render system
  // The mesh to draw this frame, or null.
  virtual const Mesh* render_mesh() = 0;
  void set_visible(bool v);  // sends the visibility callbacks on a change
  bool seen_this_frame = false;
  // The world box of `mesh` (this frame's render_mesh) as drawn here: kept between frames and
  // worked out again only once this transform or a parent was written, or another mesh or
  // other mesh bounds are given, so a renderer that stands still costs no box per camera.
  const Aabb& world_bounds(const Mesh& mesh);
  // Creation order (process-wide), which the visibility callbacks of one frame follow.
  std::uint64_t serial() const { return serial_; }

 private:
  Aabb kept_world_;
  Aabb kept_local_;
  const Mesh* kept_mesh_ = nullptr;
  std::uint64_t kept_at_ = 0;  // the transform change stamp when kept_world_ was worked out
  bool kept_ = false;
  std::uint64_t serial_;
  std::vector<MaterialPtr> materials_;
  std::vector<bool> owned_;  // materials_[i] is this renderer's own copy
  bool visible_ = false;
};

class MeshFilter : public Behaviour {
 public:
  MeshFilter() = default;
  explicit MeshFilter(MeshPtr mesh) : shared_mesh_(std::move(mesh)) {}

  const MeshPtr& shared_mesh() const { return shared_mesh_; }
  void set_shared_mesh(MeshPtr m);
  // The filter's own copy of the mesh, made on first call (later calls return it).
  Mesh* mesh();
  void set_mesh(MeshPtr m);  // the same as set_shared_mesh; the filter then owns nothing

 private:
  MeshPtr shared_mesh_;
  bool owned_ = false;
};

class MeshRenderer : public Renderer {
 public:
  const Mesh* render_mesh() override;

 private:
  Ref<MeshFilter> filter_;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  const MeshPtr& shared_mesh() const { return mesh_; }
  void set_shared_mesh(MeshPtr m);

  // Weights by blend-shape index, 0..100 as the shapes are authored (not clamped: over 100
  // exaggerates). A bad index reads 0 and is ignored when set.
  float get_blend_shape_weight(int index) const;
  void set_blend_shape_weight(int index, float weight);

  // The morphed mesh as of now, into `out` (normals recomputed from the morphed shape when the
  // shapes carry no normal deltas).
  void bake_mesh(Mesh& out);

  const Mesh* render_mesh() override;

 private:
  MeshPtr mesh_;
  std::vector<float> weights_;
  Mesh baked_;
  std::uint64_t baked_version_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
