/*
 * Dresses a level with its light and fog, sky, ground, crowd stands, lamps and the soft shadows
 * under objects. Meshes of fixed shape are function statics, made on the first call and shared
 * from then on, while materials are made anew where one object must change its look alone. Ground,
 * stands and lamp posts go on kGroundLayer, the layer BlobShadow's ray looks for. The add
 * functions for ground, crowd and lamps return what they made, so the caller can move the tiles,
 * fire the flashes or reach the lamp switch. LampSwitch and BlobShadow follow the camera and their
 * target in late_update.
 */
#include "game/scenes/level_dressing.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"
#include "game/assets/level_textures.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/physic_materials.hpp"
#include "game/assets/shapes.hpp"
#include "game/level/level_props.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

// A quad a, b, c, d (in order round it) facing `normal`, uvs (0,0) (0,1) (1,1) (1,0) on a, b, c, d.
engine::MeshPtr quad_mesh(const char* name, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec2 uv_scale = Vec2(1)) {
  std::vector<Vec3> v = {a, b, c, d};
  // A scale above 1 runs the uvs past 1, which repeats a wrapping texture along that side.
  std::vector<Vec2> uv = {{0, 0}, {0, uv_scale.y}, {uv_scale.x, uv_scale.y}, {uv_scale.x, 0}};
  std::vector<int> t = {0, 1, 2, 0, 2, 3};
  // Clockwise seen from the side the normal points to.
  if (glm::dot(glm::cross(b - a, c - a), normal) < 0) t = {0, 2, 1, 0, 3, 2};
  auto m = std::make_shared<engine::Mesh>();
  m->name = name;
  m->set_vertices(std::move(v));
  m->set_uv(std::move(uv));
  m->set_normals(std::vector<Vec3>(4, normal));
  m->set_triangles(std::move(t));
  m->recalculate_bounds();
  return m;
}

// When the shader cannot be created the lit material takes its place, so the object is still
// drawn. Without a texture the material keeps the one it has.
engine::MaterialPtr material_of(const char* shader, Color c, std::shared_ptr<engine::Texture> tex = nullptr) {
  engine::MaterialPtr m = engine::Material::create(shader);
  if (!m) m = assets::lit_material();
  m->set_color(c);
  if (tex) m->set_main_texture(std::move(tex));
  return m;
}

// The parent is set before the position, so the position counts from the parent; without a parent
// it is a place in the world.
engine::GameObject* drawn(engine::Engine& e, const char* name, engine::Transform* parent, const Vec3& at,
                          const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
  engine::GameObject* g = e.create_object(name);
  if (parent) g->transform().set_parent(parent, false);
  g->transform().set_local_position(at);
  g->add_component<engine::MeshFilter>()->set_shared_mesh(mesh);
  g->add_component<engine::MeshRenderer>()->set_shared_material(material);
  return g;
}

assets::TexturePtr ground_texture(GroundKind kind) {
  // With no default label, a compiler that warns about switches can point out a newly added kind.
  // The return after the switch covers values outside the enum.
  switch (kind) {
    case GroundKind::Sand:
      return assets::sand();
    case GroundKind::Grass:
      return assets::grass();
    case GroundKind::Dirt:
      return assets::dirt();
    case GroundKind::Asphalt:
      return assets::asphalt();
  }
  return assets::sand();
}

// The surface under the wheels matches the look: the skid sound and smoke follow it.
std::shared_ptr<engine::PhysicMaterial> ground_physic_material(GroundKind kind) {
  switch (kind) {
    case GroundKind::Sand:
    case GroundKind::Dirt:
      return assets::physic_material(assets::kSandMaterial);
    case GroundKind::Grass:
      return assets::physic_material(assets::kGrassMaterial);
    case GroundKind::Asphalt:
      // Null tells add_ground to leave the collider's material as it is.
      return nullptr;
  }
  return nullptr;
}

// One unit along x and z, so an object's scale is directly its size in metres. Shadows and camera
// flashes share it.
const engine::MeshPtr& horizontal_quad() {
  static const engine::MeshPtr m = quad_mesh("Shadow", {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f},
                                             {0.5f, 0, -0.5f}, math::kUp);
  return m;
}

// Each call makes a new material around one shared dot picture, so a shadow that fades does not
// take the others with it.
engine::MaterialPtr shadow_material() {
  static const auto dot = assets::soft_dot(64);
  return material_of("Transparent/Diffuse", Color(0, 0, 0, 0.55f), dot);
}

}  // namespace

// ---- look

void apply_look(engine::Engine& e, const LevelLook& look) {
  engine::RenderSettings::set_ambient_light(look.ambient);
  engine::RenderSettings::set_fog(true);
  engine::RenderSettings::set_fog_mode(engine::FogMode::Linear);
  // The fog takes the colour of the sky's foot, so distant ground melts into the horizon without a
  // visible edge.
  engine::RenderSettings::set_fog_color(look.sky_horizon);
  engine::RenderSettings::set_fog_start_distance(look.fog_start);
  engine::RenderSettings::set_fog_end_distance(look.fog_end);
  // At night the ambient moonlight does without a light of its own: the engine lights a scene by
  // four lights at most, and the headlights and the lamps need them.
  if (look.sun_intensity <= 0) return;
  engine::GameObject* sun = e.create_object("Sun");
  sun->transform().set_euler_angles(look.sun_euler);
  auto* light = sun->add_component<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = look.sun_color;
  light->intensity = look.sun_intensity;
  light->shadows = engine::LightShadows::Soft;
}

// Sets the camera's backdrop and then hangs a gradient quad in front of it. Without a camera the
// quad is placed in the world instead. If the sky shader cannot be created, the plain horizon
// colour remains as the sky.
void add_sky(engine::Engine& e, engine::GameObject* camera, const LevelLook& look) {
  if (camera)
    if (auto* cam = camera->get_component<engine::Camera>()) {
      cam->clear_flags = engine::CameraClearFlags::SolidColor;
      cam->background_color = look.sky_horizon;
      // The quad must lie nearer than the far plane. It hangs at 600, and its tilt of 8 degrees
      // shifts the top edge by about 97, so 800 leaves room. A larger value set earlier is kept.
      cam->far_clip_plane = std::max(cam->far_clip_plane, 800.0f);
    }
  // A far quad across the view, the horizon colour at its foot and the top colour above.
  constexpr float kDistance = 600, kHalfW = 1100, kBottom = -250, kTop = 700;
  // Seen from 600 away and before the tilt, the quad reaches about 49 degrees above the middle of
  // the view, 23 below it and 61 to either side.
  static const engine::MeshPtr mesh = quad_mesh("Sky", {-kHalfW, kBottom, 0}, {-kHalfW, kTop, 0}, {kHalfW, kTop, 0},
                                                {kHalfW, kBottom, 0}, {0, 0, -1}, {6, 1});
  engine::MaterialPtr m = engine::Material::create("Dunebrawl/Sky");
  if (!m) return;
  m->set_color("_TopColor", look.sky_top);
  m->set_color("_HorizonColor", look.sky_horizon);
  if (look.night) m->set_main_texture(assets::stars());
  // The gradient's foot a little below the horizon: the quad's uvs run 0..1 from kBottom to kTop.
  engine::GameObject* sky = drawn(e, "Sky", camera ? &camera->transform() : nullptr, {0, 0, kDistance}, mesh, m);
  // As a child of the camera the quad moves along with it, so a truck never gets any closer to the
  // sky.
  sky->transform().set_local_euler_angles({-8, 0, 0});
}

// ---- ground

std::vector<engine::GameObject*> add_ground(engine::Engine& e, const LevelLook& look) {
  using namespace dressing;
  std::vector<engine::GameObject*> tiles;
  const engine::MeshPtr mesh = assets::ground(kTileWidth, kTileLength);
  const engine::MaterialPtr material = assets::lit_material(look.ground_tint, ground_texture(look.ground));
  // Here z is the near edge of a tile and the object sits half a length further on. A tile is laid
  // whenever its near edge is before the end, so the last one may reach past it. With a length of
  // 50, a stretch from 0 to 120 would get three tiles and end at 150.
  for (float z = kGroundStart; z < kGroundEnd; z += kTileLength) {
    engine::GameObject* g = drawn(e, "Ground", nullptr, {kTileCentreX, 0, z + kTileLength * 0.5f}, mesh, material);
    g->layer = kGroundLayer;
    auto* box = g->add_component<engine::BoxCollider>();
    // The box is 1 m thick and sunk by half of that, which puts its top face at y = 0.
    box->set_size({kTileWidth, 1, kTileLength});
    box->set_center({0, -0.5f, 0});
    if (const auto physic = ground_physic_material(look.ground)) box->set_shared_material(physic);
    tiles.push_back(g);
  }
  return tiles;
}

// ---- crowd

std::vector<engine::GameObject*> add_crowd(engine::Engine& e, float from, float to) {
  using namespace dressing;
  // The three tiers are 1.6, 3.2 and 4.8 m high and each is 2.2 m deep. They step back towards -x,
  // away from the track, for 6.6 m in all.
  constexpr float kStandLength = 40, kTier = 1.6f, kDepth = 2.2f;
  constexpr int kTiers = 3;
  static const engine::MeshPtr stand_mesh = [] {
    assets::MeshBuilder b;
    const Color concrete(0.55f, 0.55f, 0.58f), edge(0.35f, 0.36f, 0.4f);
    for (int i = 0; i < kTiers; ++i) {
      const float h = kTier * static_cast<float>(i + 1);
      b.box({-kDepth * (static_cast<float>(i) + 0.5f), h * 0.5f, 0}, Vec3(kDepth, h, kStandLength),
            i % 2 ? edge : concrete);
    }
    // A roof on posts over the back.
    b.box({-kDepth * kTiers * 0.5f, kTier * kTiers + 4.2f, 0}, Vec3(kDepth * kTiers + 1, 0.3f, kStandLength + 1),
          Color(0.7f, 0.15f, 0.12f));
    // The posts stand at both ends and in the middle, at x = -6.4 along the back edge. They are 9
    // m high and so end inside the roof slab, which is centred at that height.
    for (float z : {-kStandLength * 0.5f, 0.0f, kStandLength * 0.5f})
      b.box({-kDepth * kTiers + 0.2f, (kTier * kTiers + 4.2f) * 0.5f, z}, Vec3(0.3f, kTier * kTiers + 4.2f, 0.3f),
            Color(0.3f, 0.3f, 0.32f));
    return b.build("Stand");
  }();
  // A billboard of people on each tier, facing the track (+x).
  static const engine::MeshPtr board_mesh = quad_mesh("Crowd", {0, 0, -kStandLength * 0.5f},
                                                      {0, 2.2f, -kStandLength * 0.5f}, {0, 2.2f, kStandLength * 0.5f},
                                                      {0, 0, kStandLength * 0.5f}, {1, 0, 0}, {kStandLength / 4.5f, 1});
  static const auto flash_dot = assets::soft_dot(32);
  const engine::MaterialPtr stand_material = assets::lit_material();
  std::vector<engine::GameObject*> flashes;
  int stand = 0;
  // The end is included, so a stand is also built exactly at `to`; with `from` beyond `to` there
  // are no stands and the returned list is empty.
  for (float z = from; z <= to; z += kStandSpacing, ++stand) {
    engine::GameObject* root = drawn(e, "Stand", nullptr, {kStandX, 0, z}, stand_mesh, stand_material);
    root->layer = kGroundLayer;
    for (int i = 0; i < kTiers; ++i) {
      // The board stands 0.6 m behind the front edge of its tier and on top of it: tier 1 gives x
      // = -2.8 and y = 3.2.
      const float x = -kDepth * static_cast<float>(i) - 0.6f;
      const float y = kTier * static_cast<float>(i + 1);
      // One material for each board, as every board shows pictures of its own.
      engine::MaterialPtr m = material_of("Transparent/Diffuse", Color::white());
      engine::GameObject* board = drawn(e, "Crowd", &root->transform(), {x, y, 0}, board_mesh, m);
      auto* crowd = board->add_component<AudienceControl>();
      // With fewer than 7 tiers no two boards get the same seed: stand 2, tier 1 gives 15. All
      // poses of a board share its seed, so its pictures differ by the pose number alone.
      const auto seed = static_cast<std::uint32_t>(stand * 7 + i);
      for (int pose = 0; pose < assets::kCrowdPoses; ++pose) crowd->MyTex.push_back(assets::crowd_picture(pose, seed));
      // Taking the first picture needs kCrowdPoses to be at least 1.
      m->set_main_texture(crowd->MyTex.front());
    }
    // Camera flashes scattered over the crowd; each its own root, as the truck measures their z.
    for (float dz = -kStandLength * 0.5f + 2; dz < kStandLength * 0.5f; dz += 4.5f) {
      // The loop runs dz from -18 to 18 in steps of 4.5, nine flashes to a stand. The shift of up
      // to 1 m either way keeps them within its 40 m.
      const int tier = engine::random::range(0, kTiers);
      // On tier 1 this is 2.5 m behind the stand's front and 4.8 m up: 0.3 m in front of the crowd
      // board, so the board does not cover the flash.
      const Vec3 at(kStandX - kDepth * static_cast<float>(tier) - 0.3f, kTier * static_cast<float>(tier + 1) + 1.6f,
                    z + dz + engine::random::range(-1.0f, 1.0f));
      engine::GameObject* f = drawn(e, "Flash", nullptr, at, horizontal_quad(),
                                    material_of("Particles/Additive", Color(1, 1, 0.95f, 1), flash_dot));
      f->transform().set_local_euler_angles({0, 0, 90});  // facing the track
      f->transform().set_local_scale(Vec3(1.6f));
      f->add_component<CameraFlash>();
      // Flashes wait hidden. Activating one makes it show for kOnSeconds, after which CameraFlash
      // hides it again.
      f->set_active(false);
      flashes.push_back(f);
    }
  }
  return flashes;
}

// Creates the lamps from `from` to `to` and lists their lights in order of rising z. LampSwitch
// relies on that order, so keep it when adding lamps.
LampSwitch* add_lamps(engine::Engine& e, float from, float to) {
  auto* lamp_switch = e.create_object("Lamp Switch")->add_component<LampSwitch>();
  using namespace dressing;
  static const engine::MeshPtr post = [] {
    assets::MeshBuilder b;
    b.box({0, 3.5f, 0}, Vec3(0.25f, 7, 0.25f), Color(0.25f, 0.25f, 0.28f));
    // The arm reaches from x = -0.1 to 1.9, and the bulb hangs under it at 1.6.
    b.box({0.9f, 7, 0}, Vec3(2, 0.2f, 0.25f), Color(0.25f, 0.25f, 0.28f));
    return b.build("LampPost");
  }();
  static const engine::MeshPtr bulb = assets::box({0.8f, 0.3f, 0.8f});
  const engine::MaterialPtr post_material = assets::lit_material();
  // The bulb is drawn by its own glowing material, so it still looks lit while LampSwitch has its
  // light off.
  const engine::MaterialPtr bulb_material = material_of("Self-Illumin/Diffuse", Color(1, 0.92f, 0.7f));
  for (float z = from; z <= to; z += kLampSpacing) {
    engine::GameObject* p = drawn(e, "Lamp", nullptr, {kLampX, 0, z}, post, post_material);
    p->layer = kGroundLayer;
    auto* box = p->add_component<engine::BoxCollider>();
    // The collider covers the post alone; a truck can pass under the arm.
    box->set_size({0.25f, 7, 0.25f});
    box->set_center({0, 3.5f, 0});
    engine::GameObject* b = drawn(e, "Lamp Bulb", &p->transform(), {1.6f, 6.8f, 0}, bulb, bulb_material);
    auto* light = b->add_component<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = Color(1, 0.86f, 0.62f);
    light->intensity = 1.5f;  // below the headlights', which the engine then keeps
    light->range = 32;
    lamp_switch->lamps.push_back(light);
  }
  return lamp_switch;
}

void LampSwitch::late_update() {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // Measured from a point ahead of the camera, so the lit lamps are those in view and not those
  // beside it.
  const float z = cam->transform().position().z + kAhead;
  // The kLit nearest along z are on; the list is in track order, so a window slides along it.
  std::size_t nearest = 0;
  // Larger than any distance on the track, so the first lamp that still exists is taken. With an
  // empty list neither loop runs.
  float best = 1e9f;
  for (std::size_t i = 0; i < lamps.size(); ++i)
    if (const engine::Light* l = lamps[i].get()) {
      const float d = std::fabs(l->transform().position().z - z);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
  // Take lamps at z = 0, 30, 60 and 90. For a point at 50 the nearest is the one at 60; it is not
  // behind the point, so the window starts one earlier, at 30. For 65 the nearest is again 60, now
  // behind, and the window starts there. At the last lamp it also starts one earlier, so it does
  // not run off the end of the list.
  std::size_t first = nearest > 0 ? nearest - 1 : 0;
  // The neighbour on the side nearer the view's middle.
  if (nearest + 1 < lamps.size() && lamps[nearest].get() && lamps[nearest]->transform().position().z < z)
    first = nearest;
  // A lamp that is gone is skipped but still counts as a place in the window.
  for (std::size_t i = 0; i < lamps.size(); ++i)
    if (engine::Light* l = lamps[i].get()) {
      const bool on = i >= first && i < first + kLit;
      if (l->enabled() != on) l->set_enabled(on);
    }
}

// ---- shadows

engine::GameObject* add_ground_shadow(engine::Engine& e, engine::Transform* parent, const Vec3& local_position,
                                      Vec2 size) {
  // One material for all these shadows: recolouring it through one of them would change the rest.
  // It suits objects that keep their height, since nothing here fades it.
  static const engine::MaterialPtr material = shadow_material();
  engine::GameObject* s = drawn(e, "Blob Shadow", parent, local_position + Vec3(0, 0.03f, 0), horizontal_quad(),
                                material);
  // The second part of the size is the length along z.
  s->transform().set_local_scale({size.x, 1, size.y});
  return s;
}

// The shadow gets no parent, because BlobShadow sets its place and turn in the world each frame
// and a parent's tilt would get in the way. Without a target it is created at the origin and
// hidden by late_update.
BlobShadow* add_blob_shadow(engine::Engine& e, engine::GameObject* target, Vec2 size) {
  engine::GameObject* s = drawn(e, "Blob Shadow", nullptr, target ? target->transform().position() : Vec3(0),
                                horizontal_quad(), shadow_material());
  s->transform().set_local_scale({size.x, 1, size.y});
  auto* shadow = s->add_component<BlobShadow>();
  if (target) shadow->target = target->transform();
  return shadow;
}

void BlobShadow::late_update() {
  engine::Transform* t = target.get();
  auto* r = game_object().get_component<engine::MeshRenderer>();
  if (!r) return;
  if (!t) {
    r->set_enabled(false);
    return;
  }
  const Vec3 p = t->position();
  engine::RaycastHit hit;
  // The ray starts 1 m above the target, so ground level with the target's origin or slightly
  // above it is still found. The extra metre in the length makes up for that, which leaves
  // fade_height of reach below the target.
  const bool found = engine::Physics::raycast(p + Vec3(0, 1, 0), Vec3(0, -1, 0), &hit, fade_height + 1,
                                              1 << dressing::kGroundLayer, engine::QueryTriggers::Ignore);
  // Halfway to fade_height the shadow has half of base_alpha. An origin below the ground gives a
  // negative height, and the clamp holds the full value. With no ground in reach the height equals
  // fade_height, alpha becomes 0 and the shadow is hidden. fade_height divides here and must be
  // above zero.
  const float height = found ? p.y - hit.point.y : fade_height;
  const float alpha = base_alpha * std::clamp(1 - height / fade_height, 0.0f, 1.0f);
  r->set_enabled(alpha > 0.01f);
  // Without a hit there is no point or normal to lie on; the renderer is already off by now.
  if (!found) return;
  // Lifted 4 cm along the normal so that the shadow does not flicker against the surface, on
  // slopes as well.
  transform().set_position(hit.point + hit.normal * 0.04f);
  // Flat on what it lies on, turned with the target's heading.
  const Vec3 ahead = math::project_on_plane(t->forward(), hit.normal);
  transform().set_rotation(math::look_rotation(ahead, hit.normal));
  if (engine::Material* m = r->material()) m->set_color(Color(0, 0, 0, alpha));
}

// Makes a flash a single shot: whoever activates the object need not switch it off.
void CameraFlash::on_enable() {
  invoke("Off", kOnSeconds, [this] { game_object().set_active(false); });
}

}  // namespace game::scenes
