// Scene-wide look: fog and ambient light (RenderSettings), and the quality level the game picks
// from 0 (fastest) to 5 (best) (QualitySettings). Scenes set these when they are built; the
// renderer reads them every frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  static bool fog;
  static FogMode fog_mode;
  static Color fog_color;
  static float fog_density;         // per metre, for the exponential modes
  static float fog_start_distance;  // metres, linear mode
  static float fog_end_distance;
  static Color ambient_light;
  // Back to the defaults: no fog, grey fog colour, dark grey ambient.
  static void reset();
  // Fog amount at `distance` metres from the eye: 0 clear .. 1 all fog colour.
  static float fog_factor(float distance);
};

// Quality levels 0..5. What a level changes here: the lights each object is lit by, the
// anti-aliasing samples asked of the window, the particle budget and the shadow flag.
struct QualitySettings {
  static int get_quality_level();
  // Clamped to 0..5.
  static void set_quality_level(int level, bool apply_expensive_changes = true);
  static const std::vector<std::string>& names();  // "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"
  static void increase_level();
  static void decrease_level();
  static int pixel_light_count();   // lights each object is lit by: 1, 2, 2, 4, 4, 4 by level
  static int anti_aliasing();       // MSAA samples: 0, 0, 0, 2, 4, 4
  static int max_particles();       // per emitter cap
  static bool shadows();            // levels 3 and above
  // The window's vsync setting follows this (0 off, 1 every frame).
  static int vsync_count;
};

}  // namespace engine
