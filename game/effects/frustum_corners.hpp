// The four rays from a camera through the corners of its view, out to the far plane: what the
// fog plane and the height depth of field hand their shaders as "_FrustumCornersWS" so that a
// pixel's world position is the camera position plus its ray times its depth over the far
// distance.
#pragma once

#include "engine/core/math.hpp"

namespace game {

struct FrustumCorners {
  // One ray a row: 0 top left, 1 top right, 2 bottom right, 3 bottom left; fourth component 0.
  engine::Mat4 rows{1.0f};
  engine::Vec3 toRight{0};  // from the view's middle to its right edge at the near plane
  engine::Vec3 toTop{0};    // from the view's middle to its top edge at the near plane
  float rayLength = 0;      // length of every ray
  engine::Vec3 row(int i) const;
};

// From the near and far distances (metres), the vertical field of view (degrees), the aspect
// (width over height) and the camera's axes.
FrustumCorners frustum_corners(float near, float far, float fovDegrees, float aspect, engine::Vec3 right,
                               engine::Vec3 up, engine::Vec3 forward);

}  // namespace game
