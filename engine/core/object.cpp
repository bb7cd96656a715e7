/*
 * Gives each Object a slot in a process-wide handle table, so weak references can tell when their
 * target is gone, and builds the transform tree, named messages and activation on top. World poses
 * come from local values up the parent chain and are kept until a change stamp shows a write,
 * which is why pose writes end in touch(). A write in a watched branch also lands in one shared
 * list for a reader to take. Changing a parent or an active flag refreshes the cached flags
 * downwards, then reports the old state to the engine. The shared tables take no lock, so this
 * belongs on one thread.
 */
#include "engine/core/object.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
Object::Object() {
  detail::HandleTable& t = detail::handle_table;
  // The blank entry keeps slot 0 out of use, so objects get slots from 1 upwards.
  if (t.slots.empty()) t.slots.emplace_back();  // slot 0
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(detail::HandleSlot{});
  }
  t.slots[slot].ptr = this;
  ref_ = {slot, t.slots[slot].generation};
}

Object::~Object() {
  detail::HandleTable& t = detail::handle_table;
  detail::HandleSlot& s = t.slots[ref_.slot];
  s.ptr = nullptr;
  // A reused slot must not answer to old references: if the object in slot 5 had generation 2, the
  // next one to take slot 5 gets generation 3, and a kept {5, 2} no longer matches.
  ++s.generation;
  t.free.push_back(ref_.slot);
}

// The number is the class's index in `seen`. Entries are never removed or reordered, so a number
// stays valid for the whole run and can index the per-type offset tables of ComponentCast.
std::uint32_t detail::class_number(const std::type_info& type) {
  // Few hundred classes, each asked for once per add of the unique_ptr form; the template form
  // asks once per class.
  static std::vector<const std::type_info*> seen;
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (seen[i] == &type) return static_cast<std::uint32_t>(i);
  // One class can have several type_info objects, for instance across shared libraries, so an
  // address that was not found is compared by type before a new number is given out.
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (*seen[i] == type) return static_cast<std::uint32_t>(i);
  seen.push_back(&type);
  return static_cast<std::uint32_t>(seen.size() - 1);
}

// ---------------------------------------------------------------- TransformRef

TransformRef::TransformRef(Transform* t) : object_(t ? &t->game_object() : nullptr) {}

// The transform is a member of its GameObject and lives exactly as long, so resolving the object's
// handle is enough to know whether the transform still exists.
Transform* TransformRef::get() const {
  GameObject* g = object_.get();
  return g ? &g->transform() : nullptr;
}

// ---------------------------------------------------------------- Transform

namespace {

// Never freed: a transform that outlives the statics at exit may still leave it.
std::vector<Transform*>& watched_writes() {
  static auto* list = new std::vector<Transform*>;
  return *list;
}

}  // namespace

Transform::~Transform() {
  if (listed_) std::erase(watched_writes(), this);
}

void Transform::list_write() {
  listed_ = true;
  watched_writes().push_back(this);
}

// Swapping hands over the whole list and leaves the cleared `out` in its place. Clearing listed_
// lets the next write list a transform again; without it, that transform would go unreported from
// then on.
void Transform::take_watched_writes(std::vector<Transform*>& out) {
  out.clear();
  std::swap(out, watched_writes());
  for (Transform* t : out) t->listed_ = false;
}

// The signed 64-bit sum lets one function add and subtract: a count of 3 with n = -1 becomes 2.
void Transform::add_watches_up(std::int64_t n) {
  for (Transform* t = this; t; t = t->parent_) t->watches_ = static_cast<std::uint32_t>(t->watches_ + n);
}

void Transform::watch() {
  ++own_watches_;
  add_watches_up(1);
}

void Transform::unwatch() {
  // An unwatch() without a matching watch() is ignored; otherwise the unsigned counts here and at
  // the parents would wrap.
  if (own_watches_ == 0) return;
  --own_watches_;
  add_watches_up(-1);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::is_child_of(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// Takes one path part per pass: "a/b" first looks for "a" among the direct children, then for "b"
// among that child's. The first match in child order wins, and objects marked for destruction are
// skipped. An empty path gives this transform itself.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_->name == part && !c->owner_->destroy_marked()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(at);
}

void Transform::set_parent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  // is_child_of is true for the transform itself, so this also refuses making it its own parent. A
  // cycle would make every walk up the parents endless.
  if (parent && parent->is_child_of(*this)) {
    log::error("Transform.set_parent: a transform cannot become a child of its own child");
    return;
  }
  // The active state and world pose have to be read while the old parent is still linked, since
  // all of them depend on it.
  const bool was_active = owner_->active_in_hierarchy();
  const Vec3 pos = position();
  const Quat rot = rotation();
  const Vec3 scale = lossy_scale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The watches of the whole branch leave the old parents here and join the new ones below, so
    // each parent's count stays the sum of what lies under it.
    if (watches_ != 0) parent_->add_watches_up(-static_cast<std::int64_t>(watches_));
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (watches_ != 0) parent_->add_watches_up(watches_);
  }
  // When local values are kept, nothing else stamps this transform, yet its world pose has changed
  // with the parent.
  touch();
  owner_->refresh_hierarchy_active();
  if (world_position_stays) {
    set_position(pos);
    set_rotation(rot);
    if (parent_) {
      const Vec3 ps = parent_->lossy_scale();
      // Divides the old world scale by the new parent's, axis by axis: a world scale of 6 under a
      // parent scale of 2 gives a local 3. A zero parent axis gives 0 instead of a division by
      // zero.
      local_scale_ = Vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                          ps.z != 0 ? scale.z / ps.z : 0);
    } else {
      local_scale_ = scale;
    }
    touch();
  }
  // Comes last, so the engine hears of the change with the links, flags and pose already in their
  // final state.
  owner_->activation_changed(was_active);
}

void Transform::detach_children() {
  while (!children_.empty()) children_.back()->set_parent(nullptr, true);
}

Vec3 Transform::position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }

// `at` holds the stamp count plus one. A value kept at count 7 has at = 8; a write to this
// transform or a parent then stamps 8, which is above 7, so the value is stale. A write elsewhere
// only moves `at` forward, making the next check a single comparison. On false `at` is already
// moved, so the caller must work out the value at once.
bool Transform::kept_holds(std::uint64_t& at) const {
  const std::uint64_t now = detail::transform_stamp + 1;  // + 1: 0 stays "never"
  if (at == now) return true;                             // nothing anywhere was written since
  if (at == 0 || changed_since(at - 1)) {
    at = now;
    return false;
  }
  at = now;
  return true;
}

Quat Transform::rotation() const {
  if (!parent_) return local_rotation_;
  if (!kept_holds(rotation_at_)) rotation_ = math::normalize(parent_->rotation() * local_rotation_);
  return rotation_;
}

// Multiplies scales axis by axis up the parents and ignores their rotations, so it is only
// approximate when a rotated child sits under a parent with uneven scale.
Vec3 Transform::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

void Transform::set_position(const Vec3& p) {
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  touch();
}

void Transform::set_rotation(const Quat& q) {
  // Solves parent * local = q for the local rotation, and normalizes so that rounding does not
  // build up over repeated writes.
  local_rotation_ = parent_ ? math::normalize(math::inverse(parent_->rotation()) * q) : math::normalize(q);
  touch();
}

void Transform::set_position_and_rotation(const Vec3& p, const Quat& q) {
  set_position(p);
  set_rotation(q);
}

Mat4 Transform::local_to_world() const {
  if (!kept_holds(world_at_)) {
    const Mat4 local = math::trs(local_position_, local_rotation_, local_scale_);
    world_ = parent_ ? parent_->local_to_world() * local : local;
  }
  return world_;
}

Mat4 Transform::world_to_local() const {
  if (!kept_holds(inverse_at_)) inverse_ = glm::inverse(local_to_world());
  return inverse_;
}

// A fourth component of 1 lets the matrix's translation apply to points; the vector forms below
// pass 0 to leave it out.
Vec3 Transform::transform_point(const Vec3& p) const { return Vec3(local_to_world() * Vec4(p, 1.0f)); }
Vec3 Transform::inverse_transform_point(const Vec3& p) const { return Vec3(world_to_local() * Vec4(p, 1.0f)); }
Vec3 Transform::transform_direction(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverse_transform_direction(const Vec3& d) const { return math::inverse(rotation()) * d; }
Vec3 Transform::transform_vector(const Vec3& v) const { return Vec3(local_to_world() * Vec4(v, 0.0f)); }
Vec3 Transform::inverse_transform_vector(const Vec3& v) const { return Vec3(world_to_local() * Vec4(v, 0.0f)); }

void Transform::translate(const Vec3& d, Space space) {
  // transform_direction applies rotation only, so a Self move covers the distance given, whatever
  // the scale.
  set_position(position() + (space == Space::Self ? transform_direction(d) : d));
}

void Transform::rotate(const Vec3& e, Space space) {
  const Quat q = math::euler(e);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    set_local_rotation(local_rotation_ * q);
  else
    set_rotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  const Quat q = math::angle_axis(degrees, axis);
  if (space == Space::Self)
    set_local_rotation(local_rotation_ * q);
  else
    set_rotation(q * rotation());
}

void Transform::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = math::angle_axis(degrees, axis);
  // Swings the offset from the point, then turns the transform by the same amount: 180 degrees
  // about the up axis through the origin takes (1, 0, 0) to (-1, 0, 0).
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::look_at(const Vec3& target, const Vec3& world_up) {
  const Vec3 d = target - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as it
  // is.
  if (glm::dot(d, d) < 1e-12f) return;
  set_rotation(math::look_rotation(d, world_up));
}

// ---------------------------------------------------------------- Behaviour

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

Transform& Behaviour::transform() const { return owner_->transform(); }
Engine& Behaviour::engine() const { return owner_->engine(); }

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before add_component sets the owner, as in a constructor, only the flag changes and no engine
  // is told.
  if (owner_) owner_->engine().component_enabled_changed(*this);
}

bool Behaviour::is_active_and_enabled() const {
  return enabled_ && owner_ && !destroy_marked_ && owner_->active_in_hierarchy();
}

void Behaviour::off(std::string_view name) {
  std::erase_if(handlers_, [&](const Handler& h) { return h.name == name; });
}

bool Behaviour::handles(std::string_view name) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.name == name; });
}

bool Behaviour::receive(std::string_view name, const Value& arg) {
  bool any = false;
  // The size is read again on each pass, so a handler of the same name registered during the call
  // runs in this delivery too.
  for (std::size_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].name != name) continue;
    any = true;
    auto call = handlers_[i].call;  // the handler may register more handlers
    call(arg);
  }
  return any;
}

RoutineHandle Behaviour::start_routine(Routine r) { return engine().start_routine(*this, {}, std::move(r)); }
RoutineHandle Behaviour::start_routine(std::string_view name, Routine r) {
  return engine().start_routine(*this, name, std::move(r));
}
void Behaviour::stop_routine(std::string_view name) { engine().stop_routines(*this, name); }
void Behaviour::stop_routine(RoutineHandle h) { engine().stop_routine(h); }
void Behaviour::stop_all_routines() { engine().stop_all_routines(*this); }
bool Behaviour::is_running(RoutineHandle h) const { return engine().routine_running(h); }
bool Behaviour::is_running(std::string_view name) const { return engine().routine_running(*this, name); }

void Behaviour::invoke(std::string_view name, float delay, std::function<void()> fn) {
  // The period of -1 stands where invoke_repeating passes its own, marking a call that does not
  // repeat.
  engine().add_invoke(*this, name, delay, -1.0f, std::move(fn));
}
void Behaviour::invoke_repeating(std::string_view name, float first_delay, float period, std::function<void()> fn) {
  engine().add_invoke(*this, name, first_delay, period, std::move(fn));
}
void Behaviour::cancel_invoke(std::string_view name) {
  // An empty name is what the overload without arguments passes to the engine, so a blank name
  // here must not turn into that call.
  if (!name.empty()) engine().cancel_invokes(*this, name);
}
void Behaviour::cancel_invoke() { engine().cancel_invokes(*this, {}); }
bool Behaviour::is_invoking(std::string_view name) const { return !name.empty() && engine().invoking(*this, name); }
bool Behaviour::is_invoking() const { return engine().invoking(*this, {}); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::refresh_hierarchy_active() {
  const Transform* p = transform_.parent();
  const bool now = active_ && (!p || p->game_object().active_in_hierarchy_);
  if (now == active_in_hierarchy_) return;  // the descendants' flags follow this one alone
  // Set before the children are visited, because each child reads its parent's flag.
  active_in_hierarchy_ = now;
  for (Transform* c : transform_.children()) c->game_object().refresh_hierarchy_active();
}

void GameObject::set_active(bool on) {
  if (active_ == on) return;
  const bool was = active_in_hierarchy();
  active_ = on;
  refresh_hierarchy_active();
  activation_changed(was);
}

void GameObject::activation_changed(bool was_active) { engine_->object_activation_changed(*this, was_active); }

Behaviour* GameObject::add_component(std::unique_ptr<Behaviour> c) {
  Behaviour* raw = c.get();
  // The template form has already set the number; here typeid on the object gives its real class,
  // not Behaviour.
  if (raw->class_number_ == Behaviour::kNotListed) raw->class_number_ = detail::class_number(typeid(*raw));
  // Owner and list entry are in place before the engine is told, so callbacks it runs can already
  // use game_object() and find the component.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  engine_->component_added(*raw);
  return raw;
}

void GameObject::send(std::string_view message, const Value& arg) {
  if (!active_in_hierarchy()) return;
  // By index: a handler may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->receive(message, arg);
}

void GameObject::broadcast(std::string_view message, const Value& arg) {
  // Each child makes this same check on itself, so an inactive branch is passed over whole.
  if (!active_in_hierarchy()) return;
  send(message, arg);
  const auto children = transform_.children();  // a handler may reparent
  for (Transform* c : children) c->game_object().broadcast(message, arg);
}

void send(GameObject* target, std::string_view name, const Value& arg) {
  if (target) target->send(name, arg);
}

}  // namespace engine
