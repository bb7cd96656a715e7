// Value types shared by the physics components and queries: force modes, materials, layers,
// bounds, ray hits and the contact report handed to Behaviour::on_collision_*.
//
// Pointers inside a RaycastHit or a Collision are valid during the call that produced them; a
// component that keeps one beyond that keeps a Ref<T> instead.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How add_force and add_torque read their argument.
enum class ForceMode {
  Force,           // newtons (newton-metres for torque), spread over the next step
  Acceleration,    // m/s^2 (rad/s^2), the same for any mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s (rad/s), at once, the same for any mass
};

// Whether a query reports trigger colliders. UseGlobal follows Physics::queries_hit_triggers().
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// How two materials' values are merged at a contact. When the two colliders ask for different
// modes the later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class CombineMode { Average, Minimum, Multiply, Maximum };

// Surface values of a collider. Shared between colliders through std::shared_ptr; edits take
// effect on the next new contact.
struct PhysicMaterial {
  std::string name;
  float dynamic_friction = 0.6f;  // Coulomb coefficient while sliding (the one contacts use)
  float static_friction = 0.6f;   // kept for the game's settings; contacts use dynamic_friction
  float bounciness = 0.0f;        // restitution 0..1
  CombineMode friction_combine = CombineMode::Average;
  CombineMode bounce_combine = CombineMode::Average;

  static float combine(float a, CombineMode ma, float b, CombineMode mb);
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half the size, metres

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec3& p) const;
  bool intersects(const Bounds& o) const;
};

// Physics layers 0..31: names are project-wide (set once at start-up by the game); which layers
// collide is the physics world's matrix (Physics::ignore_layer_collision).
class LayerMask {
 public:
  // -1 for a name no layer carries.
  static int name_to_layer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string layer_to_name(int layer);
  static void set_layer_name(int layer, std::string name);
  // The bits of the named layers; unknown names add nothing.
  static int get_mask(std::initializer_list<std::string_view> names);
};

struct RaycastHit {
  Vec3 point{0};       // world, metres
  Vec3 normal{0};      // unit, the surface normal facing the ray
  float distance = 0;  // metres from the origin along the ray (the centre's travel for sphere casts)
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body; null for a static collider
  GameObject* game_object = nullptr;
  Transform* transform = nullptr;
  bool is_trigger = false;
  const PhysicMaterial* material = nullptr;  // the collider's shared material; null when it has none
};

struct ContactPoint {
  Vec3 point{0};         // world, metres: midway between the two surfaces
  Vec3 normal{0};        // unit, from the other collider toward this one
  float separation = 0;  // metres, negative while the shapes overlap
  Collider* this_collider = nullptr;
  Collider* other_collider = nullptr;
};

// One touching pair seen from one side; the fields name what was touched. For a collider on a
// child of a body, `collider` is that child's collider while `game_object`, `transform` and
// `layer` are the body's object (the car, not its bumper).
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null when the other collider is static
  GameObject* game_object = nullptr;
  Transform* transform = nullptr;
  int layer = 0;
  // m/s: the other's velocity minus this one's at the first contact point, taken before the
  // solver ran, so an impact reports its approach speed rather than the velocity after it.
  Vec3 relative_velocity{0};
  // N s: what the solver applied to this side during the step (normal and friction parts).
  Vec3 impulse{0};
  std::vector<ContactPoint> contacts;
};

// Vertices and triangles of a mesh collider (three indices per triangle).
struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;
};

}  // namespace engine
