// A height fog drawn on a four-cornered plane just beyond the camera's near plane (the plane's
// object is a child of the camera). Every frame the plane is sized to cover the view and its
// material gets the four rays from the camera through the view's corners out to the far plane
// ("_FrustumCornersWS", a row each: top left, top right, bottom right, bottom left) and the
// camera position ("_CameraWS"); the fog shader rebuilds each pixel's world position from them
// and the camera depth texture (the vertices also carry their row as uv). The mood volumes write
// the fog height "_Y" and colour "_FogColor" on the same material.
//
// Only points below "_Y" take fog, so while the camera is well above that height the plane's
// corners are laid, right before each draw, flat a little above "_Y" out to the view's reach:
// the depth test then keeps the fog's shading to the pixels whose point lies under the plane
// (most of a view of dry ground has none). The renderer still sees the upright plane's bounds,
// so the plane is culled and sorted among the transparent things as before.
#pragma once

#include <array>

#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"

namespace game {

class RenderFogPlane : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cameraForRay;  // the main camera when unset

  void on_enable() override;
  void on_disable() override;
  void late_update() override;
  void on_will_render_object() override;

  bool Supported() const;
  // Switches the component off when unsupported (true then).
  bool EarlyOutIfNotSupported();

  const engine::Mat4& corners() const { return frustumCorners; }
  // Whether the last draw laid the plane flat above the fog height (else upright over the view).
  bool lies_flat() const { return flat; }

  // How far above "_Y" the flat plane lies (metres): a point just under the fog height is then
  // well behind the plane for the depth test, however coarse the depth buffer is out there.
  static constexpr float kFlatMargin = 0.5f;

 private:
  engine::Mat4 frustumCorners{1.0f};
  float CAMERA_ASPECT_RATIO = 1.333333f;
  float CAMERA_NEAR = 0;
  float CAMERA_FAR = 0;
  float CAMERA_FOV = 0;
  engine::MeshPtr mesh;
  std::array<engine::Vec2, 4> uv{};
  bool flat = false;
};

// The plane's mesh: four vertices on the x-z plane facing +y, 4 across, in the order the corner
// rows need once the plane stands facing the camera (top right, top left, bottom right, bottom
// left).
engine::MeshPtr fog_plane_mesh();

}  // namespace game
