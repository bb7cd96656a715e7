// The engine: the object world of the current scene, the frame loop, time, routines, scene
// loading and look-ups. One Engine is current at a time (the newest one made); headless runs
// and tests make their own.
//
// One frame, in order:
//   pending start() calls
//   physics steps to catch up with scaled time, each: fixed_update(), the systems' physics step
//     (solver, then contact and trigger callbacks), then routines waiting for the next step
//   pending start() calls; systems' frame_begin (input)
//   update(); invokes; routines (seconds, real seconds, next frame, conditions, children)
//   late_update(); systems' render (cameras, image effects)
//   GUI pass: systems' gui_begin, on_gui(), systems' gui_end
//   routines waiting for the end of the frame; delayed and deferred destruction
//   a requested scene load or async activation; systems' frame_end (commit of preferences)
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// A service that plugs into the loop (physics, rendering, input, audio, preferences).
// Either may go first: a system destroyed before its engine takes itself off the engine's list,
// and an engine destroyed first forgets its systems (after its objects' on_destroy calls).
class EngineSystem {
 public:
  EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;
  virtual ~EngineSystem();
  Engine* attached_engine() const { return attached_; }
  virtual void frame_begin() {}
  virtual void physics_step(float /*dt*/) {}
  virtual void render() {}
  virtual void gui_begin() {}
  virtual void gui_end() {}
  virtual void frame_end() {}
  virtual void scene_unloading() {}
  virtual void scene_loaded() {}
  virtual void object_destroyed(GameObject& /*object*/) {}

 private:
  friend class Engine;
  Engine* attached_ = nullptr;
};

// State of a module above the core that belongs to one engine, as Time does (the render
// settings, the screen, the GUI's 2D list): made on first use by Engine::state<T>(), dropped with
// the engine. scene_loading() runs when a scene is about to be built.
class EngineState {
 public:
  virtual ~EngineState() = default;
  virtual void scene_loading() {}
};

struct TimeState {
  double time = 0;        // scaled game time, seconds
  double real_time = 0;   // unscaled, since the engine started
  double fixed_time = 0;  // game time of the last physics step
  float delta_time = 0;   // this frame's scaled step (the fixed step during physics)
  float unscaled_delta_time = 0;
  float fixed_delta_time = 0.02f;  // 0 pauses physics
  float time_scale = 1;
  float maximum_delta_time = 1.0f / 3.0f;  // a longer frame is cut to this
  int max_physics_steps_per_frame = 8;     // catch-up cap; the rest of the backlog is dropped
  std::uint64_t frame_count = 0;
  bool in_physics_step = false;
  int target_frame_rate = 60;  // set by the game; honoured by the window's loop
};

// Static access to the current engine's clock, as the game reads it.
struct Time {
  static float time();
  static float delta_time();
  static float unscaled_delta_time();
  static float fixed_delta_time();
  static void set_fixed_delta_time(float dt);
  static float time_scale();
  static void set_time_scale(float s);
  static float real_time_since_startup();
  static std::uint64_t frame_count();
  static int target_frame_rate();
  static void set_target_frame_rate(int fps);
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* current_or_null();

  // ---- objects
  GameObject* create_object(std::string name = "GameObject");
  // Runs `fn` as one build scope: awake() of everything made inside waits until it returns.
  void build(const std::function<void()>& fn);
  bool building() const { return build_depth_ > 0; }
  // Copies a template: its builder runs in a build scope with the root placed at the pose.
  GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  void destroy(GameObject* object, float delay = 0);
  void destroy(Behaviour* component, float delay = 0);
  void destroy_immediate(GameObject* object);
  void destroy_immediate(Behaviour* component);
  void dont_destroy_on_load(GameObject* object);  // the object's root survives scene loads
  std::vector<GameObject*> objects() const;       // all live objects in creation order
  std::size_t object_count() const;

  // ---- look-ups (active objects only unless said)
  GameObject* find(std::string_view name_or_path) const;
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const;

  // ---- scenes
  void set_scene_registry(SceneRegistry* registry) { registry_ = registry; }
  SceneRegistry& scene_registry() const;
  // Loads at the end of the current frame (at once when called outside a frame); false and an
  // error line for an unknown name or index.
  bool load_scene(std::string_view name);
  bool load_scene(int build_index);
  std::shared_ptr<AsyncOperation> load_scene_async(std::string_view name);
  const std::string& scene_name() const { return scene_name_; }
  int scene_index() const { return scene_index_; }
  // Called after every scene activation with its name and index (the headless runner prints it).
  std::function<void(const std::string&, int)> on_scene_loaded;

  // ---- loop
  void step(float real_dt);  // one frame
  void run_for(double game_seconds, float frame_dt = 1.0f / 60.0f);
  void run_frames(int frames, float frame_dt = 1.0f / 60.0f);
  bool in_frame() const { return in_frame_; }
  void application_focus(bool focused);
  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  // A number no other engine of this process has (addresses may be reused; this is not).
  std::uint64_t serial() const { return serial_; }
  // Grows whenever a component is added, woken, enabled, disabled or destroyed, an object is destroyed,
  // switched on or off, or given another parent: a reader that kept it while walking a tree knows
  // the tree's objects, active flags and components unchanged while it reads the same (the UI
  // camera's drawing order). Positions and the components' own fields are not counted.
  std::uint64_t structure_version() const { return structure_version_; }

  // This engine's state of type T (an EngineState with a default constructor), made on first use.
  template <class T>
  T& state();

  void add_system(EngineSystem* s);
  void remove_system(EngineSystem* s);
  const std::vector<EngineSystem*>& systems() const { return systems_; }
  // The first added system of type T (the physics world, the renderer, the mixer...), or null.
  // Asked thousands of times a frame (every GUI quad): the answer for each T is kept until a
  // system is added or removed.
  template <class T>
  T* get_system() const {
    const std::type_info* key = &typeid(T);
    for (const auto& [type, found] : system_lookups_)
      if (type == key) return static_cast<T*>(found);
    T* found = nullptr;
    for (EngineSystem* s : systems_)
      if ((found = dynamic_cast<T*>(s))) break;
    system_lookups_.emplace_back(key, found);
    return found;
  }

  // ---- routines and invokes (used through Behaviour)
  RoutineHandle start_routine(Behaviour& owner, std::string_view name, Routine r);
  void stop_routines(Behaviour& owner, std::string_view name);
  void stop_routine(RoutineHandle h);
  void stop_all_routines(Behaviour& owner);
  bool routine_running(RoutineHandle h) const;
  bool routine_running(const Behaviour& owner, std::string_view name) const;
  std::size_t routine_count() const;
  // Child routine started by `co_await`; true when it is still running after its first step.
  bool start_child(Routine::Handle parent, Routine::Handle child);

  void add_invoke(Behaviour& owner, std::string_view name, float delay, float period, std::function<void()> fn);
  void cancel_invokes(const Behaviour& owner, std::string_view name);  // empty name: all of owner's
  bool invoking(const Behaviour& owner, std::string_view name) const;  // empty name: any

  // Behaviour and GameObject bookkeeping
  void component_added(Behaviour& c);
  void component_enabled_changed(Behaviour& c);
  void object_activation_changed(GameObject& g, bool was_active);

 private:
  struct RoutineRecord;
  struct InvokeRecord;
  struct DelayedDestroy;

  void run_pending_awake();
  void awake_component(Behaviour& c);
  void run_pending_starts();
  void physics_phase(float delta);
  void resume_routines(WaitKind phase);
  bool resume_record(RoutineRecord& r);
  void finish_record(RoutineRecord& r);
  void run_invokes();
  void destroy_now(GameObject& g);
  void destroy_component_now(Behaviour& c);
  void process_destroy_queue();
  void perform_scene_load();
  void activate_scene(const SceneInfo& info);
  void compact();
  // The component lists: every component (kAll) and, per per-frame callback, those not yet
  // found leaving it to the base class; creation order, holes closed at the end of a frame once
  // they are a quarter of the list (a pass steps over a hole at the cost of its bit).
  enum ListId : std::size_t { kAll, kFixedUpdateList, kUpdateList, kLateUpdateList, kOnGuiList };
  // `may_run` has a bit per item, set for every item that can be called: a pass tests only those,
  // and clears the bit of one it finds it cannot call (not started, disabled, inactive); starting,
  // enabling and activation set the bits again. A level's thousands of parked components (pooled
  // texts, unshown particles) so cost the pass a word of bits per 64.
  struct ComponentList {
    std::vector<Behaviour*> items;
    std::vector<std::uint64_t> may_run;
    std::size_t holes = 0;
    void push(Behaviour* b);
    void set_may_run(std::size_t i) { may_run[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void clear_may_run(std::size_t i) { may_run[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    // The first item at or after `i` whose bit is set, or items.size().
    std::size_t next_may_run(std::size_t i) const;
  };
  // The components again, one list per exact class, so a look-up by type tests one component a
  // class instead of every component.
  struct TypeList {
    const std::type_info* type = nullptr;
    std::vector<Behaviour*> items;
    std::size_t holes = 0;  // closed as the pass lists' are
  };
  void list_remove(Behaviour& c, ListId list);
  // Sets the component's bits in every pass list it is on: it may be callable now.
  void mark_may_run(Behaviour& c);
  void list_remove_all(Behaviour& c);
  void compact_lists();
  TypeList& type_list_of(const Behaviour& c);
  template <class T>
  void gather_of_type(bool include_inactive, bool first_only, std::vector<std::pair<std::uint64_t, T*>>& out) const;
  template <class F>
  void for_each_live(ListId list, std::uint8_t idle_bit, F&& f);

  Engine* previous_ = nullptr;
  std::uint64_t serial_ = 0;
  SceneRegistry* registry_ = nullptr;
  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::array<ComponentList, Behaviour::kListCount> lists_;
  std::vector<TypeList> type_lists_;
  std::vector<std::pair<const std::type_info*, std::uint32_t>> type_list_cache_;  // by type_info address
  std::uint64_t next_creation_rank_ = 1;
  std::uint64_t structure_version_ = 1;
  std::vector<Behaviour*> pending_awake_;
  std::vector<Ref<Behaviour>> pending_start_;
  std::vector<Ref<GameObject>> destroy_queue_;
  std::vector<Ref<Behaviour>> component_destroy_queue_;
  std::vector<std::unique_ptr<RoutineRecord>> routines_;
  std::vector<std::unique_ptr<InvokeRecord>> invokes_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<EngineSystem*> systems_;
  mutable std::vector<std::pair<const std::type_info*, void*>> system_lookups_;  // get_system's answers
  // By the address of the type's type_info: the one look-up per call compares addresses first,
  // and names (a string compare each) only when none matched.
  std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineState>>> states_;
  std::vector<Ref<GameObject>> kept_;
  std::string scene_name_;
  int scene_index_ = -1;
  std::string pending_scene_;
  std::shared_ptr<AsyncOperation> async_op_;
  std::string async_scene_;
  int async_frames_ = 0;
  int build_depth_ = 0;
  std::uint64_t next_routine_id_ = 1;
  bool in_frame_ = false;
  bool quit_requested_ = false;
  bool needs_compact_ = false;
};

// Free forms of the look-ups on the current engine.
GameObject* find(std::string_view name_or_path);
GameObject* find_with_tag(std::string_view tag);
std::vector<GameObject*> find_all_with_tag(std::string_view tag);
template <class T>
T* find_object_of_type(bool include_inactive = false) {
  return Engine::current().find_object_of_type<T>(include_inactive);
}
template <class T>
std::vector<T*> find_objects_of_type(bool include_inactive = false) {
  return Engine::current().find_objects_of_type<T>(include_inactive);
}
void destroy(GameObject* object, float delay = 0);
void destroy(Behaviour* component, float delay = 0);
GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

template <class T>
T& Engine::state() {
  static_assert(std::is_base_of_v<EngineState, T>);
  const std::type_info& key = typeid(T);
  for (auto& [type, s] : states_)
    if (type == &key) return static_cast<T&>(*s);
  for (auto& [type, s] : states_)
    if (*type == key) return static_cast<T&>(*s);
  states_.emplace_back(&key, std::make_unique<T>());
  return static_cast<T&>(*states_.back().second);
}

// Every class's list whose first component is a T holds only T's (they share the class); the
// matches come out in creation order.
template <class T>
void Engine::gather_of_type(bool include_inactive, bool first_only,
                            std::vector<std::pair<std::uint64_t, T*>>& out) const {
  for (const TypeList& l : type_lists_) {
    const Behaviour* sample = nullptr;
    for (const Behaviour* b : l.items)
      if (b) {
        sample = b;
        break;
      }
    if (!sample || !detail::component_cast<T>(*const_cast<Behaviour*>(sample))) continue;
    for (Behaviour* b : l.items) {
      if (!b || b->destroy_marked_) continue;
      if (!include_inactive && !b->game_object().active_in_hierarchy()) continue;
      out.emplace_back(b->creation_rank_, detail::component_cast<T>(*b));
      if (first_only) break;  // the class's earliest; the others are later
    }
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

template <class T>
T* Engine::find_object_of_type(bool include_inactive) const {
  std::vector<std::pair<std::uint64_t, T*>> found;
  gather_of_type<T>(include_inactive, true, found);
  return found.empty() ? nullptr : found.front().second;
}

template <class T>
std::vector<T*> Engine::find_objects_of_type(bool include_inactive) const {
  std::vector<std::pair<std::uint64_t, T*>> found;
  gather_of_type<T>(include_inactive, false, found);
  std::vector<T*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace engine
