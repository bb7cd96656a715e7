// The arenas. Race arenas: the course of arena_layout.hpp in the state's look, the event truck
// and the opponent side by side behind the start, the gates round the loop (tagged "Gate",
// sinking once passed) that the race camera flies through before the first touch, the coin chain,
// the start lights, the finish behind the start, the walkable mesh, the sticks and the chase
// camera. Free-style arenas: the floor and walls, kickers with their "JumpingRamp" triggers,
// explosion triggers, the crowd round the long walls, the sticks, the chase camera from the start
// and the 3:00 clock.
#include "game/scenes/detail/arena_scenes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/source.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/level_kind.hpp"
#include "game/common/tags.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/career_truck.hpp"
#include "game/level/level_props.hpp"
#include "game/level/stage_setup.hpp"
#include "game/scenes/arena_course.hpp"
#include "game/scenes/arena_layout.hpp"
#include "game/scenes/level_dressing.hpp"
#include "game/scenes/level_effects.hpp"
#include "game/scenes/level_items.hpp"
#include "game/scenes/level_look.hpp"
#include "game/scenes/level_ramps.hpp"
#include "game/scenes/race_parts.hpp"
#include "game/scenes/truck_colors.hpp"
#include "game/truck/car_new_event.hpp"
#include "game/truck/dashboard.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

engine::GameObject* drawn(engine::Engine& e, const char* name, engine::Transform* parent, const Vec3& at,
                          const engine::MeshPtr& mesh) {
  engine::GameObject* g = e.create_object(name);
  if (parent) g->transform().set_parent(parent, false);
  g->transform().set_local_position(at);
  g->add_component<engine::MeshFilter>()->set_shared_mesh(mesh);
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

engine::GameObject* trigger_box(engine::Engine& e, const std::string& name, const Vec3& at, const Vec3& size,
                                float heading) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_position(at);
  g->transform().set_euler_angles({0, heading, 0});
  auto* box = g->add_component<engine::BoxCollider>();
  box->set_size(size);
  box->set_is_trigger(true);
  return g;
}

float heading_of(const Vec3& dir) { return glm::degrees(std::atan2(dir.x, dir.z)); }

// A gate across the lane at loop distance s: two posts and a banner over the trigger between them.
constexpr float kGateWidth = arena::kLaneWidth - 8;
constexpr float kGateHeight = 8;

GateControl* make_gate(engine::Engine& e, float s, int number) {
  const Vec3 at = arena::loop_point(s) + Vec3(0, kGateHeight * 0.5f, 0);
  engine::GameObject* gate = trigger_box(e, "Gate" + std::to_string(number), at, {kGateWidth, kGateHeight, 1.5f},
                                         heading_of(arena::loop_direction(s)));
  gate->tag = std::string(tag::Gate);
  static const engine::MeshPtr post = assets::box({0.8f, kGateHeight, 0.8f}, Color(0.95f, 0.55f, 0.1f));
  static const engine::MeshPtr banner = assets::box({kGateWidth, 1.4f, 0.3f}, Color(0.1f, 0.35f, 0.9f));
  drawn(e, "Post", &gate->transform(), {-kGateWidth * 0.5f, 0, 0}, post);
  drawn(e, "Post", &gate->transform(), {kGateWidth * 0.5f, 0, 0}, post);
  drawn(e, "Banner", &gate->transform(), {0, kGateHeight * 0.5f - 0.7f, 0}, banner);
  return gate->add_component<GateControl>();
}

// The driving display in the order the arenas hide by: 2 and 3 (the arrows; the sticks steer) in
// both arenas, 4 and 7 (brake and handbrake) in the race arenas.
void fill_dash(CarDeck& deck, const LevelRig& rig, engine::GameObject* dashboard, engine::GameObject* gas_indicator) {
  const TorkMobileButtons* b = rig.buttons;
  auto button = [b](engine::Ref<engine::GameObject> TorkMobileButtons::*m) -> CarDeck::Object {
    return b ? (b->*m) : CarDeck::Object{};
  };
  deck.DashToDisable = {dashboard,
                        gas_indicator,
                        button(&TorkMobileButtons::leftButton),
                        button(&TorkMobileButtons::rightButton),
                        button(&TorkMobileButtons::brakeButton),
                        button(&TorkMobileButtons::gasButton),
                        button(&TorkMobileButtons::boostButton),
                        button(&TorkMobileButtons::handbrakeButton)};
}

// Crowd stands outside the long walls, facing in; their camera flashes go to the truck's rules.
std::vector<engine::GameObject*> add_crowd_round(engine::Engine& e, std::vector<engine::GameObject*>& stands) {
  std::vector<engine::GameObject*> flashes;
  for (int side = 0; side < 2; ++side) {
    const std::vector<engine::GameObject*> before = e.find_all_with_tag("Untagged");
    const auto made = add_crowd(e, -arena::kHalfX + 30, arena::kHalfX - 30);
    flashes.insert(flashes.end(), made.begin(), made.end());
    // A stand runs along z facing +x: turned a quarter, it runs along a long wall facing in.
    for (engine::GameObject* g : e.find_all_with_tag("Untagged")) {
      if (g->name != "Stand" || g->transform().parent()) continue;
      if (std::find(before.begin(), before.end(), g) != before.end()) continue;
      const float along = g->transform().position().z;
      const float z = side == 0 ? -arena::kHalfZ - 6 : arena::kHalfZ + 6;
      g->transform().set_position({along, 0, z});
      g->transform().set_euler_angles({0, side == 0 ? -90.0f : 90.0f, 0});
      stands.push_back(g);
    }
  }
  return flashes;
}

// The truck with the chase camera, its paint, the sticks, the display and the crowd; what both
// arenas share. The effects dressing goes on last (`dress`), once the scene is whole.
ArenaScene add_arena_truck(engine::Engine& e, const LevelLook& look, std::vector<engine::GameObject*>& stands) {
  ArenaScene out;
  PlayerTruckOptions options;
  options.position = arena::player_start() + Vec3(0, 1.4f, 0);
  options.rotation = engine::math::euler(Vec3(0, arena::start_heading(), 0));
  options.mobileController = true;
  options.level_camera = LevelCamera::Chase;
  const CareerTruck truck = build_event_truck(e, options, true);
  out.truck = truck.truck;
  out.drive = truck.drive;
  out.rig = truck.rig;
  out.rules = dynamic_cast<CarNewEvent*>(truck.rules);
  if (truck.rules) add_truck_colors_manager(e, *truck.rules);
  if (out.rig.camera) {
    out.rig.camera->tag = "MainCamera";
    add_sky(e, out.rig.camera, look);
  }
  add_blob_shadow(e, out.truck, {3.6f, 5.6f});
  add_sticks(e, *out.truck, arena::start_heading());

  // The gates counter shows from a race arena's countdown; a free-style arena has no gates.
  if (CarDeck* deck = out.rig.deck; deck && deck->CarsLeftLabel) deck->CarsLeftLabel->game_object().set_active(false);
  if (CarDeck* deck = out.rig.deck; deck && out.rig.widgets) {
    const DashboardParts dash = build_dashboard(e, *out.rig.widgets);
    const GasIndicatorParts gas = build_gas_indicator(e, *out.rig.widgets);
    if (out.drive) {
      attach_gas_indicator(*out.drive, gas);
      out.drive->dashBoard = true;  // the dials, and the race start judged by them
      out.drive->_dashboardType = TorkCarControllerV2::DashboardType::DeckDashboard;
    }
    fill_dash(*deck, out.rig, dash.root, gas.holder);
  }
  if (truck.rules) {
    truck.rules->Flash.clear();
    for (engine::GameObject* f : add_crowd_round(e, stands)) truck.rules->Flash.emplace_back(f);
  }
  return out;
}

void dress(engine::Engine& e, const ArenaScene& arena_scene, int state, const LevelLook& look,
           const std::vector<engine::GameObject*>& stands) {
  LevelDressingParts parts;
  parts.state = state;
  parts.arena = true;
  parts.camera = arena_scene.rig.camera;
  parts.truck = arena_scene.truck;
  parts.sun = scene_sun(e);
  parts.stands = stands;
  parts.track_from = -arena::kHalfZ;
  parts.track_to = arena::kHalfZ;
  parts.far_side_x = -arena::kHalfX;
  parts.near_side_x = arena::kHalfX;
  parts.sky_top = look.sky_top;
  parts.sky_horizon = look.sky_horizon;
  parts.ground = engine::Color(0.45f * look.ground_tint.r, 0.4f * look.ground_tint.g, 0.33f * look.ground_tint.b, 1);
  add_level_dressing(e, parts);
}

// Kickers round the free-style arena's loop, each with a "JumpingRamp" trigger over its lip.
void add_kickers(engine::Engine& e, int state, ArenaScene& out) {
  const int count = 6 + std::min(state, 6);
  for (int i = 0; i < count; ++i) {
    const float s = arena::loop_length() * static_cast<float>(i) / static_cast<float>(count) + 25;
    const float height = 2.0f + static_cast<float>(i % 3) * 0.8f;
    constexpr float kLength = 10;
    RampGroupSpec kick;
    kick.pieces = {{RampPiece::Kind::Kicker, 0, kLength, height, ramps::kBackPerHeight * height}};
    engine::GameObject* g = build_ramp_group(e, kick);
    const float heading = heading_of(arena::loop_direction(s));
    g->transform().set_position(arena::loop_point(s));
    g->transform().set_euler_angles({0, heading, 0});
    out.kickers.push_back(g);
    engine::GameObject* t = trigger_box(e, "JumpingRamp",
                                        g->transform().transform_point({0, height + 1, kLength - 0.5f}),
                                        {ramps::kWidth, 3, 2}, heading);
    t->tag = std::string(tag::JumpingRamp);
    out.jumping_ramps.push_back(t);
  }
}

engine::GameObject* burst(engine::Engine& e, engine::Transform& parent) {
  engine::GameObject* fx = e.create_object("Explosion");
  fx->transform().set_parent(&parent, false);
  auto* p = fx->add_component<engine::ParticleEmitter>();
  p->min_emission = 40;
  p->max_emission = 60;
  p->min_size = 1;
  p->max_size = 2.5f;
  p->min_energy = 0.5f;
  p->max_energy = 1.2f;
  p->world_velocity = {0, 5, 0};
  p->rnd_velocity = {4, 4, 4};
  p->do_animate_color = true;
  p->color_animation = {Color(1, 0.95f, 0.6f, 1), Color(1, 0.6f, 0.15f, 0.9f), Color(0.9f, 0.3f, 0.05f, 0.6f),
                        Color(0.3f, 0.2f, 0.1f, 0.3f), Color(0.1f, 0.1f, 0.1f, 0)};
  p->material = engine::Material::create("Particles/Additive");
  fx->set_active(false);
  return fx;
}

// Explosion triggers: barrel stacks by the walls that burst into flame whenever something drives in.
void add_explosions(engine::Engine& e, ArenaScene& out) {
  const Vec3 spots[] = {
      {0, 0, -arena::kHalfZ + 8}, {0, 0, arena::kHalfZ - 8}, {-arena::kHalfX + 8, 0, 0}, {arena::kHalfX - 8, 0, 0}};
  static const engine::MeshPtr barrels = [] {
    assets::MeshBuilder b;
    for (int i = 0; i < 3; ++i)
      b.cylinder({-1.2f + 1.2f * static_cast<float>(i), 0.6f, 0}, 0.45f, 1.2f, Color(0.75f, 0.1f, 0.08f));
    return b.build("Barrels");
  }();
  for (const Vec3& at : spots) {
    engine::GameObject* t = trigger_box(e, "ExplosionTrigger", at + Vec3(0, 1.5f, 0), {6, 3, 6}, 0);
    drawn(e, "Barrels", &t->transform(), {0, -1.5f, 0}, barrels);
    auto* boom = t->add_component<EventTriggerExplosion>();
    boom->Explosion01 = burst(e, t->transform());
    boom->Explosion02 = burst(e, t->transform());
    auto* audio = t->add_component<engine::AudioSource>();
    audio->play_on_awake = false;
    boom->MyAudio = audio;
    boom->ExplosionSound = sounds::car_explode();
    out.explosions.push_back(t);
  }
}

}  // namespace

ArenaScene build_race_arena_scene(engine::Engine& e, int state) {
  const LevelLook& look = level_look(state);
  apply_look(e, look);
  ArenaCourseOptions course_options;
  course_options.state = state;
  course_options.bake = false;  // once everything static is placed
  const ArenaCourse course = build_arena_course(e, course_options);

  // The opponent before the truck: the physics steps run in creation order, and the level
  // controller's stuck kick must come after the opponent's own step, which would otherwise read
  // the kick's speed and never find itself stuck.
  const OpponentTruck opponent = build_opponent_truck(e, arena::opponent_start() + Vec3(0, 1.4f, 0),
                                                      engine::math::euler(Vec3(0, arena::start_heading(), 0)));
  opponent.driver->waypointsContainer = course.waypoints;

  std::vector<engine::GameObject*> stands;
  ArenaScene out = add_arena_truck(e, look, stands);
  out.opponent = opponent;
  CarDeck* deck = out.rig.deck;
  if (!deck) return out;
  wire_opponent(*deck, opponent);

  // The gates round the loop in driving order, the first 30 m past the start.
  std::vector<engine::Ref<engine::GameObject>> gate_list;
  int n = 0;
  for (float s : arena::loop_spacing(arena::gate_count(state), 30)) {
    GateControl* gate = make_gate(e, s, n++);
    out.gates.push_back(gate);
    gate_list.emplace_back(&gate->game_object());
  }
  // The position label ("0/2", then the opponent's place) under the prize.
  if (deck->Cash) deck->Cash->game_object().set_active(true);
  deck->Gates = gate_list;
  deck->GatesNumber = static_cast<int>(gate_list.size());
  deck->PassedGateSound = sounds::gate_passed();
  deck->PassedGateEndSound = sounds::gate_last();

  // The finish across the lane behind the start: each truck crosses it once its lap is done.
  const float fs = arena::finish_s();
  out.finish = make_finish_line(e, 0, tag::Finish, true);
  out.finish->transform().set_position(arena::loop_point(fs));
  out.finish->transform().set_euler_angles({0, heading_of(arena::loop_direction(fs)), 0});
  out.finish->transform().set_local_scale({arena::kLaneWidth / (ramps::kWidth + 4), 1, 1});

  // The coin chain along the loop, the first ten shown; the builder counts it as the target.
  out.coins = out.truck->add_component<JamCoinControl>();
  for (float s : arena::loop_spacing(60, 20))
    out.coins->Coins.emplace_back(make_item(e, nullptr, RampItem::Kind::Coin, arena::loop_point(s) + Vec3(0, 1.6f, 0)));
  auto* builder = e.create_object("StageSetup")->add_component<StageSetup>();
  builder->IsRace = true;
  builder->Player = out.truck;

  // The race camera flies through the gates until the first touch; the chase camera after it.
  Tork_Camera* race = add_race_camera(e, "RaceCamera", out.truck, gate_list, false);
  out.race_camera = &race->game_object();
  if (engine::Camera* cam = race->game_object().get_component_in_children<engine::Camera>())
    add_sky(e, &cam->game_object(), look);
  deck->RaceCamera = race;
  deck->MyWheelCam = out.rig.camera;
  if (out.rig.camera) out.rig.camera->set_active(false);

  // Start lights beside the lane a little ahead of the trucks, facing them.
  const Vec3 lights_at = arena::loop_point(10) + Vec3(0, 0, -arena::kLaneWidth * 0.5f + 5);
  const StartLights lights = add_start_lights(e, lights_at, arena::start_heading());
  deck->RedLight = lights.red_cap;
  deck->YellowLight = lights.yellow_cap;
  deck->GreenLight = lights.green_cap;
  if (out.rig.widgets) deck->RaceStartCounter = add_countdown_label(*out.rig.widgets);
  deck->RaceCountSound = sounds::countdown_beep();
  deck->RaceCountSound2 = sounds::countdown_go();

  dress(e, out, state, look, stands);
  if (engine::Camera* cam = race->game_object().get_component_in_children<engine::Camera>(); cam && out.rig.camera)
    move_shader_warm_up(e, *out.rig.camera, cam->game_object());
  bake_arena_mesh(e);
  return out;
}

ArenaScene build_free_style_arena_scene(engine::Engine& e, int state) {
  const LevelLook& look = level_look(state);
  apply_look(e, look);
  ArenaCourseOptions course_options;
  course_options.state = state;
  course_options.race = false;
  course_options.obstacles = false;
  course_options.bake = false;  // no opponent to plan a way
  build_arena_course(e, course_options);

  std::vector<engine::GameObject*> stands;
  ArenaScene out = add_arena_truck(e, look, stands);
  add_kickers(e, state, out);
  add_explosions(e, out);
  dress(e, out, state, look, stands);
  // The points to win that the controller keeps where its difficulty table has no column (states
  // 4 to 9; it overwrites states 1 to 3): the "Recommended" column's 5 more a state, carried on.
  if (out.rig.deck) out.rig.deck->RequiredPoints = free_style_points_to_win(state);
  return out;
}

int free_style_points_to_win(int state) { return 25 + 5 * std::max(1, state); }

void build_race_arena(engine::Engine& e) { build_race_arena_scene(e, classify_level(e.scene_name()).state); }

void build_free_style_arena(engine::Engine& e) {
  build_free_style_arena_scene(e, classify_level(e.scene_name()).state);
}

}  // namespace game::scenes
