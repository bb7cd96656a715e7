// The small things of a level's track, made in code: a spinning coin ("Coin" trigger), a boost
// pickup ("Boost"), a glass pane that pays when the truck flies through it ("Glass" trigger with
// `GlassBreakControl`), a loose barrel that clanks when the truck hits it (`ObsticleControl`), the
// hazard the truck must jump ("DamageObject"), and the finish lines.
#pragma once

#include "engine/core/engine.hpp"
#include "game/scenes/level_ramps.hpp"

namespace game::scenes {

namespace items {
inline constexpr float kCoinRadius = 1.2f;  // the trigger's
inline constexpr float kPaneHeight = 4;     // the glass pane, metres
inline constexpr float kPaneWidth = 8;
}  // namespace items

// How far an item reaches from its place along z (for the groups' extents).
float item_radius(RampItem::Kind kind);

engine::GameObject* make_item(engine::Engine& engine, engine::Transform* parent, RampItem::Kind kind,
                              const engine::Vec3& local_position);

// A bed of burning wrecks and spikes from `z` to `z + length`, a "DamageObject" trigger over it.
engine::GameObject* make_hazard(engine::Engine& engine, float z, float length);
// A trigger across the track at `z` with an arch over it; `tag` is "Finish" or "Finish2".
engine::GameObject* make_finish_line(engine::Engine& engine, float z, std::string_view tag, bool arch);

}  // namespace game::scenes
