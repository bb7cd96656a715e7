// Five small camera components a scene may put on a camera or a billboard; nothing in the game
// refers to them, so each works from its scene values alone:
// - `CameraRotate`: a pointer-driven orbit viewer round a target point, zoom by the scroll wheel
//   (or middle button with left Alt and left Control), a slow turn of its own after a spell
//   without input. Its steps are fixed per frame (0.02), not the frame time.
// - `CarCamAround`: circles a target at 30 degrees per second at world height 1.25.
// - `CameraControl`, `CameraFollowZOnly`: roll their object by the device's tilt, each frame.
// - `LookAtCamera`: turns its object to face a camera, once or every frame.
//
// Pointer motion is the mouse's move in pixels since the last frame x 0.1 (so 100 pixels with
// the default speed turn the viewer 40 degrees).
#pragma once

#include "engine/core/engine.hpp"

namespace game {

namespace camera {
// An angle below -360 gains 360, then one above 360 loses 360; then clamped into [min, max].
float ClampAngle(float angle, float min, float max);
inline constexpr float kPointerScale = 0.1f;  // pointer motion per pixel
}  // namespace camera

class CameraRotate final : public engine::Behaviour {
 public:
  engine::TransformRef targetObject;
  engine::Vec3 targetOffset{0};
  float averageDistance = 5, maxDistance = 20, minDistance = 0.6f;
  float xSpeed = 200, ySpeed = 200;
  int yMinLimit = -80, yMaxLimit = 80;
  int zoomSpeed = 40;
  float zoomDampening = 5;
  float rotateOnOff = 1;  // seconds without input before the turn of its own; 0 or less: never
  float panSpeed = 0.3f;  // not used

  float xDeg = 0, yDeg = 0, currentDistance = 0, desiredDistance = 0;
  engine::Quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
  engine::Vec3 position{0};
  float idleTimer = 0, idleSmooth = 0;

  void start() override { Init(); }
  void on_enable() override;
  void late_update() override;
  void Init();

 private:
  bool started_ = false;
  bool have_mouse_ = false;
  engine::Vec2 last_mouse_{0};
};

class CarCamAround final : public engine::Behaviour {
 public:
  engine::TransformRef target;
  float distance = 5, heightDamping = 2;
  float rotationDamping = 3;  // not used
  float rot = 0, wantedRotationAngle = 0;

  void late_update() override;
};

class CameraControl final : public engine::Behaviour {
 public:
  float steercamera = 0;  // degrees, this frame's roll
  void update() override;
};

class CameraFollowZOnly final : public engine::Behaviour {
 public:
  float steercamera = 0;
  void update() override;
};

class LookAtCamera final : public engine::Behaviour {
 public:
  engine::TransformRef lookAtCamera;  // the main camera when none is set
  bool lookOnlyOnAwake = false;
  void start() override;
  void update() override;
};

}  // namespace game
