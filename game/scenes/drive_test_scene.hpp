// "DriveTest": a scene to drive the player's truck in, not one of the game's levels. A long flat
// ground along +z with a ramp, the truck on four wheel colliders with its wheel models, a side
// camera that follows it, and on-screen pedals and arrows. The arrow keys (or W/A/S/D) drive it on
// a desktop, space is the handbrake, "I" kills or starts the engine; touching a pedal switches to
// the pedals until a driving key is pressed again. As its name is no level name, the truck drives
// by the career rules.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_drive_test(engine::Engine& engine);

// Where the drive scene puts things, for its tests (metres, world space).
namespace drive_test {
inline constexpr float kRampZ = 70;        // centre of the ramp
inline constexpr float kRampLength = 16;
inline constexpr float kRampAngle = 15;    // degrees up along +z
inline constexpr float kGroundStart = -100;  // the ground runs from here along +z
inline constexpr float kGroundLength = 1200;
inline constexpr float kGroundTile = 100;
}  // namespace drive_test

}  // namespace game::scenes
