// Effects pieces the scene builders share: the shader warm-up on a camera, the lists it warms up,
// and pulsing lamp flares.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace game {
class ColoredNoise;
class Flare;
class GlowPlane;
class IOSPostEffects;
class MobileBloom;
class MoodBoxManager;
class RenderFogPlane;
class ShaderDatabase;
class WaterLine;
struct MoodBoxData;
}  // namespace game

namespace game::scenes {

// Every shader that comes from a file of the shader library, by name (the menu warms them all up).
std::vector<engine::ShaderPtr> every_shader_file();
// The shaders of those names that exist, in the order given.
std::vector<engine::ShaderPtr> shaders_named(const std::vector<std::string_view>& names);

// A `ShaderDatabase` on the camera object with the cover material and `shaders`.
ShaderDatabase* add_shader_warm_up(engine::GameObject& camera, std::vector<engine::ShaderPtr> shaders);

// A lens flare on `lamp` (its own when it has one) pulsing between 10 and 50; `size` is the
// glow's scale at brightness 1, so that the pulse shows as a lamp's glow, not a flash.
Flare* add_pulsing_flare(engine::GameObject& lamp, engine::Color color, float size);

// The high look's image effects on a camera: the film noise, the bloom and a height fog plane
// (a child of the camera); the camera then draws a depth texture for the fog.
struct CameraEffects {
  ColoredNoise* noise = nullptr;
  MobileBloom* bloom = nullptr;
  RenderFogPlane* fog = nullptr;
};
CameraEffects add_camera_effects(engine::GameObject& camera);

// The low look's chain on a camera: the cheap post effects into a fixed texture, and a second
// camera (clear Depth, culling mask 0, drawn after it) that copies it to the screen.
IOSPostEffects* add_phone_chain(engine::Engine& engine, engine::GameObject& camera);

// A mood volume: a trigger box of `size` centred at `centre` (world) with its look settings.
struct MoodVolume {
  engine::Vec3 centre{0};
  engine::Vec3 size{10};
  float noise = 0.1f;              // the film noise's extra amount
  engine::Color tint{1, 1, 1, 1};  // the bloom's colour mix
  float tint_blend = 0.1f;
  float fog_y = -10;  // the height fog's top (metres)
  engine::Color fog_color{0.5f, 0.5f, 0.5f, 1};
  bool outside = true;                          // rain falls in it (when the scene has rain)
  std::shared_ptr<engine::Cubemap> reflection;  // the paint's reflection in it; the default when unset
};
// A manager over the volumes (their parent), driving `effects`; the first volume is the start.
MoodBoxManager* add_mood_volumes(engine::Engine& engine, const CameraEffects& effects,
                                 const std::vector<MoodVolume>& volumes,
                                 std::shared_ptr<engine::Cubemap> default_reflection,
                                 std::vector<engine::MaterialPtr> reflective_paints);

// Rain over the box from `from` to `to` (world), its emitter tagged "RainBoxManager", and the
// splashes on the ground tagged "RainSplashManager": the mood volumes switch both.
void add_rain(engine::Engine& engine, engine::Vec3 from, engine::Vec3 to);

// A water line of `width` segments beside the track, its left end at `at`, running along +z.
WaterLine* add_water_line(engine::Engine& engine, engine::Vec3 at, int width);

// A flag on a pole standing at `at`; `still` marks it static (it does not wave).
engine::GameObject* add_flag(engine::Engine& engine, engine::Vec3 at, engine::Color color, bool still = false);

// A glow plane at the foot of a lamp standing at `foot`, brighter as the truck nears.
GlowPlane* add_lamp_glow(engine::Engine& engine, engine::Vec3 foot, engine::Color color);

// The sky around a level as a cube map: `top` overhead through `horizon` to `ground` below.
std::shared_ptr<engine::Cubemap> sky_cube(engine::Color top, engine::Color horizon, engine::Color ground);

// Each renderer under `truck` drawn with a lit material gets a reflective copy of it ("_Cube"):
// the copies, for the mood volumes to swap their reflection.
std::vector<engine::MaterialPtr> make_paint_reflective(engine::GameObject& truck,
                                                       std::shared_ptr<engine::Cubemap> cube);

}  // namespace game::scenes
