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
#include <cstddef>
#include <cstdint>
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

// The live particles of an emitter, oldest first, each read out whole (a copy).
class ParticleView {
 public:
  struct Columns;
  class Iterator {
   public:
    using value_type = Particle;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const Columns* c, std::size_t i) : c_(c), i_(i) {}
    Particle operator*() const;
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++i_;
      return was;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    const Columns* c_ = nullptr;
    std::size_t i_ = 0;
  };
  explicit ParticleView(const Columns& c) : c_(&c) {}
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  Particle operator[](std::size_t i) const { return *Iterator(c_, i); }
  Iterator begin() const { return {c_, 0}; }
  Iterator end() const { return {c_, size()}; }

 private:
  const Columns* c_;
};

// The particles laid out a column per field, so that each step of the simulation runs down
// whole columns.
struct ParticleView::Columns {
  std::vector<float> px, py, pz, vx, vy, vz, energy, start_energy, size, rotation, spin;
  std::vector<Color> color;
  std::size_t count() const { return energy.size(); }
  void push(const Particle& p);
  void clear();
  // Keeps the rows listed (ascending), in their order.
  void keep(const std::vector<std::uint32_t>& rows);
};

// The simulation and the quads; both forms derive from it.
//
// While nothing looks at the particles only whether any lives decides anything (a one-shot
// burst's next, an autodestruct), and that is the longest life's: each step takes dt off that one
// alone and notes itself (dt, force, damping, growth, how many particles there were). The noted
// steps are run, in the same order and with the same sums, on the lives when the count is asked
// for (or a capped emission needs it) and on the motion when the particles are read or drawn. The
// dead are dropped when the particles are read, or when counted now and then they outnumber the
// living.
class ParticleEmitterBase : public Behaviour {
 public:
  ParticleEmitterBase();
  ~ParticleEmitterBase() override;

  int particle_count() const {
    age();
    return static_cast<int>(live_);
  }
  // The live particles, oldest first.
  ParticleView particles() const {
    settle();
    return ParticleView(columns_);
  }
  void clear_particles();
  int max_particles = 1000;
  bool use_world_space = true;  // particles stay where they were made when the object moves

  // Material of the quads; the engine's particle shader when unset.
  MaterialPtr material;

  // ---- for the render system: quads facing a camera with these axes, in world space.
  const Mesh& build_quads(const Vec3& camera_right, const Vec3& camera_up);
  Aabb world_bounds() const;

 protected:
  // Adds one unless `cap` (see particle_cap) are alive.
  void spawn(const Particle& p, int cap);
  int particle_cap() const;
  // Ages the particles by dt seconds and drops those whose life ran out; their motion by force,
  // damping (velocity kept per second) and growth (share of the size per second) is noted.
  void simulate(float dt, const Vec3& force, float damping, float size_grow);
  // Five colours spread evenly over the life the quads are drawn in, or null for each particle's own.
  virtual const std::array<Color, 5>* colour_keys() const { return nullptr; }
  float rand(float lo, float hi);
  Vec3 rand_in_box(const Vec3& half);
  bool has_particles() const { return longest_ > 0; }

 private:
  // One step's motion, not yet run: it moves the first `upto` particles of the columns.
  struct PendingStep {
    float dt;
    Vec3 force_dt;
    float keep, grow;
    bool accelerates, grows;
    std::size_t upto;
  };
  // Runs the noted motion and drops the dead: the columns then hold exactly the live particles.
  void settle() const;
  // Takes the noted steps' time off the lives not yet aged by them, and counts the living.
  void age() const;
  void run_pending() const;
  void drop_dead() const;

  mutable ParticleView::Columns columns_;  // the live, and the dead not yet dropped, in order of birth
  mutable std::vector<PendingStep> pending_;
  mutable std::vector<std::uint32_t> rows_;  // scratch of drop_dead
  mutable std::size_t live_ = 0;             // the living, once aged
  mutable bool live_known_ = true;           // no step was noted since they were counted
  mutable std::size_t aged_ = 0;             // the noted steps the lives have taken
  float longest_ = 0;                        // the longest life left, aged step by step: > 0 exactly while one lives
  std::size_t drop_check_at_ = 64;           // the rows at which the dead are next counted to be dropped
  bool spins_ = false;                       // some particle in the columns turns
  float keep_damping_ = 1, keep_dt_ = 0, keep_ = 1;  // the last step's damping, dt and velocity kept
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
  // What every particle of one emission shares: the object's frame and its share of velocity.
  struct Birth {
    Mat4 to_world;
    Vec3 base_velocity;  // world_velocity plus local_velocity turned to the world
    Vec3 carried{0};     // the object's own speed's share
    bool carries = false;
    int cap;
  };
  Birth birth() const;
  void emit_one(const Birth& b);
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
  void emit_one(int cap);
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float emission_carry_ = 0;
};

}  // namespace engine
