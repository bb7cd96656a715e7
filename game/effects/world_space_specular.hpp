// Up to three light directions and colours published every frame as global shader values, for
// the specular highlights that the reflective truck paint computes in world space:
// "SPEC_LIGHT_DIR_0".."2" (each caster's world forward, fourth component 0; an unset caster
// leaves its value as it was) and "SPEC_LIGHT_COLOR_0".."2".
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class WorldSpaceSpecular : public engine::Behaviour {
 public:
  engine::TransformRef casterA, casterB, casterC;
  engine::Color colorA = engine::Color::white();
  engine::Color colorB = engine::Color::white();
  engine::Color colorC = engine::Color::white();

  void update() override;
};

}  // namespace game
