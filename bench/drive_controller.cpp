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
// Each prints its time per call in microseconds; compare the first with the physics ones. The
// stepping benchmarks run a fixed 2000 steps (40 s of driving, inside the ground) per repetition.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/layers.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace {

struct World {
  engine::PhysicsWorld physics;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  game::TorkCarControllerV2* drive = nullptr;

  explicit World(int parked_cars) {
    engine::log::set_sink({});
    game::layer::set_layer_names();
    engine::prefs_use_memory();
    engine::random::seed(3);
    eng.add_system(&physics);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    registry.add("DriveBench", 1, [this, parked_cars](engine::Engine& e) {
      for (int i = 0; i < 12; ++i) {  // 100 m tiles: wheel rays are off far out on one long box
        engine::GameObject* ground = e.create_object("Ground");
        ground->layer = game::layer::Ground;
        ground->transform().set_position({0, -0.5f, -50.0f + 100.0f * static_cast<float>(i)});
        ground->add_component<engine::BoxCollider>()->set_size({100, 1, 100});
      }
      for (int i = 0; i < parked_cars; ++i) {
        engine::GameObject* car = e.create_object("Car");
        car->transform().set_position({(i % 2 ? 12.0f : -12.0f) + (i % 6) * 0.1f, 0.8f, 4.0f * static_cast<float>(i / 2)});
        car->add_component<engine::Rigidbody>()->set_mass(1000);
        car->add_component<engine::BoxCollider>()->set_size({1.8f, 1.4f, 4.0f});
      }
      game::PlayerTruckOptions o;
      o.position = {0, 1.2f, 0};
      drive = game::build_player_truck(e, o)->get_component<game::TorkCarControllerV2>();
    });
    eng.load_scene("DriveBench");
    // Settle, start the engine and get rolling with the gas held.
    eng.run_for(3.0, 1.0f / 60.0f);
    input.play(engine::InputScript().key_down(0, engine::KeyCode::UpArrow));
    eng.run_for(2.0, 1.0f / 60.0f);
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
BENCHMARK(PhysicsTruckOnGround)->Name("Physics/TruckOnGround")->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

void PhysicsTruckAnd300Cars(benchmark::State& state) {
  World w(300);
  for (auto _ : state) w.physics.physics_step(0.02f);
}
BENCHMARK(PhysicsTruckAnd300Cars)->Name("Physics/TruckAnd300Cars")->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

void BothTruckOnGround(benchmark::State& state) {
  World w(0);
  for (auto _ : state) {
    w.drive->fixed_update();
    w.physics.physics_step(0.02f);
  }
}
BENCHMARK(BothTruckOnGround)->Name("Both/TruckOnGround")->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
