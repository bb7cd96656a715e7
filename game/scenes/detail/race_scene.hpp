// The side-view races ("RacingScene01" .. "03", "RacingScene4" .. "9") and the racing events
// ("RacingEvent01" .. "09"), the state from the name.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_race_level(engine::Engine& engine);

}  // namespace game::scenes
