// Inside of PhysicsWorld: the Bullet objects and the records that tie them to components.
// Only the physics module's .cpp files include this (it pulls in Bullet).
//
// Every Bullet collision object's user pointer leads to an ObjectTag: a BodyRec for a body's
// object, a ColliderRec for a static collider or a trigger (triggers always get an object of
// their own, following their body if they have one). Every shape's user pointer leads to its
// ColliderRec, which is how compound children, contact points and query hits find their
// collider.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/lean_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/physics/world.hpp"

namespace engine {

namespace physics_detail {

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform to_bt(const Vec3& p, const Quat& q) { return btTransform(to_bt(q), to_bt(p)); }

// Bullet's collision-filter groups. Pairs (PairFilter) and queries filter on the records
// instead; the groups only keep triggers apart for anything that looks at Bullet directly.
inline constexpr int kSolidGroup = 1;
inline constexpr int kTriggerGroup = 1 << 6;
// A collision pair counts as touching within this gap, so a resting contact that hovers at the
// solver's tolerance does not flicker between exit and enter. Metres.
inline constexpr float kContactOffset = 0.01f;

struct BodyRec;

// A triangle surface built once for every collider that shows the same CollisionMesh at the same
// scale (the parked cars of one kind): the scaled vertices, the index triples and Bullet's BVH.
// Each collider wraps it in a shape of its own (a btScaledBvhTriangleMeshShape at scale 1, which
// passes the triangles on untouched), so every shape's user pointer still names one collider.
struct TriangleSurface {
  std::shared_ptr<const CollisionMesh> mesh;  // held: while this lives, no other mesh has its address
  Vec3 scale{1};
  std::size_t dropped = 0;  // triangles left out for indices outside the vertex list
  bool ragged = false;      // the index count is no multiple of three
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> iface;
  std::unique_ptr<btOptimizedBvh> tree;  // set when copied from a surface of the same triangles
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct ObjectTag {
  enum class Kind { Body, Collider };
  explicit ObjectTag(Kind k) : kind(k) {}
  Kind kind;
};

struct ColliderRec : ObjectTag {
  ColliderRec() : ObjectTag(Kind::Collider) {}
  Collider* collider = nullptr;
  GameObject* game_object = nullptr;  // the collider's, kept so the per-step look skips a read
  WheelCollider* wheel = nullptr;     // set for wheels, which have no Bullet shape
  std::uint32_t id = 0;
  ColliderShape desc;
  BodyRec* body = nullptr;  // the body it moves with; null when static
  // A triangle surface's shared part; declared before `shape`, which wraps it and so goes first.
  std::shared_ptr<TriangleSurface> surface;
  bool fresh_surface = false;  // the mesh was set again: build its surface anew from its contents
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;       // static colliders and triggers
  int child_index = -1;                            // in the body's compound
  btTransform local = btTransform::getIdentity();  // relative to the body's centre-of-mass frame
  // The pose this record was built from: world pose for static colliders, pose relative to the
  // body's object for colliders below a body; scale always the lossy scale.
  Vec3 seen_pos{0};
  Quat seen_rot{1, 0, 0, 0};
  Vec3 seen_scale{1};
  // Transform::change_stamp() when a static collider last read its transform's world pose.
  std::uint64_t seen_stamp = 0;
  // A static collider watches its transform (Transform::watch) while it is in the world's list
  // of statics; `moved` while it waits in the world's list of statics to look at, in the order of
  // `static_order` (its place in the list of statics).
  bool watching = false;
  bool moved = false;
  std::uint64_t static_order = 0;
  int layer = 0;
  bool trigger = false;
  bool on_body_object = false;
  float volume = 0;        // m^3, weights the automatic centre of mass
  Vec3 center_in_body{0};  // the shape's centre in the body object's unscaled frame
  Quat rotation_in_body{1, 0, 0, 0};
  const PhysicMaterial* material = nullptr;
  PhysicsWorld::Impl* world = nullptr;
};

struct BodyRec : ObjectTag {
  BodyRec() : ObjectTag(Kind::Body) {}
  Rigidbody* rb = nullptr;
  Transform* tf = nullptr;    // the body's transform (kept here: the per-step loops read it)
  bool kinematic = false;     // as last built
  bool active_after = false;  // awake after the last step
  std::uint32_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderRec*> solids;  // compound child order
  std::vector<ColliderRec*> triggers;
  std::vector<ColliderRec*> wheels;
  bool direct = false;  // the single solid shape is the body's shape, no compound
  Vec3 com{0};          // in the body object's unscaled local frame
  std::uint32_t layer_bits = 1;
  int depth = 0;
  // The transform pose last written or pushed; a different one means game code moved it.
  Vec3 seen_pos{0};
  Quat seen_rot{1, 0, 0, 0};
  Vec3 seen_scale{1};
  bool was_active = false;
  // Velocities and centre of mass before the step, for the relative velocity of contacts.
  std::uint64_t snap_step = 0;
  Vec3 pre_lin{0}, pre_ang{0}, pre_com{0};
  bool has_move_pos = false, has_move_rot = false;
  bool kinematic_moved = false;  // moved by move_position/move_rotation: its transform follows after the step
  Vec3 move_pos{0};
  Quat move_rot{1, 0, 0, 0};
  bool in_bullet = false;
};

// A touching pair, seen from the lower-id collider.
struct PairState {
  std::uint64_t key = 0;
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  bool trigger = false;
  std::uint64_t last_seen = 0;  // the step in which it last touched
  // Scratch of the step that is being gathered.
  bool entering = false;
  int point_count = 0;
  int slot = 0;  // place in the step's list of touching pairs
};

struct EventPoint {
  Vec3 point{0};
  Vec3 normal{0};  // from b toward a
  float separation = 0;
};

struct ContactEvent {
  enum class Type { Enter, Stay, Exit, TriggerEnter, TriggerExit };
  Type type = Type::Enter;
  Ref<Collider> a, b;
  Ref<Rigidbody> body_a, body_b;
  int first_point = 0, point_count = 0;
  Vec3 relative_velocity{0};  // b's velocity minus a's
  Vec3 impulse{0};            // applied to a
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(PhysicsWorld::Impl& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  PhysicsWorld::Impl& world_;
};

ObjectTag* tag_of(const btCollisionObject* o);
// The collider a contact point or query hit names, from the object and the child index.
ColliderRec* collider_of(const btCollisionObject* o, int child_index);
ColliderRec* collider_of_shape(const btCollisionShape* s);
// Walks up a wrapper chain (a triangle of a mesh, a child of a compound) to the shape a
// collider owns.
ColliderRec* collider_of_wrapper(const btCollisionObjectWrapper* w);
// The world pose of a collider's shape, and the exact normal of a box, sphere or capsule at a
// point on its surface (`fallback` for other shapes).
btTransform shape_transform(const ColliderRec& r);
btVector3 surface_normal(const ColliderRec& r, const btVector3& point, const btVector3& fallback);
// Ray casts (geometry.cpp says why they are not Bullet's): the first entry of the segment
// from..to into one collider's shape (`obj` is the Bullet object holding it), and every
// collider the segment enters, found through the broadphase. A segment that starts inside a
// shape does not enter it.
struct RayHit {
  float fraction = 1;  // of the segment
  btVector3 normal{0, 1, 0};
};
bool ray_shape(const ColliderRec& r, const btCollisionObject& obj, const btVector3& from, const btVector3& to,
               RayHit& out);
// The collision objects whose boxes the segment from..to enters, from both of the broadphase's
// trees: `leaf(ctx, object)` hears of each and answers the fraction of the segment beyond which
// nothing is wanted any more (1 for every box the segment enters; a nearest-hit query answers
// its nearest hit so far, and boxes entered only beyond it are skipped, nearer boxes first).
using RayLeaf = float (*)(void* ctx, const btCollisionObject& object);
void ray_leaves(const btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to, RayLeaf leaf,
                void* ctx);

// object_ok(const btCollisionObject&) and collider_ok(const ColliderRec&) filter; hit(ColliderRec&,
// const RayHit&) hears of every collider entered, in no particular order, or with `nearest` at
// least of the nearest one (ties included): colliders entered only beyond a hit already heard of
// may be left out.
template <class ObjectOk, class ColliderOk, class Hit>
void ray_world(const btCollisionWorld& world, const btVector3& from, const btVector3& to, ObjectOk&& object_ok,
               ColliderOk&& collider_ok, Hit&& hit, bool nearest = false) {
  struct Leaf {
    ObjectOk* object_ok;
    ColliderOk* collider_ok;
    Hit* hit;
    const btVector3* from;
    const btVector3* to;
    bool nearest;
    float limit = 1;
    void one(ColliderRec* r, const btCollisionObject& o) {
      RayHit h;
      if (r && r->collider && (*collider_ok)(*r) && ray_shape(*r, o, *from, *to, h)) {
        (*hit)(*r, h);
        if (nearest && h.fraction < limit) limit = h.fraction;
      }
    }
    static float visit(void* ctx, const btCollisionObject& o) {
      Leaf& self = *static_cast<Leaf*>(ctx);
      const ObjectTag* tag = tag_of(&o);
      if (tag && (*self.object_ok)(o)) {
        if (tag->kind == ObjectTag::Kind::Collider)
          self.one(static_cast<ColliderRec*>(const_cast<ObjectTag*>(tag)), o);
        else
          for (ColliderRec* r : static_cast<const BodyRec*>(tag)->solids) self.one(r, o);
      }
      return self.limit;
    }
  } leaf{&object_ok, &collider_ok, &hit, &from, &to, nearest};
  if ((to - from).length2() <= 0) return;
  ray_leaves(*world.getBroadphase(), from, to, &Leaf::visit, &leaf);
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<physics_detail::LeanWorld> world;
  physics_detail::PairFilter filter;

  Vec3 gravity{0, -9.81f, 0};
  std::array<std::uint32_t, 32> collide{};  // bit j of collide[i]: layers i and j collide
  bool queries_hit_triggers = false;
  float damping_dt = 0.02f;    // the step the bodies' Bullet damping was worked out for
  bool reset_pending = false;  // a scene unloaded: the next add into an empty world starts a fresh one
  std::uint32_t next_id = 1;
  std::uint64_t step_count = 0;

  std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;  // registration order
  std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;         // parents before children
  // Colliders without a body, in the order they joined, with their object and layer as last
  // seen. The per-step look reads none of them unless a watched transform was written (then only
  // the statics at or below it, gathered in moved_statics) or some object's layer changed (then
  // this array, side by side, and each one's object).
  struct StaticLook {
    GameObject* object = nullptr;
    physics_detail::ColliderRec* rec = nullptr;
    int layer = 0;
  };
  std::vector<StaticLook> statics;
  std::uint64_t next_static_order = 0;
  std::vector<physics_detail::ColliderRec*> moved_statics;
  std::uint64_t seen_layer_changes = 0;           // ObjectLayer::change_count() at the last look
  std::vector<physics_detail::BodyRec*> wheeled;  // bodies with wheels
  // Triangle surfaces by mesh and scale, while any collider uses them.
  struct SurfaceKey {
    const CollisionMesh* mesh;
    Vec3 scale;
    bool operator==(const SurfaceKey&) const = default;
  };
  struct SurfaceKeyHash {
    std::size_t operator()(const SurfaceKey& k) const;
  };
  std::unordered_map<SurfaceKey, std::weak_ptr<physics_detail::TriangleSurface>, SurfaceKeyHash> surfaces;
  std::vector<Engine*> engines;  // engines whose objects joined; the world leaves them when it dies

  // Contact reporting.
  std::vector<physics_detail::PairState> pairs;  // touching after the last step
  std::unordered_map<std::uint64_t, int> pair_index;
  struct RawPoint {
    int pair;
    const btManifoldPoint* point;
    bool flip;  // the pair's first collider is the manifold's second body
  };
  std::vector<RawPoint> raw_points, sorted_points;
  std::vector<int> offsets, fill;
  std::vector<int> touched;                                 // pairs touching in this step, in the order they were found
  std::vector<physics_detail::ContactEvent> pending_exits;  // pairs ended by a collider leaving
  std::vector<physics_detail::ContactEvent> events;
  std::vector<physics_detail::EventPoint> event_points;
  Collision scratch_collision;

  // ---- world.cpp: the Bullet world
  void make_bullet_world();
  void prepare_add();
  void add_object(btCollisionObject& o, bool trigger);
  void remove_object(btCollisionObject& o);
  void note_engine(GameObject& g);
  bool layers_collide(std::uint32_t bits_a, std::uint32_t bits_b) const;
  bool rec_active(const physics_detail::ColliderRec& r) const;

  // ---- records.cpp: colliders and bodies joining and leaving
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void add_body(Rigidbody& rb);
  void remove_body(Rigidbody& rb);
  void apply_damping(physics_detail::BodyRec& b);
  physics_detail::BodyRec* owner_body(const GameObject& g) const;
  void reshape_collider(Collider& c);
  // Static object, or into its body (rebuilt unless the caller rebuilds it once for many).
  void place_collider(physics_detail::ColliderRec& r, bool rebuild = true);
  void unplace_collider(physics_detail::ColliderRec& r);  // out of Bullet and its body
  bool build_shape(physics_detail::ColliderRec& r);
  // ---- surfaces.cpp: triangle surfaces shared by mesh and scale
  // The surface of the mesh at the scale: a live one of the same mesh and scale (unless
  // r.fresh_surface asks for a new one); else, when `before` (the surface the collider held
  // until now) has the same triangles and vertex count, `before` refitted to the mesh if the
  // collider held it alone, or a copy of its tree refitted; else one built anew. Null when no
  // triangle is left.
  std::shared_ptr<physics_detail::TriangleSurface> triangle_surface(
      physics_detail::ColliderRec& r, const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale,
      const std::shared_ptr<physics_detail::TriangleSurface>& before = nullptr);
  // Forgets the map's entry of a surface no collider holds any more.
  void forget_surface(const physics_detail::TriangleSurface& s);
  // Surfaces refitted in place, and surfaces made from a copied tree, rather than built.
  std::size_t refits = 0, copies = 0;
  // Drops the record's shape and its hold on a surface (forgotten once no collider holds it).
  void release_shape(physics_detail::ColliderRec& r);
  // Compound, mass, centre of mass and flags from the body's colliders and settings.
  void rebuild_body(physics_detail::BodyRec& b);
  btTransform body_transform(const physics_detail::BodyRec& b) const;  // from the transform

  // ---- sync.cpp: transforms to Bullet before a step, back after it
  void push_pose(physics_detail::BodyRec& b);
  void pre_step(float dt);
  void poll_collider(physics_detail::ColliderRec& r);  // layer and pose changes made by game code
  // A static collider's record in the list of statics (watching its transform) and out of it.
  void add_static(physics_detail::ColliderRec& r);
  void drop_static(physics_detail::ColliderRec& r);
  void mark_moved(physics_detail::ColliderRec& r);
  void look_at_statics();
  void post_step();

  // ---- wheels.cpp (scratch kept between steps to spare allocations)
  void step_wheels(float dt);
  struct WheelScratch;
  struct WheelScratchDelete {
    void operator()(WheelScratch* p) const;
  };
  std::unique_ptr<WheelScratch, WheelScratchDelete> wheel_scratch;

  // ---- contacts.cpp
  void gather_contacts();
  void deliver_events();
  void forget_pairs_of(physics_detail::ColliderRec& r);
  void end_pair(std::size_t i, std::vector<physics_detail::ContactEvent>& out);

  // ---- queries.cpp
  bool query_triggers(QueryTriggers q) const;
};

}  // namespace engine
