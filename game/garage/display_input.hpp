// One-finger handling of the display truck in the garage view: dragging turns the truck
// (`SpinWithMouseMine`) and raises or lowers the garage camera, which keeps facing the truck
// (`PanWithMouseMine`); a one-finger swipe to the right or left browses the roster
// (`OneFingerSwipeMenu`, which sends "GoRight" / "GoLeft" to the garage panel's object); left
// alone, the truck starts turning by itself. `RotateWheel` spins a wheel of the room.
//
// The drag components sit on a widget (a HitBox) and take its "OnDrag" message; every drag first
// cancels the click of its touch, so a drag that ends over a button presses nothing. The swipe
// component listens to the scene's GestureKit only while enabled: the garage scene keeps it in
// the truck view, so hiding that view (the upgrade and paint views) stops the browsing.
#pragma once

#include "engine/core/object.hpp"
#include "engine/ui/gesture_status.hpp"
#include "engine/ui/gestures.hpp"

namespace game {

class SpinWithMouseMine final : public engine::Behaviour {
 public:
  SpinWithMouseMine();
  engine::Ref<engine::GameObject> target;  // empty: this object turns
  float speed = 1;
  engine::Transform* mTrans = nullptr;  // own transform, taken at start
  float CurYValue = 0;                  // degrees per frame
  float idleTimer = 0;                  // grows by 0.02 a frame without touches
  float autoTimer = 3;                  // idle value after which the truck turns; <= 0: never
  float autoRotateSpeed = 0.1f;         // growth of CurYValue per second while idle

  void start() override;
  void update() override;
  void OnDrag(engine::Vec3 delta);  // screen pixels
};

class PanWithMouseMine final : public engine::Behaviour {
 public:
  PanWithMouseMine();
  engine::Ref<engine::GameObject> target;  // the camera; empty: nothing moves
  float speed = 1;
  engine::Transform* mTrans = nullptr;
  float CurYValue = 0;  // units per frame
  engine::Ref<engine::GameObject> CarToLookAt;

  static constexpr float kLowest = 0, kHighest = 3;  // the target's local height

  void start() override;
  void update() override;
  void OnDrag(engine::Vec3 delta);
};

class OneFingerSwipeMenu final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Menu;  // the garage panel's object
  // The status display beside it (on this object unless set).
  engine::Ref<engine::ui::GestureStatusDisplay> Display;

  void start() override;
  void update() override;
  void on_enable() override;
  void on_disable() override;
  void on_swipe(const engine::ui::SwipeEvent& e);
  bool listening() const { return sub_ != 0; }

 private:
  void subscribe();
  void unsubscribe();
  engine::Ref<engine::ui::GestureKit> kit_;
  int sub_ = 0;
};

class RotateWheel final : public engine::Behaviour {
 public:
  float m_speed = 10;      // degrees per second about the object's right direction
  float m_jumpForce = 10;  // newtons, straight up

  void update() override;
  void Jump();
};

}  // namespace game
