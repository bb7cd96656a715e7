/*
 * Sets up two objects: one logs a rising count from an endless coroutine that waits a second
 * between lines, the other spins until its delayed destruction.
 */
#include "game/scenes/detail/core_test_scene.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace game::scenes {
namespace {

class Ticker final : public engine::Behaviour {
 public:
  void start() override { start_routine("Tick", Tick()); }

 private:
  engine::Routine Tick() {
    for (int second = 1;; ++second) {
      co_await engine::wait_seconds(1.0f);
      engine::log::debug("tick " + std::to_string(second));
    }
  }
};

class Spinner final : public engine::Behaviour {
 public:
  // Frame time makes this 90 degrees a second, about half a turn before the two-second destroy.
  void update() override { transform().rotate(engine::Vec3(0, 90.0f * engine::Time::delta_time(), 0)); }
};

}  // namespace

void build_core_test(engine::Engine& engine) {
  engine.create_object("Ticker")->add_component<Ticker>();
  engine::GameObject* spinner = engine.create_object("Spinner");
  spinner->add_component<Spinner>();
  engine.destroy(spinner, 2.0f);
}

}  // namespace game::scenes
