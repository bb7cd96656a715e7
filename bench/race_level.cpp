// The race levels on one core, headless (a physics world and input, no drawing), seeded, at a
// fixed 1/60 s frame:
//   BM_RaceRun/RacingScene01, /RacingArenaScene01: the first touch at 1 s starts the countdown,
//       the gas held (the pedal's key; in the arena the same key pushes the left stick) to the
//       level's end (the controller's `Smashed`, then 3 s of the results), at most 300 s of
//       game: game seconds per wall second (goal at least 100) and the 99th-percentile frame;
//   BM_RaceRun/FreeStyleEvent01: the free-style event as the slot screen launches it
//       (`IsFreeStyleEvent` 1), under the chase camera, to its 3:00 end and the results;
//   BM_RaceRun/ARace01: the event-city race the same way, to the end of the payout (the results'
//       eleven rows, 9 s after the end); the frame of the first bus contact and its dent, if the
//       truck's body hits the bus, is printed beside the worst frame;
//   arena_mesh: an arena's walkable mesh at load, a 300 x 200 m floor with 24 box obstacles,
//       0.5 m cells, monotone regions (goal under 100 ms);
//   arena_scene_mesh: the same for "RacingArenaScene01"'s own colliders (walls, infield, obstacles).
// The summary lines after the table print the figures beside the goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/nav/scene_nav.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/handoff.hpp"
#include "game/common/layers.hpp"
#include "game/crush/damage_variants.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/arena_course.hpp"
#include "game/scenes/registry.hpp"

namespace {

using engine::Vec3;
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMaxGameSeconds = 300;

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

struct Run {
  std::vector<double> frame_ms;
  double game_seconds = 0, wall_seconds = 0;
  bool ended = false;
  double bus_frame_ms = -1;  // the frame of the first paying bus contact, if any
};

bool bus_paid(const engine::Engine& eng) {
  for (const engine::GameObject* g : eng.find_all_with_tag("Cars"))
    if (const auto* bus = g->get_component<game::BusDamage>(); bus && bus->GivenPoints) return true;
  return false;
}

// `event_flag`: the mode's event flag stored as 1 before the load, or none; `tail_seconds`: how
// long the run goes on after the end.
void BM_RaceRun(benchmark::State& state, const char* scene, const char* event_flag, double tail_seconds) {
  Run r;
  for (auto _ : state) {
    engine::PhysicsWorld world;
    engine::InputSystem input;
    engine::SceneRegistry registry;
    game::register_scenes(registry);
    engine::Engine eng;
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    [[maybe_unused]] auto fakes = engine::services::use_fakes();
    engine::prefs_use_memory();
    game::reset_handoff_values();
    game::layer::set_layer_names();
    engine::random::seed(7);
    game::handoff::SellectControlDeck::CurrentState = 1;
    game::handoff::SellectEventCityDeck::CurrentState = 1;
    game::handoff::SelectClass::Class = 2;
    if (event_flag) engine::prefs().set_int(event_flag, 1);
    eng.load_scene(scene);
    engine::InputScript script;
    script.key_down(0, engine::KeyCode::UpArrow).touch_begin(1.0, 0, {640, 360}).touch_end(1.05, 0, {640, 360});
    input.play(script);
    r = {};
    double over_at = -1;
    const auto start = std::chrono::steady_clock::now();
    bool bus_before = false;
    while (r.game_seconds < kMaxGameSeconds && (over_at < 0 || r.game_seconds < over_at + tail_seconds)) {
      const auto t0 = std::chrono::steady_clock::now();
      eng.step(kFrame);
      r.frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      r.game_seconds += kFrame;
      if (!bus_before && bus_paid(eng)) {
        bus_before = true;
        r.bus_frame_ms = r.frame_ms.back();
      }
      if (over_at < 0) {
        const engine::GameObject* truck = eng.find_with_tag("Player");
        const game::CarDeck* deck = truck ? truck->get_component<game::CarDeck>() : nullptr;
        if (deck && deck->Smashed) over_at = r.game_seconds;
      }
    }
    r.ended = over_at >= 0;
    r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(r.wall_seconds);
    engine::services::reset();
  }
  const double speed = r.game_seconds / std::max(r.wall_seconds, 1e-9);
  const double p99 = percentile(r.frame_ms, 0.99);
  state.counters["x_realtime"] = speed;
  state.counters["p99_ms"] = p99;
  std::printf(
      "race run %s: %.1f s of game%s in %.2f s: %.0f x real time (goal 100); frame p99 %.3f ms, worst %.3f ms\n", scene,
      r.game_seconds, r.ended ? " to the level's end" : " (no end)", r.wall_seconds, speed, p99,
      percentile(r.frame_ms, 1.0));
  if (r.bus_frame_ms >= 0) std::printf("  the bus contact and its dent: a frame of %.3f ms\n", r.bus_frame_ms);
}
BENCHMARK_CAPTURE(BM_RaceRun, RacingScene01, "RacingScene01", nullptr, 3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceRun, RacingArenaScene01, "RacingArenaScene01", nullptr, 3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceRun, FreeStyleEvent01, "FreeStyleEvent01", "IsFreeStyleEvent", 3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_CAPTURE(BM_RaceRun, ARace01, "ARace01", nullptr, 9)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

engine::nav::NavGeometry arena_geometry() {
  engine::nav::NavGeometry g;
  const engine::Mat4 id(1.0f);
  g.add_box(id, Vec3(0, -0.5f, 0), Vec3(300, 1, 200));
  for (int i = 0; i < 24; ++i) {
    const float x = -120.0f + static_cast<float>(i % 6) * 48.0f;
    const float z = -75.0f + static_cast<float>(i / 6) * 50.0f;
    g.add_box(id, Vec3(x, 1.5f, z), Vec3(6 + static_cast<float>(i % 3) * 4, 3, 6 + static_cast<float>(i % 4) * 3));
  }
  return g;
}

std::vector<double> g_mesh_ms;

void arena_mesh(benchmark::State& state) {
  const engine::nav::NavGeometry g = arena_geometry();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto mesh = engine::nav::NavMesh::build(g, Vec3(-150, -2, -100), Vec3(150, 6, 100));
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(mesh);
    g_mesh_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
}
BENCHMARK(arena_mesh)->Unit(benchmark::kMillisecond)->Iterations(10);

std::vector<double> g_scene_mesh_ms;

// The mesh of "RacingArenaScene01" itself, baked again over the loaded scene's colliders.
void arena_scene_mesh(benchmark::State& state) {
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  game::register_scenes(registry);
  engine::Engine eng;
  eng.add_system(&world);
  eng.set_scene_registry(&registry);
  [[maybe_unused]] auto fakes = engine::services::use_fakes();
  engine::prefs_use_memory();
  game::reset_handoff_values();
  game::layer::set_layer_names();
  engine::random::seed(7);
  eng.load_scene("RacingArenaScene01");
  eng.step(kFrame);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool baked = game::scenes::bake_arena_mesh(eng);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(baked);
    g_scene_mesh_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  engine::services::reset();
}
BENCHMARK(arena_scene_mesh)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_mesh_ms.empty())
    std::printf("arena mesh at load: median %.1f ms (goal: under 100 ms)\n", percentile(g_mesh_ms, 0.5));
  if (!g_scene_mesh_ms.empty())
    std::printf("RacingArenaScene01's own mesh: median %.1f ms (goal: under 100 ms)\n",
                percentile(g_scene_mesh_ms, 0.5));
  return 0;
}
