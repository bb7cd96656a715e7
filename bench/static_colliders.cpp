// What unmoved static colliders cost a physics step: a truck on four wheels driving over flat
// ground among 0, 2000 or 8000 static boxes (a level's dressing, grouped under a few parents), 20
// spinning static triggers (a level's coins) written every step, the rest never written.
// Microseconds per PhysicsWorld step at the fixed 0.02 s. Goal: the three cost the same; only
// the broadphase's trees, which rays and pairs walk, grow with the statics.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSpinners = 20;

struct Scene {
  engine::Engine engine;
  engine::PhysicsWorld world;
  engine::Rigidbody* truck = nullptr;
  std::vector<engine::Transform*> spinners;

  explicit Scene(int statics) {
    engine.add_system(&world);
    engine.build([&] {
      engine::GameObject* ground = engine.create_object("Ground");
      ground->transform().set_position({0, -0.5f, 0});
      ground->add_component<engine::BoxCollider>()->set_size({2000, 1, 2000});
      // The dressing in rows beside the truck's lane, under a few parents as a level groups it.
      engine::GameObject* group = nullptr;
      for (int i = 0; i < statics; ++i) {
        if (i % 200 == 0) group = engine.create_object("Dressing");
        engine::GameObject* g = engine.create_object("Prop");
        g->transform().set_parent(&group->transform(), false);
        const float side = i % 2 ? 1.0f : -1.0f;
        g->transform().set_local_position(
            {side * (8.0f + static_cast<float>(i % 40) * 3.0f), 0.5f, -900.0f + static_cast<float>(i / 40) * 9.0f});
        g->add_component<engine::BoxCollider>()->set_size({1, 1, 1});
      }
      for (int i = 0; i < kSpinners; ++i) {
        engine::GameObject* coin = engine.create_object("Coin");
        coin->transform().set_position({0, 1.5f, 20.0f + 10.0f * static_cast<float>(i)});
        auto* c = coin->add_component<engine::SphereCollider>();
        c->set_radius(0.5f);
        c->set_is_trigger(true);
        spinners.push_back(&coin->transform());
      }
      engine::GameObject* t = engine.create_object("Truck");
      t->transform().set_position({0, 0.95f, 0});
      t->add_component<engine::BoxCollider>()->set_size({2.0f, 0.6f, 4.0f});
      truck = t->add_component<engine::Rigidbody>();
      truck->set_mass(1500);
      for (int i = 0; i < 4; ++i) {
        engine::GameObject* w = engine.create_object("Wheel");
        w->transform().set_parent(&t->transform(), false);
        w->transform().set_local_position({i % 2 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f});
        auto* wc = w->add_component<engine::WheelCollider>();
        wc->motor_torque = 400;
      }
    });
  }
  void step() {
    for (engine::Transform* s : spinners) s->rotate({0, 3, 0});
    world.physics_step(kStep);
  }
};

void BM_StepAmongStatics(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) scene.step();  // settled on its wheels, every tree built
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) scene.step();  // one game second
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 50);
  }
}
BENCHMARK(BM_StepAmongStatics)->Arg(0)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
