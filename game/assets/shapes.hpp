// Procedural meshes of the game's shapes, coloured per vertex so that one "Diffuse" material
// draws them: boxes (plain and finely cut, for denting), cylinders, wheels with tyres, jump
// ramps and the ground. Sizes in metres; the world is y up, z forward, x right.
#pragma once

#include "engine/render/mesh.hpp"

namespace game::assets {

using engine::Color;
using engine::MeshPtr;
using engine::Vec3;

// Adds coloured parts into one mesh; each part is placed by position, Euler rotation (degrees)
// and, for primitives, its own size.
class MeshBuilder {
 public:
  MeshBuilder& box(const Vec3& center, const Vec3& size, Color c, const Vec3& euler = Vec3(0));
  // A box whose faces are cut into squares about `cell` metres across, so dents bend smoothly.
  // The bottom face stays one square (it is rarely seen and never dented).
  MeshBuilder& fine_box(const Vec3& center, const Vec3& size, Color c, float cell);
  // A single square facing `normal` (one of the six axis directions), `w` x `h` across.
  MeshBuilder& panel(const Vec3& center, const Vec3& normal, float w, float h, Color c);
  // A wedge: the base on y = 0 from z = -length/2 to +length/2, rising to `height` at +z.
  MeshBuilder& wedge(const Vec3& center, float width, float length, float height, Color c, const Vec3& euler = Vec3(0));
  // A cylinder along `axis_euler` (its own axis is y before rotation).
  MeshBuilder& cylinder(const Vec3& center, float radius, float length, Color c, const Vec3& euler = Vec3(0),
                        int segments = 16);
  MeshBuilder& mesh(const engine::Mesh& m, const Vec3& center, Color c, const Vec3& euler = Vec3(0),
                    const Vec3& scale = Vec3(1));
  // The mesh so far, named, with bounds.
  MeshPtr build(const char* name);

 private:
  engine::Mesh out_;
};

// A plain box of one colour.
MeshPtr box(const Vec3& size, Color c = Color::white());
// A cylinder along y.
MeshPtr cylinder(float radius, float height, Color c = Color::white(), int segments = 24);
// A wheel turning about x: a tyre (dark, with tread blocks) around a rim of `rim` colour; its
// centre at the origin, `width` across x.
MeshPtr wheel(float radius, float width, Color rim = Color(0.75f, 0.75f, 0.78f));
// A plain wheel for parked cars: a few sides, a tyre and a hub, about thirty vertices.
MeshPtr simple_wheel(float radius, float width, Color rim = Color(0.6f, 0.6f, 0.62f));
// A jump ramp: base `width` x `length` on y = 0, rising along +z to `height`, with a flat lip.
MeshPtr ramp(float width, float length, float height, Color c = Color(0.55f, 0.42f, 0.28f));
// The ground: a slab `size_x` by `size_z`, `thickness` deep, top at y = 0, uvs in metres / 4.
MeshPtr ground(float size_x, float size_z, float thickness = 1, Color c = Color::white());

}  // namespace game::assets
