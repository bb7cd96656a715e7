// A headless engine with a physics world, and builders for the small scenes the tests use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"

namespace physics_test {

using engine::Vec3;

// Sets up an engine with physics, fills it with boxes or a truck, and logs the callbacks that
// objects receive. The box builders are called inside the engine's build, while make_truck opens
// one itself; a test then advances time with run or steps and reads transforms or a Recorder's
// log. The pointers handed back belong to the engine, so they are good only while the Rig and the
// object live.
struct Rig {
  engine::Engine e;
  engine::PhysicsWorld w;
  Rig() {
    e.add_system(&w);
    e.time().fixed_delta_time = 0.02f;
  }
  // Physics steps at the fixed 0.02 s: one frame per step.
  void run(double seconds) { e.run_for(seconds, 0.02f); }
  void steps(int n) { e.run_frames(n, 0.02f); }
};

// Without a Rigidbody the collider is static. Position is the centre and size the full edge
// lengths: 1 m high at y = -0.5 puts the top at 0.
inline engine::GameObject* static_box(engine::Engine& e, const Vec3& pos, const Vec3& size,
                                      const std::string& name = "Ground") {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_position(pos);
  g->add_component<engine::BoxCollider>()->set_size(size);
  return g;
}

inline engine::GameObject* dynamic_box(engine::Engine& e, const Vec3& pos, const Vec3& size, float mass,
                                       const std::string& name = "Box") {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_position(pos);
  g->add_component<engine::BoxCollider>()->set_size(size);
  g->add_component<engine::Rigidbody>()->set_mass(mass);
  return g;
}

// A truck-like body: a box chassis on four wheel colliders at its corners, the wheels' top
// points `hang` below the chassis centre.
struct TruckSpec {
  float mass = 1500;
  Vec3 chassis{2.0f, 0.6f, 4.0f};
  // The wheel mounts lie inside the chassis outline, 0.9 of a half width of 1.0 and 1.4 of a half
  // length of 2.0, and level with its underside, 0.3 below the centre.
  float half_track = 0.9f, half_base = 1.4f, hang = 0.3f;
  engine::WheelSettings wheel;
};

struct Truck {
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  std::vector<engine::WheelCollider*> wheels;  // front left, front right, rear left, rear right
};

inline Truck make_truck(engine::Engine& e, const Vec3& pos, const TruckSpec& spec = {},
                        const engine::Quat& rot = engine::Quat(1, 0, 0, 0)) {
  Truck t;
  e.build([&] {
    t.root = e.create_object("Truck");
    t.root->transform().set_position(pos);
    t.root->transform().set_rotation(rot);
    t.body = t.root->add_component<engine::Rigidbody>();
    t.body->set_mass(spec.mass);
    t.root->add_component<engine::BoxCollider>()->set_size(spec.chassis);
    // Relative to the root, so its position and rotation carry the wheels along. The order must
    // match the names below and Truck::wheels.
    const Vec3 corners[4] = {{-spec.half_track, -spec.hang, spec.half_base},
                             {spec.half_track, -spec.hang, spec.half_base},
                             {-spec.half_track, -spec.hang, -spec.half_base},
                             {spec.half_track, -spec.hang, -spec.half_base}};
    const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* w = e.create_object(names[i]);
      w->transform().set_parent(&t.root->transform(), false);
      w->transform().set_local_position(corners[i]);
      auto* wc = w->add_component<engine::WheelCollider>();
      wc->settings = spec.wheel;
      t.wheels.push_back(wc);
    }
  });
  return t;
}

// Records every contact and trigger callback it receives.
class Recorder : public engine::Behaviour {
 public:
  // Names are copied, so an entry stays readable after the object it tells of is destroyed.
  struct Entry {
    std::string what;
    std::string other;
    std::string other_collider;
    engine::Vec3 relative_velocity{0};
    engine::Vec3 normal{0};
    std::size_t points = 0;
  };
  std::vector<Entry> log;

  // The kind must match exactly, so "enter" does not count "trigger_enter". An empty other matches
  // any name.
  std::size_t count(const std::string& what, const std::string& other = "") const {
    std::size_t n = 0;
    for (const Entry& e : log)
      if (e.what == what && (other.empty() || e.other == other)) ++n;
    return n;
  }
  void on_collision_enter(const engine::Collision& c) override { add("enter", c); }
  void on_collision_stay(const engine::Collision& c) override { add("stay", c); }
  void on_collision_exit(const engine::Collision& c) override { add("exit", c); }
  void on_trigger_enter(engine::Collider& o) override {
    // A trigger callback brings just a collider, so both names are that collider's object;
    // velocity, normal and points stay zero.
    log.push_back({"trigger_enter", o.game_object().name, o.game_object().name});
  }
  void on_trigger_exit(engine::Collider& o) override {
    log.push_back({"trigger_exit", o.game_object().name, o.game_object().name});
  }

 private:
  void add(const char* what, const engine::Collision& c) {
    // front() may be read only when there are contacts; a report without any gets a zero normal
    // and zero points.
    log.push_back({what, c.game_object ? c.game_object->name : "?", c.collider ? c.collider->game_object().name : "?",
                   c.relative_velocity, c.contacts.empty() ? engine::Vec3(0) : c.contacts.front().normal,
                   c.contacts.size()});
  }
};

}  // namespace physics_test
