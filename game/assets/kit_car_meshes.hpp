// The meshes of the kit car, a small hatchback made for the vehicle and destruction kits: a body
// with thirteen damage shapes (each a dent of its region, in the destruction kit's channel order:
// front, front left, front right, side front left, side front right, door left, door right, side
// back left, side back right, top, back, back left, back right), a hood, a trunk and two doors with
// theirs, a dashboard and seats, ten panes, a mirror, a tyre and a glass shard. A shape's offsets
// are those of weight 100; a weight above 100 dents deeper.
#pragma once

#include <array>

#include "engine/render/mesh.hpp"

namespace game::assets {

namespace kit_car {
inline constexpr engine::Vec3 kBodySize{1.8f, 0.75f, 4.2f};  // m, the lower body
inline constexpr float kBodyBottom = 0.22f;                  // m above the car's origin
inline constexpr float kWheelRadius = 0.36f;
inline constexpr float kWheelX = 0.98f, kWheelZ = 1.35f;
inline constexpr float kDentDepth = 0.32f;  // m at weight 100

// The ten panes, in this order: windscreen, rear window, rear left and right windows, front left
// and right reflectors, rear left and right reflectors, rear left and right lights.
enum Pane : int {
  WindowFront,
  WindowBack,
  WindowRL,
  WindowRR,
  ReflectorFL,
  ReflectorFR,
  ReflectorRL,
  ReflectorRR,
  LightRL,
  LightRR,
};
inline constexpr int kPanes = 10;
struct PanePlace {
  const char* name;
  engine::Vec3 center, size;
  engine::Color color;
};
const std::array<PanePlace, kPanes>& pane_places();
// Where the mirrors sit (left; the right one is mirrored in x), the door windows and the doors.
inline constexpr engine::Vec3 kMirrorLeft{-0.98f, 1.0f, 0.75f};
inline constexpr engine::Vec3 kDoorWindowLeft{-0.86f, 1.22f, 0.1f};
inline constexpr engine::Vec3 kDoorLeft{-0.93f, 0.62f, 0.1f};
}  // namespace kit_car

struct KitCarMeshes {
  engine::MeshPtr body, hood, trunk, door_left, door_right, dashboard, seats;
  std::array<engine::MeshPtr, kit_car::kPanes> panes;
  engine::MeshPtr door_window, mirror, tyre, shard;
};

// Made once; the hub, panels and interior are shared by every kit car (a skinned mesh renderer
// keeps its weights apart from the mesh).
const KitCarMeshes& kit_car_meshes();

}  // namespace game::assets
