#include "game/assets/shapes.hpp"

#include <cmath>

#include "engine/render/primitives.hpp"

namespace game::assets {
namespace {

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
namespace math = engine::math;

Mat4 place(const Vec3& center, const Vec3& euler, const Vec3& scale = Vec3(1)) {
  return math::trs(center, math::euler(euler), scale);
}

// One face cut into cells: corners a (bottom-left), b (top-left), d (bottom-right) seen from the
// front; clockwise from the front.
void grid_face(engine::Mesh& m, const Vec3& a, const Vec3& up, const Vec3& right, int nu, int nr, const Vec3& normal) {
  std::vector<Vec3> v;
  std::vector<Vec3> n;
  std::vector<Vec2> uv;
  std::vector<int> t;
  for (int i = 0; i <= nu; ++i)
    for (int j = 0; j <= nr; ++j) {
      const float fu = static_cast<float>(i) / nu, fr = static_cast<float>(j) / nr;
      v.push_back(a + up * fu + right * fr);
      n.push_back(normal);
      uv.emplace_back(fr, fu);
    }
  const int row = nr + 1;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nr; ++j) {
      const int p = i * row + j;
      t.insert(t.end(), {p, p + row, p + row + 1, p, p + row + 1, p + 1});
    }
  engine::Mesh face;
  face.set_vertices(std::move(v));
  face.set_normals(std::move(n));
  face.set_uv(std::move(uv));
  face.set_triangles(std::move(t));
  m.append(face, Mat4(1.0f));
}

}  // namespace

MeshBuilder& MeshBuilder::mesh(const engine::Mesh& m, const Vec3& center, Color c, const Vec3& euler,
                               const Vec3& scale) {
  out_.append(m, place(center, euler, scale), 0, c);
  return *this;
}

MeshBuilder& MeshBuilder::box(const Vec3& center, const Vec3& size, Color c, const Vec3& euler) {
  return mesh(*engine::meshes::box(size), center, c, euler);
}

MeshBuilder& MeshBuilder::fine_box(const Vec3& center, const Vec3& size, Color c, float cell) {
  const Vec3 h = size * 0.5f;
  auto cells = [cell](float len) { return std::max(1, static_cast<int>(std::ceil(len / std::max(cell, 0.01f)))); };
  const int nx = cells(size.x), ny = cells(size.y), nz = cells(size.z);
  engine::Mesh m;
  // Same faces and windings as the engine's box.
  grid_face(m, {-h.x, -h.y, -h.z}, {0, size.y, 0}, {size.x, 0, 0}, ny, nx, {0, 0, -1});
  grid_face(m, {h.x, -h.y, h.z}, {0, size.y, 0}, {-size.x, 0, 0}, ny, nx, {0, 0, 1});
  grid_face(m, {-h.x, -h.y, h.z}, {0, size.y, 0}, {0, 0, -size.z}, ny, nz, {-1, 0, 0});
  grid_face(m, {h.x, -h.y, -h.z}, {0, size.y, 0}, {0, 0, size.z}, ny, nz, {1, 0, 0});
  grid_face(m, {-h.x, h.y, -h.z}, {0, 0, size.z}, {size.x, 0, 0}, nz, nx, {0, 1, 0});
  grid_face(m, {-h.x, -h.y, h.z}, {0, 0, -size.z}, {size.x, 0, 0}, 1, 1, {0, -1, 0});
  return mesh(m, center, c);
}

MeshBuilder& MeshBuilder::panel(const Vec3& center, const Vec3& normal, float w, float h, Color c) {
  // The engine's quad faces -z; turn it onto the normal.
  engine::Mesh q = *engine::meshes::quad(1);
  const Quat turn = math::from_to_rotation({0, 0, -1}, glm::normalize(normal));
  out_.append(q, math::trs(center, turn, Vec3(w, h, 1)), 0, c);
  return *this;
}

MeshBuilder& MeshBuilder::wedge(const Vec3& center, float width, float length, float height, Color c,
                                const Vec3& euler) {
  const float hx = width * 0.5f, hz = length * 0.5f;
  const Vec3 p[6] = {
      {-hx, 0, -hz},     {hx, 0, -hz},      // the low edge
      {-hx, 0, hz},      {hx, 0, hz},       // the base's far edge
      {-hx, height, hz}, {hx, height, hz},  // the top edge
  };
  std::vector<Vec3> v;
  std::vector<int> t;
  auto tri = [&](int a, int b, int c2) {
    const auto base = static_cast<int>(v.size());
    v.insert(v.end(), {p[a], p[b], p[c2]});
    t.insert(t.end(), {base, base + 1, base + 2});
  };
  // Slope (seen from above and in front: low edge near, top edge far).
  tri(0, 4, 5);
  tri(0, 5, 1);
  // Back wall facing +z.
  tri(3, 5, 4);
  tri(3, 4, 2);
  // Sides.
  tri(0, 2, 4);
  tri(1, 5, 3);
  // Bottom.
  tri(0, 1, 3);
  tri(0, 3, 2);
  engine::Mesh m;
  std::vector<Vec2> uv;
  for (const Vec3& q : v) uv.emplace_back(q.x / std::max(width, 1e-3f) + 0.5f, q.z / std::max(length, 1e-3f) + 0.5f);
  m.set_vertices(std::move(v));
  m.set_uv(std::move(uv));
  m.set_triangles(std::move(t));
  m.recalculate_normals();
  return mesh(m, center, c, euler);
}

MeshBuilder& MeshBuilder::cylinder(const Vec3& center, float radius, float length, Color c, const Vec3& euler,
                                   int segments) {
  return mesh(*engine::meshes::cylinder(radius, length, segments), center, c, euler);
}

MeshPtr MeshBuilder::build(const char* name) {
  auto m = std::make_shared<engine::Mesh>(out_);
  m->name = name;
  m->recalculate_bounds();
  return m;
}

MeshPtr box(const Vec3& size, Color c) { return MeshBuilder().box(Vec3(0), size, c).build("Box"); }

MeshPtr cylinder(float radius, float height, Color c, int segments) {
  return MeshBuilder().cylinder(Vec3(0), radius, height, c, Vec3(0), segments).build("Cylinder");
}

MeshPtr wheel(float radius, float width, Color rim) {
  MeshBuilder b;
  const Color rubber(0.09f, 0.09f, 0.1f), tread(0.16f, 0.16f, 0.17f);
  const Vec3 along_x(0, 0, 90);  // the cylinder's y axis turned onto x
  b.cylinder(Vec3(0), radius * 0.86f, width, rubber, along_x, 28);
  // Tread blocks around the tyre, alternately offset, so a turning wheel is seen to turn.
  const int blocks = 12;
  for (int i = 0; i < blocks; ++i) {
    const float a = 360.0f * static_cast<float>(i) / blocks;
    const float rad = a * math::kDeg2Rad;
    const float off = (i % 2 ? 0.22f : -0.22f) * width;
    const Vec3 pos(off, std::cos(rad) * radius * 0.93f, std::sin(rad) * radius * 0.93f);
    b.box(pos, Vec3(width * 0.5f, radius * 0.16f, radius * 0.22f), tread, Vec3(a, 0, 0));
  }
  // Rim discs on both faces, a hub and five spokes that show the turn.
  for (int side = -1; side <= 1; side += 2) {
    const float x = side * (width * 0.5f + 0.01f);
    b.cylinder({x, 0, 0}, radius * 0.55f, 0.04f, rim, along_x, 20);
    b.cylinder({x + side * 0.03f, 0, 0}, radius * 0.16f, 0.06f, Color(0.3f, 0.3f, 0.32f), along_x, 12);
    for (int s = 0; s < 5; ++s) {
      const float a = 72.0f * s;
      const float rad = a * math::kDeg2Rad;
      b.box({x + side * 0.02f, std::cos(rad) * radius * 0.32f, std::sin(rad) * radius * 0.32f},
            Vec3(0.03f, radius * 0.3f, radius * 0.08f), Color(rim.r * 0.6f, rim.g * 0.6f, rim.b * 0.6f), Vec3(a, 0, 0));
    }
  }
  return b.build("Wheel");
}

MeshPtr simple_wheel(float radius, float width, Color rim) {
  // Six tyre faces and a hexagonal rim on each side: twenty triangles.
  constexpr int kSides = 6;
  const Color rubber(0.1f, 0.1f, 0.11f);
  const float hx = width * 0.5f;
  std::vector<Vec3> v, n;
  std::vector<Color> c;
  std::vector<int> t;
  auto corner = [&](int i) {
    const float a = 2 * math::kPi * static_cast<float>(i) / kSides;
    return Vec2(std::cos(a) * radius, std::sin(a) * radius);  // (y, z)
  };
  for (int i = 0; i < kSides; ++i) {
    const Vec2 p0 = corner(i), p1 = corner(i + 1);
    const Vec3 mid = glm::normalize(Vec3(0, p0.x + p1.x, p0.y + p1.y));
    const auto base = static_cast<int>(v.size());
    // The angle runs from +y toward +z; seen from outside, +z is to the left from the -x side
    // and to the right from +x, so this order is clockwise from outside.
    v.insert(v.end(), {{-hx, p0.x, p0.y}, {hx, p0.x, p0.y}, {hx, p1.x, p1.y}, {-hx, p1.x, p1.y}});
    n.insert(n.end(), 4, mid);
    c.insert(c.end(), 4, rubber);
    t.insert(t.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
  }
  for (int side = -1; side <= 1; side += 2) {
    const auto base = static_cast<int>(v.size());
    for (int i = 0; i < kSides; ++i) {
      const Vec2 p = corner(i);
      v.emplace_back(side * hx, p.x, p.y);
      n.emplace_back(static_cast<float>(side), 0, 0);
      c.push_back(rim);
    }
    for (int i = 1; i + 1 < kSides; ++i) {
      if (side > 0)
        t.insert(t.end(), {base, base + i, base + i + 1});
      else
        t.insert(t.end(), {base, base + i + 1, base + i});
    }
  }
  auto m = std::make_shared<engine::Mesh>();
  m->name = "Simple Wheel";
  m->set_vertices(std::move(v));
  m->set_normals(std::move(n));
  m->set_colors(std::move(c));
  m->set_uv(std::vector<Vec2>(m->vertices().size(), Vec2(0)));
  m->set_triangles(std::move(t));
  m->recalculate_bounds();
  return m;
}

MeshPtr ramp(float width, float length, float height, Color c) {
  MeshBuilder b;
  b.wedge({0, 0, 0}, width, length, height, c);
  // A lip at the top and dark side rails.
  b.box({0, height - 0.05f, length * 0.5f + 0.25f}, Vec3(width, 0.1f, 0.5f), Color(c.r * 0.8f, c.g * 0.8f, c.b * 0.8f));
  const Color rail(0.25f, 0.2f, 0.15f);
  const float slope = std::atan2(height, length) * math::kRad2Deg;
  const float hyp = std::sqrt(height * height + length * length);
  for (int side = -1; side <= 1; side += 2)
    b.box({side * (width * 0.5f - 0.08f), height * 0.5f + 0.06f, 0}, Vec3(0.16f, 0.12f, hyp), rail, Vec3(-slope, 0, 0));
  return b.build("Ramp");
}

MeshPtr ground(float size_x, float size_z, float thickness, Color c) {
  MeshBuilder b;
  b.box({0, -thickness * 0.5f, 0}, Vec3(size_x, thickness, size_z), c);
  MeshPtr m = b.build("Ground");
  // Uvs from the world position so that a texture tiles every 4 metres.
  std::vector<Vec2> uv;
  for (const Vec3& v : m->vertices()) uv.emplace_back((v.x + v.y) / 4.0f, (v.z + v.y) / 4.0f);
  m->set_uv(std::move(uv));
  return m;
}

}  // namespace game::assets
