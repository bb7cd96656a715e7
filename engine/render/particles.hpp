// Particles, drawn as quads that face the camera. Two forms over one simulation:
//
// - ParticleEmitter, the legacy controls: `emit` on or off, a random emission per second
//   between min_emission and max_emission, lifetime (energy) between min_energy and max_energy
//   seconds, size, velocities (world, local, random), colour over the life, force and damping;
//   emit_now(n) makes n at once.
// - ParticleSystem: emission enabled and rate, play / stop / is_playing, start lifetime, speed,
//   size and colour, gravity, a cone of directions around the object's +z.
//
// Both simulate in update() with the frame's game time, so a paused game holds them. Each emitter
// has a random generator of its own, seeded when it is made with one draw of the engine's seeded
// generator (engine/core/random.hpp): a seeded run repeats its particles, and the particles
// themselves never take the game's random draws.
// The count is capped by max_particles and by QualitySettings::max_particles().
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

struct Particle {
  Vec3 position{0};  // world metres (or local, for an emitter not in world space)
  Vec3 velocity{0};  // metres per second
  float energy = 0;  // seconds left
  float start_energy = 0;
  float size = 0.1f;   // metres across
  float rotation = 0;  // degrees
  float angular_velocity = 0;
  // Its colour at birth; an emitter that animates colour over the life draws the colour of the
  // life reached instead, worked out only as the quads are built (nothing else sees it).
  Color color = Color::white();
};

// The simulation and the quads; both forms derive from it.
class ParticleEmitterBase : public Behaviour {
 public:
  ParticleEmitterBase();
  ~ParticleEmitterBase() override;

  int particle_count() const { return static_cast<int>(particles_.size() - first_); }
  // The live particles, oldest first.
  std::span<const Particle> particles() const { return {particles_.data() + first_, particles_.size() - first_}; }
  void clear_particles() {
    particles_.clear();
    first_ = 0;
  }
  int max_particles = 1000;
  bool use_world_space = true;  // particles stay where they were made when the object moves

  // Material of the quads; the engine's particle shader when unset.
  MaterialPtr material;

  // ---- for the render system: quads facing a camera with these axes, in world space.
  const Mesh& build_quads(const Vec3& camera_right, const Vec3& camera_up);
  Aabb world_bounds() const;

 protected:
  void spawn(const Particle& p);
  // Moves, ages and drops the particles by dt seconds, in one pass over them.
  void simulate(float dt, const Vec3& force, float damping, float size_grow);
  // Five colours spread evenly over the life the quads are drawn in, or null for each particle's own.
  virtual const std::array<Color, 5>* colour_keys() const { return nullptr; }
  float rand(float lo, float hi);
  Vec3 rand_in_box(const Vec3& half);
  bool has_particles() const { return particles_.size() > first_; }
  // The live particles are particles_[first_...]: the dead that were the oldest are left behind
  // at the front rather than moving every survivor down, and dropped once they are the most.
  std::vector<Particle> particles_;
  std::size_t first_ = 0;
  Mesh quads_;
  std::size_t quads_count_ = 0;  // particles in quads_'s corner uvs and triangles, which depend on nothing else
  std::uint32_t rng_;
};

class ParticleEmitter : public ParticleEmitterBase {
 public:
  bool emit = true;
  float min_size = 0.1f, max_size = 0.1f;      // metres
  float min_energy = 3, max_energy = 3;        // seconds
  float min_emission = 50, max_emission = 50;  // particles per second
  Vec3 world_velocity{0};
  Vec3 local_velocity{0};                // along the object's axes
  Vec3 rnd_velocity{0};                  // a random part in -x..x on each axis
  float emitter_velocity_scale = 0.05f;  // share of the object's own speed given to new ones
  float angular_velocity = 0, rnd_angular_velocity = 0;
  bool rnd_rotation = false;
  Vec3 ellipsoid{0};      // half sizes of the box new ones start in
  bool one_shot = false;  // the emission comes all at once, once a second's worth
  // The animator part: colour over the life (five keys, as drawn), force, damping, growth.
  bool do_animate_color = false;
  std::array<Color, 5> color_animation{Color::white(), Color::white(), Color::white(), Color::white(), Color::white()};
  Vec3 force{0};              // metres per second squared
  float damping = 1;          // velocity kept per second (1 keeps all)
  float size_grow = 0;        // size gained per second, as a share of the size
  bool autodestruct = false;  // the object is destroyed once it stops emitting and has none left

  // A random number between min_emission and max_emission at once.
  void emit_now();
  void emit_now(int count);

  void update() override;

 protected:
  const std::array<Color, 5>* colour_keys() const override { return do_animate_color ? &color_animation : nullptr; }

 private:
  void emit_one();
  float emission_carry_ = 0;
  bool had_particles_ = false;
  Vec3 last_position_{0};
  bool position_known_ = false;
};

class ParticleSystem : public ParticleEmitterBase {
 public:
  bool play_on_awake = true;
  bool loop = true;
  float duration = 5;  // seconds of one cycle when not looping
  bool emission_enabled = true;
  float emission_rate = 10;  // particles per second
  float start_lifetime = 5;  // seconds
  float start_speed = 5;     // metres per second along the emission direction
  float start_size = 1;      // metres
  Color start_color = Color::white();
  float gravity_modifier = 0;  // times 9.81 m/s^2 down
  float cone_angle = 25;       // degrees from the object's +z

  void play();
  void stop();  // emission stops; live particles run out
  void pause();
  void clear() { clear_particles(); }
  bool is_playing() const { return playing_; }
  bool is_paused() const { return paused_; }
  bool is_alive() const { return playing_ || has_particles(); }
  void emit(int count);

  void start() override;
  void update() override;

 private:
  void emit_one();
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float emission_carry_ = 0;
};

}  // namespace engine
