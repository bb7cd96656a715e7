// Cameras: where the picture is seen from. A camera looks along its transform's +z with +x to
// the right (the world's left-handed frame), in perspective (vertical field of view) or
// orthographic (half height). The render system draws every enabled camera once a frame in the
// order of `depth`, lowest first, into its target texture or the screen, then runs the
// camera's image effects on the picture.
//
// Image effects are components on the camera's object derived from ImageEffect: each gets
// on_render_image(source, destination) in component order and must fill the destination; the
// first gets the camera's picture, each next one the previous one's destination, and the last
// destination goes to the camera's target. Temporary render textures come from
// RenderTexture::get_temporary and full-screen copies from Graphics::blit.
//
// Callbacks on the components of the camera's object: on_pre_render before it draws,
// on_post_render after it has drawn (before its image effects).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class CameraClearFlags {
  Skybox,      // no sky is drawn: cleared to the background colour like SolidColor
  SolidColor,  // colour and depth
  Depth,       // depth only: draws over the cameras before it
  Nothing,
};

enum class DepthTextureMode { None, Depth };

// A viewport in 0..1 of the target, x and y from the bottom-left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
  bool operator==(const ViewportRect&) const = default;
};

// A ray from a camera through a point of the picture.
struct ViewRay {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit
  Vec3 get_point(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  // The first enabled camera tagged "MainCamera" in the current engine, or null.
  static Camera* main();
  // The camera drawing right now (inside its pre/post-render and will-render callbacks), or null.
  static Camera* current();
  // Every enabled camera of the current engine, in depth order.
  static std::vector<Camera*> all_cameras();

  bool orthographic = false;
  float field_of_view = 60;      // vertical, degrees
  float orthographic_size = 5;   // half the view's height, metres
  float near_clip_plane = 0.3f;  // metres
  float far_clip_plane = 1000;
  float depth = 0;
  CameraClearFlags clear_flags = CameraClearFlags::Skybox;
  Color background_color{0.19f, 0.30f, 0.47f, 0.0f};
  std::uint32_t culling_mask = 0xffffffffu;  // layers drawn
  ViewportRect rect;
  DepthTextureMode depth_texture_mode = DepthTextureMode::None;
  // The picture goes here instead of the screen when set.
  std::shared_ptr<RenderTexture> target_texture;
  // Width over height; from the target and the viewport unless set (reset_aspect() undoes it).
  float aspect() const;
  void set_aspect(float a) { aspect_ = a; }
  void reset_aspect() { aspect_ = 0; }

  // Size in pixels of what the camera draws into (the viewport of its target or the screen).
  int pixel_width() const;
  int pixel_height() const;

  Mat4 world_to_camera_matrix() const;  // the view matrix
  Mat4 projection_matrix() const;       // OpenGL clip space (-1..1 depth)
  // Screen points are pixels from the bottom-left with z the distance in metres along the view.
  Vec3 world_to_screen_point(const Vec3& world) const;
  Vec3 world_to_viewport_point(const Vec3& world) const;  // 0..1 of the viewport
  Vec3 screen_to_world_point(const Vec3& screen) const;
  Vec3 viewport_to_world_point(const Vec3& viewport) const;
  ViewRay screen_point_to_ray(const Vec3& screen) const;
  ViewRay viewport_point_to_ray(const Vec3& viewport) const;

 private:
  float aspect_ = 0;
};

// Base of the components that rework a camera's picture; see the file comment.
class ImageEffect : public Behaviour {};

namespace detail {
void set_current_camera(Camera* c);
}

}  // namespace engine
