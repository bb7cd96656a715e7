// The race opponent as a template: a truck on the layer "Vehicle" with its rigid body, body
// collider, four wheel colliders with their tyres, the driver `Tork_AICarController` (ahead of
// the controller, so the wheels take the driver's inputs of the same step), the controller
// `Tork_CarControllerV3` and the finish trigger `AICarRaceController`, and the thirteen truck
// bodies in index order (inactive; the level controller keeps the chosen one). Bodies are fitted
// to the template's wheel layout as the player's are.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "game/truck/tork_ai_car_controller.hpp"

namespace game {

struct OpponentTruck {
  engine::GameObject* root = nullptr;
  Tork_CarControllerV3* controller = nullptr;
  Tork_AICarController* driver = nullptr;
  AICarRaceController* finish = nullptr;
  std::vector<engine::GameObject*> bodies;  // truck index order, all inactive
};

namespace opponent_truck {
inline constexpr float kMass = 1500;  // kg
inline constexpr int kBodies = 13;
}  // namespace opponent_truck

// Call inside the scene's build scope.
OpponentTruck build_opponent_truck(engine::Engine& engine, const engine::Vec3& position,
                                   const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));

}  // namespace game
