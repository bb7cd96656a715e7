// A height fog drawn on a four-cornered plane just beyond the camera's near plane (the plane's
// object is a child of the camera). Every frame the plane is sized to cover the view and its
// material gets the four rays from the camera through the view's corners out to the far plane
// ("_FrustumCornersWS", a row each: top left, top right, bottom right, bottom left) and the
// camera position ("_CameraWS"); the fog shader rebuilds each pixel's world position from them
// and the camera depth texture, picking a vertex's row by its uv. The mood volumes write the
// fog height "_Y" and colour "_FogColor" on the same material.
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

  bool Supported() const;
  // Switches the component off when unsupported (true then).
  bool EarlyOutIfNotSupported();

  const engine::Mat4& corners() const { return frustumCorners; }

 private:
  engine::Mat4 frustumCorners{1.0f};
  float CAMERA_ASPECT_RATIO = 1.333333f;
  float CAMERA_NEAR = 0;
  float CAMERA_FAR = 0;
  float CAMERA_FOV = 0;
  engine::MeshPtr mesh;
  std::array<engine::Vec2, 4> uv{};
};

// The plane's mesh: four vertices on the x-z plane facing +y, 4 across, in the order the corner
// rows need once the plane stands facing the camera (top right, top left, bottom right, bottom
// left).
engine::MeshPtr fog_plane_mesh();

}  // namespace game
