// Engine: the scheduler of timed routines and of invokes.
#include <algorithm>

#include "engine/core/detail/engine_records.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/guarded.hpp"
#include "engine/core/log.hpp"

namespace engine {

// ---------------------------------------------------------------- routines

RoutineHandle Engine::start_routine(Behaviour& owner, std::string_view name, Routine r) {
  // From here the coroutine frame is this function's to free: the refusal below destroys it,
  // otherwise the record takes it over.
  Routine::Handle h = r.release();
  if (!h) return {};
  if (!owner.owner_ || !owner.game_object().active_in_hierarchy() || owner.destroy_marked_) {
    log::warning("Coroutine couldn't be started because the game object '" +
                 (owner.owner_ ? owner.game_object().name : std::string("?")) + "' is inactive!");
    h.destroy();
    return {};
  }
  auto rec = std::make_unique<RoutineRecord>();
  rec->id = next_routine_id_++;
  rec->owner = Ref<Behaviour>(&owner);
  rec->name = std::string(name);
  rec->handle = h;
  // start_child finds a parent's record by this id, so it must be set before the first step runs.
  h.promise().id = rec->id;
  RoutineRecord* raw = rec.get();
  routines_.push_back(std::move(rec));
  // The first step runs inside this call. It may start other routines and grow routines_, but raw
  // stays valid because the vector holds pointers. A routine that ends here still leaves its
  // record, marked done, so the id can be read.
  resume_record(*raw);
  return {raw->id};
}

bool Engine::start_child(Routine::Handle parent, Routine::Handle child) {
  if (!child) return false;
  RoutineRecord* parent_rec = nullptr;
  for (auto& r : routines_)
    if (r->id == parent.promise().id) parent_rec = r.get();
  auto rec = std::make_unique<RoutineRecord>();
  rec->id = next_routine_id_++;
  // The child shares its parent's owner and name, so stopping by either reaches both.
  if (parent_rec) {
    rec->owner = parent_rec->owner;
    rec->name = parent_rec->name;
  }
  rec->handle = child;
  child.promise().id = rec->id;
  RoutineRecord* raw = rec.get();
  routines_.push_back(std::move(rec));
  // The parent waits before the child's first step, so a child that ends at once resumes it.
  auto& pp = parent.promise();
  pp.wait = WaitKind::Routine;
  pp.waiting_for = raw->id;
  resume_record(*raw);
  // The parent's record is skipped by finish_record's wake-up while it is marked running, so a
  // child that ended in its first step has the wait cleared here, and false reports that nothing
  // is left to wait for.
  if (raw->done) {
    pp.wait = WaitKind::None;
    return false;
  }
  return true;
}

bool Engine::resume_record(RoutineRecord& r) {
  if (r.done || !r.handle) return false;
  if (!r.owner) {
    finish_record(r);
    return false;
  }
  // While this is set, the stop functions only leave a request: a coroutine frame must not be
  // destroyed while its body is executing.
  r.running = true;
  // Cleared before resuming, so a wait seen afterwards was set by this step and is not left from
  // the last one.
  r.handle.promise().wait = WaitKind::None;
  r.handle.resume();  // a throw inside a routine ends it through unhandled_exception()
  r.running = false;
  // Control is back, so the frame can go. A stop requested during the step takes effect here,
  // after the body has run on to its next suspension or its end.
  if (r.handle.promise().done || r.stop_requested) finish_record(r);
  return true;
}

void Engine::finish_record(RoutineRecord& r) {
  if (r.done) return;
  // Set before the frame is destroyed and waiters run, so a nested call for the same record
  // returns at the top.
  r.done = true;
  if (r.handle) {
    r.handle.destroy();
    r.handle = {};
  }
  const std::uint64_t id = r.id;
  // Wake whatever waited for it (a parent awaiting it, or wait_for).
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    // Indexed because a resumed waiter may append records. If the waiter ends too, its own
    // finish_record wakes the next one, so a chain of awaits can unwind within one call. A stopped
    // routine wakes its waiters just as a completed one does.
    RoutineRecord& w = *routines_[i];
    if (!w.done && !w.running && w.handle && w.handle.promise().wait == WaitKind::Routine &&
        w.handle.promise().waiting_for == id)
      resume_record(w);
  }
}

// The NextFrame phase also serves the timed and conditional waits; EndOfFrame and PhysicsStep
// serve only their own kind.
void Engine::resume_routines(WaitKind phase) {
  // Only the routines waiting when the pass begins: one that waits again is not resumed twice.
  std::vector<std::uint64_t> ids;
  for (auto& r : routines_) {
    if (r->done || r->running || !r->handle) continue;
    const auto& p = r->handle.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::EndOfFrame:
        ready = phase == WaitKind::EndOfFrame;
        break;
      case WaitKind::PhysicsStep:
        ready = phase == WaitKind::PhysicsStep;
        break;
      case WaitKind::NextFrame:
        // A routine that suspended in frame 10 is passed over for the rest of frame 10 and is
        // first ready in frame 11.
        ready = phase == WaitKind::NextFrame && time_.frame_count > p.suspend_frame;
        break;
      case WaitKind::Seconds:
        // Even a wait of zero seconds lasts until a later frame. The epsilon keeps rounding in the
        // summed time from costing an extra frame.
        ready = phase == WaitKind::NextFrame && time_.frame_count > p.suspend_frame &&
                time_.time + kTimeEpsilon >= p.until;
        break;
      case WaitKind::RealSeconds:
        ready = phase == WaitKind::NextFrame && time_.frame_count > p.suspend_frame &&
                time_.real_time + kTimeEpsilon >= p.until;
        break;
      case WaitKind::Until:
        // The condition is tested last, so it is not called in other phases or in the frame of the
        // suspension. An empty one counts as met.
        ready = phase == WaitKind::NextFrame && time_.frame_count > p.suspend_frame && (!p.condition || p.condition());
        break;
      // No phase resumes these; finish_record wakes a routine waiting for another.
      case WaitKind::Routine:
      case WaitKind::None:
        break;
    }
    if (ready) ids.push_back(r->id);
  }
  for (std::uint64_t id : ids)
    for (std::size_t i = 0; i < routines_.size(); ++i)
      if (routines_[i]->id == id) {
        RoutineRecord& r = *routines_[i];
        // Checked again, since a routine resumed earlier in this pass may have stopped this one.
        if (!r.done && !r.running) {
          Behaviour* owner = r.owner.get();
          // A routine that comes due while its object is inactive is ended, not held until the
          // object is active again.
          if (!owner || owner->destroy_marked_ || !owner->game_object().active_in_hierarchy())
            finish_record(r);
          else
            resume_record(r);
        }
        break;
      }
}

void Engine::stop_routines(Behaviour& owner, std::string_view name) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = *routines_[i];
    // start_child appends a child after its parent, so the parent is met first and is already done
    // when finishing the child looks for waiters.
    if (r.done || r.owner.get() != &owner || r.name != name) continue;
    if (r.running)
      r.stop_requested = true;
    else
      finish_record(r);
  }
}

void Engine::stop_routine(RoutineHandle h) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = *routines_[i];
    // Ids only count up, so a handle kept from a finished routine cannot match a newer one.
    if (r.id != h.id || r.done) continue;
    if (r.running)
      r.stop_requested = true;
    else
      finish_record(r);
  }
}

void Engine::stop_all_routines(Behaviour& owner) {
  // Compared by handle: a live owner's handle is equal to the record's only when it is the owner.
  const Ref<Behaviour> self(&owner);
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = *routines_[i];
    if (r.done || r.owner != self) continue;
    if (r.running)
      r.stop_requested = true;
    else
      finish_record(r);
  }
}

// A routine with a stop requested already reads as not running, though its current step may still
// be executing.
bool Engine::routine_running(RoutineHandle h) const {
  for (auto& r : routines_)
    if (r->id == h.id) return !r->done && !r->stop_requested;
  return false;
}

bool Engine::routine_running(const Behaviour& owner, std::string_view name) const {
  for (auto& r : routines_)
    if (!r->done && !r->stop_requested && r->owner.get() == &owner && r->name == name) return true;
  return false;
}

std::size_t Engine::routine_count() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->done; }));
}

// ---------------------------------------------------------------- invokes

void Engine::add_invoke(Behaviour& owner, std::string_view name, float delay, float period, std::function<void()> fn) {
  auto rec = std::make_unique<InvokeRecord>();
  rec->owner = Ref<Behaviour>(&owner);
  rec->name = std::string(name);
  // Counted in scaled time, so time_scale stretches or shortens the delay; a negative delay means
  // due at once.
  rec->next = time_.time + std::max(0.0f, delay);
  rec->period = period;
  rec->fn = std::move(fn);
  invokes_.push_back(std::move(rec));
}

void Engine::cancel_invokes(const Behaviour& owner, std::string_view name) {
  const ObjectRef self = owner.ref();  // one compare per record, no look-up
  // Only marked, so a call may cancel itself or others while run_invokes is walking the list; the
  // records are erased at the end of that pass.
  for (auto& r : invokes_)
    if (r->owner.raw() == self && (name.empty() || r->name == name)) r->cancelled = true;
}

bool Engine::invoking(const Behaviour& owner, std::string_view name) const {
  for (auto& r : invokes_)
    if (!r->cancelled && r->owner.get() == &owner && (name.empty() || r->name == name)) return true;
  return false;
}

void Engine::run_invokes() {
  const std::size_t n = invokes_.size();  // ones added by a call wait for the next frame
  for (std::size_t i = 0; i < n; ++i) {
    InvokeRecord& r = *invokes_[i];
    if (r.cancelled) continue;
    Behaviour* owner = r.owner.get();
    if (!owner || owner->destroy_marked_) {
      r.cancelled = true;
      continue;
    }
    // The due time is left alone, so an overdue invoke runs in the first pass after the object is
    // active again.
    if (!owner->game_object().active_in_hierarchy()) continue;  // held while the object is off
    if (time_.time + kTimeEpsilon < r.next) continue;
    // Advanced from the due time, not from now, so repeats don't drift, and at most one call is
    // made per pass. With period 0.1, due at 1.0 and time 1.25, it runs once and is next due at
    // 1.1, so later frames catch up one call each. A single invoke is marked before its call, so
    // invoking() no longer counts it inside.
    if (r.period > 0)
      r.next += r.period;
    else
      r.cancelled = true;
    // Called in place: records are held by pointer, so invokes the call adds move no record, and
    // a record is only let go below, after every call of this frame.
    guarded("an invoke", r.fn);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& r) { return r->cancelled; }),
                 invokes_.end());
}

}  // namespace engine
