// The player's truck as a template: the object tagged "Player" with its rigid body, body collider,
// four wheel colliders and wheel models, and the drive controller with the per-truck scene values
// (gear top speeds, torque curves). The drive scene places it; the level scenes will too.
#pragma once

#include "engine/core/engine.hpp"
#include "game/truck/cameras/level_camera.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

struct PlayerTruckOptions {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
  bool mobileController = false;  // drive by the on-screen pedals instead of the keys
  TorkCarControllerV2::MobileGUIType pedals = TorkCarControllerV2::MobileGUIType::DeckController;
  engine::GameObject* camera = nullptr;  // the follow camera: "Forward" and "Backward"
  // The camera a level template (build_career_truck and its kin) has the level rig make.
  LevelCamera level_camera = LevelCamera::Career;
};

// Body and wheel layout, metres in the truck's frame (x right, y up, z forward).
namespace player_truck {
inline constexpr float kMass = 1500;  // kg, the body without its wheels
inline constexpr engine::Vec3 kBodySize{2.6f, 1.3f, 4.8f};
inline constexpr engine::Vec3 kBodyCenter{0, 1.1f, 0};
inline constexpr engine::Vec3 kCenterOfMass{0, 0.3f, 0};  // low, so the tall truck rights itself
inline constexpr float kWheelX = 1.75f;                   // half the track
inline constexpr float kWheelZ = 1.9f;                    // half the wheelbase
inline constexpr float kWheelTop = 0.9f;                  // the suspension's top point above the origin
// Wheel-model height until the first frame: where the wheel centre rests with the softest
// suspension (half its 0.6 m travel below the top point). From then on the controller keeps each
// model at its collider's pose.
inline constexpr float kWheelModelY = 0.6f;
// A wheel model's own size before the set-up scales it by the wheel size + 0.54 (2.1 for the
// smallest wheels, whose colliders have a radius of 1.56).
inline constexpr float kWheelModelRadius = 0.74f;
inline constexpr float kWheelModelWidth = 0.45f;
// Each gear's top speed in the game's speed unit (3 x m/s), and the number of gears. The gearbox
// shifts down below 0.9 of the lower gear's top speed, and the engine's speed in a gear is read
// from the wheels against 1.25 x that gear's top, starting from -(gear + 1) x the minimum rpm: with
// tops far apart, a truck coasting just above a downshift (after a boost, whose speed the engine
// cannot hold) reads an engine speed under half the minimum and stalls with the gas held. Tops
// this close keep every gear's engine speed clear of the stall line for the first trucks.
inline constexpr float kGearSpeeds[6] = {20, 34, 46, 54, 58, 59};
}  // namespace player_truck

// Builds the truck; call inside a build scope (a scene builder) so the controller's set-up
// sees every value.
engine::GameObject* build_player_truck(engine::Engine& engine, const PlayerTruckOptions& options);

}  // namespace game
