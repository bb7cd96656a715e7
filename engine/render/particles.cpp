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

// ---- the columns

Particle ParticleView::Iterator::operator*() const {
  const Columns& c = *c_;
  Particle p;
  p.position = {c.px[i_], c.py[i_], c.pz[i_]};
  p.velocity = {c.vx[i_], c.vy[i_], c.vz[i_]};
  p.energy = c.energy[i_];
  p.start_energy = c.start_energy[i_];
  p.size = c.size[i_];
  p.rotation = c.rotation[i_];
  p.angular_velocity = c.spin[i_];
  p.color = c.color[i_];
  return p;
}

std::size_t ParticleView::size() const { return c_->count(); }

void ParticleView::Columns::push(const Particle& p) {
  px.push_back(p.position.x);
  py.push_back(p.position.y);
  pz.push_back(p.position.z);
  vx.push_back(p.velocity.x);
  vy.push_back(p.velocity.y);
  vz.push_back(p.velocity.z);
  energy.push_back(p.energy);
  start_energy.push_back(p.start_energy);
  // A size below 0 is drawn as none (the growth step keeps sizes at 0 or more, and one that does
  // not grow never passes through it).
  size.push_back(p.size < 0 ? 0.0f : p.size);
  rotation.push_back(p.rotation);
  spin.push_back(p.angular_velocity);
  color.push_back(p.color);
}

void ParticleView::Columns::clear() {
  for (auto* c : {&px, &py, &pz, &vx, &vy, &vz, &energy, &start_energy, &size, &rotation, &spin}) c->clear();
  color.clear();
}

namespace {

template <class T>
void keep_rows(std::vector<T>& column, const std::vector<std::uint32_t>& rows) {
  T* c = column.data();
  for (std::size_t k = 0; k < rows.size(); ++k) c[k] = c[rows[k]];
  column.resize(rows.size());
}

}  // namespace

void ParticleView::Columns::keep(const std::vector<std::uint32_t>& rows) {
  for (auto* c : {&px, &py, &pz, &vx, &vy, &vz, &energy, &start_energy, &size, &rotation, &spin}) keep_rows(*c, rows);
  keep_rows(color, rows);
}

// ---- the simulation

namespace {
constexpr std::size_t kMostPendingSteps = 240;
}  // namespace

int ParticleEmitterBase::particle_cap() const { return std::min(max_particles, QualitySettings::max_particles()); }

void ParticleEmitterBase::spawn(const Particle& p, int cap) {
  // Fewer rows than the cap hold fewer living: no count needed.
  if (cap <= 0 || (columns_.count() >= static_cast<std::size_t>(cap) && particle_count() >= cap)) return;
  columns_.push(p);
  if (live_known_) ++live_;
  if (p.energy > longest_) longest_ = p.energy;
  if (p.angular_velocity != 0) spins_ = true;
}

void ParticleEmitterBase::clear_particles() {
  columns_.clear();
  pending_.clear();
  live_ = 0;
  live_known_ = true;
  aged_ = 0;
  longest_ = 0;
  drop_check_at_ = 64;
  spins_ = false;
}

void ParticleEmitterBase::simulate(float dt, const Vec3& force, float damping, float size_grow) {
  if (dt <= 0 || !has_particles()) return;
  // The velocity kept over dt: the same damping and dt as the last step's give the same number.
  if (damping != keep_damping_ || dt != keep_dt_) {
    keep_damping_ = damping;
    keep_dt_ = dt;
    keep_ = damping >= 1 ? 1.0f : std::pow(std::max(damping, 0.0f), dt);
  }
  const float keep = keep_;
  const Vec3 force_dt = force * dt;
  const float grow = 1 + size_grow * dt;
  // Taking dt off a longer life never leaves less than off a shorter one, so the longest stays
  // the longest, and all are gone exactly when it is.
  longest_ -= dt;
  if (longest_ <= 0) {
    clear_particles();
    return;
  }
  const std::size_t n = columns_.count();
  pending_.push_back({dt, force_dt, keep, grow, force_dt != Vec3(0) || keep != 1, grow != 1, n});
  live_known_ = false;
  // Long lives never read would note steps without end: past a few seconds' worth they are run.
  if (pending_.size() >= kMostPendingSteps) {
    age();
    run_pending();
  }
  if (n >= drop_check_at_) {
    age();
    if (n - live_ > live_) drop_dead();
    drop_check_at_ = std::max<std::size_t>(64, 2 * columns_.count());
  }
}

// The lives, a noted step at a time over the particles it ages; the dead's go on below 0 until
// they are dropped.
void ParticleEmitterBase::age() const {
  if (live_known_ && aged_ == pending_.size()) return;
  float* e = columns_.energy.data();
  for (; aged_ < pending_.size(); ++aged_) {
    const std::size_t m = pending_[aged_].upto;
    const float dt = pending_[aged_].dt;
    for (std::size_t i = 0; i < m; ++i) e[i] -= dt;
  }
  if (!live_known_) {
    const std::size_t n = columns_.count();
    std::uint32_t alive = 0;
    for (std::size_t i = 0; i < n; ++i) alive += e[i] > 0 ? 1u : 0u;
    live_ = alive;
    live_known_ = true;
  }
}

// Each noted step over the particles it moves, a column at a time: with no force and no damping
// the velocity stays, with no growth the size stays, and nothing turns unless one spins. Each
// particle takes its steps in their order with the sums it always took, so it ends exactly where
// stepping it frame by frame put it.
void ParticleEmitterBase::run_pending() const {
  ParticleView::Columns& c = columns_;
  float *px = c.px.data(), *py = c.py.data(), *pz = c.pz.data();
  float *vx = c.vx.data(), *vy = c.vy.data(), *vz = c.vz.data();
  float *size = c.size.data(), *rotation = c.rotation.data();
  const float* spin = c.spin.data();
  for (const PendingStep& s : pending_) {
    const std::size_t m = s.upto;
    const float dt = s.dt;
    if (s.accelerates) {
      const float fx = s.force_dt.x, fy = s.force_dt.y, fz = s.force_dt.z, keep = s.keep;
      for (std::size_t i = 0; i < m; ++i) vx[i] = (vx[i] + fx) * keep;
      for (std::size_t i = 0; i < m; ++i) vy[i] = (vy[i] + fy) * keep;
      for (std::size_t i = 0; i < m; ++i) vz[i] = (vz[i] + fz) * keep;
    }
    for (std::size_t i = 0; i < m; ++i) px[i] += vx[i] * dt;
    for (std::size_t i = 0; i < m; ++i) py[i] += vy[i] * dt;
    for (std::size_t i = 0; i < m; ++i) pz[i] += vz[i] * dt;
    if (spins_)
      for (std::size_t i = 0; i < m; ++i) rotation[i] += spin[i] * dt;
    if (s.grows) {
      const float grow = s.grow;
      for (std::size_t i = 0; i < m; ++i) size[i] = std::max(0.0f, size[i] * grow);
    }
  }
  pending_.clear();
  aged_ = 0;
}

// The live keep their order (the lives are aged). A noted step moved the first `upto` particles: it now moves those
// of them still alive, which are again the first ones.
void ParticleEmitterBase::drop_dead() const {
  const std::size_t n = columns_.count();
  const float* e = columns_.energy.data();
  rows_.clear();
  std::size_t step = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (; step < pending_.size() && pending_[step].upto <= i; ++step) pending_[step].upto = rows_.size();
    if (e[i] > 0) rows_.push_back(static_cast<std::uint32_t>(i));
  }
  for (; step < pending_.size(); ++step) pending_[step].upto = rows_.size();
  columns_.keep(rows_);
  // Steps that move none of the living are done with.
  std::size_t done = 0;
  while (done < pending_.size() && pending_[done].upto == 0) ++done;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
  aged_ -= std::min(aged_, done);
}

void ParticleEmitterBase::settle() const {
  age();
  if (!pending_.empty()) run_pending();
  if (columns_.count() != live_) drop_dead();
}

const Mesh& ParticleEmitterBase::build_quads(const Vec3& right, const Vec3& up) {
  settle();
  const std::size_t n = columns_.count();
  const ParticleView::Columns& pc = columns_;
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
  for (std::size_t i = 0; i < n; ++i) {
    Color colour = pc.color[i];
    if (keys) {
      const float life = pc.start_energy[i] > 0 ? 1 - pc.energy[i] / pc.start_energy[i] : 1;
      const float k = math::clamp01(life) * 4;
      const int key = std::min(3, static_cast<int>(k));
      const float t = k - static_cast<float>(key);  // 0..1 already
      const Color& a = (*keys)[static_cast<std::size_t>(key)];
      const Color& d = span[static_cast<std::size_t>(key)];
      colour = {a.r + d.r * t, a.g + d.g * t, a.b + d.b * t, a.a + d.a * t};
    }
    const Vec3 position(pc.px[i], pc.py[i], pc.pz[i]);
    const Vec3 centre = use_world_space ? position : Vec3(to_world * Vec4(position, 1.0f));
    const float h = pc.size[i] * 0.5f;
    Vec3 r = right * h, u = up * h;
    if (pc.rotation[i] != 0) {
      const float a = pc.rotation[i] * math::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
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
  settle();
  const ParticleView::Columns& pc = columns_;
  const Mat4 to_world = use_world_space ? Mat4(1.0f) : transform().local_to_world();
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (std::size_t i = 0; i < pc.count(); ++i) {
    const Vec3 position(pc.px[i], pc.py[i], pc.pz[i]);
    const Vec3 c = use_world_space ? position : Vec3(to_world * Vec4(position, 1.0f));
    lo = glm::min(lo, c - Vec3(pc.size[i]));
    hi = glm::max(hi, c + Vec3(pc.size[i]));
  }
  return Aabb::from_min_max(lo, hi);
}

// ---- legacy emitter

ParticleEmitter::Birth ParticleEmitter::birth() const {
  const Transform& t = transform();
  Birth b{t.local_to_world(), world_velocity + t.transform_direction(local_velocity), Vec3(0), false, particle_cap()};
  if (position_known_ && Time::delta_time() > 0) {
    b.carried = (t.position() - last_position_) / Time::delta_time() * emitter_velocity_scale;
    b.carries = true;
  }
  return b;
}

// The random draws in their order: the start in the box, the random velocity, the life, the
// size, the spin and, when asked for, the turn.
void ParticleEmitter::emit_one(const Birth& b) {
  Particle p;
  const Vec3 offset = rand_in_box(ellipsoid);
  Vec3 vel = b.base_velocity + rand_in_box(rnd_velocity);
  if (b.carries) vel += b.carried;
  if (use_world_space) {
    p.position = Vec3(b.to_world * Vec4(offset, 1.0f));
    p.velocity = vel;
  } else {
    p.position = offset;
    p.velocity = transform().inverse_transform_direction(vel);
  }
  p.start_energy = p.energy = std::max(0.001f, rand(min_energy, max_energy));
  p.size = rand(min_size, max_size);
  p.angular_velocity = angular_velocity + rand(-rnd_angular_velocity, rnd_angular_velocity);
  p.rotation = rnd_rotation ? rand(0, 360) : 0;
  p.color = do_animate_color ? color_animation[0] : Color::white();
  spawn(p, b.cap);
}

void ParticleEmitter::emit_now() {
  emit_now(
      static_cast<int>(std::lround(rand(std::min(min_emission, max_emission), std::max(min_emission, max_emission)))));
}

void ParticleEmitter::emit_now(int count) {
  if (count <= 0) return;
  const Birth b = birth();
  for (int i = 0; i < count; ++i) emit_one(b);
  had_particles_ = true;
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

void ParticleSystem::emit_one(int cap) {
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
  spawn(p, cap);
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  const int cap = particle_cap();
  for (int i = 0; i < count; ++i) emit_one(cap);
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
