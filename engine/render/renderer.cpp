/*
 * Supplies what a draw needs from a renderer: materials, the mesh, its world box and the
 * visibility callbacks. Materials and filter meshes are copied on the first call that asks for an
 * own one; an owned flag records this, and setting a shared one clears it. bounds() asks the
 * subclass's render_mesh() for the mesh and hands it to world_bounds(), which keeps the last box.
 * A skinned renderer bakes its morphed mesh inside render_mesh(), and only when a weight, the mesh
 * or the mesh's version has changed.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/detail/registry.hpp"

namespace engine {

// ---- Renderer

namespace {
// Incremented before use, so the first serial is 1 and a destroyed renderer's number is not given
// out again.
std::uint64_t g_renderer_serial = 0;
}

Renderer::Renderer() : serial_(++g_renderer_serial) { detail::Registry<Renderer>::add(this); }
Renderer::~Renderer() { detail::Registry<Renderer>::remove(this); }

void Renderer::set_shared_materials(std::vector<MaterialPtr> m) {
  materials_ = std::move(m);
  // owned_ must stay as long as materials_, because materials() reads both with one index.
  owned_.assign(materials_.size(), false);
}

void Renderer::set_shared_material(MaterialPtr m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
    return;
  }
  materials_[0] = std::move(m);
  owned_[0] = false;
}

const std::vector<MaterialPtr>& Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    // Null slots stay null, so material() can return null when the first slot is.
    if (owned_[i] || !materials_[i]) continue;
    auto copy = std::make_shared<Material>(*materials_[i]);
    copy->name = materials_[i]->name + " (Instance)";
    materials_[i] = std::move(copy);
    owned_[i] = true;
  }
  return materials_;
}

Material* Renderer::material() {
  if (materials_.empty()) {
    // The new material is marked owned, so the materials() call below does not copy it again.
    materials_.push_back(std::make_shared<Material>());
    owned_.push_back(true);
  }
  return materials()[0].get();
}

Aabb Renderer::bounds() {
  const Mesh* m = render_mesh();
  if (!m) return {transform().position(), Vec3(0)};
  return world_bounds(*m);
}

// Only one box is kept: a call with another mesh overwrites it, and the reference returned earlier
// then shows the new box.
const Aabb& Renderer::world_bounds(const Mesh& mesh) {
  const Transform& t = transform();
  const Aabb& local = mesh.bounds();
  // Compared by value: set_bounds leaves the mesh's version as it is, and a mesh freed and
  // another made at the same address must not pass for the old one unless its box is the same.
  if (kept_ && kept_mesh_ == &mesh && kept_local_ == local && !t.changed_since(kept_at_)) return kept_world_;
  kept_at_ = Transform::change_stamp();
  kept_world_ = local.transformed(t.local_to_world());
  kept_local_ = local;
  kept_mesh_ = &mesh;
  kept_ = true;
  return kept_world_;
}

void Renderer::set_visible(bool v) {
  if (v == visible_) return;
  // Set before the callbacks run, so a callback that sets the same value again returns at once.
  visible_ = v;
  // Every component of the object hears of it, this one included; a callback may add
  // components, so the list is taken first.
  std::vector<Ref<Behaviour>> targets;
  for (const auto& c : game_object().components()) targets.emplace_back(c.get());
  for (const auto& r : targets) {
    Behaviour* c = r.get();
    // Null when an earlier callback destroyed this component.
    if (!c) continue;
    if (v)
      c->on_became_visible();
    else
      c->on_became_invisible();
  }
}

// ---- MeshFilter

void MeshFilter::set_shared_mesh(MeshPtr m) {
  shared_mesh_ = std::move(m);
  owned_ = false;
}

void MeshFilter::set_mesh(MeshPtr m) { set_shared_mesh(std::move(m)); }

Mesh* MeshFilter::mesh() {
  if (!owned_) {
    // Without a shared mesh an empty one is made, so the result is never null.
    auto copy = shared_mesh_ ? std::make_shared<Mesh>(*shared_mesh_) : std::make_shared<Mesh>();
    if (shared_mesh_) copy->name = shared_mesh_->name + " Instance";
    shared_mesh_ = std::move(copy);
    owned_ = true;
  }
  return shared_mesh_.get();
}

// ---- MeshRenderer

const Mesh* MeshRenderer::render_mesh() {
  MeshFilter* f = filter_.get();
  if (!f) {
    // Searched for again on each call until a filter is found; after that the same one is used
    // while it lives.
    f = game_object().get_component<MeshFilter>();
    filter_ = Ref<MeshFilter>(f);
  }
  return f ? f->shared_mesh().get() : nullptr;
}

// ---- SkinnedMeshRenderer

void SkinnedMeshRenderer::set_shared_mesh(MeshPtr m) {
  mesh_ = std::move(m);
  weights_.assign(mesh_ ? static_cast<std::size_t>(mesh_->blend_shape_count()) : 0, 0.0f);
  dirty_ = true;
}

float SkinnedMeshRenderer::get_blend_shape_weight(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::set_blend_shape_weight(int index, float weight) {
  if (!mesh_ || index < 0 || index >= mesh_->blend_shape_count()) return;
  // The mesh may have gained shapes since it was set; new ones start at 0 and the old weights
  // stay.
  if (weights_.size() < static_cast<std::size_t>(mesh_->blend_shape_count()))
    weights_.resize(static_cast<std::size_t>(mesh_->blend_shape_count()), 0.0f);
  if (weights_[static_cast<std::size_t>(index)] == weight) return;
  weights_[static_cast<std::size_t>(index)] = weight;
  dirty_ = true;
}

void SkinnedMeshRenderer::bake_mesh(Mesh& out) {
  if (!mesh_) {
    out.clear();
    return;
  }
  const Mesh& src = *mesh_;
  std::vector<Vec3> v = src.vertices();
  std::vector<Vec3> n = src.normals();
  bool any = false, normal_deltas = true;
  for (int s = 0; s < src.blend_shape_count(); ++s) {
    // Weight 50 gives 0.5, so a delta of 0.2 moves the vertex by 0.1; weight 150 gives 1.5 and
    // moves it by 0.3.
    const float w = get_blend_shape_weight(s) / 100.0f;
    if (w == 0.0f) continue;
    any = true;
    const BlendShape* shape = src.blend_shape(s);
    for (std::size_t i = 0; i < v.size() && i < shape->delta_vertices.size(); ++i) v[i] += shape->delta_vertices[i] * w;
    if (shape->delta_normals.empty())
      normal_deltas = false;
    else if (n.size() == v.size())
      for (std::size_t i = 0; i < n.size(); ++i) n[i] += shape->delta_normals[i] * w;
  }
  // Taken before the assignment below overwrites the name in `out`.
  const std::string keep_name = out.name.empty() ? src.name : out.name;
  out = src;
  out.name = keep_name;
  // The shapes are already worked into the vertices.
  out.clear_blend_shapes();
  out.set_vertices(std::move(v));
  // One active shape without normal deltas is enough to recompute all normals; with no active
  // shape the source's normals stay.
  if (any && (!normal_deltas || n.size() != out.vertices().size())) {
    out.recalculate_normals();
  } else if (any) {
    // Added deltas leave the normals at other than unit length.
    for (Vec3& x : n) x = math::normalized(x);
    out.set_normals(std::move(n));
  }
  out.recalculate_bounds();
}

const Mesh* SkinnedMeshRenderer::render_mesh() {
  if (!mesh_) return nullptr;
  if (dirty_ || baked_version_ != mesh_->version()) {
    bake_mesh(baked_);
    baked_.mark_dynamic();
    baked_version_ = mesh_->version();
    dirty_ = false;
  }
  return &baked_;
}

}  // namespace engine
