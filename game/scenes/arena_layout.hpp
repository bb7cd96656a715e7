// The arenas' layout as data: the floor, the walls, the infield and the obstacles in the lanes,
// the loop the race runs round (its waypoints and gates), the corners' brake zones, the coins and
// the starting places. Metres, world axes (y up); the race runs counter-clockwise seen from above:
// from the start on the near straight (z < 0) towards +x, round the far end, back along z > 0.
#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace game::scenes::arena {

inline constexpr float kHalfX = 150, kHalfZ = 100;  // the floor inside the walls
inline constexpr float kWallHeight = 5, kWallThickness = 2;
inline constexpr float kInfieldHalfX = 100, kInfieldHalfZ = 50, kInfieldHeight = 4;
inline constexpr float kLoopHalfX = 130, kLoopHalfZ = 78;  // the loop's centreline
inline constexpr float kCornerRadius = 25;
inline constexpr float kLaneWidth = 50;       // infield to wall
inline constexpr float kStartS = 0;           // the start's place along the loop
inline constexpr float kBrakeZoneSpeed = 70;  // km/h round the corners

struct Box {
  engine::Vec3 center, size;
};

// The loop's length and the point at distance s along it (wrapping), with its driving direction.
float loop_length();
engine::Vec3 loop_point(float s);
engine::Vec3 loop_direction(float s);
// n points evenly spaced along the loop, the first `offset` metres after the start.
std::vector<float> loop_spacing(int n, float offset);

std::vector<Box> walls();
std::vector<Box> infield();
// Obstacles set into the lanes, alternating sides of the loop, more in the later states.
std::vector<Box> obstacles(int state);
// The corners' brake zones (trigger boxes).
std::vector<Box> brake_zones();

// Waypoints and gates by state: about 1.9 waypoints a gate in state 1, 1 in state 2, 0.9 in
// state 3 (the race-arena position label compares the two with those factors); over 40 m apart.
int waypoint_count(int state);
int gate_count(int state);

// Where the trucks stand, side by side behind the start, facing along the loop; the finish line
// lies behind them, so each crosses it once a lap is done.
engine::Vec3 player_start();
engine::Vec3 opponent_start();
float start_heading();  // degrees about y
float finish_s();       // the finish line's place along the loop

}  // namespace game::scenes::arena
