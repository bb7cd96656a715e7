// Objects, transforms and components: the runtime model every scene is made of.
//
// The rules, tested once in tests/engine/core:
// - A scene owns its objects. Each object has a name, a tag, a layer (0..31), an active flag,
//   a transform (parent, children, local position/rotation/scale) and its components.
// - Creation is two-phase: inside a build scope (a scene builder, a template copy) every new
//   component's awake() waits until the scope closes, then runs in creation order; start() runs
//   before the component's first frame. Outside a build scope awake() runs at once.
// - A disabled component gets no update/fixed_update/late_update/on_gui calls, but still
//   receives messages and contact/trigger callbacks, and its routines keep running.
// - An inactive object (itself or a parent switched off) gets nothing, and its routines stop.
// - Destruction is deferred to the end of the frame (Engine::destroy); destroy_immediate exists
//   for the few places that need it. Ref<T> is a weak handle: it reads empty once its target
//   has been destroyed, so a class-wide reference can never dangle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/value.hpp"

namespace engine {

class Engine;
class Behaviour;
class GameObject;
class Collider;
struct Collision;
class RenderTexture;

// Base of everything a weak handle can point at.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectRef ref() const { return ref_; }

 private:
  ObjectRef ref_;
};

namespace detail {
struct ComponentCast;
// A number for every exact class of component this process has met: 0, 1, 2... in the order met.
std::uint32_t class_number(const std::type_info& type);
template <class C>
std::uint32_t class_number_of() {
  static const std::uint32_t n = class_number(typeid(C));
  return n;
}
// The count behind Transform's change stamps (process-wide, so stamps of any two transforms
// compare).
inline std::uint64_t transform_stamp = 0;
// Assignments of a new value to any object's layer, process-wide (ObjectLayer).
inline std::uint64_t layer_changes = 0;
}  // namespace detail

// A game object's layer (0..31): reads as the int it holds. Assigning a value other than the one
// held counts one more on a process-wide count, so a reader that keeps the layers of thousands of
// objects (the physics world's static colliders) reads them again only after some layer changed.
class ObjectLayer {
 public:
  ObjectLayer(int v = 0) : value_(v) {}  // NOLINT: implicit, it stands for an int
  ObjectLayer(const ObjectLayer&) = default;
  ObjectLayer& operator=(int v) {
    if (v != value_) {
      value_ = v;
      ++detail::layer_changes;
    }
    return *this;
  }
  ObjectLayer& operator=(const ObjectLayer& o) { return *this = o.value_; }
  operator int() const { return value_; }  // NOLINT: implicit by design
  static std::uint64_t change_count() { return detail::layer_changes; }

 private:
  int value_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : ref_(p ? p->ref() : ObjectRef{}) {}  // NOLINT: implicit by design
  explicit Ref(ObjectRef r) : ref_(r) {}

  T* get() const { return static_cast<T*>(detail::resolve(ref_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectRef raw() const { return ref_; }
  void reset() { ref_ = {}; }
  bool operator==(const Ref& o) const { return ref_ == o.ref_; }

 private:
  ObjectRef ref_;
};

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& game_object() const { return *owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t child_count() const { return children_.size(); }
  Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Transform* find(std::string_view name) const;  // a direct child by name, or a "a/b" path
  Transform& root();
  bool is_child_of(const Transform& other) const;  // true for itself too

  // world_position_stays keeps the world pose (local values change), else local values are kept.
  void set_parent(Transform* parent, bool world_position_stays = true);
  void detach_children();

  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) {
    local_position_ = p;
    touch();
  }
  void set_local_rotation(const Quat& q) {
    local_rotation_ = math::normalize(q);
    touch();
  }
  void set_local_scale(const Vec3& s) {
    local_scale_ = s;
    touch();
  }
  Vec3 local_euler_angles() const { return math::to_euler(local_rotation_); }
  void set_local_euler_angles(const Vec3& d) { set_local_rotation(math::euler(d)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  Vec3 euler_angles() const { return math::to_euler(rotation()); }
  void set_position(const Vec3& p);
  void set_rotation(const Quat& q);
  void set_euler_angles(const Vec3& d) { set_rotation(math::euler(d)); }
  void set_position_and_rotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }
  void set_forward(const Vec3& f) { set_rotation(math::look_rotation(f)); }
  void set_up(const Vec3& u) { set_rotation(math::from_to_rotation(math::kUp, u)); }

  // The world matrices are kept and worked out again only once this transform or a parent was
  // written since (the change stamps below), so reading them every frame costs a walk up the
  // parents' stamps rather than a product of matrices per parent.
  Mat4 local_to_world() const;
  Mat4 world_to_local() const;
  Vec3 transform_point(const Vec3& local) const;
  Vec3 inverse_transform_point(const Vec3& world) const;
  Vec3 transform_direction(const Vec3& local) const;  // rotation only
  Vec3 inverse_transform_direction(const Vec3& world) const;
  Vec3 transform_vector(const Vec3& local) const;  // rotation and scale
  Vec3 inverse_transform_vector(const Vec3& world) const;

  void translate(const Vec3& d, Space space = Space::Self);
  void rotate(const Vec3& euler_degrees, Space space = Space::Self);
  void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
  void look_at(const Vec3& target, const Vec3& world_up = math::kUp);
  void look_at(const Transform& target, const Vec3& world_up = math::kUp) { look_at(target.position(), world_up); }

  // Change stamps: every write of the local position, rotation or scale and every change of
  // parent stamps the transform with the next number of one process-wide count. A reader that
  // keeps Transform::change_stamp() from when it last read a world pose asks changed_since(it):
  // false means neither this transform nor any parent was written since, so the world pose is
  // the same (the physics world skips its static colliders this way). True may come from a write
  // of the same value.
  static std::uint64_t change_stamp() { return detail::transform_stamp; }
  bool changed_since(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->changed_at_ > stamp) return true;
    return false;
  }

  // Watches, for a reader that must hear of every change to the world pose of a few transforms
  // among thousands that never move (the physics world's static colliders) without asking each
  // one. Every stamp of a transform that is watched or has a watched one below it lists that
  // transform, once, until the reader takes the list; the reader then looks below each listed
  // transform for the ones it watches. Watches count (one unwatch() for each watch()) and follow
  // set_parent: a transform's watches always count at each of its parents. The list is
  // process-wide: whoever takes it routes each entry to every reader concerned.
  void watch();
  void unwatch();
  std::uint32_t watched_here() const { return own_watches_; }
  std::uint32_t watched_at_or_below() const { return watches_; }
  // Moves the transforms written since the last take into `out` (cleared first). A listed
  // transform that is destroyed leaves the list.
  static void take_watched_writes(std::vector<Transform*>& out);

  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

 private:
  friend class GameObject;
  friend class Engine;
  void touch() {
    changed_at_ = ++detail::transform_stamp;
    if (watches_ != 0 && !listed_) list_write();
  }
  void list_write();
  void add_watches_up(std::int64_t n);  // this transform and every parent
  // True while a value kept at stamp `at` (0: never worked out) still holds; moves `at` up to now.
  bool kept_holds(std::uint64_t& at) const;
  GameObject* owner_;
  // Next to the owner's layer and the parent link: a static collider's per-step look reads
  // these three together.
  std::uint64_t changed_at_ = 0;
  Transform* parent_ = nullptr;
  std::uint32_t watches_ = 0;      // watches here and below
  std::uint32_t own_watches_ = 0;  // watches of this transform itself
  bool listed_ = false;            // in the list of watched writes
  std::vector<Transform*> children_;
  Vec3 local_position_{0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1};
  // Kept world values, each with the stamp count of when it was worked out (0: never).
  mutable std::uint64_t world_at_ = 0, inverse_at_ = 0, rotation_at_ = 0;
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverse_{1.0f};
  mutable Quat rotation_{1, 0, 0, 0};
};

// A weak reference to a transform, held through its object's handle and generation: it reads
// empty once the object is gone (a transform is no Object of its own), where a Transform* would
// dangle. Components keep references to other objects' transforms in these.
class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(Transform* t);                       // NOLINT: implicit, like Ref<T>
  TransformRef(Transform& t) : TransformRef(&t) {}  // NOLINT

  Transform* get() const;
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { object_.reset(); }
  bool operator==(const TransformRef& o) const { return object_ == o.object_; }

 private:
  Ref<GameObject> object_;
};

class Behaviour : public Object {
 public:
  Behaviour();
  ~Behaviour() override;

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool is_active_and_enabled() const;
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

  // Callbacks; override the ones the component needs.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  // The four per-frame callbacks: a component that does not override one is marked, the first
  // time the loop calls it, and skipped by that pass from then on (a level holds thousands of
  // renderers, colliders and sources that need none of them).
  virtual void update() { idle_callbacks_ |= kIdleUpdate; }
  virtual void fixed_update() { idle_callbacks_ |= kIdleFixedUpdate; }
  virtual void late_update() { idle_callbacks_ |= kIdleLateUpdate; }
  virtual void on_gui() { idle_callbacks_ |= kIdleOnGui; }
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  virtual void on_collision_enter(const Collision& /*c*/) {}
  virtual void on_collision_stay(const Collision& /*c*/) {}
  virtual void on_collision_exit(const Collision& /*c*/) {}
  virtual void on_application_focus(bool /*focused*/) {}
  virtual void on_became_visible() {}
  virtual void on_became_invisible() {}
  virtual void on_will_render_object() {}
  virtual void on_pre_render() {}
  virtual void on_post_render() {}
  virtual void on_render_image(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}

  // Messages by name. A component declares its handlers in its constructor:
  //   on("AddCash", &CarNew::AddCash);
  template <class C>
  void on(std::string_view name, void (C::*fn)());
  template <class C, class A>
  void on(std::string_view name, void (C::*fn)(A));
  // Drops every handler of that name: a variant of a component that answers fewer messages than
  // its base, or answers one in its own way (then declares its own after this).
  void off(std::string_view name);
  bool handles(std::string_view name) const;
  // Runs the handler named `name` with `arg` converted by the fixed table; false when none.
  bool receive(std::string_view name, const Value& arg);

  // Timed routines owned by this component.
  RoutineHandle start_routine(Routine r);
  RoutineHandle start_routine(std::string_view name, Routine r);
  void stop_routine(std::string_view name);  // every running routine started under that name
  void stop_routine(RoutineHandle h);
  void stop_all_routines();
  bool is_running(RoutineHandle h) const;
  bool is_running(std::string_view name) const;

  // Repeating and delayed calls by name, in scaled game time.
  void invoke(std::string_view name, float delay, std::function<void()> fn);
  void invoke_repeating(std::string_view name, float first_delay, float period, std::function<void()> fn);
  void cancel_invoke(std::string_view name);
  void cancel_invoke();
  bool is_invoking(std::string_view name) const;
  bool is_invoking() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend struct detail::ComponentCast;
  struct Handler {
    std::string name;
    std::function<void(const Value&)> call;
  };
  template <class A>
  static std::decay_t<A> convert(const Value& v);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  static constexpr std::uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4, kIdleOnGui = 8;
  std::uint8_t idle_callbacks_ = 0;  // the callbacks above this component leaves to the base
  // Its place in each of the engine's component lists (kNotListed once out of one): taking a
  // component out of a list of thousands is then one store.
  static constexpr std::uint32_t kNotListed = UINT32_MAX;
  static constexpr std::size_t kListCount = 5;
  std::array<std::uint32_t, kListCount> list_index_{kNotListed, kNotListed, kNotListed, kNotListed, kNotListed};
  // The engine's list of components of this one's exact class, its place there, and its rank
  // in creation order (look-ups by type gather from those lists and sort by it).
  std::uint32_t type_list_ = kNotListed, type_index_ = kNotListed;
  // The process-wide number of this component's exact class (detail::class_number), set when it
  // is added to an object; look-ups by type read their answer for the class from it.
  std::uint32_t class_number_ = kNotListed;
  std::uint64_t creation_rank_ = 0;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // on_enable ran and on_disable has not
  bool destroy_marked_ = false;
  std::vector<Handler> handlers_;
};

namespace detail {
// Look-ups by type without a dynamic_cast on the way: whether a component of one exact class is a
// T, and where its T part starts, is the same for every component of that class, so the answer of
// the first cast is kept per T by class number and read back from then on. Derived classes and
// interfaces reached by a cross cast are found as dynamic_cast finds them (it gives the answer).
// The frame loop and the look-ups run on one thread, as the engine does.
struct ComponentCast {
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNone = PTRDIFF_MAX;
  template <class T>
  static T* to(Behaviour& b) {
    const std::uint32_t n = b.class_number_;
    if (n == Behaviour::kNotListed) return dynamic_cast<T*>(&b);
    static std::vector<std::ptrdiff_t> offsets;  // by class number
    if (n >= offsets.size()) offsets.resize(n + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[n];
    if (offset == kUnknown) {
      T* t = dynamic_cast<T*>(&b);
      offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&b) : kNone;
      return t;
    }
    if (offset == kNone) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(&b) + offset);
  }
};
// `b` as a T, or null: what dynamic_cast<T*>(&b) gives.
template <class T>
T* component_cast(Behaviour& b) {
  return ComponentCast::to<T>(b);
}
}  // namespace detail

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  ObjectLayer layer = 0;
  // Marked by the scene as never moving or changing (dressing built once); components that
  // animate their object skip it. The engine itself treats a static object like any other.
  bool is_static = false;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  bool compare_tag(std::string_view t) const { return tag == t; }

  bool active_self() const { return active_; }
  // Kept up to date by set_active and set_parent (and a destroyed tree's detach), so reading it
  // walks no parents: the frame loop asks it of every live component.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);

  template <class T, class... Args>
  T* add_component(Args&&... args);
  // Adds an already made component (used by templates that build components apart).
  Behaviour* add_component(std::unique_ptr<Behaviour> c);

  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_parent(bool include_inactive = false) const;

  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  // Delivers `name` to every component with a handler; nothing when the object is inactive.
  void send(std::string_view name, const Value& arg = {});
  // The same to this object and every descendant.
  void broadcast(std::string_view name, const Value& arg = {});

  bool destroy_marked() const { return destroy_marked_; }

 private:
  friend class Engine;
  friend class Transform;
  void attach(Behaviour* c);
  void activation_changed(bool was_active);
  // Recomputes the cached flag of this object from its own and its parent's, and of every
  // descendant whose parent's flag changed.
  void refresh_hierarchy_active();

  Engine* engine_;
  Transform transform_;
  bool active_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_marked_ = false;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

// Free form of GameObject::send for a possibly missing target.
void send(GameObject* target, std::string_view name, const Value& arg = {});

// ---- template definitions

template <class A>
std::decay_t<A> Behaviour::convert(const Value& v) {
  using T = std::decay_t<A>;
  if constexpr (std::is_same_v<T, int>) {
    return value::to_int(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return value::to_float(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value::to_bool(v);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    return value::to_string(v);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return value::to_vec3(v);
  } else if constexpr (std::is_same_v<T, ObjectRef>) {
    return value::to_ref(v);
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>) {
    return dynamic_cast<T>(detail::resolve(value::to_ref(v)));
  } else {
    static_assert(sizeof(T) == 0, "message handler argument type not in the conversion table");
  }
}

template <class C>
void Behaviour::on(std::string_view name, void (C::*fn)()) {
  static_assert(std::is_base_of_v<Behaviour, C>);
  handlers_.push_back({std::string(name), [this, fn](const Value&) { (static_cast<C*>(this)->*fn)(); }});
}

template <class C, class A>
void Behaviour::on(std::string_view name, void (C::*fn)(A)) {
  static_assert(std::is_base_of_v<Behaviour, C>);
  if constexpr (std::is_same_v<std::decay_t<A>, std::string_view>) {
    handlers_.push_back({std::string(name), [this, fn](const Value& v) {
                           const std::string s = value::to_string(v);
                           (static_cast<C*>(this)->*fn)(std::string_view(s));
                         }});
  } else {
    handlers_.push_back(
        {std::string(name), [this, fn](const Value& v) { (static_cast<C*>(this)->*fn)(convert<A>(v)); }});
  }
}

namespace detail {
// True when T takes the per-frame callback from Behaviour as it is (&T::update names
// Behaviour's own). An override, even a private one, or a hiding overload reads false and is
// left to the first call to tell.
template <class T>
constexpr bool leaves_update() {
  if constexpr (requires { &T::update; }) return std::is_same_v<decltype(&T::update), void (Behaviour::*)()>;
  return false;
}
template <class T>
constexpr bool leaves_fixed_update() {
  if constexpr (requires { &T::fixed_update; })
    return std::is_same_v<decltype(&T::fixed_update), void (Behaviour::*)()>;
  return false;
}
template <class T>
constexpr bool leaves_late_update() {
  if constexpr (requires { &T::late_update; }) return std::is_same_v<decltype(&T::late_update), void (Behaviour::*)()>;
  return false;
}
template <class T>
constexpr bool leaves_on_gui() {
  if constexpr (requires { &T::on_gui; }) return std::is_same_v<decltype(&T::on_gui), void (Behaviour::*)()>;
  return false;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::add_component(Args&&... args) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  c->class_number_ = detail::class_number_of<T>();  // made as a T, so exactly a T
  // Known from the type: the engine then never lists it for the callbacks it leaves alone.
  c->idle_callbacks_ = static_cast<std::uint8_t>((detail::leaves_update<T>() ? Behaviour::kIdleUpdate : 0) |
                                                 (detail::leaves_fixed_update<T>() ? Behaviour::kIdleFixedUpdate : 0) |
                                                 (detail::leaves_late_update<T>() ? Behaviour::kIdleLateUpdate : 0) |
                                                 (detail::leaves_on_gui<T>() ? Behaviour::kIdleOnGui : 0));
  add_component(std::unique_ptr<Behaviour>(std::move(c)));
  return raw;
}

template <class T>
T* GameObject::get_component() const {
  for (const auto& c : components_)
    if (!c->destroy_marked_)
      if (T* t = detail::component_cast<T>(*c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroy_marked_)
      if (T* t = detail::component_cast<T>(*c)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (Transform* ch : transform_.children()) {
    GameObject& g = ch->game_object();
    if (!include_inactive && !g.active_self()) continue;
    if (T* t = g.get_component_in_children<T>(include_inactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy()) return out;
  std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
    for (T* t : g.get_components<T>()) out.push_back(t);
    for (Transform* ch : g.transform().children()) {
      const GameObject& cg = ch->game_object();
      if (include_inactive || cg.active_self()) walk(cg);
    }
  };
  walk(*this);
  return out;
}

template <class T>
T* GameObject::get_component_in_parent(bool include_inactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject& g = t->game_object();
    if (!include_inactive && !g.active_in_hierarchy()) continue;
    if (T* c = g.get_component<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_parent(bool include_inactive) const {
  std::vector<T*> out;
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject& g = t->game_object();
    if (!include_inactive && !g.active_in_hierarchy()) continue;
    for (T* c : g.get_components<T>()) out.push_back(c);
  }
  return out;
}

}  // namespace engine
