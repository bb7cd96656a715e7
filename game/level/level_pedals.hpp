// The on-screen pedals every level drives by: gas, brake, the two steering arrows and the
// handbrake, in two groups that follow the bottom corners (laid out on the 1280x720 canvas, the
// brake where the button holder puts it), each a button carrying a `TorkDeckController`, all held
// by the scene's `TorkMobileButtons`. On a desktop the keys press the same buttons: up or W the
// gas, down or S the brake, left or A and right or D the arrows, space the handbrake. A pedal is
// down while a finger or its key holds it, and shows pressed (brighter and a little smaller).
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/keycode.hpp"
#include "engine/ui/button.hpp"
#include "game/truck/pedals.hpp"

namespace game {

// Holds the pedals whose keys are down, each frame, and shows them pressed.
class PedalKeys final : public engine::Behaviour {
 public:
  struct Binding {
    engine::Ref<TorkDeckController> pedal;
    engine::Ref<engine::ui::Button> button;
    std::vector<engine::KeyCode> keys;
  };
  std::vector<Binding> bindings;

  void update() override;       // before the pedals ramp: the keys' holds
  void late_update() override;  // after the widget kit's events: the look
};

struct LevelPedals {
  TorkMobileButtons* buttons = nullptr;
  PedalKeys* keys = nullptr;
  // gas, brake, left, right, handbrake
  std::vector<TorkDeckController*> pedals;
};

// Builds the pedals under `ui_parent` (a UI root's parent transform); the gas and brake buttons
// tell `camera` "Forward" and "Backward", the gas button tells `level_controller` to hide the
// boost purchase.
LevelPedals add_level_pedals(engine::Engine& engine, engine::Transform& ui_parent, engine::GameObject* camera,
                             engine::GameObject* level_controller);

}  // namespace game
