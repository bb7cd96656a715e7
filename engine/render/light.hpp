// Lights and lens flares. A light adds diffuse light to the lit shaders: directional lights
// shine along their transform's +z, point lights spread from their position out to `range`,
// spot lights shine along +z within `spot_angle`. Objects are lit by the brightest few lights
// (QualitySettings::pixel_light_count, directional first). Shadows are a flag the game reads and
// sets; no shadows are drawn.
//
// A lens flare is drawn over the picture of each camera that sees its position: a glow at the
// point and a few rings along the line through the middle of the view, all scaled by
// `brightness` and added onto the picture. Nothing hides a flare behind geometry.
#pragma once

#include <memory>

#include "engine/core/object.hpp"
#include "engine/render/device.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  Light();
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;       // metres
  float spot_angle = 30;  // degrees, the whole cone
  LightShadows shadows = LightShadows::None;
  std::uint32_t culling_mask = 0xffffffffu;

  // As the shaders take it.
  LightData data() const;
};

class LensFlare : public Behaviour {
 public:
  LensFlare();
  ~LensFlare() override;

  float brightness = 1;
  Color color = Color::white();
  float fade_speed = 3;  // kept for the game; flares show and hide at once
  // The glow's picture; a soft disc when unset.
  std::shared_ptr<Texture> texture;
};

}  // namespace engine
