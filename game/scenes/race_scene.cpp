// The side-view races ("RacingScene01" .. "03", "RacingScene4" .. "9") and the racing events
// ("RacingEvent01" .. "09"): the career level's track with `IsRace` (ramp groups alone, farther
// apart, copied into both lanes), the event truck in the lane x 4.5 and the opponent at -4, the
// countdown, the dashboard and gas indicator, the race camera opening on the cinematic rig, and
// the event follow camera (`SpringFollowCameraEvent`, leading further at speed) with its motion
// blur switched on at the first touch.
#include "game/scenes/detail/race_scene.hpp"

#include "engine/render/camera.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/level_kind.hpp"
#include "game/effects/motion_blur.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/career_truck.hpp"
#include "game/level/stage_setup.hpp"
#include "game/scenes/level_scene.hpp"
#include "game/scenes/race_parts.hpp"
#include "game/truck/dashboard.hpp"
#include "game/truck/event_rules.hpp"
#include "game/truck/opponent_rules.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {

void build_race_level(engine::Engine& e) {
  LevelSceneOptions options;
  options.state = classify_level(e.scene_name()).state;
  build_side_view_race(e, options);
}

LevelScene build_side_view_race(engine::Engine& e, LevelSceneOptions options) {
  options.IsRace = true;
  options.truck_x = event::kRaceLaneX;
  options.event_truck = true;
  options.camera = LevelCamera::Event;
  const LevelScene scene = build_level_scene(e, options);
  CarDeck* deck = scene.truck ? scene.truck->get_component<CarDeck>() : nullptr;
  if (!deck) return scene;

  // Both lanes jump: every ramp group the builder places gets a copy in the opponent's lane.
  if (StageSetup* builder = scene.builder) {
    builder->Instancer = [&e](const engine::Template& t, const engine::Vec3& at) {
      engine::GameObject* mine = e.instantiate(t, at + engine::Vec3(event::kRaceLaneX, 0, 0), engine::Quat(1, 0, 0, 0));
      e.instantiate(t, at + engine::Vec3(opponent::kLaneX, 0, 0), engine::Quat(1, 0, 0, 0));
      return mine;
    };
  }

  add_opponent(e, *deck, {opponent::kLaneX, 1.4f, level_scene::kTruckZ}, 0);

  deck->RaceCamera = add_race_camera(e, "RaceCamera", scene.truck, {}, true);
  if (engine::GameObject* follow = scene.camera) {
    if (auto* opening = deck->RaceCamera->game_object().get_component_in_children<engine::Camera>())
      move_shader_warm_up(e, *follow, opening->game_object());
    deck->MyWheelCam = follow;
    auto* blur = follow->add_component<MotionBlur>();
    blur->set_enabled(false);
    deck->CurBlurEffect = blur;
    follow->set_active(false);  // the race camera shows the start
  }
  if (engine::Transform* widgets = scene.rig.widgets) {
    deck->RaceStartCounter = add_countdown_label(*widgets);
    const DashboardParts dash = build_dashboard(e, *widgets);
    const GasIndicatorParts gas = build_gas_indicator(e, *widgets);
    if (auto* drive = scene.truck->get_component<TorkCarControllerV2>()) {
      attach_gas_indicator(*drive, gas);
      drive->dashBoard = true;  // the dials, and the race start judged by them
      drive->_dashboardType = TorkCarControllerV2::DashboardType::DeckDashboard;
    }
    deck->DashToDisable.push_back(dash.root);
    deck->DashToDisable.push_back(gas.holder);
  }
  deck->RaceCountSound = sounds::countdown_beep();
  deck->RaceCountSound2 = sounds::countdown_go();
  return scene;
}

}  // namespace game::scenes
