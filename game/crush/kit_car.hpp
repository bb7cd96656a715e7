// The blend-shape kit car as a scene builds it: the root with its rigid body and
// `CarDestructionMenu`, the body hub, hood, trunk and doors with their followers, dashboard and
// seats, the ten panes with `breakingGlassScript` and their broken templates, the two mirrors and
// door windows, four tyres on wheel colliders with `TireDestructionScript`, and `MoveCollider`
// colliders at the bumpers, sides and roof. The body's pressures are preset (the kit is fed by
// nothing else).
#pragma once

#include <array>

#include "engine/core/engine.hpp"
#include "game/crush/shape_breakage.hpp"
#include "game/crush/shape_followers.hpp"
#include "game/crush/shape_meshes.hpp"

namespace game {

class CarDestructionMenu;

struct KitCarOptions {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
  shape_kit::BodyWeights pressures{};  // the body hub's pressures, by channel
  float bodySensitivity = 1;
  bool destroyableTire = true;
  float brokenGlassLifeTime = 6;  // s
};

// Preset pressures: none, a medium crash (front reflectors, rear side windows, the left mirror)
// and a heavy one (most glass, three tyres, the rear collider past its full travel).
enum class KitCarDamage { None, Medium, Heavy };
shape_kit::BodyWeights kit_car_pressures(KitCarDamage damage);

struct KitCar {
  engine::GameObject* root = nullptr;
  CarDestructionMenu* menu = nullptr;
  MeshShapeValue* body = nullptr;
  HoodMeshScript* hood = nullptr;
  TrunkMeshScript* trunk = nullptr;
  LeftDoorMeshScript* door_left = nullptr;
  RightDoorMeshScript* door_right = nullptr;
  breakingGlassScript* glass = nullptr;
  std::array<TireDestructionScript*, 4> tyres{};
  std::array<engine::WheelCollider*, 4> wheels{};  // FL, FR, RL, RR
  std::vector<MoveCollider*> colliders;
};

// Call inside the scene's build scope.
KitCar build_kit_destruction_car(engine::Engine& engine, const KitCarOptions& options);

}  // namespace game
