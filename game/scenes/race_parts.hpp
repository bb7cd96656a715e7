// The parts the race and arena scenes share: the race camera with its cinematic and fixed rigs,
// the countdown label, the start lights of the race arenas (three lamps and the dark caps that
// cover them, which the countdown takes off), the touch sticks of the arenas, and the opponent
// wired to the level controller.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "game/truck/cameras/tork_camera.hpp"
#include "game/truck/dual_stick.hpp"
#include "game/truck/opponent_truck.hpp"

namespace game {
class CarDeck;
}

namespace game::scenes {

// A race camera rig ("Pivot", the engine camera under it), following `truck`, flying through
// `gates` in race arenas; with `rigs`, a cinematic rig and a fixed-point rig in the scene.
Tork_Camera* add_race_camera(engine::Engine& engine, const char* name, engine::GameObject* truck,
                             const std::vector<engine::Ref<engine::GameObject>>& gates, bool rigs);

// The big countdown text in the middle of the display (inactive until the countdown).
engine::ui::Label* add_countdown_label(engine::Transform& hud);

struct StartLights {
  engine::GameObject* red_cap = nullptr;
  engine::GameObject* yellow_cap = nullptr;
  engine::GameObject* green_cap = nullptr;
};
// A post at `position` with red, yellow and green lamps, each under its cap (all unlit).
StartLights add_start_lights(engine::Engine& engine, const engine::Vec3& position, float heading);

struct Sticks {
  engine::ui::TouchController* controller = nullptr;
  DemoDualStickShooterGameVx* game = nullptr;
  DemoDualStickShooterCharaVx* chara = nullptr;
};
// The two sticks over the pedals' corners, the game component and the driving one under the truck;
// `turnSpeed` 6 (the kit's 50000 holds the heading still).
Sticks add_sticks(engine::Engine& engine, engine::GameObject& truck, float game_orient);

// The opponent at `position`, its finish reporting to `deck`, its bodies listed in the deck.
OpponentTruck add_opponent(engine::Engine& engine, CarDeck& deck, const engine::Vec3& position, float heading);
// The shader warm-up (its black cover, the shaders drawn one a frame, the fade) moved from the
// level's follow camera `from` to the camera that shows at load, `to`: on a camera switched on only
// at the first touch it would black out the countdown. Call it inside the build, after the dressing.
void move_shader_warm_up(engine::Engine& engine, engine::GameObject& from, engine::GameObject& to);

// The same wiring for an opponent built apart.
void wire_opponent(CarDeck& deck, const OpponentTruck& opponent);

}  // namespace game::scenes
