// The drive controller's cost per physics step next to the physics step itself, on the player's
// truck driving with full gas on a flat ground (and, for the physics figure of the physics
// module's own benchmark, the same with 300 parked car boxes at rest around the track).
//
//   DriveController/PhysicsStep    the controller's physics-step work alone (engine, brakes,
//                                  differential, launch torque, upright correction)
//   DriveController/Frame          its frame work (keys, gearbox, wheel models)
//   Physics/TruckOnGround          one physics step of the world the truck drives in
//   Physics/TruckAnd300Cars        the same world with 300 car boxes at rest
//   Both/TruckOnGround             controller step + physics step, as the loop runs them
//   DriveController/FrameAllOn     the frame work in a side-view race with everything on: touch
//                                  pedals, the dashboard with its needles and the judged start,
//                                  a running boost and its push, the wheel-up rays, the gas
//                                  indicator, the truck's own sounds and exhaust
//   DriveController/PhysicsStepAllOn  the physics-step work there: anti-roll, jump judging, smoke
//   DriveController/HardContact    one 8 m/s contact with a layer-0 wall: the dead stop, the crash
//                                  sound, the sparks and the dent of the truck's own body
// Each prints its time per call in microseconds; compare the first with the physics ones. The
// stepping benchmarks run a fixed 2000 steps (40 s of driving, inside the ground) per repetition.
#include <benchmark/benchmark.h>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/builder.hpp"
#include "game/assets/objects.hpp"
#include "game/common/layers.hpp"
#include "game/truck/dashboard.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace {

struct World {
  engine::PhysicsWorld physics;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  engine::AudioSystem mixer{&eng, {engine::AudioBackend::Silent}};
  game::TorkCarControllerV2* drive = nullptr;
  game::TorkDeckController* gas = nullptr;

  // `all_on`: a side-view race ("RacingScene01") on the touch pedals with the dashboard, the gas
  // indicator and a source for the truck's sounds; else the keys in a plain scene.
  explicit World(int parked_cars, bool all_on = false) {
    engine::log::set_sink({});
    game::layer::set_layer_names();
    engine::prefs_use_memory();
    engine::random::seed(3);
    eng.add_system(&physics);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    const char* scene = all_on ? "RacingScene01" : "DriveBench";
    registry.add(scene, 1, [this, parked_cars, all_on](engine::Engine& e) {
      for (int i = 0; i < 12; ++i) {  // 100 m tiles: wheel rays are off far out on one long box
        engine::GameObject* ground = e.create_object("Ground");
        ground->layer = game::layer::Ground;
        ground->transform().set_position({0, -0.5f, -50.0f + 100.0f * static_cast<float>(i)});
        ground->add_component<engine::BoxCollider>()->set_size({100, 1, 100});
      }
      for (int i = 0; i < parked_cars; ++i) {
        engine::GameObject* car = e.create_object("Car");
        car->transform().set_position(
            {(i % 2 ? 12.0f : -12.0f) + (i % 6) * 0.1f, 0.8f, 4.0f * static_cast<float>(i / 2)});
        car->add_component<engine::Rigidbody>()->set_mass(1000);
        car->add_component<engine::BoxCollider>()->set_size({1.8f, 1.4f, 4.0f});
      }
      game::PlayerTruckOptions o;
      o.position = {0, 1.2f, 0};
      if (all_on) {
        auto* buttons = e.create_object("TorkMobileButtons")->add_component<game::TorkMobileButtons>();
        for (auto* slot : {&buttons->gasButton, &buttons->brakeButton, &buttons->leftButton, &buttons->rightButton,
                           &buttons->handbrakeButton, &buttons->boostButton}) {
          engine::GameObject* b = e.create_object("Button");
          b->add_component<game::TorkDeckController>();
          *slot = b;
        }
        gas = buttons->gasButton->get_component<game::TorkDeckController>();
        o.mobileController = true;
        o.pedals = game::TorkCarControllerV2::MobileGUIType::DeckController;
      }
      engine::GameObject* truck = game::build_player_truck(e, o);
      drive = truck->get_component<game::TorkCarControllerV2>();
      if (all_on) {
        // A body to dent: the first truck's mesh, on a child as the scenes dress it.
        engine::GameObject* shell = e.create_object("Body");
        shell->transform().set_parent(&truck->transform(), false);
        shell->add_component<engine::MeshFilter>()->set_shared_mesh(game::assets::shared_truck_body(0));
        truck->add_component<engine::AudioSource>()->play_on_awake = false;
        const engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
        game::build_dashboard(e, ui.parent());
        game::attach_gas_indicator(*drive, game::build_gas_indicator(e, ui.parent()));
        drive->dashBoard = true;
        drive->_dashboardType = game::TorkCarControllerV2::DashboardType::DeckDashboard;
      }
    });
    eng.load_scene(scene);
    // Settle, start the engine and get rolling with the gas held.
    eng.run_for(3.0, 1.0f / 60.0f);
    if (gas)
      gas->OnPress(true);
    else
      input.play(engine::InputScript().key_down(0, engine::KeyCode::UpArrow));
    eng.run_for(2.0, 1.0f / 60.0f);
    if (all_on) drive->BoostOn();  // the clock stands still in the loops below: the boost runs on
  }
  ~World() { engine::log::reset_sink(); }
};

void DriveControllerPhysicsStep(benchmark::State& state) {
  World w(0);
  for (auto _ : state) w.drive->fixed_update();
  state.counters["speed"] = w.drive->speed;
}
BENCHMARK(DriveControllerPhysicsStep)->Name("DriveController/PhysicsStep")->Unit(benchmark::kMicrosecond);

void DriveControllerFrame(benchmark::State& state) {
  World w(0);
  for (auto _ : state) w.drive->update();
}
BENCHMARK(DriveControllerFrame)->Name("DriveController/Frame")->Unit(benchmark::kMicrosecond);

void PhysicsTruckOnGround(benchmark::State& state) {
  World w(0);
  for (auto _ : state) w.physics.physics_step(0.02f);
}
BENCHMARK(PhysicsTruckOnGround)
    ->Name("Physics/TruckOnGround")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5);

void PhysicsTruckAnd300Cars(benchmark::State& state) {
  World w(300);
  for (auto _ : state) w.physics.physics_step(0.02f);
}
BENCHMARK(PhysicsTruckAnd300Cars)
    ->Name("Physics/TruckAnd300Cars")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5);

void BothTruckOnGround(benchmark::State& state) {
  World w(0);
  for (auto _ : state) {
    w.drive->fixed_update();
    w.physics.physics_step(0.02f);
  }
}
BENCHMARK(BothTruckOnGround)
    ->Name("Both/TruckOnGround")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5);

// The boost pushes every frame and the clock stands still, so the velocity is put back each time.
void DriveControllerFrameAllOn(benchmark::State& state) {
  World w(0, true);
  engine::Rigidbody* body = w.drive->rigid.get();
  const engine::Vec3 v = body->velocity();
  for (auto _ : state) {
    w.drive->update();
    body->set_velocity(v);
  }
  state.counters["speed"] = w.drive->speed;
}
BENCHMARK(DriveControllerFrameAllOn)->Name("DriveController/FrameAllOn")->Unit(benchmark::kMicrosecond);

void DriveControllerPhysicsStepAllOn(benchmark::State& state) {
  World w(0, true);
  for (auto _ : state) w.drive->fixed_update();
}
BENCHMARK(DriveControllerPhysicsStepAllOn)->Name("DriveController/PhysicsStepAllOn")->Unit(benchmark::kMicrosecond);

// A wall of layer 0 met head-on at 8 m/s: above the 5 m/s it takes to sound and dent.
void DriveControllerHardContact(benchmark::State& state) {
  World w(0, true);
  engine::GameObject* wall = w.eng.create_object("Wall");
  wall->transform().set_position({0, 1.5f, 60});
  auto* wall_box = wall->add_component<engine::BoxCollider>();
  wall_box->set_size({10, 3, 1});
  engine::Transform& t = w.drive->transform();
  engine::Collision c;
  c.collider = wall_box;
  c.game_object = wall;
  c.transform = &wall->transform();
  c.layer = 0;
  c.relative_velocity = {0, 0, -8};
  engine::ContactPoint p;
  p.point = t.transform_point({0.3f, 1.2f, 2.4f});  // the front of the body
  p.normal = {0, 0, -1};
  p.this_collider = w.drive->game_object().get_component<engine::BoxCollider>();
  p.other_collider = wall_box;
  c.contacts.push_back(p);
  for (auto _ : state) w.drive->on_collision_enter(c);
}
// Each contact makes its crash sound's object and the clock never runs to destroy it: a fixed count.
BENCHMARK(DriveControllerHardContact)
    ->Name("DriveController/HardContact")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
