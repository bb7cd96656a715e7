#include "engine/render/light.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/render/detail/lights.hpp"
#include "engine/render/detail/registry.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {

Light::Light() { detail::Registry<Light>::add(this); }
Light::~Light() { detail::Registry<Light>::remove(this); }

LightData Light::data() const {
  LightData d;
  d.type = type;
  d.position = transform().position();
  d.direction = transform().forward();
  d.color = {color.r * intensity, color.g * intensity, color.b * intensity, color.a};
  d.range = range;
  d.spot_cos_outer = std::cos(math::clamp(spot_angle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
  return d;
}

bool Light::draws_shadows() const {
  if (!awoken()) return false;
  return detail::shadow_light(engine()) == this;
}

namespace detail {

namespace {

// A light that may shade objects of `engine` at all: awoken (a light made apart, not yet on an
// object, is in the registry too), on, and with some intensity.
bool shades(const Light& light, const Engine& engine) {
  return light.awoken() && &light.engine() == &engine && light.is_active_and_enabled() && light.intensity > 0;
}

// Whether `a` comes before `b` among the shading lights: directional first, then the brightest;
// equals keep their creation order (the sort is stable), which the caller decides.
int order(const Light& a, const Light& b) {
  const bool da = a.type == LightType::Directional, db = b.type == LightType::Directional;
  if (da != db) return da ? -1 : 1;
  if (a.intensity > b.intensity) return -1;
  if (b.intensity > a.intensity) return 1;
  return 0;
}

std::size_t light_cap(Engine& engine) {
  return static_cast<std::size_t>(std::min(4, engine.state<QualityState>().pixel_light_count()));
}

}  // namespace

std::vector<const Light*> shading_lights(Engine& engine) {
  std::vector<const Light*> lights;
  for (const Light* light : Registry<Light>::all())
    if (shades(*light, engine)) lights.push_back(light);
  std::stable_sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) { return order(*a, *b) < 0; });
  const std::size_t cap = light_cap(engine);
  if (lights.size() > cap) lights.resize(cap);
  return lights;
}

// Asked by every blob shadow every frame: the place among the shading lights is counted in one
// walk rather than by sorting them (the lights ahead of the chosen one: those ordered before it,
// and its equals made before it).
const Light* shadow_light(Engine& engine, int* index) {
  if (index) *index = -1;
  if (!engine.state<QualityState>().shadows()) return nullptr;
  // The first in creation order, which the registry keeps.
  const auto& all = Registry<Light>::all();
  std::size_t at = 0;
  for (; at < all.size(); ++at) {
    const Light& light = *all[at];
    if (shades(light, engine) && light.type == LightType::Directional && light.shadows != LightShadows::None) break;
  }
  if (at == all.size()) return nullptr;
  const Light* chosen = all[at];
  std::size_t ahead = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i == at || !shades(*all[i], engine)) continue;
    const int o = order(*all[i], *chosen);
    if (o < 0 || (o == 0 && i < at)) ++ahead;
  }
  if (ahead >= light_cap(engine)) return nullptr;  // brighter directional lights took every slot
  if (index) *index = static_cast<int>(ahead);
  return chosen;
}

}  // namespace detail

LensFlare::LensFlare() { detail::Registry<LensFlare>::add(this); }
LensFlare::~LensFlare() { detail::Registry<LensFlare>::remove(this); }

}  // namespace engine
