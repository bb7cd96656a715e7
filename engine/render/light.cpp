#include "engine/render/light.hpp"

#include <cmath>

#include "engine/render/detail/registry.hpp"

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

LensFlare::LensFlare() { detail::Registry<LensFlare>::add(this); }
LensFlare::~LensFlare() { detail::Registry<LensFlare>::remove(this); }

}  // namespace engine
