// The career truck as a template: the player's truck (`build_player_truck`) dressed for a career
// level, with its rule component `CarNew` and the level rig (`add_level_rig`: follow camera,
// `CarDeck`, the display and the results panel), wired together.
//
// `CarNew` gets the thirteen truck bodies of the garage in index order (each scaled to the
// template's wheel layout, each with its own collider, off until a wreck throws the body), the
// controller's wheel models with a tyre of the stored truck, the centre-of-mass marker, sparkles,
// the turn-the-truck hints, the wreck's explosion and fire, the finish fireworks and its sounds.
#pragma once

#include "engine/core/engine.hpp"
#include "game/level/level_rig.hpp"
#include "game/truck/player_truck.hpp"

namespace game {

class CarNew;

struct CareerTruck {
  engine::GameObject* truck = nullptr;
  TorkCarControllerV2* drive = nullptr;
  CarNew* rules = nullptr;
  LevelRig rig;
};

// Call inside the scene's build scope; the stored `CurCar` chooses the tyres (the body is
// chosen by `CarNew` when it wakes).
CareerTruck build_career_truck(engine::Engine& engine, const PlayerTruckOptions& options);

// The same truck for the race levels, arenas and events: its rules are `CarNewEvent` (`arena`
// sets its `IsArena`); `rules` in the result points at it.
CareerTruck build_event_truck(engine::Engine& engine, const PlayerTruckOptions& options, bool arena);

namespace career_truck {
inline constexpr int kBodies = 13;
// The chosen body's collider, a little inside the body's drawn size so a thrown body rests on it.
inline constexpr float kBodyColliderShrink = 0.9f;
// The career truck's angular drag (the engine's default 0.05; the event and arena trucks keep
// that). A truck whose rear wheels land on a kicker's upper slope while its front hangs over the
// lip, or that noses into a car row, takes a pitch of 3 to 4 rad/s from the one wheel pair; with
// hardly any drag it kept turning until it stood on its nose or its tail, the driven rear wheels
// spinning in the air and the front wheels (which the engine speed reads) stopped, and the engine
// stalled with the gas held. At 1 such a turn dies within about a second.
inline constexpr float kAngularDrag = 1.0f;
}  // namespace career_truck

}  // namespace game
