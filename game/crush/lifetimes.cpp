#include "game/crush/lifetimes.hpp"

#include "engine/core/engine.hpp"

namespace game {

void BrokenWindowLifeTime::update() {
  if (!(timeCounter > glassLifeTime)) {
    timeCounter += engine::Time::delta_time();
    return;
  }
  engine().destroy(&game_object());
}

void CountLifeTime::awake() {
  // A shard without a car (or a car without the settings) keeps lifetime 0: hidden at once.
  if (engine::GameObject* c = car.get())
    if (auto* menu = c->get_component<CarDestructionMenu>()) lifetime = menu->brokenGlassLifeTime;
}

void CountLifeTime::update() {
  lifetimeCounter += engine::Time::delta_time();
  // Accumulated frame times fall a hair short of round sums (25 x 0.02 < 0.5): same margin as waits.
  if (lifetimeCounter + 1e-5f >= lifetime) game_object().set_active(false);
}

}  // namespace game
