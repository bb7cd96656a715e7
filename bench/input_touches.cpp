// The cost of one input frame under a flood of touches: every tracked touch moving, and a
// thousand more fingers coming down that the touch limit turns away. Bounded by the limit, not
// by how many fingers a feed claims to hold.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace {

void push(engine::InputSystem& input, engine::InputEvent::Kind kind, int finger, float x) {
  engine::InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = {x, 10};
  input.push(e);
}

void BM_FrameWithHeldTouches(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  engine::log::set_sink({});
  engine::Engine engine;
  engine::InputSystem input{&engine};
  float x = 0;
  for (auto _ : state) {
    x += 1;
    for (int f = 0; f < engine::InputSystem::kMaxTouches + extra; ++f)
      push(input, engine::InputEvent::Kind::TouchBegin, f, x);
    for (int f = 0; f < engine::InputSystem::kMaxTouches; ++f) push(input, engine::InputEvent::Kind::TouchMove, f, x);
    engine.step(1.0f / 60.0f);
    benchmark::DoNotOptimize(input.touch_count());
  }
  engine::log::reset_sink();
}
BENCHMARK(BM_FrameWithHeldTouches)->Arg(0)->Arg(1000)->Arg(8000);

}  // namespace

BENCHMARK_MAIN();
