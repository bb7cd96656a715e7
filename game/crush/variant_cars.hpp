// Templates of the damage variants, beside make_crushable_car: each builds one vehicle tagged
// "Cars" on layer 9 in its own build scope, with its damage component and a floating cash label.
// - make_model_swap_car: CarDamageNew over three car_body models (intact, dented, flattened; only
//   the intact one on) with a glass burst and dust.
// - make_abandoned_car: CarDamageAband on a rusted body that turns to a crushed texture, with dust.
// - make_crushable_bus: BusDamage over the dentable bus_body meshes, textured by the scene's
//   BussTextures through BussGrabTextures (one is made when the scene has none), with a crushed
//   texture.
// The vehicle's frame: origin on the ground under its middle, +z forward.
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class BusDamage;
class CarDamageAband;
class CarDamageNew;

struct VariantPlace {
  engine::Vec3 position{0};
  float yaw = 0;  // degrees about up
  int paint = 0;
};

struct ModelSwapCar {
  engine::GameObject* root = nullptr;
  CarDamageNew* damage = nullptr;
  engine::GameObject* models[3] = {};
  engine::GameObject* glass = nullptr;
};
ModelSwapCar make_model_swap_car(engine::Engine& engine, const VariantPlace& place);

struct AbandonedCar {
  engine::GameObject* root = nullptr;
  CarDamageAband* damage = nullptr;
};
AbandonedCar make_abandoned_car(engine::Engine& engine, const VariantPlace& place);

struct CrushableBus {
  engine::GameObject* root = nullptr;
  BusDamage* damage = nullptr;
};
CrushableBus make_crushable_bus(engine::Engine& engine, const VariantPlace& place);

namespace variant_cars {
inline constexpr float kBusLength = 11;  // metres along its z
inline constexpr float kBusWidth = 2.5f;
inline constexpr float kBusHeight = 3.1f;
}  // namespace variant_cars

}  // namespace game
