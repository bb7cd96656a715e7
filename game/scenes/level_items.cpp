/*
 * Builds what a truck meets on a ramp course (coins, boosts, glass panes, barrels, spike beds and
 * finish lines) as game objects put together in code. make_item picks a maker by kind and
 * item_radius answers for the same kinds, while hazards and finish lines have entry points of
 * their own. The makers start from child, which names, parents, places and layers an object, and
 * then add a look through draw and a contact shape, mostly through trigger_box. No gameplay rule
 * runs here: contact is prepared through tags, colliders and control components. Meshes held in
 * function statics are built on the first call and shared by later copies.
 */
#include "game/scenes/level_items.hpp"

#include <memory>
#include <string>

#include "engine/audio/source.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/world_text.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/common/tags.hpp"
#include "game/crush/points_3d_control.hpp"
#include "game/level/level_props.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;
constexpr int kLayer = ramps::kLayer;

// The parent is set before the position, so `at` is read in the parent's space; with a null parent
// it is a world position.
engine::GameObject* child(engine::Engine& e, const char* name, engine::Transform* parent, const Vec3& at) {
  engine::GameObject* g = e.create_object(name);
  if (parent) g->transform().set_parent(parent, false);
  g->transform().set_local_position(at);
  g->layer = kLayer;
  return g;
}

// Mesh and material are set as shared, so objects drawn with the same pair depend on the same
// data: changing a static material for one coin would change them all.
void draw(engine::GameObject* g, const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
  g->add_component<engine::MeshFilter>()->set_shared_mesh(mesh);
  g->add_component<engine::MeshRenderer>()->set_shared_material(material);
}

// A null `tex` leaves the material's main texture alone. Makers that produce many copies keep the
// result in a static instead of calling this for each object.
engine::MaterialPtr shader_material(const char* shader, Color c, std::shared_ptr<engine::Texture> tex = nullptr) {
  engine::MaterialPtr m = engine::Material::create(shader);
  if (!m) m = assets::lit_material();
  m->set_color(c);
  if (tex) m->set_main_texture(std::move(tex));
  return m;
}

// The dot texture is made once, but each call sets up a material for its own emitter. If the
// additive shader gives no material, the internal particle shader stands in, so emitters still
// have something to draw with.
engine::MaterialPtr particle_material() {
  static const auto dot = assets::soft_dot();
  engine::MaterialPtr m = engine::Material::create("Particles/Additive");
  if (!m) m = std::make_shared<engine::Material>(engine::Shader::find("Hidden/Internal-Particle"));
  m->set_main_texture(dot);
  return m;
}

// `center` is an offset in the object's own space. A trigger reports contact without pushing back,
// so the truck passes through.
void trigger_box(engine::GameObject* g, const Vec3& size, const Vec3& center = Vec3(0)) {
  auto* box = g->add_component<engine::BoxCollider>();
  box->set_size(size);
  box->set_center(center);
  box->set_is_trigger(true);
}

engine::GameObject* make_coin(engine::Engine& e, engine::Transform* parent, const Vec3& at) {
  static const engine::MeshPtr mesh = [] {
    assets::MeshBuilder b;
    // Turned 90 degrees about z, the cylinders lie along x and the coin's faces look across the
    // track. The inner disc is 0.16 thick against 0.12, so it stands 0.02 proud on both sides and
    // reads as a raised centre.
    b.cylinder({0, 0, 0}, 0.55f, 0.12f, Color(1, 0.78f, 0.1f), {0, 0, 90}, 20);
    b.cylinder({0, 0, 0}, 0.38f, 0.16f, Color(1, 0.9f, 0.35f), {0, 0, 90}, 20);
    return b.build("Coin");
  }();
  static const engine::MaterialPtr material = shader_material("Self-Illumin/Diffuse", Color::white());
  engine::GameObject* g = child(e, "Coin", parent, at);
  g->tag = std::string(tag::Coin);
  draw(g, mesh, material);
  auto* s = g->add_component<engine::SphereCollider>();
  s->set_radius(items::kCoinRadius);
  s->set_is_trigger(true);
  g->add_component<CoinControl>();
  return g;
}

engine::GameObject* make_boost(engine::Engine& e, engine::Transform* parent, const Vec3& at) {
  static const engine::MeshPtr mesh = [] {
    assets::MeshBuilder b;
    // Two chevrons pointing along +z, in a glowing blue.
    for (int i = 0; i < 2; ++i) {
      const float z = -0.4f + 0.8f * static_cast<float>(i);
      // The bars of a pair are yawed towards each other: half a bar is 0.55 long, so its front end
      // moves about 0.35 inward, from x = 0.45 to about 0.1, where the two overlap as the tip.
      b.box({-0.45f, 0, z}, Vec3(0.25f, 0.3f, 1.1f), Color(0.2f, 0.7f, 1), {0, 40, 0});
      b.box({0.45f, 0, z}, Vec3(0.25f, 0.3f, 1.1f), Color(0.2f, 0.7f, 1), {0, -40, 0});
    }
    // The base plate lies 0.95 below the origin, so a boost has to be placed about a metre above
    // its surface. The trigger, 2.5 high, reaches 1.25 down and takes in the plate.
    b.box({0, -0.95f, 0}, Vec3(2.2f, 0.08f, 2.2f), Color(0.1f, 0.25f, 0.5f));
    return b.build("Boost");
  }();
  static const engine::MaterialPtr material = shader_material("Self-Illumin/Diffuse", Color::white());
  engine::GameObject* g = child(e, "Boost", parent, at);
  g->tag = std::string(tag::Boost);
  draw(g, mesh, material);
  trigger_box(g, {3, 2.5f, 2.5f});
  return g;
}

// Returns the pane only. The frame and shards are siblings under the same parent, so removing the
// pane leaves them; with a null parent nothing ties the three together.
engine::GameObject* make_glass(engine::Engine& e, engine::Transform* parent, const Vec3& at) {
  static const engine::MeshPtr pane = [] {
    assets::MeshBuilder b;
    b.box({0, 0, 0}, Vec3(items::kPaneWidth, items::kPaneHeight, 0.08f), Color(0.7f, 0.88f, 1, 0.45f));
    return b.build("Pane");
  }();
  static const engine::MeshPtr frame = [] {
    assets::MeshBuilder b;
    const Color steel(0.3f, 0.32f, 0.36f);
    // The posts are centred 0.1 beyond hw and are 0.2 wide, so their inner faces sit at the pane's
    // edges. Centred at -5 with a height of 10 plus the pane's, they run from the pane's top to 10
    // m below its lower edge.
    const float hw = items::kPaneWidth * 0.5f, hh = items::kPaneHeight * 0.5f;
    b.box({0, hh, 0}, Vec3(items::kPaneWidth + 0.3f, 0.2f, 0.2f), steel);
    b.box({0, -hh, 0}, Vec3(items::kPaneWidth + 0.3f, 0.2f, 0.2f), steel);
    // The posts stand outside the lane, to the ground.
    for (float s : {-1.0f, 1.0f})
      b.box({s * (hw + 0.1f), -0.5f * 10, 0}, Vec3(0.2f, 10 + items::kPaneHeight, 0.2f), steel);
    return b.build("Frame");
  }();
  static const engine::MaterialPtr glass_material = shader_material("Transparent/Diffuse",
                                                                    Color(0.75f, 0.9f, 1, 0.45f));
  engine::GameObject* g = child(e, "Glass", parent, at);
  g->tag = std::string(tag::Glass);
  draw(g, pane, glass_material);
  // Taller than the pane, so a truck flying a little high or low still breaks it.
  trigger_box(g, {items::kPaneWidth, items::kPaneHeight + 3, 1.5f});
  g->add_component<engine::AudioSource>()->play_on_awake = false;
  auto* control = g->add_component<GlassBreakControl>();
  control->glassbreak = sounds::glass_break();
  // A factory, not an object: no label is made with the pane, and each call asks for one with no
  // parent at the origin.
  control->points3d = [](engine::Engine& eng) { return &make_cash_label(eng, nullptr, Vec3(0))->game_object(); };
  // The frame stays when the pane is gone: it is a sibling, not a child.
  engine::GameObject* f = child(e, "Glass Frame", parent, at);
  draw(f, frame, assets::lit_material());
  // Shards, thrown forward.
  engine::GameObject* shards_object = child(e, "Glass Shards", parent, at);
  auto* shards = shards_object->add_component<engine::ParticleEmitter>();
  // Off from the start, or shards would fly from an unbroken pane.
  shards->emit = false;
  shards->min_emission = 50;
  shards->max_emission = 70;
  shards->min_size = 0.1f;
  shards->max_size = 0.3f;
  shards->min_energy = 0.6f;
  shards->max_energy = 1.4f;
  shards->ellipsoid = {items::kPaneWidth * 0.4f, items::kPaneHeight * 0.4f, 0.1f};
  shards->rnd_velocity = {4, 3, 4};
  shards->world_velocity = {0, 1, 6};
  shards->force = {0, -9.81f, 0};
  // Alpha falls from 1 to 0 over the five colours, so shards fade out instead of popping.
  shards->do_animate_color = true;
  shards->color_animation = {Color(0.9f, 0.97f, 1, 1), Color(0.8f, 0.92f, 1, 0.9f), Color(0.7f, 0.85f, 1, 0.7f),
                             Color(0.6f, 0.8f, 1, 0.4f), Color(0.6f, 0.8f, 1, 0)};
  shards->material = particle_material();
  // The shards are not children of the pane, so this list is how the control reaches them.
  control->Emitter.push_back(shards);
  return g;
}

// Unlike the other items, a barrel has a solid collider and a 40 kg body, so the truck knocks it
// about. Its origin is at its foot (mesh and box are centred 0.6 up, half of 1.2), so `at` belongs
// on the ground; the other kinds are centred on `at`.
engine::GameObject* make_obstacle(engine::Engine& e, engine::Transform* parent, const Vec3& at) {
  static const engine::MeshPtr barrel = [] {
    assets::MeshBuilder b;
    b.cylinder({0, 0.6f, 0}, 0.42f, 1.2f, Color(0.15f, 0.35f, 0.7f), Vec3(0), 14);
    b.cylinder({0, 0.35f, 0}, 0.44f, 0.1f, Color(0.85f, 0.85f, 0.85f), Vec3(0), 14);
    b.cylinder({0, 0.85f, 0}, 0.44f, 0.1f, Color(0.85f, 0.85f, 0.85f), Vec3(0), 14);
    return b.build("Barrel");
  }();
  engine::GameObject* g = child(e, "Barrel", parent, at);
  draw(g, barrel, assets::lit_material());
  auto* box = g->add_component<engine::BoxCollider>();
  box->set_size({0.84f, 1.2f, 0.84f});
  box->set_center({0, 0.6f, 0});
  auto* body = g->add_component<engine::Rigidbody>();
  body->set_mass(40);
  g->add_component<engine::AudioSource>()->play_on_awake = false;
  g->add_component<ObsticleControl>()->hit = sounds::crash(1);
  return g;
}

}  // namespace

float item_radius(RampItem::Kind kind) {
  switch (kind) {
    case RampItem::Kind::Coin:
      return items::kCoinRadius;
    case RampItem::Kind::Boost:
      return 1.25f;
    case RampItem::Kind::Glass:
      return 0.75f;
    case RampItem::Kind::Obstacle:
      return 0.45f;
  }
  // Reached only by a value outside the enum. A new kind needs a case both here and in make_item.
  return 0;
}

engine::GameObject* make_item(engine::Engine& e, engine::Transform* parent, RampItem::Kind kind, const Vec3& at) {
  switch (kind) {
    case RampItem::Kind::Coin:
      return make_coin(e, parent, at);
    case RampItem::Kind::Boost:
      return make_boost(e, parent, at);
    case RampItem::Kind::Glass:
      return make_glass(e, parent, at);
    case RampItem::Kind::Obstacle:
      return make_obstacle(e, parent, at);
  }
  // A value outside the enum makes nothing and gives null.
  return nullptr;
}

// The bed starts at `z` and runs forward by `length`, at x = 0 and ground height 0.
engine::GameObject* make_hazard(engine::Engine& e, float z, float length) {
  engine::GameObject* root = child(e, "Hazard", nullptr, {0, 0, z});
  static const engine::MeshPtr spikes = [] {
    assets::MeshBuilder b;
    const Color steel(0.55f, 0.55f, 0.6f), base(0.2f, 0.18f, 0.16f);
    b.box({0, 0.1f, 0}, Vec3(ramps::kWidth, 0.2f, 1), base);
    // Nine spikes 0.9 apart run from x = -3.6 to 3.6, centred on the track. These numbers do not
    // follow ramps::kWidth, though the base does.
    for (int i = 0; i < 9; ++i)
      b.wedge({-3.6f + 0.9f * static_cast<float>(i), 0.2f, 0}, 0.5f, 0.7f, 0.9f, steel, {0, 0, 0});
    return b.build("Spikes");
  }();
  const engine::MaterialPtr material = assets::lit_material();
  // Rows are 2.5 m apart from 0.5 on: a length of 10 gives rows at 0.5, 3, 5.5 and 8. A length of
  // 0.5 or less gets no spikes, but still the fire and the trigger.
  for (float dz = 0.5f; dz < length; dz += 2.5f) {
    engine::GameObject* row = child(e, "Spikes", &root->transform(), {0, 0, dz});
    draw(row, spikes, material);
  }
  // Fire over the bed, so the hazard shows from afar and at night.
  engine::GameObject* fire_object = child(e, "Hazard Fire", &root->transform(), {0, 0.5f, length * 0.5f});
  auto* fire = fire_object->add_component<engine::ParticleEmitter>();
  fire->min_emission = 40;
  fire->max_emission = 55;
  fire->min_size = 0.6f;
  fire->max_size = 1.3f;
  fire->min_energy = 0.5f;
  fire->max_energy = 1.0f;
  fire->ellipsoid = {ramps::kWidth * 0.45f, 0.2f, length * 0.45f};
  // Rising at 2.5 m/s for 0.5 to 1 second, a flame climbs about 1.25 to 2.5 m before the random
  // part, darkening to smoke as it fades.
  fire->world_velocity = {0, 2.5f, 0};
  fire->rnd_velocity = {0.6f, 0.8f, 0.6f};
  fire->do_animate_color = true;
  fire->color_animation = {Color(1, 0.9f, 0.5f, 0.9f), Color(1, 0.6f, 0.15f, 0.8f), Color(0.9f, 0.3f, 0.05f, 0.5f),
                           Color(0.3f, 0.1f, 0.05f, 0.25f), Color(0.1f, 0.1f, 0.1f, 0)};
  fire->material = particle_material();
  // The tag goes on the root because the trigger is there too; the spike rows are only drawn and
  // have no colliders.
  root->tag = std::string(tag::DamageObject);
  // Up to 1.8 m: a truck driving through meets it with its body (1.4 m up), one jumping over clears it.
  trigger_box(root, {ramps::kWidth, 1.8f, length}, {0, 0.9f, length * 0.5f});
  return root;
}

// `tag_name` serves as both the object's name and its tag. Without `arch` the line is an invisible
// trigger, from the ground to 8 m up.
engine::GameObject* make_finish_line(engine::Engine& e, float z, std::string_view tag_name, bool arch) {
  engine::GameObject* g = child(e, std::string(tag_name).c_str(), nullptr, {0, 0, z});
  g->tag = std::string(tag_name);
  trigger_box(g, {ramps::kWidth + 4, 8, 1}, {0, 4, 0});
  if (arch) {
    static const auto check = assets::checker(64, 8, Color(0.05f, 0.05f, 0.05f), Color::white());
    assets::MeshBuilder posts;
    // The posts stand at x = -6 and 6, and the 12 m banner spans their centres. Its lower edge is
    // at 6.6 - 0.7 = 5.9 m, the headroom for a truck passing under.
    for (float s : {-1.0f, 1.0f}) posts.box({s * 6, 3.5f, 0}, Vec3(0.5f, 7, 0.5f), Color(0.85f, 0.1f, 0.1f));
    engine::GameObject* p = child(e, "Finish Posts", &g->transform(), Vec3(0));
    draw(p, posts.build("FinishPosts"), assets::lit_material());
    engine::GameObject* banner = child(e, "Finish Banner", &g->transform(), {0, 6.6f, 0});
    draw(banner, assets::box({12, 1.4f, 0.2f}), shader_material("Self-Illumin/Diffuse", Color::white(), check));
    // A chequered strip on the ground.
    engine::GameObject* strip = child(e, "Finish Strip", &g->transform(), {0, 0.02f, 0});
    // The strip fills heights 0.01 to 0.03, just clear of ground at 0, so the two surfaces do not
    // flicker through each other.
    draw(strip, assets::box({ramps::kWidth + 4, 0.02f, 1.5f}), shader_material("Diffuse", Color::white(), check));
  }
  return g;
}

}  // namespace game::scenes
