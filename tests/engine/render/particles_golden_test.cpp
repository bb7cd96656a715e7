// Particles as the engine made them before their simulation was laid out for speed: for a table
// of emitter settings, a seeded run's every particle (position, velocity, size, turn, colour, life
// left and at birth), the quads drawn from them and their bounds, frame by frame, folded into one
// number. The numbers were taken from the simulation that stepped whole particle records; a
// change of the order of the random draws, of a sum, or of what is drawn shows as another number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_settings.hpp"

namespace {

using namespace engine;

struct Fold {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  void f(float x) { bytes(&x, sizeof x); }
  void v(const Vec3& x) { f(x.x), f(x.y), f(x.z); }
  void c(const Color& x) { f(x.r), f(x.g), f(x.b), f(x.a); }
  void i(int x) { bytes(&x, sizeof x); }
};

void fold_particles(Fold& fold, const ParticleEmitterBase& e) {
  fold.i(e.particle_count());
  for (const Particle& p : e.particles()) {
    fold.v(p.position);
    fold.v(p.velocity);
    fold.f(p.energy);
    fold.f(p.start_energy);
    fold.f(p.size);
    fold.f(p.rotation);
    fold.f(p.angular_velocity);
    fold.c(p.color);
  }
}

void fold_drawn(Fold& fold, ParticleEmitterBase& e, const Vec3& right, const Vec3& up) {
  const Mesh& m = e.build_quads(right, up);
  fold.i(m.vertex_count());
  for (const Vec3& v : m.vertices()) fold.v(v);
  for (const Color& c : m.colors()) fold.c(c);
  const Aabb b = e.world_bounds();
  fold.v(b.center);
  fold.v(b.extents);
}

struct GoldenCase {
  const char* name;
  std::function<ParticleEmitterBase*(GameObject&)> make;
  std::uint64_t want_state, want_drawn;  // read every frame, drawn every 23rd
  std::uint64_t want_now_and_then;       // read every 29th frame, never drawn
};

// Frames of 1/60 s with now and then a longer one; the object drifts and turns, so its motion
// feeds the emitter's velocity and local-space emitters carry their particles along.
// The particles are read every `state_every` frames and drawn every `draw_every` (0: never).
std::pair<std::uint64_t, std::uint64_t> golden_run(const GoldenCase& c, int state_every, int draw_every) {
  random::seed(1234);
  Engine eng;
  QualitySettings::set_quality_level(5);
  GameObject* parent = eng.create_object("parent");
  parent->transform().set_position({3, 1, -2});
  parent->transform().set_euler_angles({10, 30, 0});
  GameObject* g = eng.create_object(c.name);
  g->transform().set_parent(&parent->transform(), false);
  g->transform().set_local_position({0, 0.3f, 0});
  ParticleEmitterBase* e = c.make(*g);
  Fold state, drawn;
  for (int frame = 0; frame < 240; ++frame) {
    const float dt = frame % 17 == 5 ? 0.05f : 1.0f / 60.0f;
    parent->transform().set_position({3 + 0.04f * static_cast<float>(frame), 1, -2 + 0.1f * static_cast<float>(frame)});
    parent->transform().set_euler_angles({10, 30 + 0.5f * static_cast<float>(frame), 0});
    eng.step(dt);
    if (frame % state_every == 0) fold_particles(state, *e);
    if (draw_every > 0 && frame % draw_every == 0) {
      const float a = 0.02f * static_cast<float>(frame);
      fold_drawn(drawn, *e, {std::cos(a), 0, std::sin(a)}, {0, 1, 0});
    }
  }
  return {state.h, drawn.h};
}

ParticleEmitter* dust(GameObject& g) {
  auto* e = g.add_component<ParticleEmitter>();
  e->min_emission = e->max_emission = 40;
  e->min_size = 0.6f, e->max_size = 1.3f;
  e->min_energy = 0.8f, e->max_energy = 1.6f;
  e->ellipsoid = {1.0f, 0.2f, 2.0f};
  e->world_velocity = {0, 0.8f, 0};
  e->rnd_velocity = {2.0f, 1.0f, 2.0f};
  e->size_grow = 0.9f;
  e->damping = 0.5f;
  e->one_shot = true;
  e->do_animate_color = true;
  e->color_animation = {Color(0.85f, 0.75f, 0.56f, 0.0f), Color(0.85f, 0.75f, 0.56f, 0.6f),
                        Color(0.82f, 0.72f, 0.55f, 0.45f), Color(0.8f, 0.72f, 0.58f, 0.2f),
                        Color(0.8f, 0.72f, 0.6f, 0.0f)};
  return e;
}

const GoldenCase kCases[] = {
    {"one_shot_dust", [](GameObject& g) { return dust(g); }, 0x516214d49985a9bbull, 0x3a34dfc58c591103ull,
     0x5f7a381f8778dbb6ull},
    {"smoke_with_force_and_emitter_speed",
     [](GameObject& g) {
       auto* e = g.add_component<ParticleEmitter>();
       e->min_emission = 12, e->max_emission = 30;
       e->min_size = 1, e->max_size = 2;
       e->min_energy = 0.3f, e->max_energy = 1.2f;
       e->ellipsoid = {0.6f, 0.2f, 1.2f};
       e->world_velocity = {0, 2, 0};
       e->local_velocity = {0, 0, 1.5f};
       e->rnd_velocity = {0.6f, 0.4f, 0.6f};
       e->force = {0.5f, -3, 0};
       e->emitter_velocity_scale = 0.3f;
       e->size_grow = 0.8f;
       return e;
     },
     0x902a4023b6f9e62cull, 0x6c39b51c8751eb01ull, 0xf11f4beb2a718e45ull},
    {"spinning_shrinking_local_space",
     [](GameObject& g) {
       auto* e = g.add_component<ParticleEmitter>();
       e->use_world_space = false;
       e->min_emission = 30, e->max_emission = 70;
       e->min_size = 0.2f, e->max_size = 0.5f;
       e->min_energy = 0.5f, e->max_energy = 2.5f;
       e->local_velocity = {1, 2, 0};
       e->rnd_velocity = {1, 1, 1};
       e->angular_velocity = 40;
       e->rnd_angular_velocity = 90;
       e->rnd_rotation = true;
       e->size_grow = -0.7f;
       e->damping = 0.8f;
       return e;
     },
     0x8661b0eec604c217ull, 0x270d7f22a2a78a95ull, 0x26c73e40d5ea2b18ull},
    {"coloured_and_capped",
     [](GameObject& g) {
       auto* e = g.add_component<ParticleEmitter>();
       e->max_particles = 25;
       e->min_emission = e->max_emission = 90;
       e->min_energy = 0.2f, e->max_energy = 1.0f;
       e->ellipsoid = {2, 0, 2};
       e->do_animate_color = true;
       e->color_animation = {Color(1, 0.9f, 0.5f, 1), Color(1, 0.6f, 0.15f, 0.9f), Color(0.9f, 0.3f, 0.05f, 0.6f),
                             Color(0.5f, 0.15f, 0.05f, 0.3f), Color(0.2f, 0.1f, 0.05f, 0)};
       return e;
     },
     0x95834ff2b1810ebbull, 0x733c0b128230f040ull, 0xfe758db64236633dull},
    {"still_without_animation",
     [](GameObject& g) {
       auto* e = g.add_component<ParticleEmitter>();
       e->min_emission = 20, e->max_emission = 20;
       e->min_energy = 0.7f, e->max_energy = 0.7f;
       e->emitter_velocity_scale = 0;
       return e;
     },
     0x4a7be06aabb770d0ull, 0xf77fed1e02f70540ull, 0x22469ae794e55630ull},
    {"system_with_gravity",
     [](GameObject& g) {
       auto* s = g.add_component<ParticleSystem>();
       s->emission_rate = 45;
       s->start_lifetime = 1.3f;
       s->start_speed = 4;
       s->start_size = 0.4f;
       s->start_color = Color(0.3f, 0.6f, 0.9f, 0.8f);
       s->gravity_modifier = 0.5f;
       s->cone_angle = 35;
       return s;
     },
     0xed75143e046d3b27ull, 0xdddca3237235a467ull, 0x84756f05f123371cull},
    {"system_in_local_space",
     [](GameObject& g) {
       auto* s = g.add_component<ParticleSystem>();
       s->use_world_space = false;
       s->emission_rate = 25;
       s->start_lifetime = 0.9f;
       s->gravity_modifier = 1;
       s->cone_angle = 180;
       return s;
     },
     0x9b3ae3fe7541baffull, 0x3797a9b41a0dabe7ull, 0xf96b8f7144927001ull},
};

TEST(ParticlesAsBefore, TheSameParticlesAreBornMoveAndAreDrawn) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto [state, drawn] = golden_run(c, 1, 23);
    EXPECT_EQ(state, c.want_state) << std::hex << "0x" << state << " 0x" << drawn;
    EXPECT_EQ(drawn, c.want_drawn) << std::hex << "0x" << drawn;
  }
}

// Drawn every frame or only now and then, the particles are the same.
TEST(ParticlesAsBefore, DrawingDoesNotChangeTheParticles) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(golden_run(c, 1, 1).first, c.want_state);
  }
}

// Read only now and then, never drawn (as in a level run without a window), the particles are
// still those of every step.
TEST(ParticlesAsBefore, ReadNowAndThenTheyAreThoseOfEveryStep) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t got = golden_run(c, 29, 0).first;
    EXPECT_EQ(got, c.want_now_and_then) << std::hex << "0x" << got;
  }
}

}  // namespace
