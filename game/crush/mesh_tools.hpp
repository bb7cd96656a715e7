// Small mesh helpers the dent components share: a collider mesh from a render mesh, and what a
// row of cars showing one mesh can share of it.
#pragma once

#include <memory>

#include "engine/physics/types.hpp"
#include "engine/render/mesh.hpp"
#include "game/crush/dent_normals.hpp"
#include "game/crush/dent_rules.hpp"

namespace game::crush {

// The mesh's vertices and the triangles of every sub-mesh, for a MeshCollider.
std::shared_ptr<const engine::CollisionMesh> collision_mesh(const engine::Mesh& mesh);
// The same, one for every caller that asks of the same mesh unchanged (its id and version), or of
// another mesh with the same vertices and triangles (the paints of one body), while any holds it:
// colliders of one shape then share it, and the physics world builds one surface for them all. A
// dent makes a mesh of its own through collision_mesh().
std::shared_ptr<const engine::CollisionMesh> shared_collision_mesh(const engine::Mesh& mesh);
// normal_groups() of the mesh's vertices and triangles, shared the same way (a dent keeps a
// mesh's groups, so a car's working copy uses those of the mesh it was copied from).
std::shared_ptr<const NormalGroups> shared_normal_groups(const engine::Mesh& mesh);
// The dent normals' start (DentNormals::start_of) of the mesh with `groups`, its
// shared_normal_groups, shared the same way: the cars showing one mesh work its normals out once.
std::shared_ptr<const DentNormals> shared_dent_normals(const engine::Mesh& mesh, const NormalGroups& groups);

}  // namespace game::crush
