// Running the game: the command line, the headless runner and (later) the window loop.
//
//   dunebrawl --headless --scene NAME --seconds S [--prefs FILE] [--frame-dt DT] [--seed N]
//             [--input FILE] [--pref KEY=N]...
//
// A headless run has no window, no GPU and no sound: it loads the scene, steps the engine at a
// fixed frame time for S seconds of game time, prints each scene load and the log, and returns 0.
// An unknown scene is an error with exit code 2. Tests call run() in-process.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine {

struct RunOptions {
  bool headless = false;
  std::string scene;            // empty: the first scene of the game (build index 0)
  double seconds = 5.0;         // headless only
  float frame_dt = 1.0f / 60.0f;
  std::string prefs_file;       // headless: empty keeps the store in memory; windowed: the data folder
  std::optional<std::uint32_t> seed;
  std::string input_script;     // a scripted input feed (engine/input/input_script.hpp)
  // Stored integers set before the first scene (--pref ForceHiQuality=1), in the order given.
  std::vector<std::pair<std::string, int>> prefs;
  bool help = false;
};

// "KEY=N": a non-empty key and a whole number; nullopt otherwise.
std::optional<std::pair<std::string, int>> parse_pref_argument(const std::string& text);
// Stores each pair as an integer in the open preferences.
void store_prefs(const std::vector<std::pair<std::string, int>>& prefs);

// Parses the arguments (without the program name); on a bad argument returns nullopt and
// writes why to `error`.
std::optional<RunOptions> parse_arguments(const std::vector<std::string>& args, std::string& error);

std::string usage();

// Runs the options against the registry; returns the process exit code. Output goes to `out`.
int run(const RunOptions& options, SceneRegistry& registry, std::ostream& out);

}  // namespace engine
