/*
 * Works out the race camera's next mode, gate, field of view, time scale and wheel-mount framing.
 * The functions are independent and keep no state, so the caller stores a result and passes it
 * back for the next step. Some results also carry work for the caller, such as the gate to hide or
 * the physics step that goes with a time scale.
 */
#include "game/truck/cameras/race_camera_rules.hpp"

#include <algorithm>
#include <cmath>

namespace game::race_camera {

std::string_view mode_name(CameraMode m) {
  switch (m) {
    case CameraMode::TPS:
      return "TPS";
    case CameraMode::FPS:
      return "FPS";
    case CameraMode::WHEEL:
      return "WHEEL";
    case CameraMode::FIXED:
      return "FIXED";
    case CameraMode::CINEMATIC:
      return "CINEMATIC";
    case CameraMode::TOP:
      return "TOP";
    case CameraMode::ORBIT:
      return "ORBIT";
  }
  return "";
}

Step step_through(int count, const Availability& a) {
  int c = count + 1;
  // At most one lap of the seven steps: step 0 always holds.
  for (int guard = 0; guard < 8; ++guard) {
    if (c > 6) c = 0;
    switch (c) {
      case 0:
        return {0, CameraMode::TPS};
      case 1:
        // Without gates the count still becomes 1, so the next press goes on from step 2 instead
        // of trying this one again.
        if (a.useHoodCameraMode && a.hood) return a.gates ? Step{1, CameraMode::FPS} : Step{1, CameraMode::TPS};
        break;
      case 2:
        if (a.useWheelCameraMode && a.wheel) return {2, CameraMode::WHEEL};
        break;
      case 3:
        if (a.useFixedCameraMode && a.fixed) return {3, CameraMode::FIXED};
        break;
      case 4:
        if (a.useCinematicCameraMode) return {4, CameraMode::CINEMATIC};
        break;
      case 5:
        if (a.useTopCameraMode) return {5, CameraMode::TOP};
        break;
      case 6:
        if (a.useOrbitCameraMode) return {6, CameraMode::ORBIT};
        break;
    }
    ++c;
  }
  return {0, CameraMode::TPS};
}

float fly_through_fov(float speed, float index, float min_fov, float max_fov) {
  // The cosine takes index in radians and swings the view 5 degrees either way, so with the
  // defaults it runs from 45 to 55 at rest.
  return engine::math::lerp(min_fov, max_fov, std::fabs(speed) / 150.0f) + 5.0f * std::cos(index);
}

GateStep gate_step(int Curgate, int gates, float now, float rate) {
  GateStep s;
  s.ChangeCamNext = now + rate;
  s.Curgate = Curgate + 1;
  if (s.Curgate >= gates) {
    s.Curgate = 0;
    s.wrapped = true;
    s.hide = -1;
  } else {
    // Hides the gate just left: with 5 gates, 2 leads to 3 and hides 2, while 4 wraps to 0.
    s.hide = Curgate;
  }
  return s;
}

Recovery recovery_step(float time_scale, float dt) {
  Recovery r;
  r.time_scale = engine::math::move_towards(time_scale, 1.0f, 10.0f * dt);
  // The physics step shrinks with the time scale: a scale of 0.2 at dt 0.02 becomes 0.4, with a
  // step of 0.008.
  r.fixed_step = r.time_scale * 0.02f;
  if (r.time_scale == 1.0f) {
    r.done = true;
    r.fixed_step = 0.02f;
  }
  return r;
}

Framing mount_framing(float view, float ax, float tx) {
  const float d = ax - tx;
  Framing f;
  // Both branches meet at 1.8, so the offset's goal does not jump there. With ax 1 and tx 2 the
  // goal is 1, and a view of 0 moves to 0.05.
  if (std::fabs(d) <= 1.8f) {
    f.CurViewPoint = engine::math::lerp_unclamped(view, -d, 0.05f);
    f.heading = ax <= tx ? 350.0f : 360.0f;
  } else if (ax <= tx) {
    f.CurViewPoint = engine::math::lerp_unclamped(view, 1.8f, 0.05f);
    f.heading = 335;
  } else {
    f.CurViewPoint = engine::math::lerp_unclamped(view, -1.8f, 0.05f);
    f.heading = 380;
  }
  return f;
}

}  // namespace game::race_camera
