/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context. run_windowed() checks for a
 * display and a known scene, opens the window, builds the engine with its systems, then repeats
 * events, one step and a buffer swap until something asks to quit. Listeners and hooks sit in
 * process-wide lists, so they can be added before the window exists: listeners hear of the start,
 * the events and the stop, hooks of the events alone. The result is 0 after a run and 2 when the
 * scene is unknown or the window cannot be opened.
 */
#include "engine/app/detail/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/core/guarded.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {

// Built on first use, so code that registers a listener during static initialization finds the
// list ready.
std::vector<WindowListener*>& listeners() {
  static std::vector<WindowListener*> l;
  return l;
}

struct Hook {
  int token;
  std::function<void(const SDL_Event&)> fn;
};
std::vector<Hook>& hooks() {
  static std::vector<Hook> h;
  return h;
}
// Counts up and takes nothing back on removal, so a stale token cannot remove a newer hook.
int g_next_hook = 1;

// The changes of a frame go to the file in one transaction at the frame's end.
class PrefsCommit final : public EngineSystem {
 public:
  void frame_end() override { prefs().commit(); }
};

bool env_is(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

// A variable that is set but empty counts as missing.
bool has_env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Acts on the current GL context, so it has to run after SDL_GL_MakeCurrent. A nonzero result
// means the driver refused the interval, and the next choice is tried.
void apply_vsync() {
  if (QualitySettings::vsync_count() <= 0) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Adaptive first (a late frame tears instead of waiting a whole refresh), then plain vsync.
  if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
}

}  // namespace

// Null and repeated listeners are ignored; a listener added twice is still called once per event.
void add_window_listener(WindowListener* listener) {
  if (listener && std::find(listeners().begin(), listeners().end(), listener) == listeners().end())
    listeners().push_back(listener);
}

void remove_window_listener(WindowListener* listener) {
  auto& l = listeners();
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

int add_window_event_hook(std::function<void(const SDL_Event&)> hook) {
  const int token = g_next_hook++;
  hooks().push_back({token, std::move(hook)});
  return token;
}

void remove_window_event_hook(int token) {
  auto& h = hooks();
  h.erase(std::remove_if(h.begin(), h.end(), [token](const Hook& x) { return x.token == token; }), h.end());
}

int run_windowed(const RunOptions& options, SceneRegistry& registry, std::ostream& out, std::ostream& err) {
  // SDL's offscreen driver has no window a person could close: it runs the options' seconds of
  // game time and stops, which lets tests drive this very loop.
  const bool offscreen = env_is("SDL_VIDEODRIVER", "offscreen");
  if (!offscreen && !has_env("DISPLAY") && !has_env("WAYLAND_DISPLAY")) {
    err << "dunebrawl: no display to open the window on (DISPLAY is not set); run with --headless --scene NAME\n";
    return 2;
  }
  // Resolved before video starts, so an unknown name fails with no window to take down.
  const SceneInfo* info = first_scene(options, registry);
  if (!info) {
    err << "dunebrawl: unknown scene \""
        << escape_control(options.scene.empty() ? options.fallback_scene : options.scene) << "\"; registered scenes:";
    for (const auto& n : registry.names()) err << ' ' << n;
    err << '\n';
    return 2;
  }
  // From here on, a return needs a matching SDL_QuitSubSystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    err << "dunebrawl: no display to open the window on (" << SDL_GetError() << "); run with --headless --scene NAME\n";
    return 2;
  }
  // SDL reads these attributes when it creates the window and context; setting them later has no
  // effect on either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const int samples = QualitySettings::anti_aliasing();
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window = SDL_CreateWindow("Dunebrawl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::width(),
                                        Screen::height(), flags);
  if (!window && samples > 0) {
    // Some drivers have no multisampled visuals: try without.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window = SDL_CreateWindow("Dunebrawl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::width(),
                              Screen::height(), flags);
  }
  // A null window gives a null context, so one check covers both failures.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    err << "dunebrawl: cannot open an OpenGL 3.3 window (" << SDL_GetError() << "); run with --headless --scene NAME\n";
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 2;
  }
  SDL_GL_MakeCurrent(window, context);
  apply_vsync();
  int vsync_applied = QualitySettings::vsync_count();
  bool fullscreen = false;

  // Opened before the engine is built and closed after it is destroyed, so settings are available
  // for the engine's whole life.
  if (options.prefs_file.empty())
    prefs_open_default();
  else
    prefs_open_file(options.prefs_file);

  {
    // What this block declares is destroyed at its end in reverse order, the engine last, while
    // the GL context still exists. Deleting the context any earlier would leave the device and
    // renderer to shut down without one.
    Engine engine;
    {
      // The screen belongs to the engine: it learns the window's size once it exists.
      int w = 0, h = 0;
      // Pixels, not window units: on a high-DPI display with scale 2, a 1280x720 window can have a
      // 2560x1440 drawable.
      SDL_GL_GetDrawableSize(window, &w, &h);
      Screen::set_size(w, h);
      float ddpi = 0;
      if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::set_dpi(ddpi);
    }
    engine.set_scene_registry(&registry);
    GlDevice device;
    RenderSystem renderer(engine, device);
    PhysicsWorld physics;
    engine.add_system(&physics);
    PrefsCommit commit;
    engine.add_system(&commit);
    log::debug("window: " + std::string(SDL_GetCurrentVideoDriver()) + ", " + device.renderer_name());
    // Walks a copy, so a listener may add or remove listeners from its callback without upsetting
    // the loop; the change shows at the next pass. The call comes before the first scene loads, so
    // what listeners set up here is ready for it.
    for (WindowListener* l : std::vector<WindowListener*>(listeners()))
      guarded("window listener", [&] { l->window_started(engine); });
    engine.load_scene(info->name);

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto next_frame = last;
    bool running = true;
    while (running && !engine.quit_requested()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
          int w = 0, h = 0;
          SDL_GL_GetDrawableSize(window, &w, &h);
          Screen::set_size(w, h);
        }
        // Ignoring key repeats keeps a held F11 from flipping back and forth. Only the setting
        // changes here; the window follows once the queue is empty.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
          Screen::set_fullscreen(!Screen::fullscreen());
        for (WindowListener* l : std::vector<WindowListener*>(listeners()))
          guarded("window listener", [&] { l->window_event(e); });
        // The copy also keeps a hook's function alive if the hook removes itself while running.
        for (const Hook& h : std::vector<Hook>(hooks())) guarded("window event hook", [&] { h.fn(e); });
      }
      // A quit event still reaches the listeners and hooks, but no further frame is stepped.
      if (!running) break;
      // Comparing with the last applied state lets F11 and game code switch modes through the same
      // path.
      if (Screen::fullscreen() != fullscreen) {
        fullscreen = Screen::fullscreen();
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::set_size(w, h);
      }
      if (QualitySettings::vsync_count() != vsync_applied) {
        vsync_applied = QualitySettings::vsync_count();
        apply_vsync();
      }
      if (Screen::sleep_timeout() == Screen::kNeverSleep) SDL_DisableScreenSaver();

      // Measured from frame start to frame start, so the swap and the sleep below count as frame
      // time. Offscreen runs use a fixed step instead and do not depend on the machine's speed.
      const auto now = clock::now();
      const float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      guarded("frame", [&] { engine.step(offscreen ? options.frame_dt : dt); });
      SDL_GL_SwapWindow(window);
      // The tolerance absorbs rounding in the summed time: at 0.9999999 of a 1 second run the loop
      // stops instead of adding a frame.
      if (offscreen && engine.time().time + 1e-6 >= options.seconds) break;

      // Hold the target frame rate: vsync alone runs at the display's rate, which may be higher.
      const int fps = engine.time().target_frame_rate;
      if (fps > 0 && !offscreen) {
        // The deadline moves by a fixed period, not from the present, so small delays even out: at
        // 60 fps (16.67 ms), waking 5 ms late leaves 11.67 ms to the next deadline. More than 100
        // ms behind, it restarts from now, which also covers a cap switched on in mid-run.
        next_frame += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const auto t = clock::now();
        if (next_frame > t)
          std::this_thread::sleep_until(next_frame);
        else if (t - next_frame > std::chrono::milliseconds(100))
          next_frame = t;  // fell behind: no catch-up burst
      }
    }
    for (WindowListener* l : std::vector<WindowListener*>(listeners()))
      guarded("window listener", [&] { l->window_stopping(engine); });
    // Catches settings changed by the stopping listeners, after the last frame's own commit.
    prefs().commit();
    out << "ran " << engine.time().frame_count << " frames in the window, scene " << engine.scene_name() << '\n';
  }
  prefs_close();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}

}  // namespace engine
