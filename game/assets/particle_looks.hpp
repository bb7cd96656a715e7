// The look of a legacy particle emitter as one record, for the effects made in code (dust, fire,
// smoke, sparks): the emission, the particles' size, life and motion, the colour over the life and
// the shader, all set on a new emitter at once. The fields not named in a record keep the
// emitter's own defaults.
#pragma once

#include <array>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particles.hpp"

namespace game::assets {

struct Range {
  float min = 0, max = 0;
};

struct EmitterLook {
  const char* shader = "Particles/Additive";  // drawn with the soft dot as its texture
  Range emission{50, 50};                     // particles per second (or in the one burst)
  Range size{0.1f, 0.1f};                     // metres
  Range energy{3, 3};                         // seconds of life
  engine::Vec3 ellipsoid{0};                  // half sizes of the box new ones start in
  engine::Vec3 world_velocity{0};             // metres per second
  engine::Vec3 rnd_velocity{0};               // a random part in -x..x on each axis
  engine::Vec3 force{0};                      // metres per second squared
  float size_grow = 0;                        // size gained per second, as a share of the size
  float damping = 1;                          // velocity kept per second
  bool one_shot = false;                      // the emission all at once, once
  bool emit = true;                           // false: emitted by hand (emit_now)
  // The colour over the life, five keys from birth to death.
  std::array<engine::Color, 5> colors{engine::Color::white(), engine::Color::white(), engine::Color::white(),
                                      engine::Color::white(), engine::Color::white()};
};

// A new material of `shader` over the soft dot; the engine's particle shader when `shader` is
// not found.
engine::MaterialPtr particle_material(const char* shader);

// Adds an emitter with `look` to `object`, its colour animated, and returns it.
engine::ParticleEmitter* add_emitter(engine::GameObject& object, const EmitterLook& look);

}  // namespace game::assets
