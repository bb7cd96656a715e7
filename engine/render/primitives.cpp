/*
 * Builds the vertices, normals, uvs and triangle indices of simple shapes centred on the origin,
 * and wraps one in a new scene object on request. Each shape function fills four local arrays,
 * either through add_quad for flat faces or by walking a grid or ring of its own, and hands them
 * to finish, which moves them into a Mesh. Triangles run clockwise seen from the side the normals
 * point to. create_primitive picks one of these meshes and attaches it with a filter and a
 * renderer.
 */
#include "engine/render/primitives.hpp"

#include <cmath>

#include "engine/render/renderer.hpp"

namespace engine::meshes {
namespace {

// Adds a quad from four corners in clockwise order seen from its front.
void add_quad(std::vector<Vec3>& v, std::vector<Vec3>& n, std::vector<Vec2>& uv, std::vector<int>& t, const Vec3& a,
              const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
  // Read before the corners go in, so the indices count from this quad's first vertex: a box's
  // third face has base 8 and gets triangles 8, 9, 10 and 8, 10, 11.
  const int base = static_cast<int>(v.size());
  v.insert(v.end(), {a, b, c, d});
  n.insert(n.end(), 4, normal);
  uv.insert(uv.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
  t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The arrays v, n and uv must have equal lengths, since one index picks an entry from all three.
// The bounds come last because they depend on the vertices.
MeshPtr finish(const char* name, std::vector<Vec3> v, std::vector<Vec3> n, std::vector<Vec2> uv, std::vector<int> t) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  m->set_vertices(std::move(v));
  m->set_normals(std::move(n));
  m->set_uv(std::move(uv));
  m->set_triangles(std::move(t));
  m->recalculate_bounds();
  return m;
}

}  // namespace

// Takes full edge lengths. Faces share no vertices, 24 in all, so each keeps its flat normal and
// the edges stay sharp.
MeshPtr box(const Vec3& size) {
  const Vec3 h = size * 0.5f;
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<int> t;
  // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside.
  add_quad(v, n, uv, t, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z},
           {0, 0, -1});  // back (-z)
  add_quad(v, n, uv, t, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z},
           {0, 0, 1});  // front (+z)
  add_quad(v, n, uv, t, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z},
           {-1, 0, 0});                                                                                      // left
  add_quad(v, n, uv, t, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});  // right
  add_quad(v, n, uv, t, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});  // top
  add_quad(v, n, uv, t, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
           {0, -1, 0});  // bottom
  return finish("Cube", std::move(v), std::move(n), std::move(uv), std::move(t));
}

MeshPtr plane(float size, int cells) {
  // At least one cell, which also keeps the divisions by cells below from dividing by zero.
  cells = std::max(1, cells);
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<int> t;
  // With size 10 and 5 cells, h is 5 and step is 2, so the vertices run from -5 to 5, six to a
  // side.
  const float h = size * 0.5f, step = size / static_cast<float>(cells);
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      v.emplace_back(-h + x * step, 0, -h + z * step);
      n.emplace_back(0, 1, 0);
      uv.emplace_back(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
    }
  const int row = cells + 1;
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // The cell's corner at lowest x and z; adding row moves one step along +z. With 2 cells, row
      // is 3 and the last cell has a = 4 and corners 4, 7, 8 and 5.
      const int a = z * row + x;
      // Seen from above (+y) with +z up the page and +x right: a, a+row, a+row+1 runs clockwise.
      t.insert(t.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
    }
  return finish("Plane", std::move(v), std::move(n), std::move(uv), std::move(t));
}

MeshPtr quad(float size) {
  const float h = size * 0.5f;
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<int> t;
  add_quad(v, n, uv, t, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
  return finish("Quad", std::move(v), std::move(n), std::move(uv), std::move(t));
}

MeshPtr cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<int> t;
  const float hy = height * 0.5f;
  // Side: a ring of vertices at the bottom and top, with a seam copy for the uvs.
  for (int i = 0; i <= segments; ++i) {
    // The last i lands on the first one's position but with u = 1 instead of 0; without it the
    // closing segment would run the texture backwards.
    const float a = 2 * math::kPi * static_cast<float>(i) / segments;
    const Vec3 dir(std::sin(a), 0, std::cos(a));
    v.push_back(dir * radius + Vec3(0, -hy, 0));
    v.push_back(dir * radius + Vec3(0, hy, 0));
    n.push_back(dir);
    n.push_back(dir);
    uv.emplace_back(static_cast<float>(i) / segments, 0);
    uv.emplace_back(static_cast<float>(i) / segments, 1);
  }
  for (int i = 0; i < segments; ++i) {
    // Bottom vertices have even indices and top ones odd. The seam copy gives the last segment its
    // b1 and t1, so no wrap-around is needed.
    const int b0 = i * 2, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // The angle grows from +z toward +x: seen from outside that runs right to left, so
    // b1, t1, t0 ... is clockwise from outside.
    t.insert(t.end(), {b1, t1, t0, b1, t0, b0});
  }
  // The caps repeat the rim positions with vertical normals; sharing the side's vertices would
  // shade the rim as if rounded.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? hy : -hy;
    const Vec3 normal(0, cap ? 1.0f : -1.0f, 0);
    const int centre = static_cast<int>(v.size());
    v.emplace_back(0, y, 0);
    n.push_back(normal);
    uv.emplace_back(0.5f, 0.5f);
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * math::kPi * static_cast<float>(i) / segments;
      v.emplace_back(std::sin(a) * radius, y, std::cos(a) * radius);
      n.push_back(normal);
      uv.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
    }
    for (int i = 0; i < segments; ++i) {
      // With 3 segments the side takes vertices 0 to 7, the bottom centre is 8 and its ring 9 to
      // 12, so the last triangle uses 11 and 12.
      const int a = centre + 1 + i, b = centre + 2 + i;
      // Seen from above, the angle runs clockwise (from +z toward +x).
      if (cap)
        t.insert(t.end(), {centre, a, b});
      else
        t.insert(t.end(), {centre, b, a});
    }
  }
  return finish("Cylinder", std::move(v), std::move(n), std::move(uv), std::move(t));
}

MeshPtr sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  // A single ring would leave just the two poles and no surface between them.
  rings = std::max(2, rings);
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<int> t;
  for (int r = 0; r <= rings; ++r) {
    const float phi = math::kPi * static_cast<float>(r) / rings;  // 0 at the bottom
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * math::kPi * static_cast<float>(s) / segments;
      // Has unit length, so it serves as the normal as well as the direction to scale by the
      // radius.
      const Vec3 dir(std::sin(phi) * std::sin(a), -std::cos(phi), std::sin(phi) * std::cos(a));
      v.push_back(dir * radius);
      n.push_back(dir);
      uv.emplace_back(static_cast<float>(s) / segments, static_cast<float>(r) / rings);
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      // At the poles a whole row falls on one point, so one triangle of each pair there has no
      // area: b, c, a at the bottom and b, d, c at the top.
      t.insert(t.end(), {b, d, c, b, c, a});
    }
  return finish("Sphere", std::move(v), std::move(n), std::move(uv), std::move(t));
}

}  // namespace engine::meshes

namespace engine {

GameObject* create_primitive(Engine& engine, PrimitiveType type) {
  // Indexed by the enumerator's value, so the names must stay in the order of PrimitiveType.
  static const char* kNames[] = {"Cube", "Sphere", "Cylinder", "Plane", "Quad"};
  GameObject* g = engine.create_object(kNames[static_cast<int>(type)]);
  MeshPtr m;
  switch (type) {
    case PrimitiveType::Cube:
      m = meshes::box();
      break;
    case PrimitiveType::Sphere:
      m = meshes::sphere();
      break;
    case PrimitiveType::Cylinder:
      m = meshes::cylinder();
      break;
    case PrimitiveType::Plane:
      m = meshes::plane();
      break;
    case PrimitiveType::Quad:
      m = meshes::quad();
      break;
  }
  g->add_component<MeshFilter>(std::move(m));
  // A new Material for each call, so changing one primitive's material leaves the others as they
  // were.
  g->add_component<MeshRenderer>()->set_shared_material(std::make_shared<Material>());
  return g;
}

}  // namespace engine
