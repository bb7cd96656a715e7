// Vehicle bodies made in code: the thirteen monster trucks of the garage (index 0..12: Bandit,
// Bison, Hound, Tiger, Comet, Missile, Semi, Blaze, Van, Truck, RockCrawler, UAV, Baja), each
// with its own shape and paint, and the parked cars and buses they crush. A body is one mesh in
// vertex colours; wheels are separate meshes so that they can turn.
//
// Frames: a vehicle's origin is on the ground under its middle, +z forward, +x right.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "game/assets/shapes.hpp"

namespace game::assets {

inline constexpr int kTruckCount = 13;

struct TruckSpec {
  std::string_view name;
  Color paint;   // the main body colour
  Color accent;  // stripes, bars, trim
  float wheel_radius;
  float wheel_width;
  // Wheel centres in the truck's frame (left-front, right-front, left-rear, right-rear, then any
  // extra rear axle's left and right).
  std::vector<Vec3> wheels;
};

// The index is clamped to 0..12.
const TruckSpec& truck_spec(int index);
MeshPtr truck_body(int index);

// A parked car (about 4.2 x 1.8 x 1.45 m) in the given paint, its faces cut about every `cell`
// metres so that it dents; windows dark, lights in front and behind; with its four plain wheels
// in the same mesh (a parked car is one draw) unless `with_wheels` is false. Without
// `with_panels` the window and lamp panels are left out (a crushable car has them as parts of
// their own, which break).
MeshPtr car_body(Color paint, float cell = 0.9f, bool with_wheels = true, bool with_panels = true);
// The same car for far away: plain boxes, side windows and flat wheels, about forty triangles.
MeshPtr car_body_far(Color paint);
// Beyond this many metres from the camera a parked car is drawn with car_body_far().
inline constexpr float kCarFarDistance = 35;
// A bus (about 11 x 2.5 x 3 m).
MeshPtr bus_body(Color paint, float cell = 0.75f);
// A car's four wheel centres and radius, for placing wheels on car_body().
std::array<Vec3, 4> car_wheel_positions();
inline constexpr float kCarWheelRadius = 0.33f;

// Paints the parked cars cycle through.
Color car_paint(int i);

}  // namespace game::assets
