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

std::vector<const Light*> shading_lights(Engine& engine) {
  std::vector<const Light*> lights;
  // A light made apart (not yet on an object) is in the registry too: awoken ones only.
  for (const Light* light : Registry<Light>::all())
    if (light->awoken() && &light->engine() == &engine && light->is_active_and_enabled() && light->intensity > 0)
      lights.push_back(light);
  // Directional lights first, then the brightest; the rest are dropped.
  std::stable_sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) {
    const bool da = a->type == LightType::Directional, db = b->type == LightType::Directional;
    if (da != db) return da;
    return a->intensity > b->intensity;
  });
  const std::size_t cap = static_cast<std::size_t>(std::min(4, engine.state<QualityState>().pixel_light_count()));
  if (lights.size() > cap) lights.resize(cap);
  return lights;
}

const Light* shadow_light(Engine& engine, int* index) {
  if (index) *index = -1;
  if (!engine.state<QualityState>().shadows()) return nullptr;
  // The first in creation order, which the registry keeps.
  const Light* chosen = nullptr;
  for (const Light* light : Registry<Light>::all())
    if (light->awoken() && &light->engine() == &engine && light->is_active_and_enabled() && light->intensity > 0 &&
        light->type == LightType::Directional && light->shadows != LightShadows::None) {
      chosen = light;
      break;
    }
  if (!chosen) return nullptr;
  const std::vector<const Light*> lights = shading_lights(engine);
  const auto it = std::find(lights.begin(), lights.end(), chosen);
  if (it == lights.end()) return nullptr;  // brighter directional lights took every slot
  if (index) *index = static_cast<int>(it - lights.begin());
  return chosen;
}

}  // namespace detail

LensFlare::LensFlare() { detail::Registry<LensFlare>::add(this); }
LensFlare::~LensFlare() { detail::Registry<LensFlare>::remove(this); }

}  // namespace engine
