// The static Physics facade, layer names and the small value types.
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <array>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// Forwards the static queries and settings to the PhysicsWorld of the current engine, looked up
// afresh on each call, so no world pointer is kept between calls. Without a world, queries report
// nothing, setters do nothing and getters fall back to a fixed answer. Layer names live in one
// table for the whole process, not one per world, and the LayerMask helpers read and write it. The
// material and bounds arithmetic needs neither a world nor the table.
PhysicsWorld* current_world() {
  Engine* e = Engine::current_or_null();
  PhysicsWorld* w = e ? e->get_system<PhysicsWorld>() : nullptr;
  if (!w) {
    static bool warned = false;
    if (!warned) {
      log::error("Physics: the current engine has no PhysicsWorld; queries find nothing");
      warned = true;
    }
  }
  return w;
}

// Built on first use, so the defaults are in place before any caller reads a name. Slots given no
// name, such as 3, hold an empty string, which stands for an unnamed layer.
std::array<std::string, 32>& layer_names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

// ---------------------------------------------------------------- values

float PhysicMaterial::combine(float a, CombineMode ma, float b, CombineMode mb) {
  // The larger enumerator wins, so the declared order of CombineMode is a priority and swapping
  // the two materials changes nothing. For 0.4 and 0.8, Multiply gives 0.32 and Average gives 0.6.
  switch (std::max(ma, mb)) {
    case CombineMode::Minimum:
      return std::min(a, b);
    case CombineMode::Multiply:
      return a * b;
    case CombineMode::Maximum:
      return std::max(a, b);
    case CombineMode::Average:
      break;
  }
  return (a + b) * 0.5f;
}

// The faces count as inside, so a box from 0 to 1 contains x = 1. A NaN coordinate fails its
// comparisons and gives false.
bool Bounds::contains(const Vec3& p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// The boxes must overlap on all three axes. Touching is enough: 0 to 1 and 1 to 2 meet.
bool Bounds::intersects(const Bounds& o) const {
  const Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

int LayerMask::name_to_layer(std::string_view name) {
  // Without this an empty name would match the first unnamed slot, which is layer 3 with the
  // defaults.
  if (name.empty()) return -1;
  const auto& n = layer_names();
  // When two layers share a name, the lowest number is returned.
  for (int i = 0; i < 32; ++i)
    if (n[i] == name) return i;
  return -1;
}

std::string LayerMask::layer_to_name(int layer) {
  // An unnamed layer and a number out of range both give an empty string.
  return layer >= 0 && layer < 32 ? layer_names()[layer] : std::string();
}

void LayerMask::set_layer_name(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    log::error("LayerMask.set_layer_name: layer numbers must be 0 to 31");
    return;
  }
  layer_names()[layer] = std::move(name);
}

int LayerMask::get_mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view n : names) {
    const int l = name_to_layer(n);
    // "Default" and "Water" give bits 0 and 4, so 17. Unknown names are skipped, and if none is
    // known the mask is 0.
    if (l >= 0) mask |= 1u << l;
  }
  // With layer 31 in the mask the int is negative; the queries cast it back to unsigned before
  // testing bits.
  return static_cast<int>(mask);
}

// ---------------------------------------------------------------- Physics

Vec3 Physics::gravity() {
  PhysicsWorld* w = current_world();
  return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::set_gravity(const Vec3& g) {
  if (PhysicsWorld* w = current_world()) w->set_gravity(g);
}

void Physics::ignore_layer_collision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = current_world()) w->ignore_layer_collision(a, b, ignore);
}

bool Physics::get_ignore_layer_collision(int a, int b) {
  PhysicsWorld* w = current_world();
  return w && w->get_ignore_layer_collision(a, b);
}

bool Physics::queries_hit_triggers() {
  PhysicsWorld* w = current_world();
  return w && w->queries_hit_triggers();
}

void Physics::set_queries_hit_triggers(bool on) {
  if (PhysicsWorld* w = current_world()) w->set_queries_hit_triggers(on);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float max_distance, int layer_mask,
                      QueryTriggers triggers) {
  PhysicsWorld* w = current_world();
  return w && w->raycast(origin, direction, hit, max_distance, layer_mask, triggers);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float max_distance, int layer_mask,
                      QueryTriggers triggers) {
  // The nullptr in third place selects the overload that takes a hit; leaving it out would make
  // this function call itself.
  return raycast(origin, direction, nullptr, max_distance, layer_mask, triggers);
}

std::vector<RaycastHit> Physics::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                             int layer_mask, QueryTriggers triggers) {
  PhysicsWorld* w = current_world();
  return w ? w->raycast_all(origin, direction, max_distance, layer_mask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float max_distance,
                          int layer_mask, QueryTriggers triggers) {
  PhysicsWorld* w = current_world();
  return w && w->sphere_cast(origin, radius, direction, hit, max_distance, layer_mask, triggers);
}

std::vector<Collider*> Physics::overlap_sphere(const Vec3& center, float radius, int layer_mask,
                                               QueryTriggers triggers) {
  PhysicsWorld* w = current_world();
  return w ? w->overlap_sphere(center, radius, layer_mask, triggers) : std::vector<Collider*>{};
}

bool Physics::linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, int layer_mask, QueryTriggers triggers) {
  // The direction goes on unnormalised, since the world's raycast divides it by its length; len
  // serves as the maximum distance. From the origin to (0, 0, 4) the ray is 4 m long, and a hit
  // halfway reports a distance of 2.
  const Vec3 d = end - start;
  const float len = glm::length(d);
  if (len <= 0.0f) return false;
  return raycast(start, d, hit, len, layer_mask, triggers);
}

void Physics::sync_transforms() {
  if (PhysicsWorld* w = current_world()) w->sync_transforms();
}

}  // namespace engine
