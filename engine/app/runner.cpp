/*
 * Turns command-line words into RunOptions and runs the game by them, in the window or headless.
 * parse_arguments goes through the words once and passes each numeric text to a small parser that
 * refuses what is out of range; run then picks the mode. For the window, GameSystems waits as a
 * listener and builds services, input and sound once the engine exists. The headless branch builds
 * a similar set on the stack and steps it for a span of game time. Both set the seed and the given
 * preferences before the first scene loads, so that the scene starts from them.
 */
#include "engine/app/runner.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/app/detail/window.hpp"
#include "engine/app/services_screens.hpp"
#include "engine/app/services_system.hpp"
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
  std::optional<InputScript> script;               // played from the first frame when given
  std::vector<std::pair<std::string, int>> prefs;  // stored before the first scene

  // The preferences go in first, so the systems built below and the first scene find them already
  // set. The rest is built in the order that window_stopping undoes.
  void window_started(Engine& engine) override {
    store_prefs(prefs);
    services_ = std::make_unique<ServicesSystem>();
    engine.add_system(services_.get());
    screens_ = std::make_unique<ServicesScreens>(engine);
    input_ = std::make_unique<InputSystem>(&engine);
    // The script is moved out and cannot be played a second time, so one GameSystems object serves
    // one window run.
    if (script) input_->play(std::move(*script));
    audio_ = std::make_unique<AudioSystem>(&engine);
  }
  void window_event(const SDL_Event& event) override {
    // Events that come before the start or after the stop find no input system and are dropped.
    if (input_) input_->handle_event(event);
  }
  void window_stopping(Engine& /*engine*/) override {
    // Taken down in the reverse of the order of building, while the engine these objects were
    // given still exists.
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

// The whole text as a finite number: no blanks around it, nothing after it; "nan", "inf" and
// numbers too large for a double are refused here, so each option only checks its range.
std::optional<double> parse_number(const std::string& s) {
  // strtod skips leading blanks by itself, so they have to be refused here. The cast is needed
  // because isspace is undefined for negative char values.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // "12x" or "12 " leaves `end` before the terminator, and "1e999" comes back as infinity, so both
  // are refused.
  if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Without a default case, a compiler that checks enum switches can point out a level that has no
// name here; the last return covers such a value at run time.
const char* level_name(log::Level l) {
  switch (l) {
    case log::Level::Debug:
      return "debug";
    case log::Level::Warning:
      return "warning";
    case log::Level::Error:
      return "error";
  }
  return "";
}

}  // namespace

std::optional<double> parse_run_seconds(const std::string& text) {
  const std::optional<double> s = parse_number(text);
  // Both ends count as valid: 0 and 86400 pass, 86400.5 does not.
  if (!s || *s < 0 || *s > kMaxRunSeconds) return std::nullopt;
  return *s + 0.0;  // -0 and a negative number too small for a double are 0
}

std::optional<float> parse_frame_dt(const std::string& text) {
  // The range holds for the float the engine steps with: 1e-45 is a double above 0 but the float
  // 0, and a frame time of 0 never moves game time.
  const std::optional<double> d = parse_number(text);
  if (!d) return std::nullopt;
  const auto dt = static_cast<float>(*d);
  // The limits are compared after narrowing, so 1.00000001 is accepted: as a float it is exactly
  // 1.
  if (!(dt >= kMinFrameDt && dt <= kMaxFrameDt)) return std::nullopt;
  return dt;
}

std::optional<std::uint32_t> parse_seed(const std::string& text) {
  std::uint32_t s = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
  // from_chars takes no blanks and no sign for an unsigned number, so "-1" and "+1" fail.
  // "4294967296" sets `ec` as out of range, and "12x" leaves `p` at the x.
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return s;
}

std::string usage() {
  return "usage: dunebrawl [--headless --scene NAME --seconds S] [--prefs FILE] [--frame-dt DT] [--seed N]\n"
         "                 [--input FILE] [--pref KEY=N]...\n"
         "  with no arguments the game opens its window and starts its first scene\n";
}

std::optional<std::pair<std::string, int>> parse_pref_argument(const std::string& text) {
  // The first '=' splits the text, so a key cannot contain one: "A=B=3" has the key "A" and fails
  // on the number "B=3".
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  int n = 0;
  const char* first = text.data() + eq + 1;
  const char* last = text.data() + text.size();
  auto [p, ec] = std::from_chars(first, last, n);
  // "K=-5" gives -5, while "K=", "K=+5", "K=5x" and a number too large for an int are refused.
  if (ec != std::errc() || p != last || first == last) return std::nullopt;
  return std::make_pair(text.substr(0, eq), n);
}

void store_prefs(const std::vector<std::pair<std::string, int>>& prefs) {
  // Written in order, so the later value stands when a key comes twice. The name is qualified
  // because the parameter hides the function prefs().
  for (const auto& [key, value] : prefs) engine::prefs().set_int(key, value);
}

// Options that are not named keep the defaults of RunOptions. A repeated option takes its last
// value, except --pref, which adds to the list. The first bad word ends the pass, even after
// --help.
std::optional<RunOptions> parse_arguments(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like, so "--scene --headless" names a scene
    // "--headless". Moving `i` on keeps the loop from reading the value as an option; on null,
    // `error` is already written.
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
      const std::optional<double> s = parse_run_seconds(*v);
      if (!s) {
        error = "--seconds needs a number of seconds from 0 to 86400 (one day of game time), not \"" +
                escape_control(*v) + "\"";
        return std::nullopt;
      }
      o.seconds = *s;
    } else if (a == "--frame-dt") {
      const std::string* v = value("a frame time in seconds");
      if (!v) return std::nullopt;
      const std::optional<float> dt = parse_frame_dt(*v);
      if (!dt) {
        error = "--frame-dt needs a frame time from 0.0001 to 1 s, not \"" + escape_control(*v) + "\"";
        return std::nullopt;
      }
      o.frame_dt = *dt;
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
      const std::optional<std::uint32_t> s = parse_seed(*v);
      if (!s) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + escape_control(*v) + "\"";
        return std::nullopt;
      }
      o.seed = *s;
    } else {
      error = "unknown argument \"" + escape_control(a) + "\"";
      return std::nullopt;
    }
  }
  return o;
}

const SceneInfo* first_scene(const RunOptions& options, const SceneRegistry& registry) {
  // A named scene ends the search even when it is not registered, so a mistyped name gives null
  // and does not start another scene.
  if (!options.scene.empty()) return registry.by_name(options.scene);
  if (const SceneInfo* s = registry.by_index(0)) return s;
  if (!options.fallback_scene.empty()) return registry.by_name(options.fallback_scene);
  return nullptr;
}

// In both modes the input file is read before the seed, the preferences or the log are touched, so
// returning 2 for an unreadable file leaves those as they were.
int run(const RunOptions& options, SceneRegistry& registry, std::ostream& out, std::ostream& err) {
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
        err << "dunebrawl: cannot read the input file \"" << escape_control(options.input_script) << "\": " << why
            << '\n';
        return 2;
      }
    }
    if (options.seed) random::seed(*options.seed);
    GameSystems systems;
    if (window_script) systems.script = std::move(window_script);
    systems.prefs = options.prefs;
    // The listener list gets a pointer to this local object, so it must be removed before the
    // function returns.
    add_window_listener(&systems);
    const int code = run_windowed(options, registry, out, err);
    remove_window_listener(&systems);
    return code;
  }
  const SceneInfo* info = first_scene(options, registry);
  if (!info) {
    err << "dunebrawl: unknown scene \""
        << escape_control(options.scene.empty() ? options.fallback_scene : options.scene) << "\"; registered scenes:";
    for (const auto& n : registry.names()) err << ' ' << n;
    err << '\n';
    return 2;
  }

  std::optional<InputScript> script;
  if (!options.input_script.empty()) {
    std::string why;
    script = InputScript::load(options.input_script, &why);
    if (!script) {
      err << "dunebrawl: cannot read the input file \"" << escape_control(options.input_script) << "\": " << why
          << '\n';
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
  // Must follow the choice of store above, or the values would go into whichever store was open
  // before.
  store_prefs(options.prefs);

  // Print the log as it comes, with its level, to the runner's output.
  const bool echoed = log::echo_debug();
  log::set_echo_debug(true);
  // The sink keeps a reference to `out`, so it has to be reset before this function returns.
  log::set_sink([&out](const log::Line& l) { out << "[" << level_name(l.level) << "] " << l.text << '\n'; });
  int code = 0;
  {
    // The inner scope destroys the systems, then the engine, before the preferences close and the
    // sink is reset, so anything they still store or log on the way out has somewhere to go.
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
    // Set before load_scene, so that the first load is printed too.
    engine.on_scene_loaded = [&out](const std::string& name, int index) {
      out << "scene: " << name << " (build index " << index << ")\n";
    };
    // Uses the name found by first_scene, as options.scene is empty when build index 0 or the
    // fallback was chosen.
    engine.load_scene(info->name);
    // The defaults, 5 s at 1/60 s, come to about 300 frames.
    engine.run_for(options.seconds, options.frame_dt);
    out << "ran " << engine.time().frame_count << " frames, " << engine.time().time << " s of game time in scene "
        << engine.scene_name() << '\n';
  }
  prefs_close();
  log::reset_sink();
  // The echo setting outlives this call, and a process may call run more than once, so the
  // caller's value is put back.
  log::set_echo_debug(echoed);
  return code;
}

}  // namespace engine
