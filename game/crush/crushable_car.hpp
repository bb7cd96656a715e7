// The crushable parked car as a template: a body that dents and pays (CarDamage2 and the device
// class's dent component), glass that breaks, four lamps, wheels that tear off, dust, an
// explosion and one floating cash label for all of them. Level builders and test scenes place it.
//
// Layout (the car's frame: origin on the ground under its middle, +z forward):
//   [Container]            only with IsNewCar: the parent that sinks while the car is crushed
//     Car (the tag)        body mesh, CarDamage2, AudioSource, MolloBody or Crumplable, colliders,
//                          CarsGrapTexture or CarGrabTextures, CarDestructionMenu
//       Wheels01/02        intact front and rear pairs; WheelsBroken01/02 the torn ones (hidden)
//       Glass x3           windscreen (mesh collider), side windows (two panes), rear window (box)
//       Lamp x4            head and tail lights, each a CarDamage2 with a box collider
//       Dust, Explosion    hidden effects; Points3D the cash label
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine::ui {
class WorldText;
}

namespace game {

class CarDamage2;
class Crumplable;
class MolloBody;

namespace crushable_car {
// Layer 9: one the truck touches without a dead stop.
inline constexpr int kLayer = 9;
// Faces of the body are cut about this many metres across, so dents show.
inline constexpr float kCell = 0.3f;
inline constexpr float kBrokenGlassLifeTime = 6;  // seconds the shards stay
}  // namespace crushable_car

struct CrushableCarOptions {
  enum class Look {
    Paint,    // the body mesh in car_paint(paint)
    Colour,   // a white body coloured at random by CarsGrapTexture
    Texture,  // a white body with one of twelve textures by CarGrabTextures
  };
  std::string tag = "Cars03";  // "Cars01" has two box colliders, the other kinds a mesh collider
  int paint = 0;
  bool IsNewCar = false;
  Look look = Look::Colour;
  engine::Vec3 position{0};
  float yaw = 0;  // degrees about up
  // The device class to build for; unset reads it as the truck does (quality level, ForceHiQuality).
  std::optional<bool> high_quality;
};

struct CrushableCar {
  engine::GameObject* root = nullptr;  // the container, or the body
  engine::GameObject* body = nullptr;
  CarDamage2* damage = nullptr;
  MolloBody* soft = nullptr;               // high quality only
  Crumplable* crumple = nullptr;           // other devices only
  std::vector<engine::GameObject*> glass;  // windscreen, side windows, rear window
  std::vector<engine::GameObject*> lamps;  // head left, head right, tail left, tail right
  engine::GameObject* wheels[2] = {};
  engine::GameObject* broken_wheels[2] = {};
  engine::GameObject* dust = nullptr;
  engine::GameObject* explosion = nullptr;
  engine::ui::WorldText* label = nullptr;
};

// Builds one car in its own build scope, so every awake() sees the values set here.
CrushableCar make_crushable_car(engine::Engine& engine, const CrushableCarOptions& options);

}  // namespace game
