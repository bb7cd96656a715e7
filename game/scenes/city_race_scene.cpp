// The event-city races ("ARace01" .. "ARace03" paved, "ANature01" .. "ANature03" on dirt between
// grass and trees): the side-view race with the event-city controller and the event follow
// camera, and on the player's lane the crushable cars of the level rows ("Cars"), the model-swap
// car, the abandoned car and a bus behind its kicker. The look by city comes from the table below.
#include <array>
#include <string_view>

#include "engine/render/renderer.hpp"
#include "game/assets/level_textures.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/common/scenes.hpp"
#include "game/common/tags.hpp"
#include "game/crush/crushable_car.hpp"
#include "game/crush/variant_cars.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/detail/race_scene.hpp"
#include "game/scenes/level_ramps.hpp"
#include "game/truck/event_rules.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

struct CityLook {
  std::string_view scene;
  int row;      // the career look it starts from (sky, light, day or night)
  bool nature;  // dirt between grass and trees, else a paved road
};

constexpr std::array<CityLook, 6> kCityLooks = {{
    {scene::ARace01, 1, false},
    {scene::ARace02, 3, false},
    {scene::ARace03, 9, false},
    {scene::ANature01, 4, true},
    {scene::ANature02, 6, true},
    {scene::ANature03, 8, true},
}};

const CityLook& city_look(std::string_view name) {
  for (const CityLook& c : kCityLooks)
    if (c.scene == name) return c;
  return kCityLooks[0];
}

// The row's look with the city's ground.
const LevelLook& look_of(const CityLook& city) {
  static std::array<LevelLook, kCityLooks.size()> looks = [] {
    std::array<LevelLook, kCityLooks.size()> out{};
    for (std::size_t i = 0; i < kCityLooks.size(); ++i) {
      out[i] = level_look(kCityLooks[i].row);
      out[i].ground = kCityLooks[i].nature ? GroundKind::Dirt : GroundKind::Asphalt;
      out[i].ground_tint = Color(1, 1, 1, 1);
    }
    return out;
  }();
  return looks[static_cast<std::size_t>(&city - kCityLooks.data())];
}

// The player's lane, metres along z: two rows of cars side by side across the lane (a monster
// truck's wheels straddle a car parked along it), each behind the low ramp of the car rows, and
// between them a bus across the lane behind a short kicker. The bus pays only for a contact of the
// truck's body, and the body rides 0.45 m below the wheels' top points: with the lip at the roof's
// height the wheels roll over the roof and the body never meets it; with the lip low the body
// meets the flank square and stops dead against a 3.1 m wall. This lip sends the body's lower front
// edge into the roof's near edge (a paying contact) while the front wheels reach over the roof and
// lift the truck onto it, on the paved and the dirt lanes alike (the window is about 0.2 m). All of
// it stands in the run-up, where the truck is still slow enough to come down on what it jumps (at
// full speed it clears 30 m and more); the ramp groups stand from 130 to 840.
constexpr float kCarPitch = 2.0f;        // a car's width and a little room
constexpr float kRowA = 20, kRowB = 62;  // the rows' back ends
constexpr float kKickerLength = 6, kKickerHeight = 1.5f;
constexpr float kBusBack = 44;  // the bus's near side, at the kicker's lip
constexpr float kKickerFoot = kBusBack - kKickerLength;

enum class Kind { Swap, Abandoned, RowCar };

void car_ramp(engine::Engine& e, float x, float row_back) {
  RampGroupSpec spec;
  spec.pieces = {{RampPiece::Kind::CarRamp, 0, ramps::kCarRampLength, ramps::kCarRampHeight}};
  build_ramp_group(e, spec)->transform().set_position({x, 0, row_back - ramps::kCarRampLength});
}

void car_row(engine::Engine& e, float x, float back, std::initializer_list<Kind> kinds) {
  car_ramp(e, x, back);
  float z = back + kCarPitch / 2;
  int paint = 1;
  for (Kind k : kinds) {
    switch (k) {
      case Kind::Swap:
        make_model_swap_car(e, {{x, 0, z}, 90, paint++});
        break;
      case Kind::Abandoned:
        make_abandoned_car(e, {{x, 0, z}, 90, 0});
        break;
      case Kind::RowCar: {
        CrushableCarOptions row;
        row.tag = std::string(tag::Cars);
        row.position = {x, 0, z};
        row.yaw = 90;
        make_crushable_car(e, row);
        break;
      }
    }
    z += kCarPitch;
  }
}

void add_lane_vehicles(engine::Engine& e) {
  const float x = event::kRaceLaneX;
  // The truck comes down a few cars into a row: the first cars are the level rows' own.
  car_row(e, x, kRowA, {Kind::RowCar, Kind::Swap, Kind::Abandoned, Kind::RowCar, Kind::Swap});
  car_row(e, x, kRowB, {Kind::RowCar, Kind::RowCar, Kind::RowCar, Kind::Abandoned, Kind::Swap, Kind::Abandoned});
  RampGroupSpec kick;
  kick.pieces = {{RampPiece::Kind::Kicker, 0, kKickerLength, kKickerHeight}};
  build_ramp_group(e, kick)->transform().set_position({x, 0, kKickerFoot});
  make_crushable_bus(e, {{x, 0, kBusBack + variant_cars::kBusWidth / 2}, 90, 0});
}

// Grass either side of the dirt lanes, and trees behind the far lane (the camera looks from +x).
void add_nature(engine::Engine& e) {
  static const engine::MaterialPtr grass = assets::lit_material(Color(0.8f, 0.95f, 0.75f, 1), assets::grass());
  static const engine::MeshPtr far_strip = assets::ground(80, 1050, 0.02f);
  static const engine::MeshPtr near_strip = assets::ground(16, 1050, 0.02f);
  struct Strip {
    const engine::MeshPtr* mesh;
    float x;
  };
  for (const Strip& s : {Strip{&far_strip, -50}, Strip{&near_strip, 18}}) {
    engine::GameObject* g = e.create_object("Grass");
    g->transform().set_position({s.x, 0.02f, 475});
    g->add_component<engine::MeshFilter>(*s.mesh);
    g->add_component<engine::MeshRenderer>()->set_shared_material(grass);
    g->is_static = true;
  }
  static const engine::MeshPtr tree = [] {
    assets::MeshBuilder b;
    b.cylinder({0, 1.6f, 0}, 0.35f, 3.2f, Color(0.42f, 0.28f, 0.16f));
    b.box({0, 4.4f, 0}, Vec3(3.2f, 2.6f, 3.2f), Color(0.2f, 0.5f, 0.18f), {0, 45, 0});
    b.box({0, 6.0f, 0}, Vec3(2.2f, 1.8f, 2.2f), Color(0.25f, 0.58f, 0.2f));
    return b.build("Tree");
  }();
  static const engine::MaterialPtr bark = assets::lit_material();
  int i = 0;
  for (float z = -30; z < 1000; z += 17, ++i) {
    engine::GameObject* t = e.create_object("Tree");
    const float x = -14.0f - static_cast<float>((i * 7) % 11) * 2.2f;
    t->transform().set_position({x, 0, z + static_cast<float>((i * 5) % 7)});
    t->transform().set_local_scale(Vec3(0.8f + 0.06f * static_cast<float>(i % 6)));
    t->add_component<engine::MeshFilter>(tree);
    t->add_component<engine::MeshRenderer>()->set_shared_material(bark);
    t->is_static = true;
  }
}

}  // namespace

void build_event_city_race(engine::Engine& e) {
  const CityLook& city = city_look(e.scene_name());
  LevelSceneOptions options;
  options.state = city.row;
  options.camera = LevelCamera::Event;
  options.look = &look_of(city);
  const LevelScene scene = build_side_view_race(e, options);
  if (city.nature) add_nature(e);
  add_lane_vehicles(e);
  // The clock runs without a limit from "GO" and shows from the start.
  if (CarDeck* deck = scene.rig.deck)
    if (engine::ui::Label* clock = deck->CurTime.get()) clock->game_object().set_active(true);
}

}  // namespace game::scenes
