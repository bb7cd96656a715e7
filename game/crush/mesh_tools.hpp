// Small mesh helpers the dent components share: a collider mesh from a render mesh.
#pragma once

#include <memory>

#include "engine/physics/types.hpp"
#include "engine/render/mesh.hpp"

namespace game::crush {

// The mesh's vertices and the triangles of every sub-mesh, for a MeshCollider.
std::shared_ptr<const engine::CollisionMesh> collision_mesh(const engine::Mesh& mesh);

}  // namespace game::crush
