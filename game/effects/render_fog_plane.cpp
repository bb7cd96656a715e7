#include "game/effects/render_fog_plane.hpp"

#include "engine/render/graphics.hpp"
#include "engine/render/renderer.hpp"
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

engine::MeshPtr fog_plane_mesh() {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "FogPlane";
  m->set_vertices({{2, 0, 2}, {-2, 0, 2}, {2, 0, -2}, {-2, 0, -2}});
  m->set_normals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  m->set_uv({{1, 1}, {0, 0}, {2, 2}, {3, 3}});
  m->set_triangles({0, 2, 3, 0, 3, 1});
  m->recalculate_bounds();
  return m;
}

}  // namespace game
