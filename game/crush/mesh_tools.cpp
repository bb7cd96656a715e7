#include "game/crush/mesh_tools.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace game::crush {

std::shared_ptr<const engine::CollisionMesh> collision_mesh(const engine::Mesh& mesh) {
  auto out = std::make_shared<engine::CollisionMesh>();
  out->vertices = mesh.vertices();
  const std::vector<int> t = mesh.triangles();
  out->triangles.assign(t.begin(), t.end());
  return out;
}

namespace {

// One value per mesh as it is now (its id and version), kept while any caller holds it.
template <class T, class Make>
std::shared_ptr<const T> shared_of(const engine::Mesh& mesh, Make make) {
  static std::map<std::pair<std::uint64_t, std::uint64_t>, std::weak_ptr<const T>> cache;
  static std::size_t swept_at = 16;
  const std::pair key{mesh.id(), mesh.version()};
  if (auto found = cache[key].lock()) return found;
  std::shared_ptr<const T> made = make(mesh);
  cache[key] = made;
  // Meshes come and go with their scenes: forget the dead entries now and then.
  if (cache.size() >= 2 * swept_at) {
    std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    swept_at = std::max<std::size_t>(16, cache.size());
  }
  return made;
}

}  // namespace

// Meshes that differ only in what is not collided (the paints of one body) give equal collider
// meshes: the one made first is handed out for all of them.
std::shared_ptr<const engine::CollisionMesh> same_shape(std::shared_ptr<const engine::CollisionMesh> made) {
  static std::multimap<std::uint64_t, std::weak_ptr<const engine::CollisionMesh>> by_contents;
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  };
  mix(made->vertices.data(), made->vertices.size() * sizeof(engine::Vec3));
  mix(made->triangles.data(), made->triangles.size() * sizeof(std::uint32_t));
  std::erase_if(by_contents, [](const auto& e) { return e.second.expired(); });
  const auto [lo, hi] = by_contents.equal_range(h);
  for (auto it = lo; it != hi; ++it)
    if (auto other = it->second.lock())
      if (other->vertices == made->vertices && other->triangles == made->triangles) return other;
  by_contents.emplace(h, made);
  return made;
}

std::shared_ptr<const engine::CollisionMesh> shared_collision_mesh(const engine::Mesh& mesh) {
  return shared_of<engine::CollisionMesh>(mesh, [](const engine::Mesh& m) { return same_shape(collision_mesh(m)); });
}

std::shared_ptr<const NormalGroups> shared_normal_groups(const engine::Mesh& mesh) {
  return shared_of<NormalGroups>(mesh, [](const engine::Mesh& m) {
    return std::make_shared<const NormalGroups>(normal_groups(m.vertices(), m.triangles()));
  });
}

std::shared_ptr<const DentNormals> shared_dent_normals(const engine::Mesh& mesh, const NormalGroups& groups) {
  return shared_of<DentNormals>(mesh, [&groups](const engine::Mesh& m) {
    return std::make_shared<const DentNormals>(DentNormals::start_of(m.vertices(), m.triangles(), groups));
  });
}

}  // namespace game::crush
