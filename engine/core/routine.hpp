// Timed routines: C++20 coroutines owned by a component and resumed by the engine's loop.
//
//   Routine Countdown() {
//     co_await wait_seconds(3);      // scaled game time
//     label->text = "GO";
//     co_await next_frame();
//   }
//   start_routine("Countdown", Countdown());
//
// A routine runs at once up to its first wait. Waits on game time follow the time scale;
// wait_real_seconds does not. `co_await other()` runs `other` as a child and resumes when it ends.
// Routines stop when their component is destroyed or its object goes inactive, not when the
// component is disabled.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class Behaviour;

enum class WaitKind : std::uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until, Routine };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;                 // Seconds / RealSeconds: the clock value to reach
    std::uint64_t suspend_frame = 0;  // never resumed in the frame it suspended in
    std::function<bool()> condition;  // Until
    std::uint64_t waiting_for = 0;    // Routine: the child's id
    std::uint64_t id = 0;
    bool done = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// What start_routine returns: identifies the running routine (0 = none).
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> condition;
  std::uint64_t target = 0;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter wait_seconds(float seconds);
detail::WaitAwaiter wait_real_seconds(float seconds);
detail::WaitAwaiter next_frame();
detail::WaitAwaiter end_of_frame();
detail::WaitAwaiter next_physics_step();
detail::WaitAwaiter wait_until(std::function<bool()> condition);
detail::WaitAwaiter wait_while(std::function<bool()> condition);
detail::WaitAwaiter wait_for(RoutineHandle other);  // resumes when `other` has ended

}  // namespace engine
