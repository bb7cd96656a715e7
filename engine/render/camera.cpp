/*
 * Finds the cameras of the running engine and converts points between the world, a camera's
 * viewport and its pixels. Every camera enters a shared registry when constructed and leaves it
 * when destroyed, and the static lookups filter that registry. The conversions all rest on the
 * view and projection matrices: the way out multiplies by them, the way back inverts their product
 * into a ray and walks along it. The screen versions only add the viewport's offset and pixel size
 * around the viewport versions.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/render/detail/registry.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {
Camera* g_current = nullptr;

// The awoken() test has to come before engine(), since a camera without an engine stays in the
// registry too.
bool in_current_engine(const Camera* c) {
  // A camera made apart from any object is registered but has no engine yet.
  const Engine* e = Engine::current_or_null();
  return e && c->awoken() && &c->engine() == e;
}
}  // namespace

namespace detail {
void set_current_camera(Camera* c) { g_current = c; }
}  // namespace detail

Camera::Camera() { detail::Registry<Camera>::add(this); }
Camera::~Camera() {
  // Keeps current() from returning a dangling pointer when a camera is destroyed while it is
  // drawing.
  if (g_current == this) g_current = nullptr;
  detail::Registry<Camera>::remove(this);
}

Camera* Camera::main() {
  // With several matches the registry's order decides, not depth.
  for (Camera* c : detail::Registry<Camera>::all())
    if (in_current_engine(c) && c->is_active_and_enabled() && c->game_object().compare_tag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::current() { return g_current; }

std::vector<Camera*> Camera::all_cameras() {
  std::vector<Camera*> out;
  for (Camera* c : detail::Registry<Camera>::all())
    if (in_current_engine(c) && c->is_active_and_enabled()) out.push_back(c);
  // A stable sort, so cameras of equal depth keep their registry order from call to call.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::pixel_width() const {
  const int w = target_texture ? target_texture->width() : Screen::width();
  // At least one pixel, so aspect() never divides by zero. A width of 0.5 on a 1920 pixel target
  // gives 960.
  return std::max(1, static_cast<int>(std::lround(w * math::clamp01(rect.width))));
}

int Camera::pixel_height() const {
  const int h = target_texture ? target_texture->height() : Screen::height();
  return std::max(1, static_cast<int>(std::lround(h * math::clamp01(rect.height))));
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  return static_cast<float>(pixel_width()) / static_cast<float>(pixel_height());
}

Mat4 Camera::world_to_camera_matrix() const {
  const Transform& t = transform();
  const Vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projection_matrix() const {
  // Near is kept above zero, which the perspective matrix needs, and far is pushed beyond near.
  const float n = std::max(near_clip_plane, 1e-4f);
  const float f = std::max(far_clip_plane, n + 1e-3f);
  if (orthographic) {
    // Half extents: a size of 5 with an aspect of 2 spans -10..10 across and -5..5 up.
    const float h = orthographic_size, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(field_of_view, 0.01f, 179.0f)), aspect(), n, f);
}

Vec3 Camera::world_to_viewport_point(const Vec3& world) const {
  const Vec4 view = world_to_camera_matrix() * Vec4(world, 1.0f);
  const Vec4 clip = projection_matrix() * view;
  // In perspective w is the depth along the view, so a point level with the eye would divide by
  // zero. Behind the camera w and the returned z are negative, so callers must check z before
  // using x and y.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::world_to_screen_point(const Vec3& world) const {
  const Vec3 v = world_to_viewport_point(world);
  const float full_w = static_cast<float>(target_texture ? target_texture->width() : Screen::width());
  const float full_h = static_cast<float>(target_texture ? target_texture->height() : Screen::height());
  // On an 800 pixel target with rect.x and rect.width 0.5, viewport x 0.5 lands at 400 + 0.5 * 400
  // = 600.
  return {rect.x * full_w + v.x * pixel_width(), rect.y * full_h + v.y * pixel_height(), v.z};
}

Vec3 Camera::viewport_to_world_point(const Vec3& viewport) const {
  // z is a distance along the view axis; find the point on that plane through the pixel.
  const ViewRay r = viewport_point_to_ray(viewport);
  const Vec3 fwd = transform().forward();
  const float along = glm::dot(r.direction, fwd);
  if (orthographic || std::abs(along) < 1e-6f)
    return r.origin + fwd * (viewport.z - (orthographic ? near_clip_plane : 0));
  // Dividing by the cosine to the view axis turns depth into length along the ray: with along 0.5,
  // a depth of 10 needs 20 units from the eye.
  return transform().position() + r.direction * (viewport.z / along);
}

Vec3 Camera::screen_to_world_point(const Vec3& screen) const {
  const float full_w = static_cast<float>(target_texture ? target_texture->width() : Screen::width());
  const float full_h = static_cast<float>(target_texture ? target_texture->height() : Screen::height());
  return viewport_to_world_point(
      {(screen.x - rect.x * full_w) / pixel_width(), (screen.y - rect.y * full_h) / pixel_height(), screen.z});
}

ViewRay Camera::viewport_point_to_ray(const Vec3& viewport) const {
  const Mat4 inv = glm::inverse(projection_matrix() * world_to_camera_matrix());
  const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
  // The same picture point on the near (-1) and far (1) planes; dividing by w completes the
  // unprojection. The ray starts on the near plane, not at the eye, and the viewport's z is
  // ignored.
  Vec4 a = inv * Vec4(x, y, -1, 1);
  Vec4 b = inv * Vec4(x, y, 1, 1);
  a /= a.w;
  b /= b.w;
  ViewRay r;
  r.origin = Vec3(a);
  r.direction = math::normalized(Vec3(b) - Vec3(a));
  return r;
}

ViewRay Camera::screen_point_to_ray(const Vec3& screen) const {
  const float full_w = static_cast<float>(target_texture ? target_texture->width() : Screen::width());
  const float full_h = static_cast<float>(target_texture ? target_texture->height() : Screen::height());
  return viewport_point_to_ray(
      {(screen.x - rect.x * full_w) / pixel_width(), (screen.y - rect.y * full_h) / pixel_height(), 0});
}

}  // namespace engine
