/*
 * Finds the view's four corners on the near plane, stretches their directions to one common length
 * and stores them component by component, so that row() can read a ray back.
 */
#include "game/effects/frustum_corners.hpp"

#include <cmath>

namespace game {

engine::Vec3 FrustumCorners::row(int i) const {
  // glm matrices are indexed column first: row i is element i of each column.
  return {rows[0][i], rows[1][i], rows[2][i]};
}

FrustumCorners frustum_corners(float near, float far, float fovDegrees, float aspect, engine::Vec3 right,
                               engine::Vec3 up, engine::Vec3 forward) {
  FrustumCorners c;
  const float half = fovDegrees * 0.5f * 0.017453292f;
  c.toRight = right * near * std::tan(half) * aspect;
  c.toTop = up * near * std::tan(half);
  const engine::Vec3 centre = forward * near;
  const engine::Vec3 topLeft = centre - c.toRight + c.toTop;
  // By similar triangles a corner at distance L on the near plane lies at L * far / near on the
  // far plane: L 0.6, near 0.5 and far 50 give 60. near must not be zero.
  c.rayLength = glm::length(topLeft) * far / near;
  const engine::Vec3 corners[4] = {topLeft, centre + c.toRight + c.toTop, centre + c.toRight - c.toTop,
                                   centre - c.toRight - c.toTop};
  for (int i = 0; i < 4; ++i) {
    const engine::Vec3 ray = glm::normalize(corners[i]) * c.rayLength;
    for (int k = 0; k < 3; ++k) c.rows[k][i] = ray[k];
    c.rows[3][i] = 0;
  }
  return c;
}

}  // namespace game
