// Particle counts of both emitter forms over game time, and the quads they are drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_settings.hpp"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;

class Particles : public ::testing::Test {
 protected:
  void SetUp() override { QualitySettings::set_quality_level(5); }
  void run(double seconds) { eng.run_for(seconds, kDt); }
  Engine eng;
};

TEST_F(Particles, LegacyEmitterCountsFollowRateLifetimeAndTheSwitch) {
  auto* e = eng.create_object("smoke")->add_component<ParticleEmitter>();
  e->min_emission = e->max_emission = 50;
  e->min_energy = e->max_energy = 1.0f;
  run(0.5);
  EXPECT_NEAR(e->particle_count(), 25, 2);
  run(1.5);  // steady state: one second's worth alive
  EXPECT_NEAR(e->particle_count(), 50, 2);
  e->emit = false;
  run(1.1);
  EXPECT_EQ(e->particle_count(), 0);
  e->emit_now(7);
  EXPECT_EQ(e->particle_count(), 7);
  e->clear_particles();
  EXPECT_EQ(e->particle_count(), 0);
}

TEST_F(Particles, OneShotBurstsOnceAndTheCapHolds) {
  auto* e = eng.create_object("burst")->add_component<ParticleEmitter>();
  e->one_shot = true;
  e->min_emission = e->max_emission = 30;
  e->min_energy = e->max_energy = 2.0f;
  run(0.5);
  EXPECT_EQ(e->particle_count(), 30);
  auto* capped = eng.create_object("capped")->add_component<ParticleEmitter>();
  capped->max_particles = 10;
  capped->emit = false;
  capped->emit_now(100);
  EXPECT_EQ(capped->particle_count(), 10);
  QualitySettings::set_quality_level(0);  // 250 at the lowest quality
  capped->max_particles = 100000;
  capped->emit_now(1000);
  EXPECT_EQ(capped->particle_count(), QualitySettings::max_particles());
}

TEST_F(Particles, ParticlesMoveWithVelocityAndForce) {
  auto* e = eng.create_object("spark")->add_component<ParticleEmitter>();
  e->emit = false;
  e->world_velocity = {0, 10, 0};
  e->force = {0, -10, 0};
  e->min_energy = e->max_energy = 5;
  e->emitter_velocity_scale = 0;
  e->emit_now(1);
  run(1.0);
  ASSERT_EQ(e->particle_count(), 1);
  // Semi-implicit steps: y = sum of v after each step, a little under the exact 5 m.
  EXPECT_NEAR(e->particles()[0].position.y, 5.0f, 0.25f);
}

// Each step of the simulation on its own and together: a particle moved by the engine ends where
// the plain sum of the steps puts it, so a step left out for settings that need it shows.
struct MotionCase {
  const char* name;
  Vec3 force;
  float damping, size_grow, spin, size;
};

TEST_F(Particles, EachSettingMovesAsItsStepsAdd) {
  const MotionCase cases[] = {
      {"still", Vec3(0), 1, 0, 0, 0.5f},
      {"force", {0, -10, 2}, 1, 0, 0, 0.5f},
      {"damping", Vec3(0), 0.3f, 0, 0, 0.5f},
      {"growth", Vec3(0), 1, 0.8f, 0, 0.5f},
      {"shrinking_to_none", Vec3(0), 1, -200, 0, 0.5f},
      {"spin", Vec3(0), 1, 0, 90, 0.5f},
      {"everything", {1, -9.81f, 0}, 0.5f, -0.4f, -45, 0.5f},
      {"negative_size_is_none", Vec3(0), 1, 0, 0, -0.3f},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* e = eng.create_object(c.name)->add_component<ParticleEmitter>();
    e->emit = false;
    e->emitter_velocity_scale = 0;
    e->world_velocity = {1, 4, -2};
    e->force = c.force;
    e->damping = c.damping;
    e->size_grow = c.size_grow;
    e->angular_velocity = c.spin;
    e->min_size = e->max_size = c.size;
    e->min_energy = e->max_energy = 10;
    e->emit_now(1);
    Vec3 x(0), v = e->world_velocity;
    float size = std::max(0.0f, c.size), turn = 0;
    ASSERT_EQ(e->particles()[0].size, size);
    const int steps = 30;
    for (int i = 0; i < steps; ++i) {
      v = (v + c.force * kDt) * std::pow(c.damping, kDt);
      x += v * kDt;
      turn += c.spin * kDt;
      size = std::max(0.0f, size * (1 + c.size_grow * kDt));
    }
    for (int i = 0; i < steps; ++i) eng.step(kDt);
    ASSERT_EQ(e->particle_count(), 1);
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(glm::distance(p.position, x), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p.velocity, v), 0.0f, 1e-4f);
    EXPECT_NEAR(p.rotation, turn, 1e-3f);
    EXPECT_NEAR(p.size, size, 1e-5f);
    EXPECT_GE(p.size, 0.0f);
    eng.destroy_immediate(&e->game_object());
  }
}

// Lifetimes out of the order of birth: the live ones are always exactly those whose life has not
// run out, oldest first, whether the dead were at the front, in the middle or all of them.
TEST_F(Particles, TheLiveAreThoseLeftInTheOrderOfBirth) {
  auto* e = eng.create_object("mixed")->add_component<ParticleEmitter>();
  e->emit = false;
  const float lives[] = {0.3f, 0.05f, 0.5f, 0.1f, 0.1f, 0.9f, 0.02f, 0.25f};
  struct Born {
    float start, left;
  };
  std::vector<Born> expected;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame < 60 || frame % 20 == 0) {  // then a long wait in which all run out
      const float life = lives[frame % 8] + static_cast<float>(frame) * 1e-4f;
      e->min_energy = e->max_energy = life;
      e->emit_now(1);
      expected.push_back({life, life});
    }
    eng.step(kDt);
    std::vector<Born> left;
    for (Born b : expected)
      if ((b.left -= kDt) > 0) left.push_back(b);
    expected = left;
    ASSERT_EQ(e->particle_count(), static_cast<int>(expected.size())) << "frame " << frame;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(e->particles()[i].start_energy, expected[i].start) << "frame " << frame << " #" << i;
      EXPECT_NEAR(e->particles()[i].energy, expected[i].left, 1e-4f);
    }
  }
}

TEST_F(Particles, SystemPlaysStopsAndRunsOut) {
  auto* ps = eng.create_object("exhaust")->add_component<ParticleSystem>();
  ps->play_on_awake = false;
  ps->emission_rate = 20;
  ps->start_lifetime = 0.5f;
  run(0.5);
  EXPECT_FALSE(ps->is_playing());
  EXPECT_EQ(ps->particle_count(), 0);
  ps->play();
  run(1.0);
  EXPECT_TRUE(ps->is_playing());
  EXPECT_NEAR(ps->particle_count(), 10, 2);
  ps->emission_enabled = false;
  run(0.6);
  EXPECT_EQ(ps->particle_count(), 0);
  EXPECT_TRUE(ps->is_playing());
  ps->emission_enabled = true;
  ps->stop();
  run(0.2);
  EXPECT_FALSE(ps->is_playing());
  EXPECT_EQ(ps->particle_count(), 0);

  auto* once = eng.create_object("once")->add_component<ParticleSystem>();
  once->loop = false;
  once->duration = 0.3f;
  once->emission_rate = 100;
  run(0.2);
  EXPECT_TRUE(once->is_playing());  // played on awake
  run(0.3);
  EXPECT_FALSE(once->is_playing());
}

TEST_F(Particles, DrawnAsFourCornerQuadsFacingTheCamera) {
  auto* e = eng.create_object("dust")->add_component<ParticleEmitter>();
  e->emit = false;
  e->min_size = e->max_size = 2;
  e->emit_now(3);
  const Mesh& m = e->build_quads({1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(m.vertex_count(), 12);
  EXPECT_EQ(m.triangle_count(), 6);
  EXPECT_TRUE(m.validate().empty());
  const Vec3 c = e->particles()[0].position;
  EXPECT_EQ(m.vertices()[0], c + Vec3(-1, -1, 0));
  EXPECT_EQ(m.vertices()[2], c + Vec3(1, 1, 0));
}

// Colour over the life: five keys spread evenly, each particle drawn between the two keys
// around the share of its life passed (the keys as they are when drawn); the dead leave in the
// same pass and the order of the rest holds.
TEST_F(Particles, ColourOverTheLifeFollowsTheKeysAndTheDeadLeaveInOrder) {
  auto* e = eng.create_object("fire")->add_component<ParticleEmitter>();
  e->emit = false;
  e->do_animate_color = true;
  e->color_animation = {Color(1, 1, 0.5f, 1), Color(1, 0.5f, 0, 0.9f), Color(0.6f, 0.1f, 0, 0.7f),
                        Color(0.2f, 0.2f, 0.2f, 0.4f), Color(0, 0, 0, 0)};
  e->emitter_velocity_scale = 0;
  // Lives of 0.1 .. 2 s, marked by their size so the survivors can be told apart.
  const float lives[] = {0.1f, 2.03f, 0.33f, 1.01f, 0.5f, 1.61f, 0.25f, 0.8f};  // none a whole number of steps
  for (std::size_t i = 0; i < std::size(lives); ++i) {
    e->min_energy = e->max_energy = lives[i];
    e->min_size = e->max_size = static_cast<float>(i + 1);
    e->emit_now(1);
  }
  auto want_colour = [&](const Particle& p) {
    const float k = std::clamp(1 - p.energy / p.start_energy, 0.0f, 1.0f) * 4;
    const int i = std::min(3, static_cast<int>(k));
    return Color::lerp(e->color_animation[static_cast<std::size_t>(i)],
                       e->color_animation[static_cast<std::size_t>(i) + 1], k - static_cast<float>(i));
  };
  for (int step = 0; step < 30; ++step) {
    eng.step(kDt * 3);
    if (step == 12) e->color_animation[2] = Color(0, 1, 0, 1);  // keys changed mid-life: drawn so
    const Mesh& m = e->build_quads({1, 0, 0}, {0, 1, 0});
    std::vector<float> sizes;
    for (std::size_t i = 0; i < e->particles().size(); ++i) {
      const Particle& p = e->particles()[i];
      sizes.push_back(p.size);
      const Color c = want_colour(p);
      for (std::size_t corner = 0; corner < 4; ++corner) {
        const Color got = m.colors()[i * 4 + corner];
        EXPECT_NEAR(got.r, c.r, 1e-6f) << "step " << step;
        EXPECT_NEAR(got.g, c.g, 1e-6f) << "step " << step;
        EXPECT_NEAR(got.b, c.b, 1e-6f) << "step " << step;
        EXPECT_NEAR(got.a, c.a, 1e-6f) << "step " << step;
      }
    }
    // The living, in the order they were made.
    std::vector<float> want;
    const float age = kDt * 3 * static_cast<float>(step + 1);
    for (std::size_t i = 0; i < std::size(lives); ++i)
      if (lives[i] > age) want.push_back(static_cast<float>(i + 1));
    EXPECT_EQ(sizes, want) << "step " << step;
  }
  // Without the animation each particle draws its own colour.
  e->do_animate_color = false;
  e->emit_now(1);
  const Mesh& m = e->build_quads({1, 0, 0}, {0, 1, 0});
  for (std::size_t i = 0; i < e->particles().size(); ++i) EXPECT_EQ(m.colors()[i * 4], e->particles()[i].color);
}

// The quads' corners follow the particles each draw; their uvs and triangles stay right as the
// count grows, shrinks and holds.
TEST_F(Particles, QuadsStayWholeAsTheCountChanges) {
  auto* e = eng.create_object("dust")->add_component<ParticleEmitter>();
  e->emit = false;
  e->min_energy = e->max_energy = 10;
  e->rnd_velocity = {1, 1, 1};
  auto check = [&](const char* what) {
    const Mesh& m = e->build_quads({1, 0, 0}, {0, 1, 0});
    const std::size_t n = e->particles().size();
    ASSERT_EQ(m.vertex_count(), static_cast<int>(n * 4)) << what;
    EXPECT_EQ(m.triangle_count(), static_cast<int>(n * 2)) << what;
    EXPECT_TRUE(m.validate().empty()) << what;
    ASSERT_EQ(m.uv().size(), n * 4) << what;
    for (std::size_t i = 0; i < n; ++i) {
      const Particle& p = e->particles()[i];
      const float h = p.size * 0.5f;
      EXPECT_EQ(m.vertices()[i * 4], p.position + Vec3(-h, -h, 0)) << what << " " << i;
      EXPECT_EQ(m.vertices()[i * 4 + 2], p.position + Vec3(h, h, 0)) << what << " " << i;
      EXPECT_EQ(m.uv()[i * 4 + 1], Vec2(0, 1)) << what;
      EXPECT_EQ(m.colors()[i * 4], p.color) << what;
      const auto& tris = m.get_triangles(0);
      EXPECT_EQ(tris[i * 6 + 5], static_cast<int>(i * 4 + 3)) << what;
    }
  };
  e->emit_now(3);
  check("three");
  run(0.1);
  check("three, moved");
  e->emit_now(5);
  check("eight");
  e->clear_particles();
  e->emit_now(2);
  check("two");
  e->clear_particles();
  check("none");
}

// An emitter takes one draw of the game's generator for its seed when it is made, and none while
// it emits.
TEST_F(Particles, TakeOneGameDrawForTheirSeedAndNoneWhileEmitting) {
  const std::uint32_t expected = [] {
    random::seed(42);
    random::next_u32();
    random::next_u32();
    return random::next_u32();
  }();
  random::seed(42);
  random::next_u32();
  auto* e = eng.create_object("dust")->add_component<ParticleEmitter>();
  e->min_emission = 10;
  e->max_emission = 90;
  e->rnd_velocity = Vec3(3);
  run(0.5);
  EXPECT_GT(e->particle_count(), 0);
  EXPECT_EQ(random::next_u32(), expected);
}

}  // namespace

namespace {

// The particle positions of one run: an emitter with random offsets, velocities and lifetimes,
// 0.5 s of game time on a fresh engine after seeding the game's generator.
std::vector<engine::Vec3> seeded_run(std::uint32_t seed) {
  engine::random::seed(seed);
  engine::Engine eng;
  engine::QualitySettings::set_quality_level(5);
  auto* e = eng.create_object("dust")->add_component<engine::ParticleEmitter>();
  e->min_emission = 20;
  e->max_emission = 80;
  e->min_energy = 0.2f;
  e->max_energy = 2.0f;
  e->ellipsoid = engine::Vec3(1);
  e->rnd_velocity = engine::Vec3(3);
  eng.run_for(0.5, kDt);
  std::vector<engine::Vec3> out;
  for (const engine::Particle& p : e->particles()) out.push_back(p.position);
  return out;
}

TEST(SeededParticles, TwoRunsWithTheSameSeedGiveTheSameParticles) {
  const std::vector<engine::Vec3> first = seeded_run(7);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(seeded_run(7), first);
  EXPECT_NE(seeded_run(8), first);
}

}  // namespace

namespace {

using namespace engine;

// Motion noted while nobody reads the particles goes to exactly those that lived through each
// step: one born later misses the steps before it, and the noted steps of particles cleared away
// never reach the ones made after.
TEST(ParticlesReadLater, EachGetsTheStepsItLivedThrough) {
  Engine eng;
  QualitySettings::set_quality_level(5);
  auto* e = eng.create_object("late")->add_component<ParticleEmitter>();
  e->emit = false;
  e->emitter_velocity_scale = 0;
  e->world_velocity = {1, 0, 0};
  e->force = {0, 0, 2};
  e->damping = 0.7f;
  e->min_energy = e->max_energy = 10;
  auto stepped = [&](int steps) {
    Vec3 x(0), v = e->world_velocity;
    const float keep = std::pow(e->damping, kDt);
    for (int i = 0; i < steps; ++i) {
      v = (v + e->force * kDt) * keep;
      x += v * kDt;
    }
    return x;
  };
  e->emit_now(1);
  for (int i = 0; i < 10; ++i) eng.step(kDt);
  e->emit_now(1);
  for (int i = 0; i < 10; ++i) eng.step(kDt);
  ASSERT_EQ(e->particle_count(), 2);
  EXPECT_EQ(e->particles()[0].position, stepped(20));
  EXPECT_EQ(e->particles()[1].position, stepped(10));
  for (int i = 0; i < 5; ++i) eng.step(kDt);
  e->clear_particles();
  e->emit_now(1);
  eng.step(kDt);
  ASSERT_EQ(e->particle_count(), 1);
  EXPECT_EQ(e->particles()[0].position, stepped(1));
}

// Unread, an emitter knows it is empty on exactly the step its longest life runs out: an
// autodestructing one goes then, not a step sooner or later, whatever order the lives came in.
TEST(ParticlesReadLater, TheLastLifeEndsOnItsOwnStep) {
  Engine eng;
  QualitySettings::set_quality_level(5);
  auto* e = eng.create_object("puff")->add_component<ParticleEmitter>();
  Ref<GameObject> object(&e->game_object());
  e->emit = false;
  e->autodestruct = true;
  for (float life : {0.1f, 0.3f, 0.2f}) {
    e->min_energy = e->max_energy = life;
    e->emit_now(1);
  }
  int steps = 0;
  for (float left = 0.3f; left > 0; left -= kDt) ++steps;
  for (int i = 0; i < steps - 1; ++i) eng.step(kDt);
  ASSERT_TRUE(object.get());
  eng.step(kDt);
  EXPECT_FALSE(object.get());
}

// A long life left unread for many seconds is moved by every step all the same.
TEST(ParticlesReadLater, ALongUnreadLifeTakesEveryStep) {
  Engine eng;
  QualitySettings::set_quality_level(5);
  auto* e = eng.create_object("ember")->add_component<ParticleEmitter>();
  e->emit = false;
  e->emitter_velocity_scale = 0;
  e->world_velocity = {0, 3, 1};
  e->force = {0, -1, 0};
  e->size_grow = 0.1f;
  e->min_energy = e->max_energy = 100;
  e->emit_now(1);
  Vec3 x(0), v = e->world_velocity;
  float size = e->min_size;
  for (int i = 0; i < 1000; ++i) {
    v = (v + e->force * kDt) * 1.0f;
    x += v * kDt;
    size = std::max(0.0f, size * (1 + e->size_grow * kDt));
    eng.step(kDt);
  }
  ASSERT_EQ(e->particle_count(), 1);
  EXPECT_EQ(e->particles()[0].position, x);
  EXPECT_EQ(e->particles()[0].size, size);
}

// The dead not yet dropped count for nothing: the cap is of the living, and reading shows those.
TEST(ParticlesReadLater, TheCapCountsOnlyTheLiving) {
  Engine eng;
  QualitySettings::set_quality_level(5);
  auto* e = eng.create_object("capped")->add_component<ParticleEmitter>();
  e->emit = false;
  e->max_particles = 5;
  e->min_energy = e->max_energy = 0.05f;
  e->emit_now(2);
  e->min_energy = e->max_energy = 5;
  e->emit_now(3);
  for (int i = 0; i < 4; ++i) eng.step(kDt);
  EXPECT_EQ(e->particle_count(), 3);
  e->emit_now(5);
  EXPECT_EQ(e->particle_count(), 5);
  ASSERT_EQ(e->particles().size(), 5u);
  for (const Particle& p : e->particles()) EXPECT_GT(p.energy, 0.0f);
}

}  // namespace
