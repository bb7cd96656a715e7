// "DriveTest": a scene to drive the player's truck in, not one of the game's levels. A long flat
// ground along +z with a ramp, a grass and a sand patch and a wall at the end, the truck on four
// wheel colliders with its wheel models, and the level rig: a side camera that follows it, the
// level display and the on-screen pedals, which the arrow keys (or W/A/S/D) press on a desktop.
// As its name is no level name, the truck drives by the career rules.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_drive_test(engine::Engine& engine);

// Where the drive scene puts things, for its tests (metres, world space).
namespace drive_test {
inline constexpr float kRampZ = 70;  // centre of the ramp
inline constexpr float kRampLength = 16;
inline constexpr float kRampAngle = 15;      // degrees up along +z
inline constexpr float kGroundStart = -100;  // the ground runs from here along +z
inline constexpr float kGroundLength = 1200;
inline constexpr float kGroundTile = 100;
// The grass and sand patches across the track (centres along z), and the layer-0 wall.
inline constexpr float kGrassZ = 130;
inline constexpr float kSandZ = 180;
inline constexpr float kPatchLength = 40;
inline constexpr float kPatchWidth = 30;
inline constexpr float kPatchThickness = 0.1f;  // their top 3 cm above the ground
inline constexpr float kWallZ = 240;
inline constexpr float kWallWidth = 12;
inline constexpr float kWallHeight = 3;
}  // namespace drive_test

}  // namespace game::scenes
