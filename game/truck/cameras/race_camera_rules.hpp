// The race camera's rules as plain functions: the camera button's step-through, the gate
// fly-through's gate step and field of view, the time-scale recovery, and the wheel mount's race
// framing. `Tork_Camera` and `Tork_WheelCamera` apply them.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace game::race_camera {

// `Tork_Camera.CameraMode`.
enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5, ORBIT = 6 };
std::string_view mode_name(CameraMode m);

// What the step-through may choose: the mode switches and which mounts and rigs exist. `gates`
// says whether the level has gates to fly through (FPS here is the fly-through).
struct Availability {
  bool useHoodCameraMode = true, useWheelCameraMode = true, useFixedCameraMode = true;
  bool useCinematicCameraMode = false, useTopCameraMode = false, useOrbitCameraMode = false;
  bool hood = true, wheel = true, fixed = true;
  bool gates = true;
};
struct Step {
  int cameraSwitchCount = 0;
  CameraMode mode = CameraMode::TPS;
};
// One press of the camera button from `count`: the next step whose condition holds (above 6 it
// wraps to 0 with TPS). Without gates the FPS step falls back to TPS.
Step step_through(int count, const Availability& a);

// The fly-through's field of view: from TPSMinimumFOV to TPSMaximumFOV by |speed| / 150, plus
// 5 cos(index): 55 at rest with the defaults.
float fly_through_fov(float speed, float index, float min_fov = 50, float max_fov = 60);

// The gate step once the game time passes `ChangeCamNext`: the next gate (0 after the last),
// the gate to hide (-1: hide all but the first) and the next step's time.
struct GateStep {
  int Curgate = 0;
  int hide = -1;  // the gate to hide; -1 with `hide_all` when wrapping
  bool wrapped = false;
  float ChangeCamNext = 0;
};
GateStep gate_step(int Curgate, int gates, float now, float ChangeCamRate);

// One recovery step: the time scale towards 1 by at most 10 dt; `done` once it is exactly 1.
struct Recovery {
  float time_scale = 1;
  float fixed_step = 0.02f;
  bool done = false;
};
Recovery recovery_step(float time_scale, float dt);

// The wheel mount's race framing, one frame: the sideways offset and the heading goal (degrees).
struct Framing {
  float CurViewPoint = 0;
  float heading = 0;
};
Framing mount_framing(float CurViewPoint, float opponent_x, float truck_x);

}  // namespace game::race_camera
