/*
 * Dresses the drive test scene with camera effects, mood volumes, rain, water, flags, lamps and
 * animated signs, and puts some of them on the number keys. build_effects_test builds the drive
 * scene first, because it then looks up that scene's camera, truck and sun and adds to them. What
 * the helpers return is passed on: the paint materials to the mood volumes, and the water, bloom
 * and sign animators to EffectsTestKeys, which acts on them when a key goes down.
 */
#include "game/scenes/detail/effects_test_scene.hpp"

#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/textures.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/flag_wave.hpp"
#include "game/effects/glow.hpp"
#include "game/effects/height_depth_of_field.hpp"
#include "game/effects/ios_post_effects.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/render_fog_plane.hpp"
#include "game/effects/shader_database.hpp"
#include "game/effects/small_animators.hpp"
#include "game/effects/water_line.hpp"
#include "game/effects/world_space_specular.hpp"
#include "game/scenes/drive_test_scene.hpp"
#include "game/scenes/scene_effects.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::KeyCode;
using engine::Vec3;

// Each key checks its own target before using it, so a missing effect leaves that key idle and the
// others working.
class EffectsTestKeys final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> camera;
  engine::Ref<WaterLine> water;
  engine::Ref<GlowChange> glow;
  engine::Ref<SelfIlluminationBlink> blink;
  engine::Ref<MobileBloom> bloom;
  engine::Ref<HeightDepthOfField> dof;
  engine::Vec3 flash_at{0};
  // Set by the first press of 9 and never cleared, which keeps the phone chain from being added
  // twice.
  bool phones = false;

  void update() override {
    engine::GameObject* cam = camera.get();
    if (engine::Input::key_down(KeyCode::Alpha1) && cam) cam->send("WhiteIn");
    if (engine::Input::key_down(KeyCode::Alpha2) && cam) cam->send("WhiteOut");
    if (engine::Input::key_down(KeyCode::Alpha3) && water) water->Splash(water->get_size() / 3, 8);
    if (engine::Input::key_down(KeyCode::Alpha4) && glow) glow->game_object().send("OnSignal");
    if (engine::Input::key_down(KeyCode::Alpha5) && blink) blink->Blink();
    if (engine::Input::key_down(KeyCode::Alpha6) && bloom) bloom->OnDamage();
    if (engine::Input::key_down(KeyCode::Alpha7) && dof) dof->set_enabled(!dof->enabled());
    if (engine::Input::key_down(KeyCode::Alpha0) && dof) dof->visualize = !dof->visualize;
    if (engine::Input::key_down(KeyCode::Alpha8)) {
      // Each press makes its own object, so a new flash does not disturb an earlier one.
      engine::GameObject* g = engine().create_object("Flash");
      g->transform().set_position(flash_at);
      g->add_component<engine::LensFlare>()->brightness = 30;
      g->add_component<Flare>();  // flash mode: fades, flashes to 100 and switches off
    }
    if (engine::Input::key_down(KeyCode::Alpha9) && cam && !phones) {
      // For good: the chain takes the camera's picture into its own texture from here on.
      phones = true;
      // Done before the chain goes on, so this loop cannot switch off an effect that the chain
      // itself adds.
      for (engine::ImageEffect* fx : cam->get_components<engine::ImageEffect>()) fx->set_enabled(false);
      add_phone_chain(engine(), *cam);
    }
  }
};

// A thin board with its 4 m side along z, so its broad faces look across the track; at y 1.5 its
// foot is 0.25 m off the ground. Each call makes a new material, so an animator can change one
// sign's material without touching the others.
engine::GameObject* sign(engine::Engine& e, const char* name, Vec3 at, const char* shader, Color c) {
  auto m = engine::Material::create(shader);
  m->name = name;
  m->set_color("_Color", c);
  m->set_texture("_MainTex", assets::checker(64, 4, Color(1, 1, 1, 1), Color(0.6f, 0.6f, 0.6f, 1)));
  engine::GameObject* g = e.create_object(name);
  g->transform().set_position(at);
  g->add_component<engine::MeshFilter>(engine::meshes::box({0.3f, 2.5f, 4}));
  g->add_component<engine::MeshRenderer>()->set_shared_material(m);
  return g;
}

}  // namespace

void build_effects_test(engine::Engine& e) {
  build_drive_test(e);
  engine::GameObject* cam = engine::find_with_tag("MainCamera");
  engine::GameObject* truck = e.find("Player");
  engine::GameObject* sun_object = e.find("Sun");
  // Without a camera or a truck the plain drive scene stays as built. A missing sun is tolerated:
  // only its shadows and the specular caster are skipped.
  if (!cam || !truck) return;
  engine::Light* sun = sun_object ? sun_object->get_component<engine::Light>() : nullptr;
  if (sun) sun->shadows = engine::LightShadows::Soft;

  // The camera's effects: warm-up, noise, bloom, height fog, depth of field on the truck.
  add_shader_warm_up(*cam, every_shader_file());
  const CameraEffects fx = add_camera_effects(*cam);
  auto* dof = cam->add_component<HeightDepthOfField>();
  dof->resolution = DofResolution::Medium;
  dof->objectFocus = truck->transform();
  dof->set_enabled(false);  // key 7

  // The truck's paint reflects the sky; the specular lights follow the sun.
  const auto sky = sky_cube(Color(0.25f, 0.45f, 0.85f), Color(0.75f, 0.82f, 0.9f), Color(0.45f, 0.4f, 0.32f));
  const auto dusk = sky_cube(Color(0.3f, 0.15f, 0.25f), Color(0.9f, 0.5f, 0.3f), Color(0.2f, 0.15f, 0.1f));
  std::vector<engine::MaterialPtr> paints = make_paint_reflective(*truck, sky);
  auto* specular = e.create_object("WorldSpaceSpecular")->add_component<WorldSpaceSpecular>();
  if (sun_object) specular->casterA = sun_object->transform();
  specular->colorA = Color(1, 0.95f, 0.85f);

  // Mood volumes: the open run-up (rain, a light film), a roofed stretch (dry, dusk reflection)
  // and the open ground beyond.
  std::vector<MoodVolume> volumes(3);
  // Along z the three volumes meet end to end: 20 ± 100 is -80 to 120, 145 ± 25 is 120 to 170, and
  // 400 ± 230 is 170 to 630. Moving or resizing one opens a gap or an overlap unless its neighbour
  // follows.
  volumes[0] = {{0, 10, 20}, {60, 30, 200}, 0.05f, Color(0.6f, 0.8f, 1), 0.1f, -2, Color(0.6f, 0.65f, 0.75f),
                true,        nullptr};
  // Same z centre and length as the roof below, so change them together. This volume alone has its
  // flag false and brings its own cube; the other two leave theirs null.
  volumes[1] = {{0, 10, 145}, {60, 30, 50}, 0.15f, Color(1, 0.6f, 0.3f), 0.3f, 1.5f, Color(0.35f, 0.25f, 0.2f),
                false,        dusk};
  volumes[2] = {{0, 10, 400}, {60, 30, 460}, 0.45f, Color(0.9f, 0.95f, 1), 0.2f, 0.5f, Color(0.9f, 0.92f, 0.95f),
                true,         nullptr};
  add_mood_volumes(e, fx, volumes, sky, paints);
  add_rain(e, {-20, 0, -60}, {20, 18, 120});
  engine::GameObject* roof = e.create_object("Roof");
  roof->transform().set_position({0, 7, 145});
  // Covers z 120 to 170 with its underside at 6.8 m. No collider is added, so the truck cannot hit
  // it.
  roof->add_component<engine::MeshFilter>(engine::meshes::box({24, 0.4f, 50}));
  roof->add_component<engine::MeshRenderer>()->set_shared_material(engine::Material::create("Diffuse"));

  // Beside the track: water, flags (one marked static), lamps with pulsing flares and glows.
  WaterLine* water = add_water_line(e, {-16, 0, 20}, 40);
  // Flags at z 10, 24, 38, 52 and 66, blue for even i and red for odd; the last is the static one.
  for (int i = 0; i < 5; ++i)
    add_flag(e, {-12, 0, 10.0f + i * 14.0f}, i % 2 ? Color(0.9f, 0.2f, 0.15f) : Color(0.15f, 0.3f, 0.9f), i == 4);
  for (float z : {30.0f, 60.0f, 90.0f}) {
    engine::GameObject* lamp = e.create_object("Lamp");
    lamp->transform().set_position({-10, 5, z});
    add_pulsing_flare(*lamp, Color(1, 0.85f, 0.6f), 0.3f);
    add_lamp_glow(e, {-10, 0, z}, Color(1, 0.85f, 0.6f, 0.6f));
  }

  // The small animators on signs along the far side.
  sign(e, "Billboard", {-14, 1.5f, 45}, "FX/Scroll", Color::white())->add_component<SetScrollSpeed>()->speed = 0.5f;
  auto* blink = sign(e, "BlinkSign", {-14, 1.5f, 75}, "FX/SelfIllumBlink", Color(0.9f, 0.8f, 0.2f))
                    ->add_component<SelfIlluminationBlink>();
  sign(e, "Spinner", {-14, 4, 105}, "Diffuse", Color(0.3f, 0.8f, 0.4f))->add_component<Rotate>()->speed = {0, 90, 0};
  engine::GameObject* glow_object = sign(e, "GlowSign", {-14, 1.5f, 120}, "FX/GlowTint", Color::white());
  auto* glow = glow_object->add_component<GlowChange>();
  // Key 4 sends one "OnSignal" per press, so two presses supply this many.
  glow->signalsNeeded = 2;
  engine::GameObject* facing = e.create_object("FacingGlow");
  facing->transform().set_position({-8, 3, 135});
  facing->add_component<GlowPlaneOrient>();
  engine::GameObject* facing_child = sign(e, "FacingGlowQuad", {-8, 3, 135}, "FX/GlowTint", Color::white());
  // Passing true keeps the child's world pose. Both stand at (-8, 3, 135), so its offset from the
  // parent is zero and it turns in place when the parent turns.
  facing_child->transform().set_parent(&facing->transform(), true);
  sign(e, "AngleGlow", {-14, 1.5f, 160}, "FX/GlowTint", Color::white())->add_component<GlowPlaneAngleFade>();

  auto* keys = e.create_object("EffectsTestKeys")->add_component<EffectsTestKeys>();
  keys->camera = cam;
  keys->water = water;
  keys->glow = glow;
  keys->blink = blink;
  keys->bloom = fx.bloom;
  keys->dof = dof;
  // 6 m up beside the track, between the lamps at z 30 and z 60.
  keys->flash_at = {-10, 6, 40};
}

}  // namespace game::scenes
