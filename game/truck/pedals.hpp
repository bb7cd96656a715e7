// The on-screen pedals and arrows the drive controller reads when it runs on touch input:
// `TorkDeckController` on each button of the widget kit (it also tells the follow camera which way
// to look and the level controller to hide the boost purchase), `TorkUIController` for the other
// UI system, and `TorkMobileButtons`, the one holder per scene the controller finds its pedals on.
// The pedals take the widget kit's "OnPress" message of the button they sit on: a finger. A desktop
// key bound to the button holds it too (KeyHold): the pedal is down while either holds it, and a
// press sends its message when the first of them comes down.
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class TorkDeckController final : public engine::Behaviour {
 public:
  float input = 0;        // 0..1, what the drive controller reads
  float sensitivity = 3;  // change of `input` per second
  bool pressing = false;
  engine::Ref<engine::GameObject> Camera;   // scene: the follow camera ("Forward", "Backward")
  bool MessageSent = false;                 // this press has sent its message
  bool IsGas = false, IsBrake = false;      // scene: the button's role
  bool RemovedBoost = false;                // "RemoveBoostPurchase" sent by this button
  engine::Ref<engine::GameObject> Cardeck;  // scene: the level controller's object

  TorkDeckController();
  void update() override;
  // The widget kit's press event of the button: pressed or released.
  void OnPress(bool isPressed);
  // The key bound to the button held or let go.
  void KeyHold(bool held);
  bool finger_held() const { return finger_; }
  bool key_held() const { return key_; }

 private:
  void Hold(bool finger, bool key);
  bool finger_ = false, key_ = false;
};

class TorkUIController final : public engine::Behaviour {
 public:
  float input = 0;
  float sensitivity = 3;
  bool pressing = false;

  TorkUIController();
  void update() override;
  void OnPointerDown() { OnPress(true); }
  void OnPointerUp() { OnPress(false); }
  // The widget kit's press event, for a button that reports press and release as one.
  void OnPress(bool isPressed) {
    finger_ = isPressed;
    pressing = finger_ || key_;
  }
  void KeyHold(bool held) {
    key_ = held;
    pressing = finger_ || key_;
  }
  bool finger_held() const { return finger_; }

 private:
  bool finger_ = false, key_ = false;
};

class TorkMobileButtons final : public engine::Behaviour {
 public:
  // scene: the button objects the pedal components sit on; `boostButton` may be absent
  engine::Ref<engine::GameObject> gasButton, brakeButton, leftButton, rightButton, handbrakeButton, boostButton;

  void awake() override;  // shows the brake button at its place
  // The camera button: the scene's active race camera (`Tork_Camera`) steps to its next mode;
  // levels without one ignore it.
  void ChangeCamera();
};

}  // namespace game
