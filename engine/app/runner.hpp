// Running the game: the command line, the headless runner and (later) the window loop.
//
//   dunebrawl --headless --scene NAME --seconds S [--prefs FILE] [--frame-dt DT] [--seed N]
//             [--input FILE] [--pref KEY=N]...
//
// A headless run has no window, no GPU and no sound: it loads the scene, steps the engine at a
// fixed frame time for S seconds of game time, prints each scene load and the log, and returns 0.
// A bad argument, an unknown scene or an unreadable input file is an error with exit code 2,
// written to the error stream. Tests call run() in-process.
#pragma once

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine {

// The ranges of the numeric options: seconds of game time and the frame time (as the float the
// engine steps with).
inline constexpr double kMaxRunSeconds = 86400.0;  // one day
inline constexpr float kMinFrameDt = 1e-4f;
inline constexpr float kMaxFrameDt = 1.0f;

struct RunOptions {
  bool headless = false;
  std::string scene;           // empty: the first scene of the game (build index 0)
  std::string fallback_scene;  // the caller's scene when none is named and build index 0 is empty
  double seconds = 5.0;        // headless only
  float frame_dt = 1.0f / 60.0f;
  std::string prefs_file;  // headless: empty keeps the store in memory; windowed: the data folder
  std::optional<std::uint32_t> seed;
  std::string input_script;  // a scripted input feed (engine/input/input_script.hpp)
  // Stored integers set before the first scene (--pref ForceHiQuality=1), in the order given.
  std::vector<std::pair<std::string, int>> prefs;
  bool help = false;
};

// "KEY=N": a non-empty key and a whole number; nullopt otherwise.
std::optional<std::pair<std::string, int>> parse_pref_argument(const std::string& text);
// Stores each pair as an integer in the open preferences.
void store_prefs(const std::vector<std::pair<std::string, int>>& prefs);

// Parses the arguments (without the program name); on a bad argument returns nullopt and
// writes why to `error`. Numbers must be finite and within their option's range.
std::optional<RunOptions> parse_arguments(const std::vector<std::string>& args, std::string& error);

// The numeric option texts as parse_arguments reads them (other tools reuse them): nullopt for
// anything but a finite number within the option's range, or for a seed, a whole number 0 to
// 2^32 - 1.
std::optional<double> parse_run_seconds(const std::string& text);
std::optional<float> parse_frame_dt(const std::string& text);
std::optional<std::uint32_t> parse_seed(const std::string& text);

std::string usage();

// The scene a run opens: the named one, else build index 0, else the fallback; null when that
// scene is not registered.
const SceneInfo* first_scene(const RunOptions& options, const SceneRegistry& registry);

// Runs the options against the registry; returns the process exit code. Output goes to `out`,
// errors to `err`.
int run(const RunOptions& options, SceneRegistry& registry, std::ostream& out, std::ostream& err = std::cerr);

}  // namespace engine
