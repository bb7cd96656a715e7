#include "engine/render/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/render/detail/registry.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {

// ---- base

// The seed is one draw of the seeded generator, so a seeded run makes the same emitters with the
// same seeds; xorshift32 must never start at 0.
ParticleEmitterBase::ParticleEmitterBase() : rng_(random::next_u32() | 1u) {
  detail::Registry<ParticleEmitterBase>::add(this);
  quads_.name = "particles";
  quads_.mark_dynamic();
}

ParticleEmitterBase::~ParticleEmitterBase() { detail::Registry<ParticleEmitterBase>::remove(this); }

float ParticleEmitterBase::rand(float lo, float hi) {
  // xorshift32: cheap, and apart from the game's generator.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  const float u = static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * u;
}

Vec3 ParticleEmitterBase::rand_in_box(const Vec3& half) {
  return {rand(-half.x, half.x), rand(-half.y, half.y), rand(-half.z, half.z)};
}

void ParticleEmitterBase::spawn(const Particle& p) {
  const int cap = std::min(max_particles, QualitySettings::max_particles());
  if (particle_count() >= cap) return;
  particles_.push_back(p);
  // A size below 0 is drawn as none (the simulation's growth step keeps sizes at 0 or more, and
  // one that does not grow never passes through it).
  if (particles_.back().size < 0) particles_.back().size = 0;
}

namespace {

// One pass over the particles with the steps the emitter's settings leave as they are taken out
// at compile time: with no force and no damping the velocity stays, with no growth the size
// stays (sizes are never below 0, see spawn), and a particle that does not spin keeps its turn.
// Each step left in is the same sum as before, so the particles move exactly as they did.
template <bool kAccelerates, bool kGrows>
std::size_t step_particles(std::vector<Particle>& particles, std::size_t& first, float dt, const Vec3& force_dt,
                           float keep, float grow) {
  // Survivors are moved down over the dead in the same pass, keeping their order; the dead before
  // the first survivor (the oldest, as they mostly die in the order they were born) are left
  // where they are, behind `first`.
  std::size_t alive = first;
  const std::size_t n = particles.size();
  Particle* ps = particles.data();
  for (std::size_t i = first; i < n; ++i) {
    Particle& p = ps[i];
    p.energy -= dt;
    if (p.energy <= 0) {
      if (alive == first) first = alive = i + 1;
      continue;
    }
    if constexpr (kAccelerates) p.velocity = (p.velocity + force_dt) * keep;
    p.position += p.velocity * dt;
    if (p.angular_velocity != 0) p.rotation += p.angular_velocity * dt;
    if constexpr (kGrows) p.size = std::max(0.0f, p.size * grow);
    if (alive != i) ps[alive] = p;
    ++alive;
  }
  return alive;
}

}  // namespace

void ParticleEmitterBase::simulate(float dt, const Vec3& force, float damping, float size_grow) {
  if (dt <= 0 || !has_particles()) return;
  const float keep = damping >= 1 ? 1.0f : std::pow(std::max(damping, 0.0f), dt);
  const Vec3 force_dt = force * dt;
  const float grow = 1 + size_grow * dt;
  const bool accelerates = force_dt != Vec3(0) || keep != 1;
  const bool grows = grow != 1;
  std::size_t alive;
  if (accelerates)
    alive = grows ? step_particles<true, true>(particles_, first_, dt, force_dt, keep, grow)
                  : step_particles<true, false>(particles_, first_, dt, force_dt, keep, grow);
  else
    alive = grows ? step_particles<false, true>(particles_, first_, dt, force_dt, keep, grow)
                  : step_particles<false, false>(particles_, first_, dt, force_dt, keep, grow);
  particles_.resize(alive);
  // The dead left at the front go once they outnumber the live: one move of the live to the
  // front, so each particle is moved a few times over its life at most.
  if (first_ == particles_.size()) {
    clear_particles();
  } else if (first_ > 0 && first_ >= particles_.size() - first_) {
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
}

const Mesh& ParticleEmitterBase::build_quads(const Vec3& right, const Vec3& up) {
  const std::size_t n = static_cast<std::size_t>(particle_count());
  std::vector<Vec3> v;
  std::vector<Color> c;
  v.reserve(n * 4);
  c.reserve(n * 4);
  const Mat4 to_world = use_world_space ? Mat4(1.0f) : transform().local_to_world();
  // Colour over the life: the four spans between the keys taken once, so a particle's colour is
  // its key plus the span times the share passed (Color::lerp's own sum, without a call).
  const std::array<Color, 5>* keys = colour_keys();
  std::array<Color, 4> span{};
  if (keys)
    for (std::size_t i = 0; i < 4; ++i) {
      const Color &a = (*keys)[i], &b = (*keys)[i + 1];
      span[i] = {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
    }
  for (const Particle& p : particles()) {
    Color colour = p.color;
    if (keys) {
      const float life = p.start_energy > 0 ? 1 - p.energy / p.start_energy : 1;
      const float k = math::clamp01(life) * 4;
      const int key = std::min(3, static_cast<int>(k));
      const float t = k - static_cast<float>(key);  // 0..1 already
      const Color& a = (*keys)[static_cast<std::size_t>(key)];
      const Color& d = span[static_cast<std::size_t>(key)];
      colour = {a.r + d.r * t, a.g + d.g * t, a.b + d.b * t, a.a + d.a * t};
    }
    const Vec3 centre = use_world_space ? p.position : Vec3(to_world * Vec4(p.position, 1.0f));
    const float h = p.size * 0.5f;
    Vec3 r = right * h, u = up * h;
    if (p.rotation != 0) {
      const float a = p.rotation * math::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
      const Vec3 r2 = r * cs + u * sn, u2 = u * cs - r * sn;
      r = r2;
      u = u2;
    }
    v.push_back(centre - r - u);
    v.push_back(centre - r + u);
    v.push_back(centre + r + u);
    v.push_back(centre + r - u);
    c.insert(c.end(), 4, colour);
  }
  // The corners' uvs and the triangles depend on the count alone: made again only when it changes.
  if (n != quads_count_ || quads_.vertex_count() != static_cast<int>(n * 4)) {
    std::vector<Vec2> uv;
    std::vector<int> tris;
    uv.reserve(n * 4);
    tris.reserve(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
      const int base = static_cast<int>(i * 4);
      uv.insert(uv.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    quads_.set_vertices(std::move(v));
    quads_.set_uv(std::move(uv));
    quads_.set_triangles(std::move(tris));
    quads_count_ = n;
  } else {
    quads_.set_vertices(std::move(v));
  }
  quads_.set_colors(std::move(c));
  quads_.recalculate_bounds();
  return quads_;
}

Aabb ParticleEmitterBase::world_bounds() const {
  if (!has_particles()) return {transform().position(), Vec3(0)};
  const Mat4 to_world = use_world_space ? Mat4(1.0f) : transform().local_to_world();
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (const Particle& p : particles()) {
    const Vec3 c = use_world_space ? p.position : Vec3(to_world * Vec4(p.position, 1.0f));
    lo = glm::min(lo, c - Vec3(p.size));
    hi = glm::max(hi, c + Vec3(p.size));
  }
  return Aabb::from_min_max(lo, hi);
}

// ---- legacy emitter

void ParticleEmitter::emit_one() {
  Particle p;
  const Transform& t = transform();
  const Vec3 offset = rand_in_box(ellipsoid);
  Vec3 vel = world_velocity + t.transform_direction(local_velocity) + rand_in_box(rnd_velocity);
  if (position_known_ && Time::delta_time() > 0)
    vel += (t.position() - last_position_) / Time::delta_time() * emitter_velocity_scale;
  if (use_world_space) {
    p.position = t.transform_point(offset);
    p.velocity = vel;
  } else {
    p.position = offset;
    p.velocity = t.inverse_transform_direction(vel);
  }
  p.start_energy = p.energy = std::max(0.001f, rand(min_energy, max_energy));
  p.size = rand(min_size, max_size);
  p.angular_velocity = angular_velocity + rand(-rnd_angular_velocity, rnd_angular_velocity);
  p.rotation = rnd_rotation ? rand(0, 360) : 0;
  p.color = do_animate_color ? color_animation[0] : Color::white();
  spawn(p);
}

void ParticleEmitter::emit_now() {
  emit_now(
      static_cast<int>(std::lround(rand(std::min(min_emission, max_emission), std::max(min_emission, max_emission)))));
}

void ParticleEmitter::emit_now(int count) {
  for (int i = 0; i < count; ++i) emit_one();
  if (count > 0) had_particles_ = true;
}

void ParticleEmitter::update() {
  const float dt = Time::delta_time();
  simulate(dt, force, damping, size_grow);
  if (emit && dt > 0) {
    const float rate = rand(std::min(min_emission, max_emission), std::max(min_emission, max_emission));
    if (one_shot) {
      if (!has_particles()) emit_now(static_cast<int>(std::lround(rate)));
    } else {
      emission_carry_ += rate * dt;
      const int n = static_cast<int>(emission_carry_);
      emission_carry_ -= static_cast<float>(n);
      emit_now(n);
    }
  }
  last_position_ = transform().position();
  position_known_ = true;
  if (has_particles()) had_particles_ = true;
  if (autodestruct && !emit && had_particles_ && !has_particles()) engine().destroy(&game_object());
}

// ---- particle system

void ParticleSystem::start() {
  if (play_on_awake) play();
}

void ParticleSystem::play() {
  if (!playing_) time_ = 0;
  playing_ = true;
  paused_ = false;
}

void ParticleSystem::stop() {
  playing_ = false;
  paused_ = false;
  emission_carry_ = 0;
}

void ParticleSystem::pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::emit_one() {
  const Transform& t = transform();
  // A direction within the cone around +z, spread evenly over the cap's solid angle.
  const float cos_max = std::cos(math::clamp(cone_angle, 0.0f, 180.0f) * math::kDeg2Rad);
  const float z = rand(cos_max, 1.0f);
  const float phi = rand(0, 2 * math::kPi);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  const Vec3 local_dir{r * std::cos(phi), r * std::sin(phi), z};
  Particle p;
  if (use_world_space) {
    p.position = t.position();
    p.velocity = t.transform_direction(local_dir) * start_speed;
  } else {
    p.position = Vec3(0);
    p.velocity = local_dir * start_speed;
  }
  p.start_energy = p.energy = std::max(0.001f, start_lifetime);
  p.size = start_size;
  p.color = start_color;
  spawn(p);
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) emit_one();
}

void ParticleSystem::update() {
  if (paused_) return;
  const float dt = Time::delta_time();
  Vec3 g = Vec3(0, -9.81f, 0) * gravity_modifier;
  if (!use_world_space) g = transform().inverse_transform_direction(g);
  simulate(dt, g, 1, 0);
  if (!playing_ || dt <= 0) return;
  time_ += dt;
  if (!loop && time_ > duration) {
    playing_ = false;
    return;
  }
  if (emission_enabled && emission_rate > 0) {
    emission_carry_ += emission_rate * dt;
    const int n = static_cast<int>(emission_carry_);
    emission_carry_ -= static_cast<float>(n);
    emit(n);
  }
}

}  // namespace engine
