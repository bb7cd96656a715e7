/*
 * Builds the glass, shards, lamp lenses and effect objects of a crushable car from code. The mesh
 * functions describe their shape as coloured triangles in a local Builder, whose build() turns
 * them into an engine mesh. Sloped panes are laid out in the car's frame and then moved into their
 * own, so the same Slope must serve to make a pane and to place it. The effect functions return
 * inactive objects, to be switched on when needed.
 */
#include "game/crush/car_parts.hpp"

#include <cmath>

#include "engine/audio/source.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/particle_looks.hpp"
#include "game/assets/sounds/sounds.hpp"

namespace game::car_parts {
namespace {

using engine::Color;
namespace math = engine::math;

// Triangles seen from both sides: glass and shards are thin, and are looked at from any side.
struct Builder {
  // Positions, normals and colours run in parallel, one entry per corner. The indices in t count
  // into them.
  std::vector<Vec3> v, n;
  std::vector<Color> c;
  std::vector<int> t;
  // Writes six vertices per triangle: the second copy swaps b and d to turn the winding and
  // negates the normal, so each side is lit by its own normal.
  void tri(Vec3 a, Vec3 b, Vec3 d, Color col) {
    Vec3 f = glm::cross(b - a, d - a);
    const float len = glm::length(f);
    // A triangle with almost no area has no usable normal, and dividing by its length would spoil
    // the mesh.
    if (len < 1e-9f) return;
    f /= len;
    for (int side = 0; side < 2; ++side) {
      const int base = static_cast<int>(v.size());
      const Vec3 normal = side == 0 ? f : -f;
      for (const Vec3& p : {a, side == 0 ? b : d, side == 0 ? d : b}) {
        v.push_back(p);
        n.push_back(normal);
        c.push_back(col);
      }
      t.insert(t.end(), {base, base + 1, base + 2});
    }
  }
  // Corners must follow the outline in order, since the quad is split along the line from a to d.
  void quad(Vec3 a, Vec3 b, Vec3 d, Vec3 e, Color col) {
    tri(a, b, d, col);
    tri(a, d, e, col);
  }
  // Moves the arrays out, so a Builder gives one mesh only. Positions use w = 1 and normals w = 0,
  // which keeps the translation out of the normals.
  engine::MeshPtr build(const char* name, const engine::Mat4& to_local = engine::Mat4(1.0f)) {
    for (Vec3& p : v) p = Vec3(to_local * engine::Vec4(p, 1.0f));
    for (Vec3& q : n) q = glm::normalize(Vec3(to_local * engine::Vec4(q, 0.0f)));
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    m->set_vertices(std::move(v));
    m->set_normals(std::move(n));
    m->set_colors(std::move(c));
    // The count comes from the mesh because v has already been moved from.
    m->set_uv(std::vector<engine::Vec2>(m->vertices().size(), engine::Vec2(0)));
    m->set_triangles(std::move(t));
    m->recalculate_bounds();
    return m;
  }
};

Slope slope_between(float foot_z, float top_z) {
  const float dz = foot_z - top_z, dy = kRoofTop - kHoodTop;
  const float length = std::sqrt(dz * dz + dy * dy);
  // Local +z runs down the windscreen toward its foot, and up the rear window toward its top,
  // so that local +y points out of the glass on both.
  const float pitch = foot_z > 0 ? std::atan2(dy, dz) * math::kRad2Deg : -std::atan2(dy, -dz) * math::kRad2Deg;
  return {{0, (kHoodTop + kRoofTop) * 0.5f, (foot_z + top_z) * 0.5f}, pitch, length};
}

// Scrambles x into a repeatable value from 0 to 1. It keeps no state, so the same seed gives the
// same shards on every run.
float hash01(std::uint32_t x) {
  x = (x ^ 61u) ^ (x >> 16);
  x *= 9u;
  x ^= x >> 4;
  x *= 0x27d4eb2du;
  x ^= x >> 15;
  return static_cast<float>(x & 0xffffu) / 65535.0f;
}

}  // namespace

Slope windscreen_slope() { return slope_between(kWindscreenFoot, kCabinFront); }
Slope rear_window_slope() { return slope_between(kRearWindowFoot, kCabinBack); }

// The sign of foot picks the cabin edge and the name. Pass the Slope that belongs to the same
// foot, or the pane will lie askew in its frame.
engine::MeshPtr sloped_pane(const Slope& s, float foot) {
  const float top = foot > 0 ? kCabinFront : kCabinBack;
  const float w = kGlassHalfWidth;
  Builder b;
  // White vertices leave the tint to the material, the reverse of the lenses and shards, which
  // carry their own colours.
  const Color white = Color::white();
  b.quad({-w, kHoodTop, foot}, {-w, kRoofTop, top}, {w, kRoofTop, top}, {w, kHoodTop, foot}, white);
  // The third corner lies straight below the pane's top edge, so each triangle fills the open
  // wedge beside the slope.
  for (float x : {-w, w}) b.tri({x, kHoodTop, foot}, {x, kRoofTop, top}, {x, kHoodTop, top}, white);
  // The inverse takes car coordinates into the pane's frame. An object placed at s.center with
  // s.pitch puts the glass back where it was drawn.
  const engine::Mat4 frame = math::trs(s.center, math::euler(s.pitch, 0, 0), Vec3(1));
  return b.build(foot > 0 ? "Windscreen" : "Rear Window", glm::inverse(frame));
}

engine::MeshPtr side_pane(int side) {
  Builder b;
  // The extra 0.01 holds the pane just outside the cabin wall, at x = 0.81 or -0.81, so the two
  // faces don't share a plane and flicker.
  const float hz = 0.95f, hy = 0.21f, x = static_cast<float>(side) * (kCabinHalfWidth + 0.01f);
  b.quad({x, -hy, -hz}, {x, hy, -hz}, {x, hy, hz}, {x, -hy, hz}, Color::white());
  return b.build("Side Window");
}

// Lays a grid of 5 by 4 cells over the pane and puts one irregular triangle in each, 20 shards in
// all.
engine::MeshPtr shards(float w, float h, bool facing_x, std::uint32_t seed) {
  Builder b;
  const Color pale(0.78f, 0.86f, 0.92f);
  const int nx = 5, nz = 4;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      const std::uint32_t k = seed * 131u + static_cast<std::uint32_t>(i * 17 + j * 5);
      // Cell centres as fractions of the pane, measured from its middle: the five columns sit at
      // -0.4, -0.2, 0, 0.2 and 0.4.
      const float cx = (static_cast<float>(i) + 0.5f) / nx - 0.5f, cz = (static_cast<float>(j) + 0.5f) / nz - 0.5f;
      // A shard reaches 0.35 to 0.65 of a cell from its centre, so neighbours may overlap and
      // outer ones may pass the pane's edge slightly.
      const float s = 0.35f + 0.3f * hash01(k);
      auto at = [&](float du, float dv) {
        const float u = (cx + du * s / nx) * w, q = (cz + dv * s / nz) * h;
        // The 0.012 lifts the shards off the pane's plane along its facing axis.
        return facing_x ? Vec3(0.012f, q, u) : Vec3(u, 0.012f, q);
      };
      b.tri(at(-1 + hash01(k + 1), -1), at(1, -1 + hash01(k + 2)), at(hash01(k + 3) - 0.5f, 1), pale);
    }
  return b.build("Shards");
}

engine::MeshPtr lens(float w, float h, bool front, bool broken) {
  Builder b;
  const float z = front ? 0.02f : -0.02f;
  const Color lit = front ? Color(1.0f, 0.97f, 0.8f) : Color(0.9f, 0.05f, 0.05f);
  const Color c = broken ? Color(0.12f, 0.12f, 0.13f) : lit;
  b.quad({-w / 2, -h / 2, z}, {-w / 2, h / 2, z}, {w / 2, h / 2, z}, {w / 2, -h / 2, z}, c);
  if (broken) {
    // A few bright splinters left in the dark socket.
    b.tri({-w / 2, -h / 2, z * 1.5f}, {-w / 4, h / 3, z * 1.5f}, {-w / 8, -h / 2, z * 1.5f}, lit);
    b.tri({w / 2, h / 2, z * 1.5f}, {w / 5, -h / 4, z * 1.5f}, {w / 2, -h / 6, z * 1.5f}, lit);
  }
  return b.build(broken ? "Broken Lens" : "Lens");
}

engine::MaterialPtr glass_material() {
  // Made on the first call and shared by every caller after it, so a change to this material shows
  // on all glass that uses it.
  static const engine::MaterialPtr m = assets::lit_material(Color(0.2f, 0.27f, 0.36f));
  return m;
}

engine::MaterialPtr shard_material() {
  static const engine::MaterialPtr m = assets::lit_material(Color::white());
  return m;
}

engine::MaterialPtr lamp_material() {
  static const engine::MaterialPtr m = assets::lit_material(Color::white());
  return m;
}

engine::GameObject* make_dust(engine::Engine& engine, engine::Transform* parent) {
  engine::GameObject* dust = engine.create_object("Dust");
  dust->transform().set_parent(parent, false);
  dust->transform().set_local_position({0, 0.3f, 0});
  assets::add_emitter(*dust, {.shader = "Particles/Alpha Blended",
                              .emission = {40, 40},
                              .size = {0.6f, 1.3f},
                              .energy = {0.8f, 1.6f},
                              .ellipsoid = {1.0f, 0.2f, 2.0f},
                              .world_velocity = {0, 0.8f, 0},
                              .rnd_velocity = {2.0f, 1.0f, 2.0f},
                              .size_grow = 0.9f,
                              .damping = 0.5f,
                              .one_shot = true,
                              .colors = {Color(0.85f, 0.75f, 0.56f, 0.0f), Color(0.85f, 0.75f, 0.56f, 0.6f),
                                         Color(0.82f, 0.72f, 0.55f, 0.45f), Color(0.8f, 0.72f, 0.58f, 0.2f),
                                         Color(0.8f, 0.72f, 0.6f, 0.0f)}});
  // Hidden until someone activates it, as CarDamage2::Damage() does with its Dust on the paying
  // hit.
  dust->set_active(false);
  return dust;
}

engine::GameObject* make_explosion(engine::Engine& engine, engine::Transform* parent) {
  engine::GameObject* boom = engine.create_object("Explosion");
  boom->transform().set_parent(parent, false);
  boom->transform().set_local_position({0, 1.0f, 0});
  assets::add_emitter(
      *boom, {.shader = "Particles/Additive",
              .emission = {45, 60},
              .size = {0.7f, 1.6f},
              .energy = {0.4f, 0.9f},
              .ellipsoid = {0.8f, 0.3f, 1.6f},
              .world_velocity = {0, 2.5f, 0},
              .rnd_velocity = {1.0f, 1.0f, 1.0f},
              .size_grow = 0.6f,
              .colors = {Color(1.0f, 0.9f, 0.5f, 1.0f), Color(1.0f, 0.6f, 0.15f, 0.9f), Color(0.9f, 0.3f, 0.05f, 0.6f),
                         Color(0.5f, 0.15f, 0.05f, 0.3f), Color(0.2f, 0.1f, 0.05f, 0.0f)}});

  engine::GameObject* smoke = engine.create_object("Smoke");
  // As a child of the explosion, the smoke appears and disappears with it, and one set_active()
  // call is enough.
  smoke->transform().set_parent(&boom->transform(), false);
  smoke->transform().set_local_position({0, 0.8f, 0});
  assets::add_emitter(*smoke, {.shader = "Particles/Alpha Blended",
                               .emission = {12, 18},
                               .size = {1.0f, 2.0f},
                               .energy = {1.5f, 3.0f},
                               .ellipsoid = {0.6f, 0.2f, 1.2f},
                               .world_velocity = {0, 2.0f, 0},
                               .rnd_velocity = {0.6f, 0.4f, 0.6f},
                               .size_grow = 0.8f,
                               .colors = {Color(0.2f, 0.2f, 0.2f, 0.0f), Color(0.18f, 0.18f, 0.18f, 0.6f),
                                          Color(0.22f, 0.22f, 0.22f, 0.45f), Color(0.3f, 0.3f, 0.3f, 0.25f),
                                          Color(0.35f, 0.35f, 0.35f, 0.0f)}});

  auto* sound = boom->add_component<engine::AudioSource>();
  sound->set_clip(sounds::car_explode());
  sound->play_on_awake = true;  // heard when the explosion is switched on
  // Has to start inactive: CarDamage2::Explode() returns early when its explosion is already
  // active.
  boom->set_active(false);
  return boom;
}

}  // namespace game::car_parts
