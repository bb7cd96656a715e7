// The menu's shader warm-up at 1280x720 on whatever OpenGL the machine has (Mesa's llvmpipe on
// CI): the wall time from the menu's first frame to the start of the cover's fade (every listed
// shader drawn once behind the cover, one a frame), the shaders listed and the passes linked.
//   BM_MenuWarmUp: one menu load per iteration, each on a fresh device (so every pass links).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"
#include "game/common/layers.hpp"
#include "game/effects/shader_database.hpp"
#include "game/scenes/registry.hpp"

using namespace engine;

namespace {

void BM_MenuWarmUp(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto ctx = GlContext::create(1280, 720, false, &error);
  if (!ctx) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  prefs_use_memory();
  services::use_fakes();
  game::layer::set_layer_names();
  double ms = 0;
  int frames = 0, listed = 0, linked = 0;
  for (auto _ : state) {
    Engine eng;
    Screen::set_size(1280, 720);
    GlDevice device;
    RenderSystem rs(eng, device);
    PhysicsWorld world;
    eng.add_system(&world);
    SceneRegistry registry;
    game::register_scenes(registry);
    eng.set_scene_registry(&registry);
    eng.load_scene("Menu");
    auto* db = eng.find_object_of_type<game::ShaderDatabase>();
    listed = db ? static_cast<int>(db->shaders.size()) : 0;
    const auto t0 = std::chrono::steady_clock::now();
    frames = 0;
    // The warm-up cube goes right before the fade starts.
    do {
      eng.step(1.0f / 60.0f);
      ctx->swap();
      ++frames;
    } while (eng.find("CookShadersCube") && frames < 600);
    glFinish();
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    linked = device.programs_linked();
    state.SetIterationTime(ms / 1000.0);
  }
  services::reset();
  state.counters["ms"] = ms;
  state.counters["shaders"] = listed;
  std::printf(
      "menu warm-up: %d shaders listed, %d passes linked, %d frames from the first to the fade's start: %.0f ms\n",
      listed, linked, frames, ms);
}
BENCHMARK(BM_MenuWarmUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
