/*
 * Computes fog amounts and answers quality queries from state held per engine. The static calls
 * look that state up each time, so their answers follow a change of current engine. Quality
 * getters index six-entry tables by level, relying on the level staying within 0..5.
 */
#include "engine/render/render_settings.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

RenderSettingsState& RenderSettings::current() { return Engine::current().state<RenderSettingsState>(); }

float RenderSettingsState::fog_factor(float distance) const {
  if (!fog) return 0.0f;
  // A negative distance would otherwise make the exponential result negative.
  distance = std::max(0.0f, distance);
  switch (fog_mode) {
    case FogMode::Linear: {
      const float span = fog_end_distance - fog_start_distance;
      // Avoids dividing by zero: with start and end both 50, the fog steps from 0 to 1 at 50.
      if (span <= 0) return distance >= fog_end_distance ? 1.0f : 0.0f;
      return math::clamp01((distance - fog_start_distance) / span);
    }
    case FogMode::Exponential:
      return 1.0f - std::exp(-fog_density * distance);
    case FogMode::ExponentialSquared: {
      // Density 0.01 at 50 metres gives d = 0.5 and about 0.22 fog, against 0.39 in the plain
      // exponential mode.
      const float d = fog_density * distance;
      return 1.0f - std::exp(-d * d);
    }
  }
  return 0.0f;
}

namespace {
QualityState& quality() { return Engine::current().state<QualityState>(); }
int level() { return quality().level; }
}  // namespace

int QualitySettings::get_quality_level() { return level(); }
// The clamp also stops increase_level at 5 and decrease_level at 0; the second argument is
// ignored.
void QualitySettings::set_quality_level(int l, bool) { quality().level = std::clamp(l, 0, 5); }
const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
  return n;
}
void QualitySettings::increase_level() { set_quality_level(level() + 1); }
void QualitySettings::decrease_level() { set_quality_level(level() - 1); }
int QualitySettings::pixel_light_count() {
  static constexpr int kLights[6] = {1, 2, 2, 4, 4, 4};
  return kLights[level()];
}
int QualitySettings::anti_aliasing() {
  static constexpr int kSamples[6] = {0, 0, 0, 2, 4, 4};
  return kSamples[level()];
}
int QualitySettings::max_particles() {
  static constexpr int kMax[6] = {250, 500, 1000, 2000, 4000, 8000};
  return kMax[level()];
}
bool QualitySettings::shadows() { return level() >= 3; }
int QualitySettings::vsync_count() { return quality().vsync_count; }
void QualitySettings::set_vsync_count(int count) { quality().vsync_count = count; }

}  // namespace engine
