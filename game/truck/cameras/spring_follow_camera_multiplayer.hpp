// `SpringFollowCameraMultiPlayer`: the side-view camera of the multiplayer level, where the older
// truck `Car` sends its end messages. It follows the truck along world z only (its own x and y
// stay), moving after each frame with the follow camera's spring, and at the end freezes and
// orbits the truck while one of two screen-texture cards fades in: `gameover` after a wreck,
// `totaldamage` after the finish. Each card's object carries a fader answering "FadeIn".
#pragma once

#include "engine/core/engine.hpp"
#include "engine/ui/screen_texture.hpp"

namespace game {

class SpringFollowCameraMultiPlayer final : public engine::Behaviour {
 public:
  static constexpr float kOrbitDegreesPerSecond = 20;

  SpringFollowCameraMultiPlayer();

  // ---- scene values
  engine::Ref<engine::GameObject> target;  // the truck
  float smoothTime = 0.3f;                 // seconds, the z follow
  float distance = 4, height = 1;          // kept from the side-view camera; this one holds its x and y
  engine::Ref<engine::ui::ScreenTexture> gameover, totaldamage;
  // Whether "TotalDamage" stores the older truck's cash as `MyCash`: a scene whose level
  // controller pays the level's total at the finish turns it off, so that payout is the one kept.
  bool StoreCash = true;

  // ---- state
  float yVelocity = 0;     // spring velocity of the z follow
  int whichdirection = 0;  // added to the truck's z: positive aims ahead of a truck running +z
  bool carexploded = false;

  void start() override;
  void late_update() override;

  // ---- messages
  void Forward() { whichdirection = 5; }
  void Backward() { whichdirection = 10; }
  void LookAtMe();
  void rotate();
  void TotalDamage();

 private:
  engine::Routine WreckEnd();
  engine::Routine Finish();
  void face_target();
  void show(const engine::Ref<engine::ui::ScreenTexture>& card);
};

}  // namespace game
