#include "game/effects/render_fog_plane.hpp"

#include "engine/render/graphics.hpp"
#include "engine/render/renderer.hpp"

#include <vector>
#include "game/effects/frustum_corners.hpp"

namespace game {

void RenderFogPlane::on_enable() {
  if (auto* r = game_object().get_component<engine::Renderer>()) r->set_enabled(true);
  if (!mesh)
    if (auto* f = game_object().get_component<engine::MeshFilter>()) mesh = f->shared_mesh();
  if (mesh) {
    uv = {engine::Vec2(1, 1), engine::Vec2(0, 0), engine::Vec2(2, 2), engine::Vec2(3, 3)};
    mesh->set_uv({uv.begin(), uv.end()});
  }
  if (!cameraForRay) cameraForRay = engine::Camera::main();
}

void RenderFogPlane::on_disable() {
  if (auto* r = game_object().get_component<engine::Renderer>()) r->set_enabled(false);
}

bool RenderFogPlane::Supported() const {
  auto* r = game_object().get_component<engine::Renderer>();
  const engine::MaterialPtr m = r ? r->shared_material() : nullptr;
  return m && m->shader()->is_supported() && engine::SystemInfo::supports_image_effects() &&
         engine::SystemInfo::supports_render_textures() && engine::SystemInfo::supports_depth_textures();
}

bool RenderFogPlane::EarlyOutIfNotSupported() {
  if (!Supported()) {
    set_enabled(false);
    return true;
  }
  return false;
}

void RenderFogPlane::late_update() {
  if (!Supported()) {
    set_enabled(false);
    return;
  }
  auto* r = game_object().get_component<engine::Renderer>();
  engine::Camera* cam = cameraForRay.get();
  if (!r->enabled() || !cam) return;
  frustumCorners = engine::Mat4(1.0f);
  CAMERA_NEAR = cam->near_clip_plane;
  CAMERA_FAR = cam->far_clip_plane;
  CAMERA_FOV = cam->field_of_view;
  CAMERA_ASPECT_RATIO = cam->aspect();
  const engine::Transform& ct = cam->transform();
  const FrustumCorners c = frustum_corners(CAMERA_NEAR, CAMERA_FAR, CAMERA_FOV, CAMERA_ASPECT_RATIO, ct.right(),
                                           ct.up(), ct.forward());
  engine::Transform& t = transform();
  engine::Vec3 p = t.local_position();
  p.z = CAMERA_NEAR + 0.0001f;
  t.set_local_position(p);
  engine::Vec3 s = t.local_scale();
  s.x = glm::length(c.toRight * 0.5f);
  s.z = glm::length(c.toTop * 0.5f);
  s.y = 1;
  t.set_local_scale(s);
  t.set_local_euler_angles({270, 0, 0});
  frustumCorners = c.rows;
  engine::Material* m = r->shared_material().get();
  m->set_matrix("_FrustumCornersWS", frustumCorners);
  m->set_vector("_CameraWS", engine::Vec4(ct.position(), 0));
}

namespace {

// The upright plane's corners, in the order of the corner rows once it stands (top right, top
// left, bottom right, bottom left), and the bounds the renderer always sees.
const std::vector<engine::Vec3>& upright_corners() {
  static const std::vector<engine::Vec3> v{{2, 0, 2}, {-2, 0, 2}, {2, 0, -2}, {-2, 0, -2}};
  return v;
}
const engine::Aabb kUprightBounds{engine::Vec3(0), engine::Vec3(2, 0, 2)};

}  // namespace

void RenderFogPlane::on_will_render_object() {
  engine::Camera* cam = cameraForRay.get();
  auto* r = game_object().get_component<engine::Renderer>();
  const engine::MaterialPtr m = r ? r->shared_material() : nullptr;
  if (!mesh || !cam || !m) return;
  const engine::Transform& ct = cam->transform();
  const engine::Vec3 eye = ct.position();
  const float near = cam->near_clip_plane, far = cam->far_clip_plane;
  const FrustumCorners c = frustum_corners(near, far, cam->field_of_view, cam->aspect(), ct.right(), ct.up(),
                                           ct.forward());
  const float planeY = m->get_float("_Y") + kFlatMargin;
  // The nearest a point of the flat plane can come along the view is the camera's height above
  // it times the cosine of the widest ray: twice the near distance keeps the whole plane in.
  const float reach = c.rayLength;
  const bool lay_flat = far > near && near > 0 && reach > 0 && (eye.y - planeY) * (far / reach) > 2 * near;
  if (lay_flat) {
    // A square around the camera out past the farthest point the view shows, in the plane's
    // own space (its transform stays fitted to the view).
    const float half = reach * 1.01f + 1;
    const engine::Mat4 to_local = glm::inverse(transform().local_to_world());
    std::vector<engine::Vec3> v;
    v.reserve(4);
    for (const engine::Vec2 d : {engine::Vec2(1, 1), engine::Vec2(-1, 1), engine::Vec2(1, -1), engine::Vec2(-1, -1)})
      v.emplace_back(to_local * engine::Vec4(eye.x + d.x * half, planeY, eye.z + d.y * half, 1));
    mesh->set_vertices(std::move(v));
  } else if (flat) {
    mesh->set_vertices(upright_corners());
  }
  mesh->set_bounds(kUprightBounds);
  flat = lay_flat;
}

engine::MeshPtr fog_plane_mesh() {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "FogPlane";
  m->mark_dynamic();
  m->set_vertices(upright_corners());
  m->set_normals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  m->set_uv({{1, 1}, {0, 0}, {2, 2}, {3, 3}});
  m->set_triangles({0, 2, 3, 0, 3, 1});
  m->recalculate_bounds();
  return m;
}

}  // namespace game
