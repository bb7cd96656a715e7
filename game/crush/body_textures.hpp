// Body looks of parked cars and buses, chosen at level start so that a row of one car model reads
// as a street of different cars: a random body colour (CarsGrapTexture), a random texture of a
// car's twelve (CarGrabTextures), the scene's bus texture (BussGrabTextures), and the scene-level
// texture lists (CarsTextures, CarTextures, BussTextures).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"

namespace engine {
class Renderer;
}

namespace game {

using TextureList = std::vector<std::shared_ptr<engine::Texture>>;

// Colours the first material of each body renderer with one random, fully saturated hue.
class CarsGrapTexture final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Renderer>> MyBody;
  bool GotColor = false;  // set in the scene: use SatColor as it is
  engine::Color SatColor = engine::Color::white();

  void awake() override;
  static engine::Color RandomColor(float s, float v);
};

// Gives each body renderer's own material texture `randmaterial`, drawn from 0..11.
class CarGrabTextures final : public engine::Behaviour {
 public:
  int randmaterial = 0;
  TextureList MyMaterial;  // at least 12
  std::vector<engine::Ref<engine::Renderer>> MyBody;
  void awake() override;
};

class BussTextures final : public engine::Behaviour {
 public:
  TextureList MyMaterial;  // at least one
};

// Gives each bus body renderer's own material the first texture of the scene's BussTextures.
class BussGrabTextures final : public engine::Behaviour {
 public:
  engine::Ref<BussTextures> MyMaterial1;  // found at creation
  std::vector<engine::Ref<engine::Renderer>> MyBody;
  void awake() override;
};

class CarsTextures final : public engine::Behaviour {
 public:
  TextureList MyMaterial;
  // Entry `val`, or null past the list.
  std::shared_ptr<engine::Texture> GetTexture(int val) const;
};

// A plain list that nothing reads.
class CarTextures final : public engine::Behaviour {
 public:
  TextureList MyMaterial;
};

}  // namespace game
