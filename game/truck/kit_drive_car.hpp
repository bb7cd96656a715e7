// The kit car to drive: a `Tork_CarControllerV3` (player-driven) on four wheel colliders, each with
// the kit's `Tork_WheelCollider` (its tyre model, smoke, skid sound and the scene's skid-mark
// strip), a `Tork_Chassis` carrying the visible body, and two head lamps with `Tork_Light`. The
// controller starts not controllable; the scene decides.
#pragma once

#include <array>

#include "engine/core/engine.hpp"
#include "game/truck/kit_wheels.hpp"
#include "game/truck/tork_car_controller_v3.hpp"

namespace game {

struct KitDriveCar {
  engine::GameObject* root = nullptr;
  Tork_CarControllerV3* controller = nullptr;
  Tork_Chassis* chassis = nullptr;
  std::array<Tork_WheelCollider*, 4> wheels{};  // FL, FR, RL, RR
  std::array<Tork_Light*, 2> lamps{};
};

struct KitDriveCarOptions {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
  Tork_Skidmarks* skidmarks = nullptr;  // the scene's strip
  bool truck_sized_wheels = false;      // WheelController and TireDeformation on the wheels
};

namespace kit_drive_car {
inline constexpr float kMass = 1200;  // kg
inline constexpr float kWheelTop = 0.62f;
// The tyre-foot spheres: centre this far below the wheel's top point, bottom about 4 cm over the
// road with the car at rest (the wheel centre 0.15 m down its travel, tyre radius 0.36 m).
inline constexpr float kContactRadius = 0.12f;
inline constexpr float kContactDrop = 0.35f;
}  // namespace kit_drive_car

// Call inside the scene's build scope. A strip for the skid marks, at the world origin.
Tork_Skidmarks* add_skidmarks(engine::Engine& engine);
KitDriveCar build_kit_drive_car(engine::Engine& engine, const KitDriveCarOptions& options);

}  // namespace game
