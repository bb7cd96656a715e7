/*
 * Runs the game loop and owns the objects, their components' life cycle and the links to the
 * systems. step() drives one frame, from the clocks through starts, physics, updates and rendering
 * to destruction and clean-up. Components sit in per-callback lists that keep null holes on
 * removal and one bit per entry, so a pass can skip those known not to run. Inside a frame
 * destroy() only queues; destroy_now() marks a tree and runs its callbacks, and compact() frees
 * the objects. Callbacks may create or destroy things, hence the handles, flags and loops by
 * index.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/detail/engine_records.hpp"
#include "engine/core/guarded.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
Engine* g_current = nullptr;
std::uint64_t g_last_serial = 0;
}  // namespace

// ---------------------------------------------------------------- Time

float Time::time() {
  // Inside a physics step the clock reads the fixed time, so fixed_update() sees time advance in
  // even steps rather than the frame's time.
  const TimeState& t = Engine::current().time();
  return static_cast<float>(t.in_physics_step ? t.fixed_time : t.time);
}
float Time::delta_time() { return Engine::current().time().delta_time; }
float Time::unscaled_delta_time() { return Engine::current().time().unscaled_delta_time; }
float Time::fixed_delta_time() { return Engine::current().time().fixed_delta_time; }
// Negative values become 0, which physics_phase() takes as physics being paused.
void Time::set_fixed_delta_time(float dt) { Engine::current().time().fixed_delta_time = std::max(0.0f, dt); }
float Time::time_scale() { return Engine::current().time().time_scale; }
void Time::set_time_scale(float s) { Engine::current().time().time_scale = std::max(0.0f, s); }
float Time::real_time_since_startup() { return static_cast<float>(Engine::current().time().real_time); }
std::uint64_t Time::frame_count() { return Engine::current().time().frame_count; }
int Time::target_frame_rate() { return Engine::current().time().target_frame_rate; }
void Time::set_target_frame_rate(int fps) { Engine::current().time().target_frame_rate = fps; }

// ---------------------------------------------------------------- life

Engine::Engine() : previous_(g_current), serial_(++g_last_serial), registry_(&SceneRegistry::global()) {
  // The newest engine becomes the current one; previous_ remembers the one before it, so engines
  // can be nested and the destructor can hand the role back.
  g_current = this;
}

Engine::~Engine() {
  // Only roots are destroyed here, since destroy_now() takes the whole tree below each. This comes
  // first, while the systems are still attached and this engine can still serve the on_disable and
  // on_destroy callbacks.
  for (auto& o : objects_)
    if (o && !o->transform().parent() && !o->destroy_marked_) destroy_now(*o);
  objects_.clear();
  // Frees the frames of routines that still have a handle; a coroutine handle does not release its
  // frame by itself.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  // Systems are not owned and may outlive the engine. Clearing attached_ keeps their destructors
  // from calling remove_system() on an engine that is gone.
  for (EngineSystem* s : systems_) s->attached_ = nullptr;
  systems_.clear();
  system_lookups_.clear();
  states_.clear();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) {
    // A game class used outside any engine (a plain unit test): give it a quiet one.
    static Engine* fallback = new Engine();
    // Never deleted, and its constructor has made it the current engine, so later calls take the
    // short way below until another engine is created.
    return *fallback;
  }
  return *g_current;
}

Engine* Engine::current_or_null() { return g_current; }

// A system that dies before its engine takes itself off the list, which holds plain pointers.
EngineSystem::~EngineSystem() {
  if (attached_) attached_->remove_system(this);
}

void Engine::add_system(EngineSystem* s) {
  if (!s || std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
  // A system belongs to one engine at a time, so it leaves its former engine before joining this
  // one. Adding it twice to the same engine changes nothing.
  if (s->attached_ && s->attached_ != this) s->attached_->remove_system(s);
  s->attached_ = this;
  systems_.push_back(s);
  // Cached look-ups may hold an answer from before this system joined, so they are dropped on
  // every change of the list.
  system_lookups_.clear();
}

void Engine::remove_system(EngineSystem* s) {
  if (!s) return;
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
  system_lookups_.clear();
  if (s->attached_ == this) s->attached_ = nullptr;
}

SceneRegistry& Engine::scene_registry() const { return registry_ ? *registry_ : SceneRegistry::global(); }

// ---------------------------------------------------------------- objects

GameObject* Engine::create_object(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  return objects_.back().get();
}

// Holds back awake until fn has finished, so components wake with their whole object set up.
// Builds nest: only the outermost one, which brings the depth back to 0, wakes what all of them
// added.
void Engine::build(const std::function<void()>& fn) {
  ++build_depth_;
  fn();
  if (--build_depth_ == 0) run_pending_awake();
}

GameObject* Engine::instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (!t) return nullptr;
  GameObject* root = nullptr;
  build([&] {
    root = t(*this);
    if (!root) return;
    // Parent first, then the pose, and both inside build(): awake already finds the object in its
    // final place.
    if (parent) root->transform().set_parent(parent, false);
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
  });
  return root;
}

std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o && !o->destroy_marked_) out.push_back(o.get());
  return out;
}

// Builds the whole list just to count it, so the cost grows with the number of objects; marked
// objects are left out.
std::size_t Engine::object_count() const { return objects().size(); }

void Engine::component_added(Behaviour& c) {
  ++structure_version_;
  // A pass's list leaves out what the component's type is known to leave to the base class.
  static constexpr std::uint8_t kIdleBit[] = {0, Behaviour::kIdleFixedUpdate, Behaviour::kIdleUpdate,
                                              Behaviour::kIdleLateUpdate, Behaviour::kIdleOnGui};
  for (std::size_t k = 0; k < lists_.size(); ++k) {
    // The 0 in kIdleBit matches no flag, so the list at that index takes in every component,
    // whatever callbacks its type leaves alone.
    if (c.idle_callbacks_ & kIdleBit[k]) continue;
    c.list_index_[k] = static_cast<std::uint32_t>(lists_[k].items.size());
    lists_[k].push(&c);
  }
  TypeList& tl = type_list_of(c);
  // Kept as an index, not a pointer, because type_lists_ can move in memory when a new type is
  // added.
  c.type_list_ = static_cast<std::uint32_t>(&tl - type_lists_.data());
  c.type_index_ = static_cast<std::uint32_t>(tl.items.size());
  c.creation_rank_ = next_creation_rank_++;
  tl.items.push_back(&c);
  if (building()) {
    pending_awake_.push_back(&c);
  } else if (c.game_object().active_in_hierarchy()) {
    awake_component(c);
  }
  // Otherwise it wakes when its object becomes active.
}

void Engine::run_pending_awake() {
  // Taken as handles before the first awake runs: one component's awake may destroy another in the
  // list, whose handle then reads empty. The member is emptied so that a build() inside an awake
  // starts with its own list.
  std::vector<Ref<Behaviour>> list;
  list.reserve(pending_awake_.size());
  for (Behaviour* b : pending_awake_) list.emplace_back(b);
  pending_awake_.clear();
  for (auto& r : list) {
    Behaviour* b = r.get();
    if (b && !b->destroy_marked_ && b->game_object().active_in_hierarchy()) awake_component(*b);
  }
}

void Engine::awake_component(Behaviour& c) {
  if (c.awoken_) return;
  // Set before the call, so that nothing awake() does to this component, such as toggling it or
  // its object, can wake it a second time.
  c.awoken_ = true;
  ++structure_version_;  // the renderer's walks count only woken components
  // A component may destroy itself (or its object) at once from awake or on_enable: read it only
  // through a handle afterwards.
  const Ref<Behaviour> alive(&c);
  guarded("awake", [&] { c.awake(); });
  if (!alive.get() || c.destroy_marked_ || !c.owner_) return;
  // If awake() itself switched the component off and on, component_enabled_changed() has already
  // called on_enable(); enabled_called_ prevents a second call.
  if (c.enabled_ && !c.enabled_called_ && c.game_object().active_in_hierarchy()) {
    c.enabled_called_ = true;
    c.on_enable();
    if (!alive.get()) return;
  }
  // Queued even when disabled. run_pending_starts() drops a disabled entry, and enabling the
  // component queues it again.
  pending_start_.emplace_back(&c);
}

void Engine::component_enabled_changed(Behaviour& c) {
  ++structure_version_;
  // A pass clears the bit of a component it finds disabled, so without this the component would
  // stay skipped after being enabled again.
  if (c.enabled_) mark_may_run(c);
  if (!c.awoken_ || c.destroy_marked_ || !c.game_object().active_in_hierarchy()) return;
  if (c.enabled_ && !c.enabled_called_) {
    c.enabled_called_ = true;
    c.on_enable();
    if (!c.started_) pending_start_.emplace_back(&c);
  } else if (!c.enabled_ && c.enabled_called_) {
    // enabled_called_ pairs the callbacks: on_disable() runs only after an on_enable(), and once
    // for each. Disabling a component does not stop its routines here, whereas deactivating its
    // object does.
    c.enabled_called_ = false;
    c.on_disable();
  }
}

void Engine::object_activation_changed(GameObject& g, bool was_active) {
  ++structure_version_;  // called on every change of parent too, active or not
  const bool now = g.active_in_hierarchy();
  // A change of parent or of active_self can leave the effective state as it was, for example
  // under an inactive ancestor; then there is nothing to tell the components.
  if (now == was_active) return;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    // By index with the size read anew, because a callback may add components to this object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Behaviour& c = *o.components_[i];
      if (c.destroy_marked_) continue;
      if (now) {
        mark_may_run(c);
        if (!c.awoken_) {
          // During a build the component is already in pending_awake_ and wakes when the outermost
          // build ends.
          if (!building()) awake_component(c);
        } else if (c.enabled_ && !c.enabled_called_) {
          c.enabled_called_ = true;
          c.on_enable();
          if (!c.started_) pending_start_.emplace_back(&c);
        }
      } else {
        if (c.enabled_called_) {
          c.enabled_called_ = false;
          c.on_disable();
        }
        stop_all_routines(c);
      }
    }
    // Walks a copy, since callbacks may change the child list. A child that is itself switched off
    // is passed over with its subtree: it was inactive before and stays so.
    const auto children = o.transform().children();
    for (Transform* ch : children)
      if (ch->game_object().active_self()) walk(ch->game_object());
  };
  walk(g);
}

void Engine::run_pending_starts() {
  // Starts may create components that want their start in the same pass.
  for (int pass = 0; pass < 8 && !pending_start_.empty(); ++pass) {
    std::vector<Ref<Behaviour>> list;
    list.swap(pending_start_);
    std::vector<Ref<Behaviour>> waiting;
    for (auto& r : list) {
      Behaviour* b = r.get();
      // A component disabled and enabled again before its start is queued twice; started_ makes
      // the second entry void.
      if (!b || b->started_ || b->destroy_marked_) continue;
      if (b->enabled_ && b->game_object().active_in_hierarchy()) {
        // Set before start() so it cannot run twice. The bits need setting again because a pass
        // may have met the component unstarted and cleared them.
        b->started_ = true;
        mark_may_run(*b);
        guarded("start", [&] { b->start(); });
      } else {
        waiting.push_back(r);  // starts when it is first enabled and active
      }
    }
    // Nothing new was queued during this round, so another one would only meet the same waiting
    // components.
    if (pending_start_.empty()) {
      pending_start_ = std::move(waiting);
      break;
    }
    pending_start_.insert(pending_start_.end(), waiting.begin(), waiting.end());
  }
  // Drop entries for components that can never start here; they come back on enable.
  pending_start_.erase(std::remove_if(pending_start_.begin(), pending_start_.end(),
                                      [](const Ref<Behaviour>& r) {
                                        Behaviour* b = r.get();
                                        // Enabled components on inactive objects stay queued,
                                        // while disabled ones go, since
                                        // component_enabled_changed() queues them again.
                                        return !b || b->started_ || !b->enabled_;
                                      }),
                       pending_start_.end());
}

void Engine::destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // Delays run in scaled game time: a delay of 2 at time 3 falls due at 5, and later on the real
    // clock at half speed.
    delayed_destroys_.push_back({Ref<GameObject>(object), {}, time_.time + delay});
    return;
  }
  destroy_queue_.emplace_back(object);
  // Outside a frame it happens at once. Within step() it waits for the end of the frame, so the
  // passes do not lose objects midway; a request made from a system's frame_end() waits for the
  // next step.
  if (!in_frame_) process_destroy_queue();
}

void Engine::destroy(Behaviour* component, float delay) {
  if (!component) return;
  if (delay > 0) {
    delayed_destroys_.push_back({{}, Ref<Behaviour>(component), time_.time + delay});
    return;
  }
  component_destroy_queue_.emplace_back(component);
  if (!in_frame_) process_destroy_queue();
}

void Engine::destroy_immediate(GameObject* object) {
  if (!object || object->destroy_marked_) return;
  // Runs the callbacks and, through compact(), frees the object before returning, even inside a
  // frame: plain pointers to it are dead afterwards.
  destroy_now(*object);
  compact();
}

void Engine::destroy_immediate(Behaviour* component) {
  if (!component || component->destroy_marked_) return;
  destroy_component_now(*component);
}

void Engine::destroy_component_now(Behaviour& c) {
  if (c.destroy_marked_) return;
  ++structure_version_;
  // Marked first, so a destroy of the same component from its own callbacks returns at the top
  // instead of running them again.
  c.destroy_marked_ = true;
  if (c.enabled_called_) {
    c.enabled_called_ = false;
    c.on_disable();
  }
  stop_all_routines(c);
  cancel_invokes(c, {});
  // A component that never woke gets no on_destroy(), as it had no awake() to undo.
  if (c.awoken_) c.on_destroy();
  // The pass lists and pending_awake_ hold plain pointers, so both must let go before the
  // component is deleted below.
  list_remove_all(c);
  pending_awake_.erase(std::remove(pending_awake_.begin(), pending_awake_.end(), &c), pending_awake_.end());
  auto& comps = c.owner_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != comps.end()) comps.erase(it);  // deletes the component; its handles read empty
}

void Engine::destroy_now(GameObject& g) {
  if (g.destroy_marked_) return;
  ++structure_version_;
  // Mark the whole tree and all its components first, so every callback below sees all of it
  // as going.
  std::vector<GameObject*> tree;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    o.destroy_marked_ = true;
    tree.push_back(&o);
    for (Transform* ch : o.transform().children()) collect(ch->game_object());
  };
  collect(g);
  std::vector<Behaviour*> going;
  // Gathers the components before any callback runs, leaving out those already marked, whose own
  // destruction is under way.
  for (GameObject* o : tree)
    for (auto& cp : o->components_)
      if (!cp->destroy_marked_) {
        cp->destroy_marked_ = true;
        going.push_back(cp.get());
      }
  for (Behaviour* c : going) {
    if (c->enabled_called_) {
      c->enabled_called_ = false;
      c->on_disable();
    }
    stop_all_routines(*c);
    cancel_invokes(*c, {});
    if (c->awoken_) c->on_destroy();
  }
  // Systems hear of each object after all component callbacks but before its memory goes, so they
  // can still read it to drop what they keep for it.
  for (GameObject* o : tree)
    for (EngineSystem* s : systems_) s->object_destroyed(*o);
  // Only the tree's root is cut from a living parent; links inside the tree stay until compact(),
  // as both ends are going.
  if (Transform* p = g.transform().parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &g.transform()), sib.end());
    g.transform().parent_ = nullptr;
    g.transform().touch();
    g.refresh_hierarchy_active();
  }
  for (GameObject* o : tree)
    for (auto& cp : o->components_) {
      Behaviour* c = cp.get();
      list_remove_all(*c);
      pending_awake_.erase(std::remove(pending_awake_.begin(), pending_awake_.end(), c), pending_awake_.end());
    }
  // The objects stay allocated, marked, until compact(), so callers looping over objects_ do not
  // have it shrink under them here.
  needs_compact_ = true;
}

void Engine::process_destroy_queue() {
  for (auto& d : delayed_destroys_) {
    // The margin absorbs rounding: an entry due at 0.5 is taken when the clock reads 0.499995.
    if (d.at > time_.time + kTimeEpsilon) continue;
    if (GameObject* g = d.object.get()) destroy_queue_.emplace_back(g);
    if (Behaviour* b = d.component.get()) component_destroy_queue_.emplace_back(b);
    // Due times are always above 0, so -1 can mark an entry as used up. An entry whose target has
    // already gone is dropped the same way.
    d.at = -1;
  }
  delayed_destroys_.erase(std::remove_if(delayed_destroys_.begin(), delayed_destroys_.end(),
                                         [](const DelayedDestroy& d) { return d.at < 0; }),
                          delayed_destroys_.end());
  // on_destroy may destroy more: loop until both queues are empty.
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    // Moved out before the loop because callbacks may append to the member queue, which would
    // invalidate the iteration; what they add is taken in the next round. Components go before
    // whole objects.
    auto comps = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    for (auto& r : comps)
      if (Behaviour* b = r.get()) destroy_component_now(*b);
    auto objs = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) destroy_now(*g);
  }
  compact();
}

void Engine::compact() {
  if (!needs_compact_) return;
  needs_compact_ = false;
  // Children before parents do not matter: every marked object is deleted here, and no live
  // object points at a marked one (destroy_now detached the tree's root).
  // The live objects keep their order: those before the first marked one stay where they are, the
  // rest move down over the marked ones.
  std::vector<std::unique_ptr<GameObject>> dead;
  // With B and D marked, A B C D E becomes A C E, and B and D move to dead. The write position
  // never passes the read position, so no unread entry is overwritten.
  auto to = std::find_if(objects_.begin(), objects_.end(),
                         [](const std::unique_ptr<GameObject>& o) { return o->destroy_marked_; });
  for (auto from = to; from != objects_.end(); ++from) {
    if ((*from)->destroy_marked_)
      dead.push_back(std::move(*from));
    else
      *to++ = std::move(*from);
  }
  objects_.erase(to, objects_.end());
  // The dead are deleted in no special order, so their links to each other are cut first and none
  // points at an object already deleted.
  for (auto& d : dead) {
    d->transform().children_.clear();
    d->transform().parent_ = nullptr;
  }
  dead.clear();
}

void Engine::dont_destroy_on_load(GameObject* object) {
  if (!object) return;
  // The whole tree is kept through its root, whichever object in it was named, and a root is
  // listed once however often this is called.
  GameObject* root = &object->transform().root().game_object();
  for (auto& k : kept_)
    if (k.get() == root) return;
  kept_.emplace_back(root);
}

// ---------------------------------------------------------------- look-ups

GameObject* Engine::find(std::string_view path) const {
  const auto slash = path.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    const bool rooted = first.empty();  // "/a/b": "a" must be a root
    std::string_view path_rest = rest;
    if (rooted) {
      const auto next = rest.find('/');
      // For "/a/b/c" this gives first "a" and path_rest "b/c"; for "/a" there is no further slash,
      // so path_rest is empty and the root itself is the answer.
      first = rest.substr(0, next);
      path_rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    // Without a leading slash the first name may match at any depth. Several objects can share it,
    // so a match that lacks the rest of the path, or leads to something inactive, does not end the
    // search.
    for (const auto& o : objects_) {
      if (o->destroy_marked_ || o->name != first) continue;
      if (rooted && o->transform().parent()) continue;
      if (path_rest.empty()) {
        if (o->active_in_hierarchy()) return o.get();
        continue;
      }
      if (Transform* t = o->transform().find(path_rest))
        if (t->game_object().active_in_hierarchy()) return &t->game_object();
    }
    return nullptr;
  }
  for (const auto& o : objects_)
    if (!o->destroy_marked_ && o->name == path && o->active_in_hierarchy()) return o.get();
  return nullptr;
}

GameObject* Engine::find_with_tag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->destroy_marked_ && o->tag == tag && o->active_in_hierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroy_marked_ && o->tag == tag && o->active_in_hierarchy()) out.push_back(o.get());
  return out;
}

GameObject* find(std::string_view name) { return Engine::current().find(name); }
GameObject* find_with_tag(std::string_view tag) { return Engine::current().find_with_tag(tag); }
std::vector<GameObject*> find_all_with_tag(std::string_view tag) { return Engine::current().find_all_with_tag(tag); }
void destroy(GameObject* object, float delay) { Engine::current().destroy(object, delay); }
void destroy(Behaviour* component, float delay) { Engine::current().destroy(component, delay); }
GameObject* instantiate(const Template& t, const Vec3& p, const Quat& r, Transform* parent) {
  return Engine::current().instantiate(t, p, r, parent);
}

// ---------------------------------------------------------------- loop

void Engine::list_remove(Behaviour& c, ListId list) {
  std::uint32_t& at = c.list_index_[list];
  if (at == Behaviour::kNotListed) return;
  // Leaves a hole instead of erasing: other components' stored indices stay right, and a pass in
  // progress neither skips nor repeats an entry. compact_lists() closes the holes later.
  lists_[list].items[at] = nullptr;
  ++lists_[list].holes;
  at = Behaviour::kNotListed;
}

void Engine::ComponentList::push(Behaviour* b) {
  const std::size_t i = items.size();
  items.push_back(b);
  // One word holds the bits of 64 items, so the item at index 64 is the first to need a second
  // word.
  if ((i >> 6) >= may_run.size()) may_run.push_back(0);
  set_may_run(i);
}

std::size_t Engine::ComponentList::next_may_run(std::size_t i) const {
  const std::size_t n = items.size();
  std::size_t word = i >> 6;
  if (word >= may_run.size()) return n;
  // Masks off the bits below i in its word: for i = 70, in word 1, the shift is 6 and items 64 to
  // 69 are ignored. If bit 9 of that word is the next one set, the result is 64 + 9 = 73; with
  // none left it is the item count.
  std::uint64_t bits = may_run[word] & (~std::uint64_t{0} << (i & 63));
  while (bits == 0) {
    if (++word >= may_run.size()) return n;
    bits = may_run[word];
  }
  return std::min(n, (word << 6) + static_cast<std::size_t>(std::countr_zero(bits)));
}

void Engine::mark_may_run(Behaviour& c) {
  for (std::size_t k = 0; k < lists_.size(); ++k)
    if (const std::uint32_t at = c.list_index_[k]; at != Behaviour::kNotListed) lists_[k].set_may_run(at);
}

void Engine::list_remove_all(Behaviour& c) {
  ++structure_version_;
  for (std::size_t k = 0; k < lists_.size(); ++k) list_remove(c, static_cast<ListId>(k));
  if (c.type_list_ != Behaviour::kNotListed && c.type_index_ != Behaviour::kNotListed) {
    TypeList& tl = type_lists_[c.type_list_];
    // A hole again, as in list_remove(), so the other items' type_index_ values stay valid.
    tl.items[c.type_index_] = nullptr;
    ++tl.holes;
    c.type_index_ = Behaviour::kNotListed;
  }
}

// Found by the address of the class's type_info first (one per class in a program linked as
// this one is); by comparing type_infos only for a class not seen at that address yet.
Engine::TypeList& Engine::type_list_of(const Behaviour& c) {
  const std::type_info& type = typeid(c);
  for (const auto& [address, index] : type_list_cache_)
    if (address == &type) return type_lists_[index];
  // Compares by value, so a class whose type_info appears at a second address still finds its one
  // list, and that address is cached too. The returned reference holds only until another type is
  // added.
  std::uint32_t index = 0;
  while (index < type_lists_.size() && *type_lists_[index].type != type) ++index;
  if (index == type_lists_.size()) type_lists_.push_back(TypeList{&type, {}, false});
  type_list_cache_.emplace_back(&type, index);
  return type_lists_[index];
}

namespace {
// Closing a list's holes moves every item after the first: worth it once they are a quarter.
bool worth_closing(std::size_t holes, std::size_t size) { return holes > 0 && holes * 4 >= size; }
}  // namespace

// Moves items and rewrites their indices, so it must not run while a pass is walking a list;
// step() calls it after the last one.
void Engine::compact_lists() {
  for (std::size_t k = 0; k < lists_.size(); ++k) {
    ComponentList& l = lists_[k];
    if (!worth_closing(l.holes, l.items.size())) continue;
    l.holes = 0;
    // Items before the first hole keep their places and bits; the rest move down with theirs.
    std::size_t to = 0;
    while (to < l.items.size() && l.items[to]) ++to;
    for (std::size_t from = to; from < l.items.size(); ++from) {
      Behaviour* b = l.items[from];
      if (!b) continue;
      // Read from the old place before anything is written: the bit has to travel with its item,
      // or a runnable component would be skipped.
      const bool may_run = (l.may_run[from >> 6] >> (from & 63)) & 1;
      l.items[to] = b;
      b->list_index_[k] = static_cast<std::uint32_t>(to);
      if (may_run)
        l.set_may_run(to);
      else
        l.clear_may_run(to);
      ++to;
    }
    l.items.resize(to);
    l.may_run.resize((to + 63) >> 6);
    // Clears leftover bits past the new end. With 70 items, 70 & 63 is 6 and the mask keeps the
    // low 6 bits of the last word, for items 64 to 69.
    if (to & 63) l.may_run.back() &= (std::uint64_t{1} << (to & 63)) - 1;
  }
  for (TypeList& l : type_lists_) {
    if (!worth_closing(l.holes, l.items.size())) continue;
    l.holes = 0;
    // Items before the first hole keep their places.
    std::size_t to = 0;
    while (to < l.items.size() && l.items[to]) ++to;
    for (std::size_t from = to; from < l.items.size(); ++from) {
      if (Behaviour* b = l.items[from]) {
        l.items[to] = b;
        b->type_index_ = static_cast<std::uint32_t>(to++);
      }
    }
    l.items.resize(to);
  }
}

// A component found leaving the callback to the base class leaves the pass's list for good.
// By index: a callback may add components (they join the end, unstarted).
template <class F>
void Engine::for_each_live(ListId list, std::uint8_t idle_bit, F&& f) {
  ComponentList& l = lists_[list];
  for (std::size_t i = l.next_may_run(0); i < l.items.size(); i = l.next_may_run(i + 1)) {
    Behaviour* b = l.items[i];
    if (!b) {
      // Holes lose their bit too, so later passes do not visit them even before the list is
      // compacted.
      l.clear_may_run(i);
      continue;
    }
    if (b->idle_callbacks_ & idle_bit) {
      list_remove(*b, list);
      continue;
    }
    if (b->started_ && b->enabled_ && !b->destroy_marked_ && b->owner_->active_in_hierarchy())
      guarded("a component callback", [&] { f(*b); });
    else
      l.clear_may_run(i);  // set again when it starts, is enabled or becomes active
  }
}

void Engine::physics_phase(float /*delta*/) {
  // Read once per frame: a callback that sets a new fixed step changes the next frame, not the
  // steps still to run in this one.
  const float dt = time_.fixed_delta_time;
  if (dt <= 0.0f) {
    time_.fixed_time = time_.time;  // a fixed step of 0 pauses physics; no backlog builds up
    return;
  }
  double target = time_.time;
  int steps = 0;
  // Each step shows its callbacks dt as the delta time, so the frame's own value is saved here and
  // put back after every step.
  const float frame_delta = time_.delta_time;
  // With dt 0.02 and both clocks at 0, a frame of 0.05 runs steps at 0.02 and 0.04; the remaining
  // 0.01 counts towards the next frame.
  while (time_.fixed_time + dt <= target + kTimeEpsilon) {
    if (steps >= time_.max_physics_steps_per_frame) {
      time_.fixed_time = target;  // drop the backlog rather than fall further behind
      break;
    }
    ++steps;
    time_.in_physics_step = true;
    // Advanced before the callbacks, so fixed_update(), the systems and the routines all see the
    // time at the end of the step.
    time_.fixed_time += dt;
    time_.delta_time = dt;
    for_each_live(kFixedUpdateList, Behaviour::kIdleFixedUpdate, [](Behaviour& b) { b.fixed_update(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physics_step(dt);
    resume_routines(WaitKind::PhysicsStep);
    time_.in_physics_step = false;
    time_.delta_time = frame_delta;
  }
}

void Engine::step(float real_dt) {
  in_frame_ = true;
  ++time_.frame_count;
  real_dt = std::max(0.0f, real_dt);
  time_.real_time += real_dt;
  time_.unscaled_delta_time = real_dt;
  // The cap applies to real time before scaling: with a maximum of 0.1 and a scale of 0.5, a frame
  // of 0.4 s advances the game by 0.05, while unscaled_delta_time stays 0.4.
  const float delta = std::min(real_dt, time_.maximum_delta_time) * time_.time_scale;
  time_.delta_time = delta;
  time_.time += delta;

  // By index, here and in the loops below, because a system may attach another during the call and
  // the vector may then move.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frame_begin();
  // Before physics, so that start() comes ahead of a component's first fixed_update(). The second
  // call below serves components made during physics, which then start before update; those made
  // in update() wait for the next frame.
  run_pending_starts();
  physics_phase(delta);
  run_pending_starts();

  for_each_live(kUpdateList, Behaviour::kIdleUpdate, [](Behaviour& b) { b.update(); });
  run_invokes();
  resume_routines(WaitKind::NextFrame);
  for_each_live(kLateUpdateList, Behaviour::kIdleLateUpdate, [](Behaviour& b) { b.late_update(); });

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->gui_begin();
  for_each_live(kOnGuiList, Behaviour::kIdleOnGui, [](Behaviour& b) { b.on_gui(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->gui_end();

  resume_routines(WaitKind::EndOfFrame);
  // After the last callbacks and routines of the frame, so whatever was destroyed during it stays
  // usable until here.
  process_destroy_queue();
  perform_scene_load();

  compact_lists();
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->done; }),
                  routines_.end());
  // Last, so systems see the frame's outcome with destroyed objects gone and any scene load done.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frame_end();
  in_frame_ = false;
}

void Engine::run_for(double game_seconds, float frame_dt) {
  // In scaled time: at time scale 0.5 this takes twice the frames. A zero scale would never end,
  // so it then counts frames of real time instead.
  const double end = time_.time + game_seconds;
  // Counted from the start of the call: if the scale drops to 0 once this much real time has
  // passed, the loop ends at the next check.
  const double real_end = time_.real_time + game_seconds;
  // The margin saves an extra frame when added steps land just short of the end.
  while (time_.time + kTimeEpsilon < end && !quit_requested_) {
    if (time_.time_scale <= 0.0f && time_.real_time + kTimeEpsilon >= real_end) break;
    step(frame_dt);
  }
}

void Engine::run_frames(int frames, float frame_dt) {
  for (int i = 0; i < frames && !quit_requested_; ++i) step(frame_dt);
}

void Engine::application_focus(bool focused) {
  // Goes through the full list without the may-run bits and without testing enabled_, so disabled
  // components on active objects are told as well. Null entries are holes.
  const std::vector<Behaviour*>& all = lists_[kAll].items;
  for (std::size_t i = 0; i < all.size(); ++i) {
    Behaviour* b = all[i];
    if (b && b->awoken_ && !b->destroy_marked_ && b->owner_->active_in_hierarchy()) b->on_application_focus(focused);
  }
}

}  // namespace engine
