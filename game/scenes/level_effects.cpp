#include "game/scenes/level_effects.hpp"

#include <algorithm>

#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/textures.hpp"
#include "game/common/device_class.hpp"
#include "game/common/keys.hpp"
#include "game/effects/mood_box.hpp"
#include "game/effects/small_animators.hpp"
#include "game/effects/world_space_specular.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/scene_effects.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

// Day states keep a light grain and little fog; the nights a bluish tint and low dark fog; the
// rainy fields grey and misty; the sunset a warm glow. Grain stays well below snow's 0.45.
const LevelMood kMoods[9] = {
    {0.04f, {1, 0.95f, 0.85f, 1}, 0.10f, -2.0f, {0.85f, 0.82f, 0.75f, 1}, false, false},  // 1 desert noon
    {0.10f, {0.55f, 0.65f, 1, 1}, 0.25f, 0.6f, {0.05f, 0.06f, 0.12f, 1}, false, false},   // 2 dunes at night
    {0.12f, {0.8f, 0.6f, 1, 1}, 0.25f, 0.4f, {0.08f, 0.05f, 0.1f, 1}, false, false},      // 3 the lot at night
    {0.04f, {0.85f, 1, 0.85f, 1}, 0.10f, -1.0f, {0.74f, 0.84f, 0.9f, 1}, false, true},    // 4 the green valley's river
    {0.05f, {1, 0.75f, 0.55f, 1}, 0.20f, -1.0f, {0.9f, 0.7f, 0.55f, 1}, false, false},    // 5 red canyon
    {0.06f, {0.95f, 0.95f, 0.95f, 1}, 0.10f, 1.5f, {0.82f, 0.85f, 0.86f, 1}, false, false},  // 6 hazy plains
    {0.05f, {1, 0.6f, 0.35f, 1}, 0.30f, -1.0f, {0.95f, 0.6f, 0.4f, 1}, false, false},        // 7 desert sunset
    {0.08f, {0.8f, 0.85f, 0.9f, 1}, 0.15f, 1.0f, {0.6f, 0.63f, 0.66f, 1}, true, false},      // 8 muddy fields, rain
    {0.04f, {1, 0.97f, 0.9f, 1}, 0.10f, -2.0f, {0.92f, 0.9f, 0.84f, 1}, false, false},       // 9 the big arena
};

constexpr float kRoofFrom = -30, kRoofTo = 60;  // the rainy state's roofed run-up (z)

MoodVolume volume_of(const LevelMood& m, Vec3 centre, Vec3 size) {
  MoodVolume v;
  v.centre = centre;
  v.size = size;
  v.noise = m.noise;
  v.tint = m.tint;
  v.tint_blend = m.tint_blend;
  v.fog_y = m.fog_y;
  v.fog_color = m.fog_color;
  return v;
}

// The volumes along the track: thirds with a little more grain and fog toward the finish; in the
// rainy state the roofed run-up first, indoors. An arena is one volume.
std::vector<MoodVolume> volumes_for(const LevelMood& m, const LevelDressingParts& p) {
  const float height = 60, width = 200, mid_x = 0;
  std::vector<MoodVolume> out;
  float from = p.track_from;
  if (m.rain && !p.arena) {
    MoodVolume roof = volume_of(m, {mid_x, height / 2 - 5, (kRoofFrom + kRoofTo) / 2},
                                {width, height, kRoofTo - kRoofFrom});
    roof.outside = false;
    roof.fog_y = -2;
    roof.noise = m.noise * 0.5f;
    out.push_back(roof);
    from = kRoofTo;
  }
  const int parts = p.arena ? 1 : 3;
  const float step = (p.track_to - from) / static_cast<float>(parts);
  for (int i = 0; i < parts; ++i) {
    const float a = from + step * static_cast<float>(i);
    MoodVolume v = volume_of(m, {mid_x, height / 2 - 5, a + step / 2}, {width, height, step});
    v.noise = m.noise * (1.0f + 0.25f * static_cast<float>(i));
    v.fog_y = m.fog_y + 0.3f * static_cast<float>(i);
    v.outside = true;
    out.push_back(v);
  }
  return out;
}

// The level's own shaders: what its dressing and effects draw with.
std::vector<engine::ShaderPtr> level_shaders(bool high, bool night, bool water) {
  std::vector<std::string_view> names{"Diffuse",
                                      "VertexLit",
                                      "Unlit/Texture",
                                      "Unlit/Transparent Tint",
                                      "Transparent/Diffuse",
                                      "Particles/Additive",
                                      "Particles/Alpha Blended",
                                      "FX/Scroll"};
  if (high) {
    for (std::string_view n : {"Hidden/ColoredNoise", "Hidden/MobileBloom", "FX/HeightFog", "FX/ReflectiveSpecular"})
      names.push_back(n);
  } else {
    names.push_back("Hidden/IOSPostEffects");
  }
  if (night) names.push_back("FX/GlowTint");
  if (water) names.push_back("FX/Water");
  return shaders_named(names);
}

void add_billboards(engine::Engine& e, const LevelDressingParts& p) {
  static const std::shared_ptr<engine::Texture2D> stripes = assets::checker(64, 8, Color(0.95f, 0.8f, 0.2f, 1),
                                                                            Color(0.85f, 0.2f, 0.15f, 1));
  const engine::MeshPtr board = engine::meshes::box({0.3f, 3, 8});
  for (float z = p.track_from + 60; z < p.track_to; z += 160) {
    auto m = engine::Material::create("FX/Scroll");
    m->set_texture("_MainTex", stripes);
    engine::GameObject* g = e.create_object("Billboard");
    g->transform().set_position({p.far_side_x + 3, 1.8f, z});
    g->is_static = true;
    g->add_component<engine::MeshFilter>(board);
    g->add_component<engine::MeshRenderer>()->set_shared_material(m);
    auto* scroll = g->add_component<SetScrollSpeed>();
    scroll->speed = 0.4f;
    scroll->flipDirection = static_cast<int>(z) % 2 == 0;
  }
}

}  // namespace

const LevelMood& level_mood(int state) { return kMoods[state >= 1 && state <= 9 ? state - 1 : 0]; }

engine::Light* scene_sun(engine::Engine& e) {
  for (engine::Light* l : e.find_objects_of_type<engine::Light>())
    if (l->type == engine::LightType::Directional) return l;
  return nullptr;
}

void BlobWhileNoShadowMap::start() {
  if (!sun) sun = scene_sun(engine());
}

// Whether the sun draws its shadow map, asked once a frame for all of a level's blobs (a row of
// cars brings hundreds): the answer walks every light, and nothing the blobs do changes it. A
// blob that watches the light asked about this frame takes the answer without looking the light
// up: a reference names one light only, and a light destroyed goes at the end of the frame.
struct BlobWhileNoShadowMap::SunShadowAnswer final : engine::EngineState {
  std::uint64_t frame = 0;
  engine::Ref<engine::Light> light;
  bool asked = false, draws = false;
};

void BlobWhileNoShadowMap::late_update() {
  // The renderer is looked up again only once the one held is gone, so a renderer added later
  // is still picked up without a search through the components every frame.
  engine::MeshRenderer* r = renderer_.get();
  if (!r) renderer_ = r = game_object().get_component<engine::MeshRenderer>();
  if (!r) return;
  if (!answer_) {
    engine::Engine& e = engine();
    answer_ = &e.state<SunShadowAnswer>();
    frame_ = &e.time().frame_count;
  }
  SunShadowAnswer& a = *answer_;
  const std::uint64_t frame = *frame_;
  if (!a.asked || a.frame != frame || !(a.light == sun)) {
    a.asked = true;
    a.frame = frame;
    a.light = sun;
    const engine::Light* l = sun.get();
    a.draws = l && l->draws_shadows();
  }
  if (r->enabled() == a.draws) r->set_enabled(!a.draws);
}

LevelDressing add_level_dressing(engine::Engine& e, const LevelDressingParts& p) {
  LevelDressing out;
  const LevelMood& mood = level_mood(p.state);
  out.high = high_quality_device(engine::QualitySettings::get_quality_level(),
                                 engine::prefs().get_bool(keys::ForceHiQuality));
  const bool night = !p.lamps.empty();

  if (p.sun) {
    p.sun->shadows = engine::LightShadows::Soft;
    // The level's rule switches the sun's shadows off on the low look (its MyLight).
    if (p.truck)
      if (auto* deck = p.truck->get_component<CarDeck>()) deck->MyLight = p.sun;
  }

  // Flags on the stands, billboards, lamps: both looks.
  // A flag at each end of a stand's roof (or over its middle when it draws nothing).
  for (std::size_t i = 0; i < p.stands.size(); ++i) {
    const Color colour = i % 2 ? Color(0.9f, 0.2f, 0.15f) : Color(0.15f, 0.3f, 0.85f);
    if (auto* r = p.stands[i]->get_component<engine::MeshRenderer>()) {
      const engine::Aabb b = r->bounds();
      for (float z : {b.min().z + 1.5f, b.max().z - 1.5f}) add_flag(e, {b.center.x, b.max().y, z}, colour);
    } else {
      add_flag(e, p.stands[i]->transform().position() + Vec3(0, 4, 0), colour);
    }
  }
  add_billboards(e, p);
  for (engine::GameObject* lamp : p.lamps) {
    const Vec3 at = lamp->transform().position();
    add_pulsing_flare(*lamp, Color(1, 0.85f, 0.6f), 0.3f);
    add_lamp_glow(e, {at.x, 0, at.z}, Color(1, 0.85f, 0.6f, 0.6f));
  }
  if (mood.water && !p.arena) add_water_line(e, {p.near_side_x, 0, p.track_from + 40}, 200);
  if (mood.rain && !p.arena) {
    engine::GameObject* roof = e.create_object("Roof");
    roof->transform().set_position({0, 9, (kRoofFrom + kRoofTo) / 2});
    roof->is_static = true;
    roof->add_component<engine::MeshFilter>(engine::meshes::box({30, 0.5f, kRoofTo - kRoofFrom}));
    auto roof_material = engine::Material::create("Diffuse");
    roof_material->set_color(Color(0.35f, 0.33f, 0.3f, 1));
    roof->add_component<engine::MeshRenderer>()->set_shared_material(roof_material);
    add_rain(e, {-30, 0, kRoofTo}, {30, 20, kRoofTo + 200});
  }

  if (!p.camera) return out;
  if (out.high) {
    const CameraEffects fx = add_camera_effects(*p.camera);
    const auto sky = sky_cube(p.sky_top, p.sky_horizon, p.ground);
    std::vector<engine::MaterialPtr> paints = p.truck ? make_paint_reflective(*p.truck, sky)
                                                      : std::vector<engine::MaterialPtr>{};
    MoodBoxManager* manager = add_mood_volumes(e, fx, volumes_for(mood, p), sky, paints);
    if (mood.rain && !p.arena) {
      // The run-up under the roof is dry: the rain starts as the truck leaves it. The manager
      // gathers only the rain it finds switched on when it wakes, so it is handed its rain here.
      for (engine::GameObject* g : e.find_all_with_tag("RainBoxManager")) manager->rainManagers.emplace_back(g);
      for (engine::GameObject* g : e.find_all_with_tag("RainSplashManager")) manager->splashManagers.emplace_back(g);
      for (const auto& g : manager->rainManagers) g->set_active(false);
      for (const auto& g : manager->splashManagers) g->set_active(false);
    }
    auto* specular = e.create_object("WorldSpaceSpecular")->add_component<WorldSpaceSpecular>();
    if (p.sun) {
      specular->casterA = p.sun->transform();
      specular->colorA = p.sun->color;
    }
  } else {
    add_phone_chain(e, *p.camera);
  }
  add_shader_warm_up(*p.camera, level_shaders(out.high, night, mood.water));
  return out;
}

}  // namespace game::scenes
