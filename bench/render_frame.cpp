// Rendering figures at 1280x720 on whatever OpenGL the machine has (Mesa's llvmpipe on CI): a
// scene of a ground, 20 ramps and 300 parked car bodies (each with its four wheels) seen from
// above the track, as a level looks.
//   BM_RenderFrame: whole frames (the engine's frame, the GPU finished), 300 of them; prints the
//                   median and 95th percentile. Goal: under 8 ms. With argument 1 the sun has
//                   Soft shadows at quality level 5 (a 1536 map over 80 m): the shadow pass's
//                   cost is the difference.
//   BM_DependentPasses: frames of nothing but N small full-target passes, each reading the picture
//                   of the one before (the first reads a 1024x512 picture that was only
//                   cleared), then a copy of the last to the screen: what a chain of image
//                   effects costs a frame before any of them draws much. On a software
//                   rasterizer each pass that reads a picture drawn this frame waits for every
//                   rasterizer thread to finish it, so the step from N to N+1 is the price of
//                   one such wait. No goal: it tells what the level figures can reach here.
//   BM_SceneTraversal: the CPU time of walking, culling and sorting the scene per frame, on the
//                   null device so no drawing cost hides in it. Goal: under 0.5 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "game/assets/objects.hpp"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 300;

void build_scene(Engine& eng, bool shadows = false) {
  RenderSettings::reset();
  QualitySettings::set_quality_level(shadows ? 5 : 3);
  RenderSettings::set_fog(true);
  RenderSettings::set_fog_density(0.004f);
  RenderSettings::set_ambient_light(Color(0.4f, 0.4f, 0.45f));
  GameObject* sun = eng.create_object("Sun");
  sun->transform().set_euler_angles({50, -30, 0});
  sun->add_component<Light>()->shadows = shadows ? LightShadows::Soft : LightShadows::None;
  game::assets::make_ground(eng, 200, 600)->transform().set_position({0, 0, 250});
  for (int i = 0; i < 20; ++i) {
    GameObject* r = game::assets::make_ramp(eng, 6, 10, 2);
    r->transform().set_position({(i % 2 ? 12.0f : -12.0f), 0, 20.0f + i * 22.0f});
  }
  // 300 cars: 30 rows of 10 across the track.
  for (int i = 0; i < 300; ++i) {
    GameObject* car = game::assets::make_car(eng, i);
    car->transform().set_position({-27.0f + (i % 10) * 6.0f, 0, 15.0f + (i / 10) * 8.0f});
    car->transform().set_euler_angles({0, (i % 3) * 30.0f, 0});
  }
  GameObject* cam = eng.create_object("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().set_position({0, 10, -8});
  cam->transform().look_at({0, 0, 60});
  auto* c = cam->add_component<Camera>();
  c->far_clip_plane = 600;
  c->clear_flags = CameraClearFlags::SolidColor;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// A context for the frames, or the benchmark skipped with the reason.
std::unique_ptr<GlContext> context(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto ctx = GlContext::create(kWidth, kHeight, false, &error);
  if (!ctx) state.SkipWithError(("no OpenGL context: " + error).c_str());
  return ctx;
}

void BM_RenderFrame(benchmark::State& state) {
  auto ctx = context(state);
  if (!ctx) return;
  std::vector<double> ms;
  int draws = 0;
  std::string renderer;
  {
    Engine eng;
    GlDevice device;
    renderer = device.renderer_name();
    RenderSystem rs(eng, device);
    build_scene(eng, state.range(0) == 1);
    for (int i = 0; i < 10; ++i) eng.step(1.0f / 60.0f);  // uploads and shader builds out of the way
    glFinish();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      eng.step(1.0f / 60.0f);
      ctx->swap();
      glFinish();
      const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      ms.push_back(t);
      state.SetIterationTime(t / 1000.0);
    }
    draws = rs.stats().draw_calls;
  }
  if (ms.empty()) return;
  const double median = percentile(ms, 0.5), p95 = percentile(ms, 0.95);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = p95;
  state.counters["draw_calls"] = draws;
  std::printf(
      "render_frame%s: %d frames at %dx%d on %s, %d draw calls a frame: median %.2f ms, 95th percentile %.2f ms "
      "(goal under 8 ms)\n",
      state.range(0) == 1 ? " with the shadow map" : "", static_cast<int>(ms.size()), kWidth, kHeight, renderer.c_str(),
      draws, median, p95);
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DependentPasses(benchmark::State& state) {
  auto ctx = context(state);
  if (!ctx) return;
  const int passes = static_cast<int>(state.range(0));
  std::vector<double> ms;
  std::string renderer;
  {
    GlDevice device;
    renderer = device.renderer_name();
    const auto copy = std::make_shared<Material>(Shader::find("Hidden/Internal-Blit"));
    RenderTexture picture(1024, 512, 16);
    std::vector<std::unique_ptr<RenderTexture>> chain;
    for (int i = 0; i < passes; ++i) chain.push_back(std::make_unique<RenderTexture>(256, 128, 0));
    auto frame = [&] {
      device.begin_frame(kWidth, kHeight);
      device.set_target(&picture);
      device.clear(true, true, Color(0.2f, 0.3f, 0.4f));
      const Texture* from = &picture;
      for (auto& t : chain) {
        device.blit(from, t.get(), copy.get(), 0);
        from = t.get();
      }
      device.set_target(nullptr);
      device.blit(from, nullptr, copy.get(), 0);
      device.end_frame();
      ctx->swap();
      glFinish();
    };
    for (int i = 0; i < 10; ++i) frame();  // shader builds out of the way
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      frame();
      const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      ms.push_back(t);
      state.SetIterationTime(t / 1000.0);
    }
  }
  if (ms.empty()) return;
  const double median = percentile(ms, 0.5);
  state.counters["median_ms"] = median;
  std::printf("dependent passes: %d small passes in a row, then the screen, at %dx%d on %s: median %.2f ms a frame\n",
              passes, kWidth, kHeight, renderer.c_str(), median);
}
BENCHMARK(BM_DependentPasses)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SceneTraversal(benchmark::State& state) {
  Screen::set_size(kWidth, kHeight);
  Engine eng;
  NullDevice device;
  RenderSystem rs(eng, device);
  build_scene(eng);
  eng.step(1.0f / 60.0f);
  std::vector<double> ms;
  for (auto _ : state) {
    eng.step(1.0f / 60.0f);
    ms.push_back(rs.stats().traversal_ms);
    state.SetIterationTime(rs.stats().traversal_ms / 1000.0);
  }
  if (ms.empty()) return;
  const double median = percentile(ms, 0.5), p95 = percentile(ms, 0.95);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = p95;
  state.counters["seen"] = rs.stats().renderers_seen;
  std::printf(
      "scene traversal: %d renderers seen of %zu objects: median %.3f ms, 95th percentile %.3f ms a frame "
      "(goal under 0.5 ms)\n",
      rs.stats().renderers_seen, eng.object_count(), median, p95);
}
BENCHMARK(BM_SceneTraversal)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
