// The engine's own bookkeeping records, shared by the files that implement Engine.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.hpp"

namespace engine {

// Accumulated 0.02 s steps are not exact (25 x 0.02 != 0.5): waits compare with a margin.
inline constexpr double kTimeEpsilon = 1e-5;

struct Engine::RoutineRecord {
  std::uint64_t id = 0;
  Ref<Behaviour> owner;
  std::string name;
  Routine::Handle handle;
  bool done = false;
  bool running = false;
  bool stop_requested = false;
};

struct Engine::InvokeRecord {
  Ref<Behaviour> owner;
  std::string name;
  double next = 0;
  float period = -1;  // <= 0: once
  std::function<void()> fn;
  bool cancelled = false;
};

struct Engine::DelayedDestroy {
  Ref<GameObject> object;
  Ref<Behaviour> component;
  double at = 0;
};

}  // namespace engine
