#include "game/truck/pedals.hpp"

#include "game/truck/cameras/tork_camera.hpp"

#include "game/common/messages.hpp"
#include "game/truck/input_rules.hpp"

namespace game {

TorkDeckController::TorkDeckController() { on("OnPress", &TorkDeckController::OnPress); }

void TorkDeckController::update() {
  input = drive::pedal_step(input, pressing, sensitivity, engine::Time::delta_time());
}

void TorkDeckController::OnPress(bool isPressed) { Hold(isPressed, key_); }

void TorkDeckController::KeyHold(bool held) { Hold(finger_, held); }

void TorkDeckController::Hold(bool finger, bool key) {
  finger_ = finger;
  key_ = key;
  if (!finger_ && !key_) {
    pressing = false;
    MessageSent = false;
    return;
  }
  pressing = true;
  if (MessageSent) return;
  if (IsGas) {
    engine::send(Camera.get(), msg::Forward);
    if (!RemovedBoost) {
      RemovedBoost = true;
      engine::send(Cardeck.get(), msg::RemoveBoostPurchase);
    }
  } else if (IsBrake) {
    engine::send(Camera.get(), msg::Backward);
  }
  MessageSent = true;
}

TorkUIController::TorkUIController() { on("OnPress", &TorkUIController::OnPress); }

void TorkUIController::update() { input = drive::pedal_step(input, pressing, sensitivity, engine::Time::delta_time()); }

// At creation, before any start: the level controller's start hides the driving display of a
// race until its countdown, and a holder starting after it would show the brake again.
void TorkMobileButtons::awake() {
  if (engine::GameObject* brake = brakeButton.get()) {
    brake->set_active(true);
    brake->transform().set_local_position({-291, -320, 0});
  }
}

// The scene's active race camera steps through its modes; without one the button does nothing.
void TorkMobileButtons::ChangeCamera() {
  if (Tork_Camera* cam = engine().find_object_of_type<Tork_Camera>()) cam->ChangeCamera();
}

}  // namespace game
