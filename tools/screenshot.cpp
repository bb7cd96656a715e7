// screenshot: loads a named scene, runs it for S seconds of game time at a fixed frame time
// (optionally playing a scripted input file, engine/input/input_script.hpp) and writes the last
// frame to a PNG file.
//
//   screenshot --scene NAME --seconds S --out FILE.png [--size WxH] [--input FILE]
//              [--frame-dt DT] [--seed N] [--window] [--no-physics] [--prefs FILE] [--pref KEY=N]...
//
// It draws offscreen through SDL's offscreen driver (no X server needed) unless --window is
// given, which opens a real window on the display instead (under Xvfb, for instance). The engine
// gets a physics world and an input system as the window does; --no-physics leaves the world
// out, as a headless run does, so scenes take their physics-free path. Stored
// preferences are kept in memory, so a screenshot never touches the player's save, unless
// --prefs names a preferences file (for example one holding ArabicLanguage = 1 to see the Arabic
// screens); the run may write to that file as the game would.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/app/runner.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_system.hpp"
#include "game/common/layers.hpp"
#include "game/scenes/registry.hpp"

namespace {

int usage(const std::string& why) {
  if (!why.empty()) std::cerr << "screenshot: " << why << '\n';
  std::cerr << "usage: screenshot --scene NAME --seconds S --out FILE.png [--size WxH] [--input FILE]\n"
               "                  [--frame-dt DT] [--seed N] [--window] [--no-physics] [--prefs FILE]\n"
               "                  [--pref KEY=N]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene, out_file, input_file, prefs_file;
  double seconds = -1, frame_dt = 1.0 / 60.0;
  int width = 1280, height = 720;
  bool window = false, physics_on = true;
  long seed = -1;
  std::vector<std::pair<std::string, int>> prefs;  // stored before the scene loads
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--window") {
      window = true;
      continue;
    }
    if (a == "--no-physics") {
      physics_on = false;
      continue;
    }
    const char* v = value();
    if (!v) return usage(a + " needs a value");
    if (a == "--scene") {
      scene = v;
    } else if (a == "--out") {
      out_file = v;
    } else if (a == "--input") {
      input_file = v;
    } else if (a == "--prefs") {
      prefs_file = v;
    } else if (a == "--seconds") {
      const auto s = engine::parse_run_seconds(v);
      if (!s) return usage("--seconds needs a number of seconds from 0 to 86400");
      seconds = *s;
    } else if (a == "--frame-dt") {
      const auto dt = engine::parse_frame_dt(v);
      if (!dt) return usage("--frame-dt needs a frame time from 0.0001 to 1 s");
      frame_dt = *dt;
    } else if (a == "--seed") {
      const auto s = engine::parse_seed(v);
      if (!s) return usage("--seed needs a whole number from 0 to 4294967295");
      seed = static_cast<long>(*s);
    } else if (a == "--pref") {
      auto pref = engine::parse_pref_argument(v);
      if (!pref) return usage("--pref needs KEY=N with a whole number");
      prefs.push_back(std::move(*pref));
    } else if (a == "--size") {
      if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 || height > 8192)
        return usage("--size needs WxH, 16 to 8192 each");
    } else {
      return usage("unknown argument \"" + a + "\"");
    }
  }
  if (scene.empty() || out_file.empty() || seconds < 0) return usage("--scene, --seconds and --out are needed");

  game::layer::set_layer_names();
  engine::SceneRegistry registry;
  game::register_scenes(registry);
  if (!registry.by_name(scene)) {
    std::cerr << "screenshot: unknown scene \"" << scene << "\"; registered scenes:";
    for (const auto& n : registry.names()) std::cerr << ' ' << n;
    std::cerr << '\n';
    return 2;
  }
  std::optional<engine::InputScript> script;
  if (!input_file.empty()) {
    std::string error;
    script = engine::InputScript::load(input_file, &error);
    if (!script) {
      std::cerr << "screenshot: " << error << '\n';
      return 2;
    }
  }

  // A hidden X window's pixels cannot be trusted; offscreen is the same GL without a display.
  if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto context = engine::GlContext::create(width, height, window, &error);
  if (!context) {
    std::cerr << "screenshot: " << error << '\n';
    return 2;
  }
  if (seed >= 0) engine::random::seed(static_cast<std::uint32_t>(seed));
  if (prefs_file.empty()) {
    engine::prefs_use_memory();
  } else if (!engine::prefs_open_file(prefs_file)) {
    std::cerr << "screenshot: cannot use the preferences file " << prefs_file << '\n';
    return 2;
  }
  engine::store_prefs(prefs);

  int code = 0;
  {
    engine::Engine eng;
    eng.set_scene_registry(&registry);
    engine::GlDevice device;
    engine::RenderSystem renderer(eng, device);
    engine::PhysicsWorld physics;
    if (physics_on) eng.add_system(&physics);
    engine::InputSystem input(&eng);
    if (script) input.play(*script);
    std::cout << "screenshot: " << context->driver() << ", " << device.renderer_name() << ", " << width << "x" << height
              << '\n';
    eng.load_scene(scene);
    const auto dt = static_cast<float>(frame_dt);
    // The last frame is the one captured; at least one frame is drawn.
    while (eng.time().time + dt < seconds + 1e-6) {
      eng.step(dt);
      if (window) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handle_event(e);
        context->swap();
      }
    }
    renderer.request_capture(out_file);
    eng.step(dt);
    std::FILE* f = std::fopen(out_file.c_str(), "rb");
    if (f) {
      std::fclose(f);
      std::cout << "screenshot: wrote " << out_file << " after " << eng.time().frame_count << " frames, "
                << eng.time().time << " s of game time in scene " << eng.scene_name() << '\n';
    } else {
      std::cerr << "screenshot: could not write " << out_file << '\n';
      code = 1;
    }
  }
  engine::prefs_close();
  return code;
}
