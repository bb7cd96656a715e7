// Scene-wide look: fog and ambient light (RenderSettings), and the quality level the game picks
// from 0 (fastest) to 5 (best) (QualitySettings). Both belong to the current engine, as Time does:
// two engines in one process never see each other's values. A scene load puts the render
// settings back to their defaults before the scene is built, so a scene never inherits the
// previous scene's fog or ambient; the quality level is the player's and stays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// One engine's fog and ambient; the defaults are no fog, grey fog colour, dark grey ambient.
struct RenderSettingsState final : EngineState {
  bool fog = false;
  FogMode fog_mode = FogMode::ExponentialSquared;
  Color fog_color{0.5f, 0.5f, 0.5f, 1.0f};
  float fog_density = 0.01f;        // per metre, for the exponential modes
  float fog_start_distance = 0.0f;  // metres, linear mode
  float fog_end_distance = 300.0f;
  Color ambient_light{0.2f, 0.2f, 0.2f, 1.0f};

  void scene_loading() override { *this = RenderSettingsState{}; }
  // Fog amount at `distance` metres from the eye: 0 clear .. 1 all fog colour.
  float fog_factor(float distance) const;
};

// The current engine's render settings.
struct RenderSettings {
  static RenderSettingsState& current();
  static bool fog() { return current().fog; }
  static void set_fog(bool on) { current().fog = on; }
  static FogMode fog_mode() { return current().fog_mode; }
  static void set_fog_mode(FogMode m) { current().fog_mode = m; }
  static Color fog_color() { return current().fog_color; }
  static void set_fog_color(Color c) { current().fog_color = c; }
  static float fog_density() { return current().fog_density; }
  static void set_fog_density(float d) { current().fog_density = d; }
  static float fog_start_distance() { return current().fog_start_distance; }
  static void set_fog_start_distance(float d) { current().fog_start_distance = d; }
  static float fog_end_distance() { return current().fog_end_distance; }
  static void set_fog_end_distance(float d) { current().fog_end_distance = d; }
  static Color ambient_light() { return current().ambient_light; }
  static void set_ambient_light(Color c) { current().ambient_light = c; }
  // Back to the defaults.
  static void reset() { current().scene_loading(); }
  static float fog_factor(float distance) { return current().fog_factor(distance); }
};

// One engine's quality choice.
struct QualityState final : EngineState {
  int level = 3;
  int vsync_count = 1;
};

// Quality levels 0..5 of the current engine. What a level changes here: the lights each object is
// lit by, the anti-aliasing samples asked of the window, the particle budget and the shadow flag.
struct QualitySettings {
  static int get_quality_level();
  // Clamped to 0..5.
  static void set_quality_level(int level, bool apply_expensive_changes = true);
  static const std::vector<std::string>& names();  // "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"
  static void increase_level();
  static void decrease_level();
  static int pixel_light_count();  // lights each object is lit by: 1, 2, 2, 4, 4, 4 by level
  static int anti_aliasing();      // MSAA samples: 0, 0, 0, 2, 4, 4
  static int max_particles();      // per emitter cap
  static bool shadows();           // levels 3 and above
  // The window's vsync setting follows this (0 off, 1 every frame).
  static int vsync_count();
  static void set_vsync_count(int count);
};

}  // namespace engine
