// "KitTest": the vehicle kit's car driven by the kit's on-screen buttons, dashboard and gear
// buttons, over boards that dip, past a box held to its height. "DestructionTest": three
// blend-shape kit cars at preset damage, breakable props, the sphere test, a light test car, push
// boxes, the reset key and a ball thrower.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_kit_test(engine::Engine& engine);
void build_destruction_test(engine::Engine& engine);

}  // namespace game::scenes
