// The side-view races ("RacingScene01" .. "03", "RacingScene4" .. "9") and the racing events
// ("RacingEvent01" .. "09"), the state from the name.
#pragma once

#include "engine/core/engine.hpp"
#include "game/scenes/level_scene.hpp"

namespace game::scenes {

void build_race_level(engine::Engine& engine);
// The side-view race on `options`' look and camera: the two lanes, the opponent, the countdown,
// the race camera and the follow camera's blur (also the event-city races).
LevelScene build_side_view_race(engine::Engine& engine, LevelSceneOptions options);

// The event-city races "ARace01" .. "ANature03".
void build_event_city_race(engine::Engine& engine);

}  // namespace game::scenes
