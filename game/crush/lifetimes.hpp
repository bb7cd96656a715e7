// The aftermath of a smash that cleans up after itself: spawned broken-glass pieces that go after
// their lifetime (BrokenWindowLifeTime), a car's shards hidden after the car's glass lifetime
// (CountLifeTime, reading the car's CarDestructionMenu), and that settings holder itself.
#pragma once

#include "engine/core/object.hpp"

namespace game {

// The per-car settings of the blend-shape destruction kit; it has no behaviour of its own.
class CarDestructionMenu final : public engine::Behaviour {
 public:
  float bodySensitivity = 1;      // pressure to blend-shape weight
  bool destroyableTire = false;   // the tyres can burst
  float brokenGlassLifeTime = 5;  // seconds broken glass stays
};

// Destroys its object in the first frame in which more than `glassLifeTime` seconds have passed
// (so a lifetime of 0 goes in the second frame: the first only adds its duration).
class BrokenWindowLifeTime final : public engine::Behaviour {
 public:
  float glassLifeTime = 0;  // seconds
  float timeCounter = 0;    // seconds
  void update() override;
};

// Hides (does not destroy) its shard once the car's broken-glass lifetime has accumulated.
class CountLifeTime final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> car;  // carries the car's CarDestructionMenu
  float lifetime = 0;                   // seconds, taken right after creation
  float lifetimeCounter = 0;            // seconds
  void awake() override;
  void update() override;
};

}  // namespace game
