// "Demo": the scene the window opens on until the game's start-up scene exists, and the one the
// render tests and screenshots look at. A sandy ground along +z, a jump ramp, parked cars beside
// the track, a truck body (the Bandit) on four wheels that drives along +z by itself, dust behind
// it and a camera that follows it from behind and to the side.
//
// With a physics world in the engine the truck is a rigid body on four wheel colliders driven by
// motor torque toward a cruising speed, and it jumps the ramp for real; without one it moves on
// a scripted path (along the ground, up the ramp, a ballistic flight, the landing) at the same
// speed, so the scene looks alike in both.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_demo(engine::Engine& engine);

// Where the demo puts things (metres, world space), for tests and tools.
namespace demo {
inline constexpr float kTruckStartZ = 0;
inline constexpr float kCruiseSpeed = 12;  // m/s
inline constexpr float kRampZ = 45;        // where the ramp's low edge starts
inline constexpr float kRampLength = 10;
inline constexpr float kRampHeight = 2;
inline constexpr float kRampWidth = 6;
inline constexpr float kGroundStart = -60;
inline constexpr float kGroundLength = 700;
inline constexpr float kGroundWidth = 400;
// The camera's place relative to the truck, and how far ahead of it the camera looks.
inline constexpr float kCameraRight = 7, kCameraUp = 3.5f, kCameraBack = 10, kCameraLookAhead = 3;
}  // namespace demo

}  // namespace game::scenes
