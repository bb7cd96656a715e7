/*
 * Assembles a playable level from its options: look and ground first, then the truck with its rig,
 * the stage builder, the fixed items at both ends of the track, and last the crowd, lamps and
 * effects. The truck comes early because the sky, the blob shadow, the builder and the effects
 * take its camera or its object. Career and event levels share this one path and differ only in
 * the options they pass.
 */
#include "game/scenes/level_scene.hpp"

#include <string>

#include "engine/render/camera.hpp"
#include "game/common/level_kind.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/career_truck.hpp"
#include "game/level/level_rig.hpp"
#include "game/level/stage_setup.hpp"
#include "game/scenes/level_dressing.hpp"
#include "game/scenes/level_effects.hpp"
#include "game/scenes/level_items.hpp"
#include "game/scenes/level_ramps.hpp"
#include "game/scenes/level_rows.hpp"
#include "game/scenes/truck_colors.hpp"
#include "game/truck/car_new.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;
namespace ls = level_scene;

// The career truck (its body, tyres and rules) with the level rig: camera, level controller,
// display, results and pedals. The pedals are the driving display the controller puts away at the
// finish. The garage's paint and wheels go on it from an object of their own.
CareerTruck place_truck(engine::Engine& e, const LevelSceneOptions& o) {
  PlayerTruckOptions options;
  options.position = {o.truck_x, 1.4f, ls::kTruckZ};
  options.level_camera = o.camera;
  CareerTruck career = o.event_truck ? build_event_truck(e, options, false) : build_career_truck(e, options);
  if (career.rules) add_truck_colors_manager(e, *career.rules);
  // A button that is unset is skipped, so no null enters the list. The inner `o` is the button's
  // object and hides the options.
  if (CarDeck* deck = career.rig.deck)
    if (TorkMobileButtons* b = career.rig.buttons)
      for (const auto* button : {&b->gasButton, &b->brakeButton, &b->leftButton, &b->rightButton, &b->handbrakeButton})
        if (engine::GameObject* o = button->get()) deck->DashToDisable.push_back(o);
  return career;
}

// Without a parent these places are world coordinates; `x` is the truck's start, so the line of
// items lies straight ahead of it.
void add_run_up(engine::Engine& e, float x) {
  for (float z : {38.0f, 42.0f, 46.0f, 50.0f}) make_item(e, nullptr, RampItem::Kind::Coin, {x, 2.2f, z});
  make_item(e, nullptr, RampItem::Kind::Boost, {x, 1.2f, 75});
  for (float z : {100.0f, 104.0f}) make_item(e, nullptr, RampItem::Kind::Coin, {x, 2.2f, z});
}

void add_finish_stretch(engine::Engine& e, bool race) {
  if (race) {  // two lanes: no kicker and hazard, whose 8 m reach only the middle
    make_finish_line(e, ls::kFinishZ, "Finish", true);
    make_finish_line(e, ls::kFinish2Z, "Finish2", false);
    return;
  }
  // Written out by hand, this group has no ramp onto a car row, and its kicker keeps `back` at 0,
  // a sheer drop behind the lip. At 13 m/s the arc lasts about 1.19 s and comes down some 14.9 m
  // past the lip, so the three coins hang near z 13.7, 17.5 and 21.2 from the group's origin.
  RampGroupSpec kick;
  kick.pieces = {{RampPiece::Kind::Kicker, 0, 10, 2.8f}};
  kick.items = arc_coins(kick.pieces[0], 3);
  engine::GameObject* g = build_ramp_group(e, kick);
  // Ramp and coins are children of the root, so moving it after the build carries them all along.
  g->transform().set_position({0, 0, ls::kKickerZ});
  make_hazard(e, ls::kHazardZ, ls::kHazardLength);
  make_finish_line(e, ls::kFinishZ, "Finish", true);
  make_finish_line(e, ls::kFinish2Z, "Finish2", false);
}

}  // namespace

LevelScene build_level_scene(engine::Engine& e, const LevelSceneOptions& options) {
  const LevelLook& look = options.look ? *options.look : level_look(options.state);
  LevelScene out;
  apply_look(e, look);
  add_ground(e, look);

  const CareerTruck truck = place_truck(e, options);
  out.rig = truck.rig;
  out.truck = truck.truck;
  out.camera = truck.rig.camera;
  if (out.camera) {
    out.camera->tag = "MainCamera";
    if (auto* cam = out.camera->get_component<engine::Camera>()) cam->field_of_view = 50;
  }
  add_sky(e, out.camera, look);
  add_blob_shadow(e, out.truck, {3.6f, 5.6f});

  auto* builder = e.create_object("StageSetup")->add_component<StageSetup>();
  fill_ramp_arrays(*builder);
  // Both rows are given as functions, so no car is made here; each call makes a new root that
  // fills itself.
  builder->CarsNewDeform = [](engine::Engine& eng) { return build_car_row(eng, true); };
  builder->CarsOldDeform = [](engine::Engine& eng) { return build_car_row(eng, false); };
  builder->autoChoseQualityOnStart = true;
  builder->IsRace = options.IsRace;
  builder->Player = out.truck;
  out.builder = builder;

  add_run_up(e, options.truck_x);
  add_finish_stretch(e, options.IsRace);
  // The crowd's camera flashes, fired by the truck's rule script as it passes.
  for (engine::GameObject* flash : add_crowd(e, 20, 980))
    if (truck.rules) truck.rules->Flash.emplace_back(flash);
  // Null by day, which leaves the effects' lamp list empty.
  LampSwitch* lamps = look.night ? add_lamps(e, -20, 980) : nullptr;

  // The effects by the state's row and the device's look.
  LevelDressingParts parts;
  // A look passed in the options replaces the colours and the night flag, but the effects still go
  // by the state.
  parts.state = options.state;
  parts.camera = out.camera;
  parts.truck = out.truck;
  parts.sun = scene_sun(e);
  if (lamps)
    for (const auto& l : lamps->lamps)
      if (l) parts.lamps.push_back(&l->game_object());
  // Stands are found by name among the untagged objects, so one that is renamed or given a tag
  // drops out of the effects.
  for (engine::GameObject* g : e.find_all_with_tag("Untagged"))
    if (g->name == "Stand") parts.stands.push_back(g);
  parts.sky_top = look.sky_top;
  parts.sky_horizon = look.sky_horizon;
  // The tint scales a fixed brown, whatever the ground kind: state 5's tint (1, 0.85, 0.75) gives
  // about (0.45, 0.34, 0.25).
  parts.ground = engine::Color(0.45f * look.ground_tint.r, 0.4f * look.ground_tint.g, 0.33f * look.ground_tint.b, 1);
  add_level_dressing(e, parts);
  return out;
}

// The state comes from the scene's name, so the scene must be named before this runs. A state
// outside 1 to 9 gets the look of state 1.
void build_career_level(engine::Engine& e) {
  LevelSceneOptions options;
  options.state = classify_level(e.scene_name()).state;
  build_level_scene(e, options);
}

void build_event_level(engine::Engine& e) {
  LevelSceneOptions options;
  options.state = classify_level(e.scene_name()).state;
  options.event_truck = true;
  options.camera = LevelCamera::Event;
  build_level_scene(e, options);
}

}  // namespace game::scenes
