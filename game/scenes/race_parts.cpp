/*
 * Supplies the pieces that race scenes are put together from: a camera rig, a countdown label,
 * start lights, touch sticks and an opponent truck. The functions create their objects, link them
 * to one another, and return the component or handles the caller needs to drive them. They keep no
 * state of their own. `add_opponent` goes through `wire_opponent`, which can also be called alone
 * for a truck that already exists.
 */
#include "game/scenes/race_parts.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/anchor.hpp"
#include "engine/ui/builder.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/effects/shader_database.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/scene_effects.hpp"

namespace game::scenes {

namespace {
using engine::Color;
using engine::Vec3;

engine::GameObject* drawn(engine::Engine& e, const char* name, engine::Transform& parent, const Vec3& at,
                          const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  g->add_component<engine::MeshFilter>()->set_shared_mesh(mesh);
  g->add_component<engine::MeshRenderer>()->set_shared_material(material);
  return g;
}

engine::MaterialPtr glowing(Color c) {
  // Lamps light themselves: the self-illuminated shader when the game's shaders are there.
  engine::MaterialPtr m = engine::Material::create("Self-Illumin/Diffuse");
  // Without the self-illuminated shader the lamp falls back to the ordinary lit material, so it
  // still has its colour but depends on the scene's light.
  if (!m) m = assets::lit_material(c);
  m->set_color(c);
  return m;
}
}  // namespace

// Makes a chain of rig, pivot and camera, with the driving component on the rig. `truck` may be
// null: the rig then keeps its default position and `playerCar` is left unset for the caller to
// fill in.
Tork_Camera* add_race_camera(engine::Engine& e, const char* name, engine::GameObject* truck,
                             const std::vector<engine::Ref<engine::GameObject>>& gates, bool rigs) {
  engine::GameObject* rig = e.create_object(name);
  // The offset follows the world axes, not the truck's heading, so it is behind the truck only
  // when the truck faces +z.
  if (truck) rig->transform().set_position(truck->transform().position() + Vec3(0, 3, -8));
  engine::GameObject* pivot = e.create_object("Pivot");
  pivot->transform().set_parent(&rig->transform(), false);
  engine::GameObject* c = e.create_object("Camera");
  c->transform().set_parent(&pivot->transform(), false);
  auto* cam = c->add_component<engine::Camera>();
  cam->far_clip_plane = 1200;
  auto* race = rig->add_component<Tork_Camera>();
  race->pivot = &pivot->transform();
  race->Gates = gates;
  race->TPSDistance = 9;
  race->TPSHeight = 3.5f;
  race->topCameraDistance = 60;
  race->minimumOrtSize = 18;
  race->maximumOrtSize = 30;
  if (truck) race->playerCar = &truck->transform();
  // The extra rigs are separate root objects and are not linked to the returned camera here.
  if (rigs) {
    e.create_object("CinematicRig")->add_component<Tork_CinematicCamera>();
    e.create_object("FixedRig")->add_component<Tork_FixedCamera>();
  }
  return race;
}

engine::ui::Label* add_countdown_label(engine::Transform& hud) {
  auto* l = engine::ui::add_widget<engine::ui::Label>(hud, "RaceStartCounter", {0, 60});
  l->anchor_to(engine::ui::Anchor::Center, {0, 60});
  l->font_size = 140;
  l->size = {600, 200};
  l->bold = true;
  l->effect = engine::ui::TextEffect::Outline;
  l->effect_color = {0, 0, 0, 0.85f};
  l->effect_size = 5;
  l->color = {1, 0.85f, 0.1f, 1};
  l->set_text("3");
  // Left inactive with "3" already in place, so the code running the countdown must activate the
  // object before anything shows.
  l->game_object().set_active(false);
  return l;
}

StartLights add_start_lights(engine::Engine& e, const Vec3& position, float heading) {
  engine::GameObject* post = e.create_object("StartLights");
  post->transform().set_position(position);
  post->transform().set_euler_angles({0, heading, 0});
  engine::Transform& t = post->transform();
  drawn(e, "Post", t, {0, 3, 0}, assets::box({0.4f, 6, 0.4f}, Color(0.2f, 0.2f, 0.22f)), assets::lit_material());
  drawn(e, "Board", t, {0, 7, 0}, assets::box({1.4f, 4.2f, 0.5f}, Color(0.08f, 0.08f, 0.09f)), assets::lit_material());
  // The heights are 1.3 apart and centred on the board at 7. The board spans 4.9 to 9.1, so even
  // the top cap, reaching 8.3 + 0.55 = 8.85, stays within it.
  const struct {
    const char* name;
    float y;
    Color lit;
  } lamps[3] = {{"Red", 8.3f, Color(1, 0.1f, 0.05f)},
                {"Yellow", 7, Color(1, 0.8f, 0.05f)},
                {"Green", 5.7f, Color(0.1f, 1, 0.2f)}};
  StartLights out;
  // These pointers must keep the order of `lamps`, since one index picks both; a swap would hand
  // the caller the wrong cap.
  engine::GameObject** caps[3] = {&out.red_cap, &out.yellow_cap, &out.green_cap};
  for (int i = 0; i < 3; ++i) {
    // The lamp, and in front of it a dark cap: the lamp shows lit once its cap is off.
    drawn(e, lamps[i].name, t, {0, lamps[i].y, -0.3f}, assets::cylinder(0.5f, 0.1f, Color::white()),
          glowing(lamps[i].lit))
        ->transform()
        .set_local_euler_angles({90, 0, 0});
    // The cap is 0.1 further out than the lamp and slightly larger, 0.55 against 0.5, so no lit
    // rim shows around it.
    engine::GameObject* cap = drawn(e, (std::string(lamps[i].name) + "Cap").c_str(), t, {0, lamps[i].y, -0.4f},
                                    assets::cylinder(0.55f, 0.1f, Color(0.12f, 0.12f, 0.13f)), assets::lit_material());
    cap->transform().set_local_euler_angles({90, 0, 0});
    *caps[i] = cap;
  }
  return out;
}

// Adds two mirrored touch sticks and a character object that rides on the truck. The controller
// and the game component share one holder, and the game is given both the controller and the
// character.
Sticks add_sticks(engine::Engine& e, engine::GameObject& truck, float game_orient) {
  Sticks out;
  engine::GameObject* holder = e.create_object("DualStick");
  out.controller = holder->add_component<engine::ui::TouchController>();
  using engine::ui::Anchor;
  // The left stick is fully set up before the second `add_stick`, so nothing relies on this
  // reference staying valid after the list grows.
  engine::ui::TouchStick& left = out.controller->controls().add_stick();
  left.anchor = Anchor::BottomLeft;
  left.center = {190, 330};
  left.radius = 110;
  engine::ui::TouchStick& right = out.controller->controls().add_stick();
  right.anchor = Anchor::BottomRight;
  right.center = {-190, 330};
  right.radius = 110;
  engine::GameObject* chara = e.create_object("DualStickChara");
  chara->transform().set_parent(&truck.transform(), false);
  out.chara = chara->add_component<DemoDualStickShooterCharaVx>();
  out.chara->turnSpeed = 6;
  out.chara->GameOrient = game_orient;
  out.game = holder->add_component<DemoDualStickShooterGameVx>();
  out.game->ctrl = out.controller;
  out.game->player = out.chara;
  return out;
}

// `heading` is in degrees about the vertical axis. The truck is wired into the deck before it is
// returned, so callers should not wire it again.
OpponentTruck add_opponent(engine::Engine& e, CarDeck& deck, const Vec3& position, float heading) {
  OpponentTruck ai = build_opponent_truck(e, position, engine::math::euler(Vec3(0, heading, 0)));
  wire_opponent(deck, ai);
  return ai;
}

void move_shader_warm_up(engine::Engine& e, engine::GameObject& from, engine::GameObject& to) {
  ShaderDatabase* db = from.get_component<ShaderDatabase>();
  if (!db) return;
  // The list is copied first because destroying the component takes its own list with it; the copy
  // is then moved into the new warm-up on `to`. When `from` has no database, nothing changes on
  // either object.
  std::vector<engine::ShaderPtr> shaders = db->shaders;
  e.destroy_immediate(db);
  add_shader_warm_up(to, std::move(shaders));
}

// Links both ways: the truck's finish learns of the player's deck, and the deck learns of the
// truck. `ai.finish` must not be null. A second call on the same deck replaces the controller and
// position but appends to `AICars`, so earlier bodies stay listed.
void wire_opponent(CarDeck& deck, const OpponentTruck& ai) {
  ai.finish->set_player_car(&deck);
  deck.AICarController = ai.controller;
  deck.AICarPos = ai.root;
  for (engine::GameObject* b : ai.bodies) deck.AICars.push_back(b);
}

}  // namespace game::scenes
