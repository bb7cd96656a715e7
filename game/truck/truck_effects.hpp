// The truck's fire and smoke made in code: the exhaust flames (legacy emitters, off until the drive
// controller lights them), the exhaust smoke (particle systems whose rate the controller sets each
// physics step), and the boost jet the level rig gives the level controller's `BoostParticles`.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/render/particles.hpp"

namespace game {

class TorkCarControllerV2;

// A short exhaust flame at `local_position` on `parent`, blowing along the parent's -z and a little
// up; `emit` is off.
engine::ParticleEmitter* add_exhaust_flame(engine::Engine& engine, engine::Transform& parent, const char* name,
                                           engine::Vec3 local_position);

// Grey exhaust smoke at `local_position`, drifting back and up; emission off until the controller
// switches it on.
engine::ParticleSystem* add_exhaust_smoke(engine::Engine& engine, engine::Transform& parent, const char* name,
                                          engine::Vec3 local_position);

// The boost jet: a long blue-white and orange flame out of the back of the truck, emitting, on an
// object that starts inactive (the level controller shows it on "BoostOn", hides it on "BoostOff").
engine::GameObject* add_boost_jet(engine::Engine& engine, engine::Transform& truck);

// The exhausts of the player's truck: two stacks behind the cab, a flame and a smoke at each,
// wired to the controller (`FlameEmitter`, `FlameEmitter02`, `exhaustGas`, `FlameSound`).
void add_exhausts(engine::Engine& engine, engine::GameObject& truck, TorkCarControllerV2& drive);

}  // namespace game
