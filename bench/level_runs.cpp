// Whole career levels and the career event, the gas held from the start to the results, at a fixed
// 1/60 s frame.
//   BM_LevelRun/Scene01|Scene9|Event01 /Hi|Lo: headless on one core (a physics world and input, no
//       drawing), "Scene01" (easy), "Scene9" (hard) and "Event01" (the event truck under the event
//       follow camera, launched as the slot screen's event press leaves it: `IsEvent` 1, easy) on
//       each device class (ForceHiQuality 1 and 0): game seconds per wall second, the
//       99th-percentile and the worst frame's CPU time.
//       Goals: at least 100 times real time; p99 under 2 ms; the worst frame (the build step that
//       places a row of 32 cars) under 8 ms. The three longest frames are printed with their game
//       time; the first run of a process also pays the sounds made on first use.
//   BM_LevelWindowed: "Scene01" drawn at 1280x720 in software (SDL's offscreen driver on Mesa),
//       whole frames with the GPU finished: median and 95th percentile. At quality level 5 (the
//       high look: the shadow map and every effect) the goal is under 12 ms, at level 0 (the low
//       look: the phones' chain and blobs) under 8 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"
#include "game/common/handoff.hpp"
#include "game/common/layers.hpp"
#include "game/level/stage_setup.hpp"
#include "game/scenes/level_scene.hpp"
#include "game/scenes/registry.hpp"
#include "game/truck/car_new.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// DUNEBRAWL_BENCH_SECONDS cuts a run short (profiling the windowed frames needs no finish).
double max_game_seconds() {
  const char* v = std::getenv("DUNEBRAWL_BENCH_SECONDS");
  const double s = v ? std::atof(v) : 0;
  return s > 0 ? s : 150;
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// The game times of the three longest frames with their lengths, to tell a spike from noise.
std::string longest_frames(const std::vector<double>& frame_ms) {
  std::vector<std::size_t> order(frame_ms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::size_t n = std::min<std::size_t>(3, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                    [&](std::size_t a, std::size_t b) { return frame_ms[a] > frame_ms[b]; });
  std::string out;
  char buf[64];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, " %.2f s (%.1f ms)", static_cast<double>(order[i]) * kFrame, frame_ms[order[i]]);
    out += buf;
  }
  return out;
}

// The run ends once the truck's rules have graded the finish (or the wreck) and the results have
// had kResultsSeconds to tally, or after max_game_seconds().
constexpr double kResultsSeconds = 8;
bool finished(const Engine& eng, double now, double& graded_at) {
  const GameObject* truck = eng.find_with_tag("Player");
  const auto* rules = truck ? truck->get_component<game::CarNew>() : nullptr;
  if (!rules) return true;
  if (graded_at < 0 && rules->RaceDone) graded_at = now;
  return graded_at >= 0 && now - graded_at >= kResultsSeconds;
}

struct Run {
  std::vector<double> frame_ms;
  double game_seconds = 0, wall_seconds = 0;
  bool graded = false;  // the rules graded the level (else the run stopped at kMaxGameSeconds)
  Vec3 truck_end{0};    // where the truck stood at the end: two builds that play alike agree bit for bit
};

// One level with the gas held; `each_frame` draws or not.
template <class Step>
Run run_level(Engine& eng, InputSystem& input, const char* scene, bool hi, Step step) {
  prefs_use_memory();
  game::reset_handoff_values();
  game::layer::set_layer_names();
  random::seed(1);  // the layout the autoplay test plays through
  const bool nine = std::string(scene) == "Scene9";
  const bool event = std::string(scene) == "Event01";
  game::handoff::SellectControlDeck::CurrentState = nine ? 9 : 1;
  prefs().set_int(nine ? "DifLevel9" : event ? "EventDif1" : "DifLevel1", nine ? 3 : 1);
  prefs().set_int("IsEvent", event ? 1 : 0);
  prefs().set_int("ForceHiQuality", hi ? 1 : 0);
  eng.load_scene(scene);
  InputScript gas;
  input.play(gas.key_down(0, KeyCode::UpArrow));
  Run r;
  const auto start = std::chrono::steady_clock::now();
  double graded_at = -1;
  const double limit = max_game_seconds();
  while (r.game_seconds < limit && !finished(eng, r.game_seconds, graded_at)) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    r.frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    r.game_seconds += kFrame;
  }
  r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.graded = graded_at >= 0;
  if (const GameObject* truck = eng.find_with_tag("Player")) r.truck_end = truck->transform().position();
  return r;
}

void BM_LevelRun(benchmark::State& state, const char* scene, bool hi) {
  Run r;
  for (auto _ : state) {
    PhysicsWorld world;
    InputSystem input;
    SceneRegistry registry;
    game::register_scenes(registry);
    Engine eng;
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    [[maybe_unused]] auto fakes = services::use_fakes();
    r = run_level(eng, input, scene, hi, [&] { eng.step(kFrame); });
    state.SetIterationTime(r.wall_seconds);
    services::reset();
  }
  const double speed = r.game_seconds / std::max(r.wall_seconds, 1e-9);
  const double p99 = percentile(r.frame_ms, 0.99), worst = percentile(r.frame_ms, 1.0);
  state.counters["x_realtime"] = speed;
  state.counters["p99_ms"] = p99;
  state.counters["worst_ms"] = worst;
  std::printf(
      "level run %s %s: %.1f s of game in %.2f s%s: %.0f x real time (goal 100); frame p99 %.3f ms (goal 2), "
      "worst %.3f ms (goal 8); longest frames at%s; truck at the end (%a, %a, %a)\n",
      scene, hi ? "ForceHiQuality 1" : "ForceHiQuality 0", r.game_seconds, r.wall_seconds,
      r.graded ? " to the results" : " (never graded)", speed, p99, worst, longest_frames(r.frame_ms).c_str(),
      static_cast<double>(r.truck_end.x), static_cast<double>(r.truck_end.y), static_cast<double>(r.truck_end.z));
}
BENCHMARK_CAPTURE(BM_LevelRun, Scene01_Hi, "Scene01", true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelRun, Scene01_Lo, "Scene01", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelRun, Scene9_Hi, "Scene9", true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelRun, Scene9_Lo, "Scene9", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelRun, Event01_Hi, "Event01", true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelRun, Event01_Lo, "Event01", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_LevelWindowed(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto ctx = GlContext::create(1280, 720, false, &error);
  if (!ctx) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  Run r;
  std::string renderer;
  std::vector<double> draws, step_ms, step_cpu_ms, finish_ms;
  for (auto _ : state) {
    PhysicsWorld world;
    InputSystem input;
    SceneRegistry registry;
    game::register_scenes(registry);
    Engine eng;
    Screen::set_size(1280, 720);
    GlDevice device;
    renderer = device.renderer_name();
    RenderSystem rs(eng, device);
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    [[maybe_unused]] auto fakes = services::use_fakes();
    // Level 5: the high look with the shadow map and every effect; level 0: the low look.
    QualitySettings::set_quality_level(static_cast<int>(state.range(0)));
    r = run_level(eng, input, "Scene01", false, [&] {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = thread_cpu_ms();
      eng.step(kFrame);
      const auto t1 = std::chrono::steady_clock::now();
      const double c1 = thread_cpu_ms();
      ctx->swap();
      glFinish();
      const auto t2 = std::chrono::steady_clock::now();
      step_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      step_cpu_ms.push_back(c1 - c0);
      finish_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      draws.push_back(rs.stats().draw_calls);
    });
    state.SetIterationTime(r.wall_seconds);
    services::reset();
  }
  const double median = percentile(r.frame_ms, 0.5), p95 = percentile(r.frame_ms, 0.95);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = p95;
  std::printf(
      "level windowed Scene01 at 1280x720, quality level %d, on %s: %zu frames, median %.2f ms (goal %s), 95th "
      "percentile %.2f ms, worst %.2f ms; %.0f draw calls a frame (median)\n",
      static_cast<int>(state.range(0)), renderer.c_str(), r.frame_ms.size(), median, state.range(0) >= 4 ? "12" : "8",
      p95, percentile(r.frame_ms, 1.0), percentile(draws, 0.5));
  // Where the frame's wall time goes: the engine's step (the main thread's own work, plus any wait
  // for the rasterizer a read of a drawn picture needs) and the swap with the finish.
  std::printf("  medians: step %.2f ms (main thread's CPU %.2f ms), swap and finish %.2f ms\n",
              percentile(step_ms, 0.5), percentile(step_cpu_ms, 0.5), percentile(finish_ms, 0.5));
}
BENCHMARK(BM_LevelWindowed)->Arg(5)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
