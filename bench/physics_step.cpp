// Physics steps per second at the fixed 0.02 s for two scenes, through our layer (the
// PhysicsWorld step: transform sync, wheel colliders, Bullet, write-back, contact events) and
// through bare Bullet stepping the same bodies, interleaved in the same run:
//   at_rest   a truck on four wheels on flat ground, 300 parked car boxes asleep;
//   tumbling  the same with 50 of the boxes thrown up and spun once a second.
// The truck is kept awake, as the player's truck always is. The bare truck's wheels are four
// plain ray casts pushing the chassis up. The machine's speed
// drifts, even within a run, so the two are timed in alternating game seconds and compared by
// medians; the summary after the table gives the figures with the goals (at least 200 times
// real time at rest; our layer within 1.3 times the bare cost in both scenes).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kCars = 300;
constexpr int kTumblers = 50;
constexpr int kKickEvery = 50;  // steps: once a game second
const engine::Vec3 kCarSize{1.8f, 1.4f, 4.0f};
const engine::Vec3 kTruckSize{2.0f, 0.6f, 4.0f};

engine::Vec3 car_position(int i) {
  return {static_cast<float>(i % 20) * 3.0f, kCarSize.y * 0.5f, 20.0f + static_cast<float>(i / 20) * 6.0f};
}
const engine::Vec3 kKick{0, 5, 0}, kSpin{2, 1, 3};

// ---------------------------------------------------------------- our layer

struct OurScene {
  engine::Engine engine;
  engine::PhysicsWorld world;
  std::vector<engine::Rigidbody*> cars;
  engine::Rigidbody* truck = nullptr;
  int steps = 0;

  OurScene() {
    engine.add_system(&world);
    engine.build([&] {
      engine::GameObject* ground = engine.create_object("Ground");
      ground->transform().set_position({0, -0.5f, 0});
      ground->add_component<engine::BoxCollider>()->set_size({400, 1, 400});
      for (int i = 0; i < kCars; ++i) {
        engine::GameObject* car = engine.create_object("Car");
        car->transform().set_position(car_position(i));
        car->add_component<engine::BoxCollider>()->set_size(kCarSize);
        auto* rb = car->add_component<engine::Rigidbody>();
        rb->set_mass(1000);
        cars.push_back(rb);
      }
      engine::GameObject* truck = engine.create_object("Truck");
      truck->transform().set_position({-20, 0.95f, 0});
      truck->add_component<engine::BoxCollider>()->set_size(kTruckSize);
      this->truck = truck->add_component<engine::Rigidbody>();
      this->truck->set_mass(1500);
      for (int i = 0; i < 4; ++i) {
        engine::GameObject* w = engine.create_object("Wheel");
        w->transform().set_parent(&truck->transform(), false);
        w->transform().set_local_position({i % 2 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f});
        w->add_component<engine::WheelCollider>();
      }
    });
  }
  void step(bool tumbling) {
    if (tumbling && steps % kKickEvery == 0) kick();
    truck->wake_up();
    world.physics_step(kStep);
    ++steps;
  }
  void kick() {
    for (int i = 0; i < kTumblers; ++i) {
      cars[i]->set_velocity(kKick);
      cars[i]->set_angular_velocity(kSpin);
    }
  }
};

// ---------------------------------------------------------------- bare Bullet

struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape ground_shape{btVector3(200, 0.5f, 200)};
  btBoxShape car_shape{btVector3(kCarSize.x * 0.5f, kCarSize.y * 0.5f, kCarSize.z * 0.5f)};
  btBoxShape truck_shape{btVector3(kTruckSize.x * 0.5f, kTruckSize.y * 0.5f, kTruckSize.z * 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> cars;
  btRigidBody* truck = nullptr;
  int steps = 0;

  btRigidBody* add(btCollisionShape& shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BareScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    add(ground_shape, 0, btVector3(0, -0.5f, 0));
    for (int i = 0; i < kCars; ++i) {
      const engine::Vec3 p = car_position(i);
      cars.push_back(add(car_shape, 1000, btVector3(p.x, p.y, p.z)));
    }
    truck = add(truck_shape, 1500, btVector3(-20, 0.95f, 0));
  }

  // Four rays down from the chassis corners, each pushing it up with a damped spring.
  void wheels() {
    const btTransform& t = truck->getWorldTransform();
    for (int i = 0; i < 4; ++i) {
      const btVector3 top = t * btVector3(i % 2 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f);
      const btVector3 down = t.getBasis() * btVector3(0, -0.8f, 0);
      struct NotMe : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* me;
        NotMe(const btVector3& a, const btVector3& b, const btCollisionObject* m)
            : ClosestRayResultCallback(a, b), me(m) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
          return p->m_clientObject != me && ClosestRayResultCallback::needsCollision(p);
        }
      } ray(top, top + down, truck);
      world.rayTest(top, top + down, ray);
      if (!ray.hasHit()) continue;
      const btVector3 rel = top - t.getOrigin();
      const float x = 0.3f - (ray.m_closestHitFraction * 0.8f - 0.5f);
      const float v = -truck->getVelocityInLocalPoint(rel).dot(ray.m_hitNormalWorld);
      const float force = 375.0f * 9.81f + 35000.0f * (x - 0.15f) + 4500.0f * v;
      if (force > 0) truck->applyImpulse(ray.m_hitNormalWorld * (force * kStep), rel);
    }
  }
  void step(bool tumbling) {
    if (tumbling && steps % kKickEvery == 0) {
      for (int i = 0; i < kTumblers; ++i) {
        cars[i]->setLinearVelocity(btVector3(kKick.x, kKick.y, kKick.z));
        cars[i]->setAngularVelocity(btVector3(kSpin.x, kSpin.y, kSpin.z));
        cars[i]->activate(true);
      }
    }
    truck->activate(true);
    wheels();
    world.stepSimulation(kStep, 0, kStep);
    ++steps;
  }
};

// Three seconds of settling: the parked cars fall asleep; the tumbling scene then runs a few
// kicks so that what is measured is its steady state.
template <class Scene>
void settle(Scene& s, bool tumbling) {
  for (int i = 0; i < 200; ++i) s.step(false);
  if (tumbling)
    for (int i = 0; i < 3 * kKickEvery; ++i) s.step(true);
}

template <class Scene>
double time_block(Scene& s, bool tumbling) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kKickEvery; ++i) s.step(tumbling);
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / kKickEvery;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Figures {
  double ours_us = 0, bare_us = 0;
};
std::map<std::string, Figures> g_figures;

// One iteration is a game second (50 steps) of our layer, then the same second of bare Bullet:
// paired blocks, so a change in the machine's speed hits both sides alike.
void run_pair(benchmark::State& state, const char* name, bool tumbling) {
  engine::log::set_echo_debug(false);
  OurScene ours;
  BareScene bare;
  settle(ours, tumbling);
  settle(bare, tumbling);
  std::vector<double> o, b;
  for (auto _ : state) {
    o.push_back(time_block(ours, tumbling));
    b.push_back(time_block(bare, tumbling));
  }
  const double om = median(o), bm = median(b);
  state.counters["ours_us"] = om;
  state.counters["bare_us"] = bm;
  state.counters["ours_steps_s"] = 1e6 / om;
  state.counters["bare_steps_s"] = 1e6 / bm;
  state.counters["x_real_time"] = 1e6 / om / 50.0;
  state.counters["ours_per_bare"] = om / bm;
  g_figures[name] = {om, bm};
}

void BM_AtRest(benchmark::State& s) { run_pair(s, "at_rest", false); }
void BM_Tumbling(benchmark::State& s) { run_pair(s, "tumbling", true); }

BENCHMARK(BM_AtRest)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tumbling)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "\nper step, medians of 100 paired one-second blocks, one core, fixed step 0.02 s (50 steps per game second)\n");
  for (const char* scene : {"at_rest", "tumbling"}) {
    if (!g_figures.count(scene)) continue;
    const Figures& f = g_figures[scene];
    std::printf(
        "%-9s ours %6.1f us = %6.0f steps/s = %4.0f x real time | bare Bullet %6.1f us = %6.0f steps/s | "
        "ours/bare %.2f (goal <= 1.30)%s\n",
        scene, f.ours_us, 1e6 / f.ours_us, 1e6 / f.ours_us / 50.0, f.bare_us, 1e6 / f.bare_us, f.ours_us / f.bare_us,
        std::string(scene) == "at_rest" ? ", real-time goal >= 200 x" : "");
  }
  benchmark::Shutdown();
  return 0;
}
