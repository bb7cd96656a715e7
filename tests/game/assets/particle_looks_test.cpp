// Emitter looks: what a look leaves unsaid stays the emitter's own default, what it says lands on
// the emitter, and the material falls back to the engine's particle shader for an unknown name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/shader.hpp"
#include "game/assets/particle_looks.hpp"

namespace {

using engine::Color;
using engine::ParticleEmitter;
using engine::Vec3;
namespace assets = game::assets;

// Every field a look sets, side by side on two emitters.
void expect_same_settings(const ParticleEmitter& got, const ParticleEmitter& want) {
  // Compared exactly, not nearly: both sides get the same literals or the same defaults, so any
  // difference counts. A field added to the look needs a line here and one in the hand-built
  // emitter below, or it goes untested.
  EXPECT_EQ(got.emit, want.emit);
  EXPECT_EQ(got.one_shot, want.one_shot);
  EXPECT_EQ(got.min_emission, want.min_emission);
  EXPECT_EQ(got.max_emission, want.max_emission);
  EXPECT_EQ(got.min_size, want.min_size);
  EXPECT_EQ(got.max_size, want.max_size);
  EXPECT_EQ(got.min_energy, want.min_energy);
  EXPECT_EQ(got.max_energy, want.max_energy);
  EXPECT_EQ(got.ellipsoid, want.ellipsoid);
  EXPECT_EQ(got.world_velocity, want.world_velocity);
  EXPECT_EQ(got.rnd_velocity, want.rnd_velocity);
  EXPECT_EQ(got.force, want.force);
  EXPECT_EQ(got.size_grow, want.size_grow);
  EXPECT_EQ(got.damping, want.damping);
  EXPECT_EQ(got.color_animation, want.color_animation);
}

TEST(EmitterLooks, AnEmptyLookKeepsTheEmittersOwnDefaultsWithItsColourAnimated) {
  engine::Engine eng;
  // The reference emitter never passes through add_emitter, so the test names no default values
  // and keeps holding when the emitter's defaults are retuned.
  const auto* plain = eng.create_object("Plain")->add_component<ParticleEmitter>();
  const ParticleEmitter* looked = assets::add_emitter(*eng.create_object("Looked"), {});
  ASSERT_NE(looked, nullptr);
  expect_same_settings(*looked, *plain);
  // Checked against true rather than against the plain emitter, because a look asks for the colour
  // animation whatever the emitter's own default is.
  EXPECT_TRUE(looked->do_animate_color);
  EXPECT_EQ(looked->local_velocity, plain->local_velocity);  // never set by a look
}

TEST(EmitterLooks, EveryFieldOfALookLandsOnTheEmitter) {
  engine::Engine eng;
  // Designated initialisers have to follow the order in which the look declares its fields. The
  // pairs are a minimum and then a maximum.
  const assets::EmitterLook look{
      .shader = "Particles/Alpha Blended",
      .emission = {12, 18},
      .size = {1, 2},
      .energy = {1.5f, 3},
      .ellipsoid = {0.6f, 0.2f, 1.2f},
      .world_velocity = {0, 2, 0},
      .rnd_velocity = {0.6f, 0.4f, 0.6f},
      .force = {0, -4, 0},
      .size_grow = 0.8f,
      .damping = 0.5f,
      .one_shot = true,
      .emit = false,
      .colors = {Color(1, 0, 0, 0), Color(0, 1, 0, 0.5f), Color(0, 0, 1, 1), Color(1, 1, 0, 0.5f), Color(0, 1, 1, 0)}};
  // Each field is written out by hand, so a pair landing the wrong way round shows: emission {12,
  // 18} must give min_emission 12 and max_emission 18.
  auto* want = eng.create_object("By hand")->add_component<ParticleEmitter>();
  want->emit = false;
  want->one_shot = true;
  want->min_emission = 12;
  want->max_emission = 18;
  want->min_size = 1;
  want->max_size = 2;
  want->min_energy = 1.5f;
  want->max_energy = 3;
  want->ellipsoid = {0.6f, 0.2f, 1.2f};
  want->world_velocity = {0, 2, 0};
  want->rnd_velocity = {0.6f, 0.4f, 0.6f};
  want->force = {0, -4, 0};
  want->size_grow = 0.8f;
  want->damping = 0.5f;
  want->color_animation = look.colors;
  const ParticleEmitter* got = assets::add_emitter(*eng.create_object("Looked"), look);
  expect_same_settings(*got, *want);
  // The emitter has to sit on the very object that was passed in, not on a new one or a child.
  EXPECT_EQ(&got->game_object(), eng.find("Looked"));
}

TEST(EmitterLooks, TheMaterialIsTheNamedShaderOverTheDotOrTheEnginesParticleShader) {
  struct Case {
    const char* shader;
    std::string want;
  };
  // The first two names come back unchanged; the third matches no shader and must give the
  // engine's particle shader instead of a null material.
  for (const Case& c :
       {Case{"Particles/Additive", "Particles/Additive"}, Case{"Particles/Alpha Blended", "Particles/Alpha Blended"},
        Case{"No Such Shader", "Hidden/Internal-Particle"}}) {
    SCOPED_TRACE(c.shader);
    const engine::MaterialPtr m = assets::particle_material(c.shader);
    // Assertions rather than expectations, since the lines after them dereference both pointers; a
    // failure ends the whole test, leaving the later cases unrun.
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->shader(), nullptr);
    EXPECT_EQ(m->shader()->name(), c.want);
    EXPECT_NE(m->main_texture(), nullptr);
  }
  // Each call a material of its own, so changing one effect's tint leaves the others.
  EXPECT_NE(assets::particle_material("Particles/Additive"), assets::particle_material("Particles/Additive"));
}

}  // namespace
