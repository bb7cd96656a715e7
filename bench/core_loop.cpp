// Engine core figures: message dispatch, routine resume, a frame of 1,000 updating objects.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

struct Cash : Behaviour {
  int total = 0;
  Cash() {
    on("AddCash", &Cash::AddCash);
    on("CarDamaged", &Cash::CarDamaged);
  }
  void AddCash(int v) { total += v; }
  void CarDamaged(int v) { total -= v; }
};

// Registers only "Forward", so an "AddCash" send also meets a component with no handler for it.
struct Quiet : Behaviour {
  Quiet() { on("Forward", &Quiet::Forward); }
  void Forward() {}
};

struct Spin : Behaviour {
  float angle = 0;
  void update() override { angle += Time::delta_time(); }
};

void BM_SendToThreeComponents(benchmark::State& state) {
  Engine e;
  GameObject* g = e.create_object("Truck");
  g->add_component<Cash>();
  g->add_component<Quiet>();
  g->add_component<Cash>();
  for (auto _ : state) {
    g->send("AddCash", 15);
  }
  // One item is one send, however many components sit on the object.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendToThreeComponents);

void BM_RoutineResume(benchmark::State& state) {
  Engine e;
  auto* c = e.create_object("R")->add_component<Spin>();
  const int routines = static_cast<int>(state.range(0));
  // Captures nothing, so the coroutines hold no reference into this lambda object.
  auto body = []() -> Routine {
    // Never returns, so a routine started before timing still has a resume left in later steps.
    for (;;) co_await next_frame();
  };
  for (int i = 0; i < routines; ++i) c->start_routine(body());
  Time::set_fixed_delta_time(0);
  for (auto _ : state) e.step(1.0f / 60.0f);
  // Counts resumes, not frames: with Arg(100), 1,000 steps give 100,000 items.
  state.SetItemsProcessed(state.iterations() * routines);
}
BENCHMARK(BM_RoutineResume)->Arg(100);

void BM_FrameWith1000Objects(benchmark::State& state) {
  Engine e;
  // Built before the timed loop, so creating the objects stays out of the frame figure.
  for (int i = 0; i < 1000; ++i) e.create_object("Obj")->add_component<Spin>();
  for (auto _ : state) e.step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith1000Objects);

}  // namespace

BENCHMARK_MAIN();
