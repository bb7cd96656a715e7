#include "game/crush/mesh_tools.hpp"

namespace game::crush {

std::shared_ptr<const engine::CollisionMesh> collision_mesh(const engine::Mesh& mesh) {
  auto out = std::make_shared<engine::CollisionMesh>();
  out->vertices = mesh.vertices();
  const std::vector<int> t = mesh.triangles();
  out->triangles.assign(t.begin(), t.end());
  return out;
}

}  // namespace game::crush
