// Lights and lens flares. A light adds diffuse light to the lit shaders: directional lights
// shine along their transform's +z, point lights spread from their position out to `range`,
// spot lights shine along +z within `spot_angle`. Objects are lit by the brightest few lights
// (QualitySettings::pixel_light_count, directional first).
//
// Shadows: the first enabled directional light (in creation order) whose `shadows` is Hard or
// Soft gets a shadow map each frame while QualitySettings::shadows() holds (levels 3 up): a depth
// picture, seen from the light, of the renderers that cast shadows (opaque queues only) over the
// main camera's view out to QualitySettings::shadow_distance(). On renderers that receive shadows
// the lit shaders (db_lighting) take that light's share away where the map is nearer the light;
// Soft filters the edge. Other lights, and the ambient, are never shadowed.
//
// A lens flare is drawn over the picture of the top-most screen camera when that camera sees its
// position: a glow at the point and a few rings along the line through the middle of the view,
// added onto the picture. `brightness` 1 is a modest glow; above 1 the glow keeps growing and
// gains a white-hot core, ever more slowly (about logarithmically), so a flare pulsing between
// 10 and 50 or flashing to 100 looks different at each value without filling the screen.
// Nothing hides a flare behind geometry.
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

  // Whether this light gets the shadow map: what a blob shadow under a truck waits on. True for
  // the first enabled directional light of its engine with Hard or Soft shadows and some
  // intensity, while the engine's quality level draws shadows and the light is among the lights
  // that shade objects; false for every other light.
  bool draws_shadows() const;
};

class LensFlare : public Behaviour {
 public:
  LensFlare();
  ~LensFlare() override;

  float brightness = 1;
  // The glow's size at brightness 1, as a share of the default (an eighth of the screen's
  // height across): the flare picture's own scale, for lamps whose brightness runs high.
  float size = 1;
  Color color = Color::white();
  float fade_speed = 3;  // kept for the game; flares show and hide at once
  // The glow's picture; a soft disc when unset.
  std::shared_ptr<Texture> texture;
};

}  // namespace engine
