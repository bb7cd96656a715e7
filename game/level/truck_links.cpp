// CarDeck's and the level rig's links into the truck's own components and the physics world: the
// race hold of the engines, the loose parts thrown at a wreck, and the drive controller's links.
#include "game/level/detail/truck_links.hpp"

#include "engine/physics/physics.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

void link_truck(engine::GameObject& truck, engine::GameObject& camera, CarDeck& deck) {
  if (auto* car = truck.get_component<TorkCarControllerV2>()) {
    car->MyCamera = &camera;
    deck.CarController = car;
  }
}

void CarDeck::hold_engines_for_race() {
  if (Tork_CarControllerV3* ai = AICarController.get()) {
    ai->runEngineAtAwake = false;
    ai->engineRunning = false;
    ai->canControl = false;
    ai->CanMove = false;
  }
  if (TorkCarControllerV2* car = CarController.get()) {
    car->runEngineAtAwake = false;
    car->engineRunning = false;
    car->canControl = false;
  }
}

void CarDeck::silence_crush_sound() {
  if (TorkCarControllerV2* car = CarController.get())
    if (engine::AudioSource* metal = car->MetalBendingSource.get()) metal->set_enabled(false);
}

void CarDeck::throw_stuff_to_fly() {
  for (const auto& wheel : WheelCollidersToDisable)
    if (engine::WheelCollider* w = wheel.get()) w->set_enabled(false);
  for (const Object& o : StuffToFly) {
    engine::GameObject* part = o.get();
    if (!part) continue;
    part->transform().detach_children();
    auto* body = part->add_component<engine::Rigidbody>();
    part->add_component<engine::BoxCollider>();
    body->set_mass(15);
  }
}

}  // namespace game
