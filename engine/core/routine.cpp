/*
 * Ties coroutines to the engine's loop. The wait functions only describe a wait; the clock is read
 * when the routine suspends, and the promise then holds what the loop needs to resume it. A
 * Routine owns its coroutine frame until release() hands it on.
 */
#include "engine/core/routine.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // Nothing is rethrown, so the exception ends this routine alone and does not reach the code that
  // resumed it.
  log::error("a routine ended with an exception");
  done = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The frame held so far would leak otherwise; emptying `o` below keeps two owners from
    // destroying one frame.
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// release() empties this object first, so its destructor leaves the child's frame alone. A false
// result resumes the parent at once.
bool Routine::await_suspend(Handle parent) { return Engine::current().start_child(parent, release()); }

bool detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  Engine& e = Engine::current();
  const TimeState& t = e.time();
  auto& p = h.promise();
  // A routine that is no longer running cannot end again, so the waiter carries on without
  // suspending.
  if (kind == WaitKind::Routine && !e.routine_running(RoutineHandle{target})) return false;
  p.wait = kind;
  p.suspend_frame = t.frame_count;
  p.condition = condition;
  p.waiting_for = target;
  // The deadline is fixed at suspension: 3 seconds asked for at time 10 gives 13.
  if (kind == WaitKind::Seconds) p.until = t.time + amount;
  if (kind == WaitKind::RealSeconds) p.until = t.real_time + amount;
  return true;
}

detail::WaitAwaiter wait_seconds(float s) { return {WaitKind::Seconds, s, {}, 0}; }
detail::WaitAwaiter wait_real_seconds(float s) { return {WaitKind::RealSeconds, s, {}, 0}; }
detail::WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0, {}, 0}; }
detail::WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0, {}, 0}; }
detail::WaitAwaiter next_physics_step() { return {WaitKind::PhysicsStep, 0, {}, 0}; }
detail::WaitAwaiter wait_until(std::function<bool()> c) { return {WaitKind::Until, 0, std::move(c), 0}; }
detail::WaitAwaiter wait_while(std::function<bool()> c) {
  return {WaitKind::Until, 0, [c = std::move(c)] { return !c(); }, 0};
}
detail::WaitAwaiter wait_for(RoutineHandle other) { return {WaitKind::Routine, 0, {}, other.id}; }

}  // namespace engine
