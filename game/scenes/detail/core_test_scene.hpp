// "CoreTest": a scene with no game content that exercises the engine core headless: a routine
// that ticks once a second, a repeating invoke, and an object that removes itself after 2 s.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_core_test(engine::Engine& engine);

}  // namespace game::scenes
