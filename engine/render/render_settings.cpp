#include "engine/render/render_settings.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool RenderSettings::fog = false;
FogMode RenderSettings::fog_mode = FogMode::ExponentialSquared;
Color RenderSettings::fog_color{0.5f, 0.5f, 0.5f, 1.0f};
float RenderSettings::fog_density = 0.01f;
float RenderSettings::fog_start_distance = 0.0f;
float RenderSettings::fog_end_distance = 300.0f;
Color RenderSettings::ambient_light{0.2f, 0.2f, 0.2f, 1.0f};

void RenderSettings::reset() {
  fog = false;
  fog_mode = FogMode::ExponentialSquared;
  fog_color = {0.5f, 0.5f, 0.5f, 1.0f};
  fog_density = 0.01f;
  fog_start_distance = 0.0f;
  fog_end_distance = 300.0f;
  ambient_light = {0.2f, 0.2f, 0.2f, 1.0f};
}

float RenderSettings::fog_factor(float distance) {
  if (!fog) return 0.0f;
  distance = std::max(0.0f, distance);
  switch (fog_mode) {
    case FogMode::Linear: {
      const float span = fog_end_distance - fog_start_distance;
      if (span <= 0) return distance >= fog_end_distance ? 1.0f : 0.0f;
      return math::clamp01((distance - fog_start_distance) / span);
    }
    case FogMode::Exponential: return 1.0f - std::exp(-fog_density * distance);
    case FogMode::ExponentialSquared: {
      const float d = fog_density * distance;
      return 1.0f - std::exp(-d * d);
    }
  }
  return 0.0f;
}

namespace {
int g_level = 3;
}

int QualitySettings::vsync_count = 1;

int QualitySettings::get_quality_level() { return g_level; }
void QualitySettings::set_quality_level(int level, bool) { g_level = std::clamp(level, 0, 5); }
const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
  return n;
}
void QualitySettings::increase_level() { set_quality_level(g_level + 1); }
void QualitySettings::decrease_level() { set_quality_level(g_level - 1); }
int QualitySettings::pixel_light_count() {
  static constexpr int kLights[6] = {1, 2, 2, 4, 4, 4};
  return kLights[g_level];
}
int QualitySettings::anti_aliasing() {
  static constexpr int kSamples[6] = {0, 0, 0, 2, 4, 4};
  return kSamples[g_level];
}
int QualitySettings::max_particles() {
  static constexpr int kMax[6] = {250, 500, 1000, 2000, 4000, 8000};
  return kMax[g_level];
}
bool QualitySettings::shadows() { return g_level >= 3; }

}  // namespace engine
