// BrokenScreen: a flickering broken-screen surface. Every instance draws one shared material (made
// from the first instance's material, kept for the whole run), whose texture jumps sideways by a
// random 1 to 2 each time any instance is about to be drawn by a camera.
#pragma once

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"

namespace game {

class BrokenScreen final : public engine::Behaviour {
 public:
  static engine::MaterialPtr brokenMaterial;  // shared by every instance, across scenes

  void awake() override;
  void on_will_render_object() override;
};

}  // namespace game
