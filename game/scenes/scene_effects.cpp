/*
 * Helpers that put ready-made effects into a scene: shader warm-up, lamp flares and glows, image
 * effects for a camera, mood volumes, rain, water, flags and reflective paint. Most create objects
 * or components, set their fields and return the component for the caller to wire further. Some
 * feed others: `add_mood_volumes` takes the effects made by `add_camera_effects` and the paints
 * returned by `make_paint_reflective`, so those two run first, and `sky_cube` makes the kind of
 * cube map both reflections use. Pictures that are the same for each use are kept in function
 * statics, made at the first call and shared afterwards.
 */
#include "game/scenes/scene_effects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/textures.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/flag_wave.hpp"
#include "game/effects/glow.hpp"
#include "game/effects/ios_post_effects.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/mood_box.hpp"
#include "game/effects/render_fog_plane.hpp"
#include "game/effects/shader_database.hpp"
#include "game/effects/water_line.hpp"

namespace game::scenes {

// Names are sorted so that the order does not depend on how the library stores them. Shaders with
// an empty origin did not come from a file and are left out.
std::vector<engine::ShaderPtr> every_shader_file() {
  std::vector<engine::ShaderPtr> out;
  engine::ShaderLibrary& library = engine::ShaderLibrary::instance();
  std::vector<std::string> names = library.names();
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (engine::ShaderPtr s = library.find(name); s && !s->origin().empty()) out.push_back(std::move(s));
  return out;
}

// Unknown names are dropped without a message, so the result can be shorter than `names` and its
// positions need not match. A name given twice is returned twice.
std::vector<engine::ShaderPtr> shaders_named(const std::vector<std::string_view>& names) {
  std::vector<engine::ShaderPtr> out;
  for (std::string_view name : names)
    if (engine::ShaderPtr s = engine::ShaderLibrary::instance().find(name)) out.push_back(std::move(s));
  return out;
}

// The list is taken by value and moved into the component, so a caller that is done with its own
// list can move it in.
ShaderDatabase* add_shader_warm_up(engine::GameObject& camera, std::vector<engine::ShaderPtr> shaders) {
  auto* db = camera.add_component<ShaderDatabase>();
  db->shaders = std::move(shaders);
  db->cookShadersCover = engine::Material::create("Hidden/CookShadersCover");
  return db;
}

// Colour and size are overwritten even on a flare the lamp already had, but a texture already set
// on it is kept.
Flare* add_pulsing_flare(engine::GameObject& lamp, engine::Color color, float size) {
  auto* glow = lamp.get_component<engine::LensFlare>();
  if (!glow) glow = lamp.add_component<engine::LensFlare>();
  glow->color = color;
  glow->size = size;
  if (!glow->texture) {
    static const std::shared_ptr<engine::Texture> picture = assets::flare();
    glow->texture = picture;  // a soft glow with a bright core, not a flat disc
  }
  auto* flare = lamp.add_component<Flare>();
  flare->startFirst = false;  // the pulse, 10 to 50
  return flare;
}

namespace {

using engine::Color;
using engine::Vec3;

// Makes an object that shows `mesh` with `m`. It gets no parent and no position: the caller places
// it.
engine::GameObject* drawn(engine::Engine& e, const char* name, engine::MeshPtr mesh, engine::MaterialPtr m) {
  engine::GameObject* g = e.create_object(name);
  g->add_component<engine::MeshFilter>(std::move(mesh));
  g->add_component<engine::MeshRenderer>()->set_shared_material(std::move(m));
  return g;
}

}  // namespace

// The pointers returned are what `add_mood_volumes` hands to its manager, so that the volumes can
// drive these effects.
CameraEffects add_camera_effects(engine::GameObject& camera) {
  CameraEffects fx;
  fx.noise = camera.add_component<ColoredNoise>();
  static const std::shared_ptr<engine::Texture2D> grain = assets::noise(64, 64, Color(0.3f, 0.3f, 0.3f, 1),
                                                                        Color(0.7f, 0.7f, 0.7f, 1), 29);
  fx.noise->noiseTexture = grain;
  fx.bloom = camera.add_component<MobileBloom>();
  engine::GameObject* plane = camera.engine().create_object("FogPlane");
  // As a child of the camera the fog plane moves with it.
  plane->transform().set_parent(&camera.transform(), false);
  plane->add_component<engine::MeshFilter>(fog_plane_mesh());
  plane->add_component<engine::MeshRenderer>()->set_shared_material(engine::Material::create("FX/HeightFog"));
  fx.fog = plane->add_component<RenderFogPlane>();
  // On an object without a camera the plane is still made, but it has no camera for its rays and
  // no depth texture is asked for.
  if (auto* cam = camera.get_component<engine::Camera>()) {
    fx.fog->cameraForRay = cam;
    cam->depth_texture_mode = engine::DepthTextureMode::Depth;
  }
  return fx;
}

// The chain sits on the given camera and the final copy on a second camera of its own, so the two
// must be linked by `set_chain`.
IOSPostEffects* add_phone_chain(engine::Engine& e, engine::GameObject& camera) {
  auto* chain = camera.add_component<IOSPostEffects>();
  chain->cheapPostEffects = true;
  chain->cameraBlitMat = engine::Material::create("Hidden/IOSPostEffects");
  engine::GameObject* blit = e.create_object("FinalBlitCamera");
  // Under the camera whose picture it copies, so it is off while that camera is (a race's
  // follow camera during the opening), and handed its chain: at its start the main camera may
  // be another one.
  blit->transform().set_parent(&camera.transform(), false);
  auto* cam = blit->add_component<engine::Camera>();
  cam->clear_flags = engine::CameraClearFlags::Depth;
  // With no layers to draw and only depth cleared, this camera adds nothing to the picture but
  // what its blit component copies.
  cam->culling_mask = 0;
  // The higher depth draws later: over a camera at depth 0 this one gets 1. With no camera on the
  // object it keeps its default depth.
  if (const auto* main = camera.get_component<engine::Camera>()) cam->depth = main->depth + 1;
  blit->add_component<IOSPostEffectsFinalBlit>()->set_chain(chain);
  return chain;
}

// Each volume becomes a child object with a trigger box and a `MoodBox` holding its look. The
// effects may be null, as in a default `CameraEffects`; they are passed on as they are.
MoodBoxManager* add_mood_volumes(engine::Engine& e, const CameraEffects& effects,
                                 const std::vector<MoodVolume>& volumes,
                                 std::shared_ptr<engine::Cubemap> default_reflection,
                                 std::vector<engine::MaterialPtr> reflective_paints) {
  engine::GameObject* root = e.create_object("MoodBoxManager");
  // The volumes first, so that the manager finds them as its children when it wakes.
  std::vector<MoodBox*> boxes;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const MoodVolume& v = volumes[i];
    engine::GameObject* g = e.create_object("MoodBox" + std::to_string(i + 1));
    g->transform().set_parent(&root->transform(), false);
    // `centre` is a world position, so the world setter is used although the box already has a
    // parent.
    g->transform().set_position(v.centre);
    auto* trigger = g->add_component<engine::BoxCollider>();
    trigger->set_size(v.size);
    // A trigger lets the truck pass through the box; a solid collider would stop it.
    trigger->set_is_trigger(true);
    auto* box = g->add_component<MoodBox>();
    box->data.noiseAmount = v.noise;
    box->data.colorMix = v.tint;
    box->data.colorMixBlend = v.tint_blend;
    box->data.fogY = v.fog_y;
    box->data.fogColor = v.fog_color;
    box->data.outside = v.outside;
    box->playerReflection = v.reflection;
    boxes.push_back(box);
  }
  auto* manager = root->add_component<MoodBoxManager>();
  manager->bloom = effects.bloom;
  manager->noise = effects.noise;
  manager->fog = effects.fog;
  // The order of `volumes` matters here: the first is the mood the scene opens with. With an empty
  // list the manager's start box is left unset.
  if (!boxes.empty()) manager->startMoodBox = boxes.front();
  manager->defaultPlayerReflection = std::move(default_reflection);
  manager->playerReflectionMaterials = std::move(reflective_paints);
  return manager;
}

// The corners may come in any order for the falling drops, but the splashes are laid at the height
// of `from`, so that one must be the corner on the ground.
void add_rain(engine::Engine& e, Vec3 from, Vec3 to) {
  static const std::shared_ptr<engine::Texture2D> drop = assets::soft_dot(16);
  // The emitter takes a centre and half sizes. Corners (0, 0, 0) and (20, 14, 40) give the centre
  // (10, 7, 20) and the halves (10, 7, 20).
  const Vec3 centre = (from + to) * 0.5f, half = glm::abs(to - from) * 0.5f;
  engine::GameObject* rain = e.create_object("Rain");
  rain->tag = "RainBoxManager";
  rain->transform().set_position(centre);
  auto* drops = rain->add_component<engine::ParticleEmitter>();
  drops->ellipsoid = half;
  drops->world_velocity = {0, -14, 0};
  drops->rnd_velocity = {0.3f, 1, 0.3f};
  drops->min_size = drops->max_size = 0.08f;
  // A drop lives as long as it takes to fall the box's height at the 14 units a second set above:
  // a box 28 high gives 2 seconds. Change the two numbers together, or drops from the top vanish
  // in the air or sink far below the ground.
  drops->min_energy = drops->max_energy = half.y * 2 / 14;
  drops->min_emission = drops->max_emission = 600;
  auto rain_material = engine::Material::create("Particles/Alpha Blended");
  rain_material->set_texture("_MainTex", drop);
  rain_material->set_color("_TintColor", Color(0.7f, 0.75f, 0.85f, 0.45f));
  drops->material = rain_material;

  engine::GameObject* splash = e.create_object("RainSplash");
  splash->tag = "RainSplashManager";
  // Lifted slightly so that the splashes do not start inside the ground.
  splash->transform().set_position({centre.x, from.y + 0.05f, centre.z});
  auto* splashes = splash->add_component<engine::ParticleEmitter>();
  // No height: splashes start on a flat area as wide and long as the rain.
  splashes->ellipsoid = {half.x, 0, half.z};
  splashes->rnd_velocity = {0.6f, 0.8f, 0.6f};
  splashes->world_velocity = {0, 0.8f, 0};
  splashes->min_size = 0.1f;
  splashes->max_size = 0.2f;
  splashes->min_energy = 0.15f;
  splashes->max_energy = 0.3f;
  splashes->min_emission = splashes->max_emission = 300;
  // The same material object as the drops, so a change of its tint shows on both.
  splashes->material = rain_material;
}

// `at` is one end of the line but the object's position is its middle, hence the shift by half the
// width: 40 segments move it 20 along z. The cast comes before the halving, so an odd width keeps
// its half.
WaterLine* add_water_line(engine::Engine& e, Vec3 at, int width) {
  engine::GameObject* g = e.create_object("WaterLine");
  // The line runs along its own x; turned a quarter so that it runs along the track, its front
  // towards the side camera.
  g->transform().set_position(at + Vec3(0, 0, static_cast<float>(width) * 0.5f));
  // A turn of -90 about y takes the line's own x to the world's +z.
  g->transform().set_euler_angles({0, -90, 0});
  auto* water = g->add_component<WaterLine>();
  water->Width = width;
  water->Height = 3;
  water->material = engine::Material::create("FX/Water");
  water->color = Color(0.15f, 0.35f, 0.6f, 0.8f);
  return water;
}

// The pole's mesh is shared by all flags, while the cloth gets a material of its own for its
// colour. The flag is returned, not the pole, which is its parent.
engine::GameObject* add_flag(engine::Engine& e, Vec3 at, Color color, bool still) {
  static const engine::MeshPtr pole = engine::meshes::cylinder(0.06f, 5, 8);
  engine::GameObject* p = drawn(e, "FlagPole", pole, engine::Material::create("Diffuse"));
  // The cylinder is 5 high and centred on its object, so raising it by half stands its foot at
  // `at`.
  p->transform().set_position(at + Vec3(0, 2.5f, 0));
  p->is_static = true;
  // Finely cut, so that the wave bends it; standing up, its edge on the pole.
  auto cloth = engine::Material::create("Diffuse");
  cloth->set_color(color);
  engine::GameObject* flag = drawn(e, "Flag", engine::meshes::plane(1.6f, 8), cloth);
  flag->transform().set_parent(&p->transform(), false);
  flag->transform().set_local_position({0, 1.9f, 0.8f});
  flag->transform().set_local_euler_angles({-90, 0, 0});
  // The scale shortens the cloth's z side, which the turn above stands upright: 1.6 becomes 0.96.
  // Its middle is 2.5 + 1.9 = 4.4 above `at`, so it reaches from 3.92 to 4.88, just under the
  // pole's top at 5.
  flag->transform().set_local_scale({1, 1, 0.6f});
  flag->get_component<engine::MeshRenderer>()->cast_shadows = false;
  flag->is_static = still;
  auto* wave = flag->add_component<FlagWave>();
  // Varied by place, not by the game's random draws: a level's layout is drawn from those, and a
  // seeded run must lay out the same with or without its flags.
  const int k = static_cast<int>(std::abs(at.x * 7.0f + at.z * 3.0f)) % 5;
  // `k` runs from 0 to 4, the absolute value keeping it from going negative. A flag at x 10, z 4
  // gives 82, so `k` is 2, the scale 16 and the speed 1.0. Flags on the same spot wave alike.
  wave->globalScale = 20 - 2 * k;
  wave->speed = 0.8f + 0.1f * static_cast<float>(k);
  wave->scaleY = 0.06f;
  wave->scaleZ = 0.04f;
  wave->scaleX = 0.02f;
  return flag;
}

// Each lamp gets its own material, and only the dot picture is shared.
GlowPlane* add_lamp_glow(engine::Engine& e, Vec3 foot, Color color) {
  static const std::shared_ptr<engine::Texture2D> dot = assets::soft_dot(64);
  auto m = engine::Material::create("FX/GlowTint");
  m->set_texture("_MainTex", dot);
  engine::GameObject* g = drawn(e, "GlowPlane", engine::meshes::plane(4, 1), m);
  // A little above the ground, since two surfaces at the same height would flicker through each
  // other.
  g->transform().set_position(foot + Vec3(0, 0.04f, 0));
  g->get_component<engine::MeshRenderer>()->cast_shadows = false;
  g->get_component<engine::MeshRenderer>()->receive_shadows = false;
  auto* glow = g->add_component<GlowPlane>();
  glow->glowColor = color;
  return glow;
}

// The colour depends only on how far a direction points up or down. Both branches give `horizon`
// at a height of 0, so no seam shows there.
std::shared_ptr<engine::Cubemap> sky_cube(Color top, Color horizon, Color ground) {
  auto cube = std::make_shared<engine::Cubemap>(16);
  cube->name = "Sky Cube";
  cube->fill_by_direction([&](Vec3 d) {
    // The power below 1 leaves the horizon colour quickly: halfway up, at 0.5, the mix is already
    // about 0.66 of `top`.
    if (d.y >= 0) return Color::lerp(horizon, top, std::pow(d.y, 0.6f));
    // The ground colour is reached a third of the way down: -0.1 mixes in 0.3 of it, and from
    // about -0.33 the cap holds it at 1.
    return Color::lerp(horizon, ground, std::min(1.0f, -d.y * 3));
  });
  return cube;
}

// The parts are picked by object name, "Body" or "Cab", whatever material they wear; a truck whose
// parts are named otherwise keeps its paint and gives an empty list.
std::vector<engine::MaterialPtr> make_paint_reflective(engine::GameObject& truck,
                                                       std::shared_ptr<engine::Cubemap> cube) {
  std::vector<engine::MaterialPtr> out;
  for (engine::MeshRenderer* r : truck.get_components_in_children<engine::MeshRenderer>(true)) {
    const std::string& n = r->game_object().name;
    if (n != "Body" && n != "Cab") continue;  // the paint; tyres, glass and lamps stay as they are
    const engine::MaterialPtr old = r->shared_material();
    // A new material is made instead of changing the old one, which other objects may share. Only
    // the colour and the main texture are carried over; without an old material the shader's
    // defaults stay.
    auto paint = engine::Material::create("FX/ReflectiveSpecular");
    paint->name = "Reflective Paint";
    if (old) {
      paint->set_color("_Color", old->get_color("_Color"));
      if (engine::Texture* t = old->get_texture("_MainTex")) paint->set_texture("_MainTex", t);
    }
    paint->set_texture("_Cube", cube);
    r->set_shared_material(paint);
    // Moved last, after the renderer has its own share of the pointer. The list and the renderer
    // refer to the same material, so a reflection swapped through the list shows on the truck.
    out.push_back(std::move(paint));
  }
  return out;
}

}  // namespace game::scenes
