// The component side of colliders, bodies and wheels: joining the world, settings, and the
// Rigidbody calls that read or push Bullet's state.
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// The flag is one per process, not per engine, so a second engine without the system stays silent.
// On null the callers' join() does nothing: rec_ stays null and the setters only store their
// values.
PhysicsWorld* find_world(Behaviour& b) {
  PhysicsWorld* w = b.engine().get_system<PhysicsWorld>();
  if (!w) {
    static bool warned = false;
    if (!warned) {
      log::warning("A physics component woke in an engine without a PhysicsWorld: it takes no part in physics");
      warned = true;
    }
  }
  return w;
}

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::~Collider() { leave(); }

void Collider::on_enable() { join(); }
void Collider::on_disable() { leave(); }
void Collider::on_destroy() { leave(); }

void Collider::join() {
  if (rec_) return;
  if (PhysicsWorld* w = find_world(*this)) w->impl_->add_collider(*this);
}

// Disabling, destroying and the destructor can all come through here for one collider. The rec_
// test lets it be called on a collider that never joined.
void Collider::leave() {
  if (rec_ && world_) world_->impl_->remove_collider(*this);
}

void Collider::set_is_trigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  // A new record: pairs made as the old kind end, pairs of the new kind begin.
  if (rec_) {
    // Held in a local because leaving takes the collider out of its world, and the re-adding must
    // not depend on what world_ holds afterwards.
    PhysicsWorld* w = world_;
    leave();
    w->impl_->add_collider(*this);
  }
}

void Collider::set_shared_material(std::shared_ptr<PhysicMaterial> m) {
  shared_material_ = std::move(m);
  // The own copy goes with the old shared material, so a pointer got earlier from material() must
  // not be kept across this call. The record holds a raw pointer and has to be turned to the new
  // material as well.
  instance_material_.reset();
  if (rec_) rec_->material = shared_material_.get();
}

PhysicMaterial* Collider::material() {
  if (!instance_material_) {
    // A copy by value, so edits stay with this collider. A shared material named "Ice" gives "Ice
    // (Instance)"; with none shared the name is "Default (Instance)".
    instance_material_ = std::make_shared<PhysicMaterial>(shared_material_ ? *shared_material_ : PhysicMaterial{});
    instance_material_->name = (shared_material_ ? shared_material_->name : std::string("Default")) + " (Instance)";
    if (rec_) rec_->material = instance_material_.get();
  }
  return instance_material_.get();
}

Rigidbody* Collider::attached_rigidbody() const {
  // In the world the record decides, and a record without a body means static. Outside it the
  // hierarchy is searched instead.
  if (rec_) return rec_->body ? rec_->body->rb : nullptr;
  return game_object().get_component_in_parent<Rigidbody>();
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  Bounds out{t.position(), Vec3(0)};
  if (!rec_) return out;
  if (rec_->wheel) {
    // A wheel gets a cube around its suspension's top point, not around where the wheel hangs now.
    // The scale's sign is dropped: radius 0.4 at a y scale of -2 gives half-extents of 0.8.
    const float r = rec_->wheel->settings.radius * std::fabs(t.lossy_scale().y);
    out.center = t.transform_point(rec_->wheel->settings.center);
    out.extents = Vec3(r);
    return out;
  }
  if (!rec_->shape) return out;
  // A collider with a collision object of its own has its world pose there. A child of a body's
  // compound has only a pose local to the body, which is composed with the body's pose.
  btTransform pose;
  if (rec_->object)
    pose = rec_->object->getWorldTransform();
  else if (rec_->body)
    pose = rec_->body->body->getWorldTransform() * rec_->local;
  else
    return out;
  btVector3 lo, hi;
  rec_->shape->getAabb(pose, lo, hi);
  // Bullet gives the two corners, while Bounds wants centre and half-size: 1 to 5 on an axis
  // becomes centre 3, extent 2.
  out.center = to_vec((lo + hi) * 0.5f);
  out.extents = to_vec((hi - lo) * 0.5f);
  return out;
}

void Collider::mesh_contents_changed() {
  if (rec_) rec_->fresh_surface = true;
}

void Collider::shape_changed() {
  if (rec_ && world_) world_->impl_->reshape_collider(*this);
}

void BoxCollider::set_center(const Vec3& c) {
  center_ = c;
  shape_changed();
}
void BoxCollider::set_size(const Vec3& s) {
  size_ = s;
  shape_changed();
}
ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void SphereCollider::set_center(const Vec3& c) {
  center_ = c;
  shape_changed();
}
void SphereCollider::set_radius(float r) {
  radius_ = r;
  shape_changed();
}
ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void CapsuleCollider::set_center(const Vec3& c) {
  center_ = c;
  shape_changed();
}
void CapsuleCollider::set_radius(float r) {
  radius_ = r;
  shape_changed();
}
void CapsuleCollider::set_height(float h) {
  height_ = h;
  shape_changed();
}
void CapsuleCollider::set_direction(int axis) {
  // An axis outside 0 to 2 falls back to y, so -1 and 3 both store 1.
  direction_ = axis < 0 || axis > 2 ? 1 : axis;
  shape_changed();
}
ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

void MeshCollider::set_shared_mesh(std::shared_ptr<const CollisionMesh> mesh) {
  // The same mesh again: its contents may have changed, so its surface is built anew.
  if (mesh && mesh == mesh_) mesh_contents_changed();
  // Comes after the comparison above, which needs the pointer held before; a null mesh never
  // counts as the same mesh.
  mesh_ = std::move(mesh);
  shape_changed();
}
void MeshCollider::set_convex(bool on) {
  if (convex_ == on) return;
  convex_ = on;
  shape_changed();
}
ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = mesh_;
  s.convex = convex_;
  return s;
}

// ---------------------------------------------------------------- WheelCollider

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * math::kPi); }

bool WheelCollider::is_grounded() const { return grounded_ && hit_collider_.get() != nullptr; }

// On false `hit` is left as the caller had it. On true its collider is the pointer just checked,
// not the one stored with the hit.
bool WheelCollider::get_ground_hit(WheelHit& hit) const {
  Collider* c = hit_collider_.get();
  if (!grounded_ || !c) return false;
  hit = hit_;
  hit.collider = c;
  return true;
}

// Hangs the wheel from its suspension's top point along the object's down axis. With no ground, or
// ground tilted beyond about 84 degrees (cosine 0.1) from the up axis, it hangs at full travel;
// the limit also keeps the division below away from zero.
void WheelCollider::get_world_pose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  const float sy = std::fabs(t.lossy_scale().y);
  const float travel = settings.suspension_distance * sy;
  const Quat steered = t.rotation() * math::angle_axis(steer_angle, math::kUp);
  const Vec3 top = t.transform_point(settings.center), up = t.up();
  float drop = travel;  // how far the centre hangs below the top point
  const float cos_tilt = glm::dot(up, pose_normal_);
  if (pose_on_ground_ && cos_tilt > 0.1f) {
    // The circle touches the plane when its centre is r sqrt(1 - (n.axle)^2) above it.
    const float axle_n = glm::dot(steered * math::kRight, pose_normal_);
    // An upright wheel on level ground has its axle across the normal and rests a full radius
    // above the plane; an axle along the normal gives 0. The max guards the root against a
    // slightly negative value from rounding.
    const float rest = settings.radius * sy * std::sqrt(std::max(0.0f, 1.0f - axle_n * axle_n));
    // The gap is measured along the normal, and dividing by cos_tilt turns it into a length along
    // the up axis. On level ground with the top 0.6 above the plane and radius 0.4, the drop is
    // 0.2, if travel allows it.
    drop = math::clamp((glm::dot(top - pose_point_, pose_normal_) - rest) / cos_tilt, 0.0f, travel);
  }
  position = top - up * drop;
  // The rightmost turn applies first: spin about the axle, then steering, then the object's
  // rotation. The spin angle is kept in radians and converted to degrees here.
  rotation = math::normalize(steered * math::angle_axis(spin_angle_ * math::kRad2Deg, math::kRight));
}

ColliderShape WheelCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Wheel;
  s.center = settings.center;
  s.radius = settings.radius;
  return s;
}

// ---------------------------------------------------------------- Rigidbody

Rigidbody::~Rigidbody() { leave(); }

void Rigidbody::on_enable() { join(); }
void Rigidbody::on_disable() {
  // A body cannot be switched off on its own: it leaves only with its object.
  if (!game_object().active_in_hierarchy()) leave();
}
void Rigidbody::on_destroy() { leave(); }

void Rigidbody::join() {
  if (rec_) return;
  if (PhysicsWorld* w = find_world(*this)) w->impl_->add_body(*this);
}

void Rigidbody::leave() {
  if (rec_ && world_) world_->impl_->remove_body(*this);
}

void Rigidbody::set_mass(float kg) {
  // Bullet takes mass 0 to mean a static body, so zero and negative masses are raised to a tiny
  // positive one.
  const float m = std::max(kg, 1e-7f);
  if (m == mass_) return;
  mass_ = m;
  if (rec_) world_->impl_->rebuild_body(*rec_);
}

void Rigidbody::set_drag(float d) {
  drag_ = std::max(0.0f, d);
  if (rec_) world_->impl_->apply_damping(*rec_);
}

void Rigidbody::set_angular_drag(float d) {
  angular_drag_ = std::max(0.0f, d);
  if (rec_) world_->impl_->apply_damping(*rec_);
}

void Rigidbody::set_max_angular_velocity(float w) { max_angular_velocity_ = std::max(0.0f, w); }

void Rigidbody::set_is_kinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  if (rec_) world_->impl_->rebuild_body(*rec_);
}

void Rigidbody::set_use_gravity(bool on) {
  if (use_gravity_ == on) return;
  use_gravity_ = on;
  if (!rec_) return;
  // The flag keeps Bullet from giving the body the world's gravity when that is set anew; the
  // body's own gravity must be changed too, since it holds a copy.
  btRigidBody& b = *rec_->body;
  if (on) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(to_bt(world_->gravity()));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  // A sleeping body is not integrated, so without waking it would not start to fall.
  b.activate(true);
}

void Rigidbody::set_collision_detection_mode(CollisionDetection m) {
  if (ccd_ == m) return;
  ccd_ = m;
  if (rec_) world_->impl_->rebuild_body(*rec_);
}

Vec3 Rigidbody::velocity() const { return rec_ ? to_vec(rec_->body->getLinearVelocity()) : pending_velocity_; }

// Outside the world the value is kept as pending and velocity() reads it back. On a kinematic body
// in the world the call is dropped, not stored.
void Rigidbody::set_velocity(const Vec3& v) {
  if (!rec_) {
    pending_velocity_ = v;
    return;
  }
  if (kinematic_) return;
  rec_->body->setLinearVelocity(to_bt(v));
  rec_->body->activate(true);
}

Vec3 Rigidbody::angular_velocity() const {
  return rec_ ? to_vec(rec_->body->getAngularVelocity()) : pending_angular_velocity_;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  if (!rec_) {
    pending_angular_velocity_ = w;
    return;
  }
  if (kinematic_) return;
  rec_->body->setAngularVelocity(to_bt(w));
  rec_->body->activate(true);
}

// Linear velocity plus spin cross arm from the centre of mass, which is also the origin of
// Bullet's body. At rest but spinning (0, 2, 0), a point 3 along x moves at (0, 0, -6).
Vec3 Rigidbody::get_point_velocity(const Vec3& p) const {
  if (!rec_) return pending_velocity_ + glm::cross(pending_angular_velocity_, p - world_center_of_mass());
  const btRigidBody& b = *rec_->body;
  return to_vec(b.getVelocityInLocalPoint(to_bt(p) - b.getWorldTransform().getOrigin()));
}

Vec3 Rigidbody::center_of_mass() const { return rec_ ? rec_->com : com_; }

void Rigidbody::set_center_of_mass(const Vec3& local) {
  // An equal value returns early only if a centre was already set by hand; the first call must
  // pass even then, as it switches to the chosen centre.
  if (com_set_ && com_ == local) return;
  com_set_ = true;
  com_ = local;
  if (rec_) world_->impl_->rebuild_body(*rec_);
}

void Rigidbody::reset_center_of_mass() {
  if (!com_set_) return;
  com_set_ = false;
  if (rec_) world_->impl_->rebuild_body(*rec_);
}

Vec3 Rigidbody::world_center_of_mass() const {
  if (rec_) return to_vec(rec_->body->getWorldTransform().getOrigin());
  return transform().position() + transform().rotation() * center_of_mass();
}

bool Rigidbody::is_sleeping() const { return rec_ && !kinematic_ && !rec_->body->isActive(); }

void Rigidbody::sleep() {
  if (!rec_ || kinematic_) return;
  // Cleared first, so that a later wake-up does not resume the old motion.
  rec_->body->setLinearVelocity(btVector3(0, 0, 0));
  rec_->body->setAngularVelocity(btVector3(0, 0, 0));
  rec_->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wake_up() {
  if (rec_) rec_->body->activate(true);
}

namespace {

// Bullet divides by mass, so the modes that ignore mass multiply by it beforehand: 2 m/s² on 5 kg
// becomes a force of 10.
btVector3 linear_amount(const Vec3& f, ForceMode mode, float mass) {
  switch (mode) {
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange:
      return to_bt(f * mass);
    default:
      return to_bt(f);
  }
}

bool is_impulse(ForceMode m) { return m == ForceMode::Impulse || m == ForceMode::VelocityChange; }

}  // namespace

// Unlike a velocity, a force given outside the world is lost. Forces add up in Bullet until the
// step, while impulses change the velocity at once.
void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
  if (!rec_ || kinematic_) return;
  btRigidBody& b = *rec_->body;
  const btVector3 f = linear_amount(force, mode, mass_);
  if (is_impulse(mode))
    b.applyCentralImpulse(f);
  else
    b.applyCentralForce(f);
  b.activate(true);
}

void Rigidbody::add_relative_force(const Vec3& local_force, ForceMode mode) {
  add_force(rotation() * local_force, mode);
}

void Rigidbody::add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode) {
  if (!rec_ || kinematic_) return;
  btRigidBody& b = *rec_->body;
  const btVector3 f = linear_amount(force, mode, mass_);
  // Bullet wants the arm from the centre of mass, in world axes, not the world point itself.
  const btVector3 rel = to_bt(world_point) - b.getWorldTransform().getOrigin();
  if (is_impulse(mode))
    b.applyImpulse(f, rel);
  else
    b.applyForce(f, rel);
  b.activate(true);
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
  if (!rec_ || kinematic_) return;
  btRigidBody& b = *rec_->body;
  const btVector3 t = to_bt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration: {
      const btMatrix3x3& r = b.getWorldTransform().getBasis();
      // Torque is the world inertia (R I Rᵀ) times the wanted acceleration, so Bullet's inverse
      // inertia cancels it. With inertia (2, 4, 4) and no rotation, 3 about x needs a torque of 6.
      b.applyTorque(r.scaled(b.getLocalInertia()) * r.transpose() * t);
      break;
    }
    case ForceMode::VelocityChange:
      // Added straight to the velocity, so neither mass nor inertia plays a part.
      b.setAngularVelocity(b.getAngularVelocity() + t);
      break;
  }
  b.activate(true);
}

void Rigidbody::add_relative_torque(const Vec3& local_torque, ForceMode mode) {
  add_torque(rotation() * local_torque, mode);
}

// In the world this only leaves a target on the record and wakes the body; position() does not
// change here, and a second call before the target is used replaces it. Outside the world the
// transform moves at once.
void Rigidbody::move_position(const Vec3& p) {
  if (!rec_) {
    transform().set_position(p);
    return;
  }
  rec_->has_move_pos = true;
  rec_->move_pos = p;
  rec_->body->activate(true);
}

void Rigidbody::move_rotation(const Quat& q) {
  if (!rec_) {
    transform().set_rotation(q);
    return;
  }
  rec_->has_move_rot = true;
  rec_->move_rot = math::normalize(q);
  rec_->body->activate(true);
}

// Bullet's origin is the centre of mass, so the rotated offset is taken off to get the object's
// position: origin (0, 5, 0) with com (0, 1, 0) and no rotation gives (0, 4, 0). The offset is not
// scaled.
Vec3 Rigidbody::position() const {
  if (!rec_) return transform().position();
  const btTransform& t = rec_->body->getWorldTransform();
  return to_vec(t.getOrigin()) - to_quat(t.getRotation()) * rec_->com;
}

Quat Rigidbody::rotation() const {
  if (!rec_) return transform().rotation();
  return to_quat(rec_->body->getWorldTransform().getRotation());
}

// The push is handed only the record, so the transform must hold the new pose first.
void Rigidbody::set_position(const Vec3& p) {
  transform().set_position(p);
  if (rec_) world_->impl_->push_pose(*rec_);
}

void Rigidbody::set_rotation(const Quat& q) {
  transform().set_rotation(q);
  if (rec_) world_->impl_->push_pose(*rec_);
}

}  // namespace engine
