// Basic shapes as meshes, and objects made of them (the "create a cube primitive" of the game).
// Every mesh is centred on its origin unless said, has normals and uvs, and faces outward.
// Primitive objects get a MeshFilter and a MeshRenderer with a new "Standard" material; they get
// no collider here (colliders belong to engine/physics).
#pragma once

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

namespace meshes {
// A box of that size; each face has its own four vertices (hard edges) and uvs 0..1.
MeshPtr box(const Vec3& size = Vec3(1));
// A flat square on the x-z plane facing +y, `size` across, split into `cells` squares a side.
MeshPtr plane(float size = 10, int cells = 10);
// A square on the x-y plane facing -z (towards a camera looking along +z), `size` across.
MeshPtr quad(float size = 1);
// Along y, centred, with caps; `segments` around.
MeshPtr cylinder(float radius = 0.5f, float height = 2, int segments = 24);
MeshPtr sphere(float radius = 0.5f, int segments = 24, int rings = 12);
}  // namespace meshes

enum class PrimitiveType { Cube, Sphere, Cylinder, Plane, Quad };

// A new object named after the shape ("Cube", ...) at the origin, sized as the engine's
// primitives are: cube 1, sphere diameter 1, cylinder 1 across and 2 tall, plane 10, quad 1.
GameObject* create_primitive(Engine& engine, PrimitiveType type);

}  // namespace engine
