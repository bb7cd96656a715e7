// The smallest animators: `Rotate` spins its object about its own axes from a random starting
// phase; `SelfIlluminationBlink` writes its on/off strength into the shared material as the
// object is drawn (every user of the material blinks together); `SetScrollSpeed` runs the
// material's animation timer "_EnvTimer".
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class Rotate : public engine::Behaviour {
 public:
  engine::Vec3 speed{0};  // degrees a second about the object's own axes

  void start() override;
  void update() override;
};

class SelfIlluminationBlink : public engine::Behaviour {
 public:
  float blink = 0;  // "_SelfIllumStrength", 0 or 1

  SelfIlluminationBlink();
  void Blink() { blink = 1 - blink; }
  void on_will_render_object() override;
};

class SetScrollSpeed : public engine::Behaviour {
 public:
  bool flipDirection = false;
  float speed = 0;  // timer units a second

  void update() override;
  float get_timer() const { return timer; }

 private:
  float timer = 0;
};

}  // namespace game
