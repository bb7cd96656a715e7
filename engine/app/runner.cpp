#include "engine/app/runner.hpp"

#include <charconv>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "engine/app/services_screens.hpp"
#include "engine/app/services_system.hpp"
#include "engine/app/window.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"

namespace engine {
namespace {

// What the window's engine needs besides its renderer and physics: input from the window's events,
// sound through SDL, and the platform services with their screens.
class GameSystems final : public WindowListener {
 public:
  std::optional<InputScript> script;  // played from the first frame when given
  std::vector<std::pair<std::string, int>> prefs;  // stored before the first scene

  void window_started(Engine& engine) override {
    store_prefs(prefs);
    services_ = std::make_unique<ServicesSystem>();
    engine.add_system(services_.get());
    screens_ = std::make_unique<ServicesScreens>(engine);
    input_ = std::make_unique<InputSystem>(&engine);
    if (script) input_->play(std::move(*script));
    audio_ = std::make_unique<AudioSystem>(&engine);
  }
  void window_event(const SDL_Event& event) override {
    if (input_) input_->handle_event(event);
  }
  void window_stopping(Engine& /*engine*/) override {
    audio_.reset();
    input_.reset();
    screens_.reset();
    services_.reset();
  }

 private:
  std::unique_ptr<ServicesSystem> services_;
  std::unique_ptr<ServicesScreens> screens_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<AudioSystem> audio_;
};

// Commits the frame's changed preferences in one transaction at the end of every frame.
class PrefsCommitSystem final : public EngineSystem {
 public:
  void frame_end() override { prefs().commit(); }
};

bool parse_double(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

const char* level_name(log::Level l) {
  switch (l) {
    case log::Level::Debug: return "debug";
    case log::Level::Warning: return "warning";
    case log::Level::Error: return "error";
  }
  return "";
}

}  // namespace

std::string usage() {
  return "usage: dunebrawl [--headless --scene NAME --seconds S] [--prefs FILE] [--frame-dt DT] [--seed N]\n"
         "                 [--input FILE] [--pref KEY=N]...\n"
         "  with no arguments the game opens its window and starts its first scene\n";
}

std::optional<std::pair<std::string, int>> parse_pref_argument(const std::string& text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  int n = 0;
  const char* first = text.data() + eq + 1;
  const char* last = text.data() + text.size();
  auto [p, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || p != last || first == last) return std::nullopt;
  return std::make_pair(text.substr(0, eq), n);
}

void store_prefs(const std::vector<std::pair<std::string, int>>& prefs) {
  for (const auto& [key, value] : prefs) engine::prefs().set_int(key, value);
}

std::optional<RunOptions> parse_arguments(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      const std::string* v = value("a scene name");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--seconds") {
      const std::string* v = value("a number of seconds");
      if (!v) return std::nullopt;
      if (!parse_double(*v, o.seconds) || o.seconds < 0) {
        error = "--seconds needs a number of seconds, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--frame-dt") {
      const std::string* v = value("a frame time in seconds");
      if (!v) return std::nullopt;
      double dt = 0;
      if (!parse_double(*v, dt) || dt <= 0 || dt > 1) {
        error = "--frame-dt needs a frame time between 0 and 1 s, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.frame_dt = static_cast<float>(dt);
    } else if (a == "--prefs") {
      const std::string* v = value("a file");
      if (!v) return std::nullopt;
      o.prefs_file = *v;
    } else if (a == "--input") {
      const std::string* v = value("a scripted input file");
      if (!v) return std::nullopt;
      o.input_script = *v;
    } else if (a == "--pref") {
      const std::string* v = value("KEY=N");
      if (!v) return std::nullopt;
      auto pref = parse_pref_argument(*v);
      if (!pref) {
        error = "--pref needs KEY=N with a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.prefs.push_back(std::move(*pref));
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (!v) return std::nullopt;
      std::uint32_t s = 0;
      auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), s);
      if (ec != std::errc() || p != v->data() + v->size()) {
        error = "--seed needs a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.seed = s;
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

int run(const RunOptions& options, SceneRegistry& registry, std::ostream& out) {
  if (options.help) {
    out << usage();
    return 0;
  }
  if (!options.headless) {
    std::optional<InputScript> window_script;
    if (!options.input_script.empty()) {
      std::string why;
      window_script = InputScript::load(options.input_script, &why);
      if (!window_script) {
        out << "dunebrawl: cannot read the input file \"" << options.input_script << "\": " << why << '\n';
        return 2;
      }
    }
    if (options.seed) random::seed(*options.seed);
    GameSystems systems;
    if (window_script) systems.script = std::move(window_script);
    systems.prefs = options.prefs;
    add_window_listener(&systems);
    const int code = run_windowed(options, registry, out);
    remove_window_listener(&systems);
    return code;
  }
  const SceneInfo* info = options.scene.empty() ? registry.by_index(0) : registry.by_name(options.scene);
  if (!info) {
    out << "dunebrawl: unknown scene \"" << options.scene << "\"; registered scenes:";
    for (const auto& n : registry.names()) out << ' ' << n;
    out << '\n';
    return 2;
  }

  std::optional<InputScript> script;
  if (!options.input_script.empty()) {
    std::string why;
    script = InputScript::load(options.input_script, &why);
    if (!script) {
      out << "dunebrawl: cannot read the input file \"" << options.input_script << "\": " << why << '\n';
      return 2;
    }
  }
  if (options.seed) random::seed(*options.seed);
  // A headless run leaves the player's save and service files alone unless told otherwise.
  if (options.prefs_file.empty()) {
    prefs_use_memory();
    services::use_fakes();
  } else {
    prefs_open_file(options.prefs_file);
  }
  store_prefs(options.prefs);

  // Print the log as it comes, with its level, to the runner's output.
  const bool echoed = log::echo_debug();
  log::set_echo_debug(true);
  log::set_sink([&out](const log::Line& l) { out << "[" << level_name(l.level) << "] " << l.text << '\n'; });
  int code = 0;
  {
    Engine engine;
    engine.set_scene_registry(&registry);
    PrefsCommitSystem commit;
    engine.add_system(&commit);
    ServicesSystem services_system;
    engine.add_system(&services_system);
    ServicesScreens services_screens(engine);
    PhysicsWorld physics;
    engine.add_system(&physics);
    InputSystem input(&engine);
    if (script) input.play(std::move(*script));
    AudioSettings silent;
    silent.backend = AudioBackend::Silent;
    AudioSystem audio(&engine, silent);
    engine.on_scene_loaded = [&out](const std::string& name, int index) {
      out << "scene: " << name << " (build index " << index << ")\n";
    };
    engine.load_scene(info->name);
    engine.run_for(options.seconds, options.frame_dt);
    out << "ran " << engine.time().frame_count << " frames, " << engine.time().time << " s of game time in scene "
        << engine.scene_name() << '\n';
  }
  prefs_close();
  log::reset_sink();
  log::set_echo_debug(echoed);
  return code;
}

}  // namespace engine
