// The shadow pass of the render system: once a frame, before the cameras, the shadowed light's
// depth picture of the casters over the main camera's view.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/detail/lights.hpp"
#include "engine/render/detail/registry.hpp"
#include "engine/render/detail/shadow_map.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace detail {

float lod_scale(const Camera& cam) {
  if (cam.orthographic) return 1.0f;
  return std::tan(math::clamp(cam.field_of_view, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad) /
         std::tan(30.0f * math::kDeg2Rad);
}

const Mesh* lod_mesh(const Renderer& r, const Mesh* near_mesh, const Aabb& world, Vec3 eye, float scale) {
  if (r.lod_levels.empty()) return near_mesh;
  const float d = glm::distance(world.center, eye) * scale;
  const Mesh* mesh = near_mesh;
  for (const auto& level : r.lod_levels)
    if (d > level.distance) mesh = level.mesh && level.mesh->vertex_count() > 0 ? level.mesh.get() : nullptr;
  return mesh;
}

ViewSphere view_sphere(const Camera& cam, float distance) {
  const Transform& t = cam.transform();
  const float n = std::max(cam.near_clip_plane, 1e-4f);
  const float f = std::max(distance, n + 1e-3f);
  ViewSphere s;
  if (cam.orthographic) {
    const float h = cam.orthographic_size, w = h * cam.aspect();
    const float half = (f - n) * 0.5f;
    s.radius = std::sqrt(half * half + w * w + h * h);
    s.centre = t.position() + t.forward() * ((n + f) * 0.5f);
    return s;
  }
  // A corner of the view at depth z is k z from the axis. The centre c on the axis with equal
  // distance to the near and far corners: (c - n)^2 + (k n)^2 = (f - c)^2 + (k f)^2.
  const float tv = std::tan(std::clamp(cam.field_of_view, 0.01f, 179.0f) * 0.5f * math::kDeg2Rad);
  const float th = tv * cam.aspect();
  const float k2 = tv * tv + th * th;
  float c = (f + n) * (1.0f + k2) * 0.5f;
  if (c >= f) {
    c = f;  // a wide view: the far corners alone decide
    s.radius = std::sqrt(k2) * f;
  } else {
    s.radius = std::sqrt((f - c) * (f - c) + k2 * f * f);
  }
  s.centre = t.position() + t.forward() * c;
  return s;
}

Mat4 light_view(Vec3 direction) {
  const Vec3 d = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 0, 1);
  const Vec3 up = std::abs(d.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  return glm::lookAtLH(Vec3(0), d, up);
}

ShadowData fit_shadow_map(const ViewSphere& sphere, Vec3 direction, int size, float near_z) {
  ShadowData s;
  s.size = std::max(1, size);
  const Mat4 view = light_view(direction);
  const Vec3 c = Vec3(view * Vec4(sphere.centre, 1.0f));
  const float r = std::max(sphere.radius, 1e-3f);
  s.texel = 2.0f * r / static_cast<float>(s.size);
  const float x0 = std::floor((c.x - r) / s.texel) * s.texel;
  const float y0 = std::floor((c.y - r) / s.texel) * s.texel;
  const float far_z = c.z + r;
  near_z = std::min(near_z, c.z - r);
  const Mat4 proj = glm::orthoLH_NO(x0, x0 + 2.0f * r, y0, y0 + 2.0f * r, near_z, far_z);
  s.view_projection = proj * view;
  const Mat4 to_unit = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  s.world_to_map = to_unit * s.view_projection;
  return s;
}

}  // namespace detail

void RenderSystem::draw_shadow_map(const std::vector<Camera*>& cams, SceneLighting& lighting) {
  int index = -1;
  const Light* light = detail::shadow_light(*engine_, &index);
  const QualityState& quality = engine_->state<QualityState>();
  if (!light || index < 0 || quality.shadow_map_size() <= 0) return;
  // Over the main camera's view, or the first camera that draws anything at all.
  const Camera* cam = nullptr;
  for (const Camera* c : cams)
    if (c->game_object().compare_tag("MainCamera")) {
      cam = c;
      break;
    }
  if (!cam)
    for (const Camera* c : cams)
      if (c->culling_mask != 0) {
        cam = c;
        break;
      }
  if (!cam) return;

  const float distance = std::min(cam->far_clip_plane, quality.shadow_distance());
  const detail::ViewSphere sphere = detail::view_sphere(*cam, distance);
  const Vec3 direction = light->transform().forward();
  const Mat4 view = detail::light_view(direction);
  const Vec3 c = Vec3(view * Vec4(sphere.centre, 1.0f));
  const float r = sphere.radius;
  const Vec3 eye = cam->transform().position();
  const float scale = detail::lod_scale(*cam);

  // Casters whose box, seen from the light, meets the map's square and is not wholly beyond the
  // sphere; the nearest of them sets where the map's depth starts.
  shadow_casters_.clear();
  float near_z = c.z - r;
  // Nothing below calls out of the engine, so the kept list of switched-on renderers holds for
  // the whole walk.
  const std::vector<Renderer*>& all = detail::Registry<Renderer>::all();
  for (const std::uint32_t at : live_renderers()) {
    Renderer* rd = all[at];
    if (!mine(*rd) || !rd->cast_shadows || !rd->is_active_and_enabled()) continue;
    GameObject& g = rd->game_object();
    if (!(light->culling_mask & (1u << (static_cast<unsigned>(g.layer) & 31u)))) continue;
    const Mesh* mesh = rd->render_mesh();
    if (!mesh || mesh->vertex_count() == 0) continue;
    const Aabb world = rd->world_bounds(*mesh);
    const Aabb box = world.transformed(view);
    if (box.max().x < c.x - r || box.min().x > c.x + r || box.max().y < c.y - r || box.min().y > c.y + r ||
        box.min().z > c.z + r)
      continue;
    mesh = detail::lod_mesh(*rd, mesh, world, eye, scale);
    if (!mesh) continue;
    const Mat4 model = g.transform().local_to_world();
    const auto& mats = rd->shared_materials();
    bool any = false;
    for (int s = 0; s < mesh->submesh_count(); ++s) {
      if (mesh->get_triangles(s).empty()) continue;
      const Material* m = mats.empty()
                              ? error_material_.get()
                              : mats[std::min<std::size_t>(static_cast<std::size_t>(s), mats.size() - 1)].get();
      if (!m) m = error_material_.get();
      if (m->render_queue() > 2500) continue;  // see-through things cast nothing
      shadow_casters_.push_back({mesh, s, m, model, &g, m->render_queue(), 0});
      any = true;
    }
    if (any) near_z = std::min(near_z, box.min().z);
  }
  if (shadow_casters_.empty()) return;
  // A far-off caster past this would cost depth precision for no shadow worth seeing.
  near_z = std::max(near_z, c.z - r - 1000.0f);

  ShadowData shadow = detail::fit_shadow_map(sphere, direction, quality.shadow_map_size(), near_z - 0.5f);
  shadow.light = index;
  shadow.soft = light->shadows == LightShadows::Soft;
  shadow.distance = distance;
  device_.begin_shadow_map(shadow);
  for (const Item& it : shadow_casters_) {
    DrawItem d;
    d.mesh = it.mesh;
    d.submesh = it.submesh;
    d.material = it.material;
    d.model = it.model;
    d.object = it.object;
    device_.draw_shadow_caster(d);
    ++stats_.draw_calls;
  }
  device_.end_shadow_map();
  lighting.shadow = shadow;
}

}  // namespace engine
