// "EffectsTest": a test scene with every effect component beside the drive scene's truck, and keys
// for the operations nothing in the game calls: 1 WhiteIn, 2 WhiteOut, 3 a splash in the water,
// 4 the glow's signal, 5 the self-illumination blink, 6 the bloom's damage flash, 7 the depth of
// field on the truck on and off, 0 its focus zones, 8 a flare's flash, 9 the phones' chain in
// place of the image effects (for good).
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_effects_test(engine::Engine& engine);

}  // namespace game::scenes
