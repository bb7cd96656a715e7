// The pieces of the render system shared by its camera pass and its shadow pass: the level of
// detail a renderer draws from an eye, and the fit of the shadow map over a camera's view.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/device.hpp"
#include "engine/render/mesh.hpp"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace engine::detail {

// How much nearer a camera's zoom makes things look than a 60 degree view does (1 for 60
// degrees and for orthographic cameras): level distances are scaled by it.
float lod_scale(const Camera& cam);

// The mesh `r` draws with its world box `world` seen from `eye`: `near_mesh`, or the farthest
// level passed; null when that level has no mesh (nothing is drawn from there on).
const Mesh* lod_mesh(const Renderer& r, const Mesh* near_mesh, const Aabb& world, Vec3 eye, float scale);

// The smallest sphere around the slice of a camera's view from its near plane out to `distance`
// metres. Its radius depends on the view's shape only, not on where the camera looks, so a map
// fitted to it keeps its texel size as the camera turns.
struct ViewSphere {
  Vec3 centre{0};
  float radius = 0;
};
ViewSphere view_sphere(const Camera& cam, float distance);

// The light's frame: a rotation only, looking along `direction`, with a fixed up, so light-space
// x and y of a world point move only when the point does.
Mat4 light_view(Vec3 direction);

// The map over `sphere` seen along `direction`, `size` texels on a side: its square is the
// sphere's, moved to whole texels of the light's frame (so the texels stay put in the world as
// the camera follows and shadow edges do not crawl); depth runs from `near_z` (light space, the
// nearest caster) to the far side of the sphere.
ShadowData fit_shadow_map(const ViewSphere& sphere, Vec3 direction, int size, float near_z);

}  // namespace engine::detail
