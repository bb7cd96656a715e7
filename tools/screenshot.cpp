// screenshot: loads a named scene, runs it for S seconds of game time at a fixed frame time
// (optionally playing a scripted input file, engine/input/input_script.hpp) and writes the last
// frame to a PNG file.
//
//   screenshot --scene NAME --seconds S --out FILE.png [--size WxH] [--input FILE]
//              [--frame-dt DT] [--seed N] [--window] [--no-physics] [--prefs FILE] [--pref KEY=N]...
//              [--quality 0-5]
//
// It draws offscreen through SDL's offscreen driver (no X server needed) unless --window is
// given, which opens a real window on the display instead (under Xvfb, for instance). The engine
// gets a physics world and an input system as the window does; --no-physics leaves the world
// out, as a headless run does, so scenes take their physics-free path. Stored
// preferences are kept in memory, so a screenshot never touches the player's save; --prefs FILE
// starts from a copy of that save (for example one holding ArabicLanguage = 1 to see the Arabic
// screens), read as the runner reads it, and never writes to FILE. The platform services are the
// fakes, so nothing is written to the data folder either.
#include <SDL.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/app/runner.hpp"
#include "engine/app/services_screens.hpp"
#include "engine/app/services_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"
#include "game/common/layers.hpp"
#include "game/scenes/registry.hpp"

namespace {

int usage(const std::string& why) {
  if (!why.empty()) std::cerr << "screenshot: " << why << '\n';
  std::cerr << "usage: screenshot --scene NAME --seconds S --out FILE.png [--size WxH] [--input FILE]\n"
               "                  [--frame-dt DT] [--seed N] [--window] [--no-physics] [--prefs FILE]\n"
               "                  [--pref KEY=N]... [--quality 0-5]\n";
  return 2;
}

// A private copy of a save (with its write-ahead log) in a new temporary folder, so the run may
// write to it freely. Empty when the save does not exist (the run then starts from an empty
// store) or cannot be copied (the reason is in `error`).
std::filesystem::path copy_save(const std::filesystem::path& save, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(save, ec)) return {};
  std::string pattern = (fs::temp_directory_path(ec) / "screenshot-prefs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder for the copy of " + save.string();
    return {};
  }
  const fs::path copy = fs::path(pattern) / save.filename();
  for (const char* suffix : {"", "-wal"}) {
    const fs::path from = save.string() + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::copy_file(from, copy.string() + suffix, ec);
    if (ec) {
      error = "cannot copy " + from.string() + ": " + ec.message();
      fs::remove_all(pattern, ec);
      return {};
    }
  }
  return copy;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene, out_file, input_file, prefs_file;
  double seconds = -1, frame_dt = 1.0 / 60.0;
  int width = 1280, height = 720;
  bool window = false, physics_on = true;
  long seed = -1;
  int quality = -1;  // the engine's quality level; the engine's own default when not given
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
    } else if (a == "--quality") {
      const std::string q = v;
      if (q.size() != 1 || q[0] < '0' || q[0] > '5') return usage("--quality needs a level from 0 to 5");
      quality = q[0] - '0';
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
  engine::prefs_use_memory();
  engine::services::use_fakes();
  std::filesystem::path prefs_copy;
  if (!prefs_file.empty()) {
    std::string why;
    prefs_copy = copy_save(prefs_file, why);
    if (!why.empty()) {
      std::cerr << "screenshot: " << why << '\n';
      return 2;
    }
    if (!prefs_copy.empty() && !engine::prefs_open_file(prefs_copy)) {
      std::cerr << "screenshot: cannot use the preferences file " << prefs_file << '\n';
      return 2;
    }
  }
  engine::store_prefs(prefs);

  int code = 0;
  {
    engine::Engine eng;
    // The screen size belongs to an engine; the context was made before this one.
    engine::Screen::set_size(width, height);
    if (quality >= 0) engine::QualitySettings::set_quality_level(quality);
    eng.set_scene_registry(&registry);
    engine::GlDevice device;
    engine::RenderSystem renderer(eng, device);
    engine::PhysicsWorld physics;
    if (physics_on) eng.add_system(&physics);
    // The services' screens as the window draws them: the banner ad, the video overlay, the lists.
    engine::ServicesSystem services_system;
    eng.add_system(&services_system);
    engine::ServicesScreens services_screens(eng);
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
  engine::services::reset();
  if (!prefs_copy.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(prefs_copy.parent_path(), ec);
  }
  return code;
}
