// The burst at a state's first opening on the map: each time its object is shown it grows from
// 40% to 140% of its size and fades out over 1.2 s, then hides its object again.
#pragma once

#include "engine/ui/sprite.hpp"

namespace game::scenes {

class FirstOpeningBurst : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 1.2f;
  engine::Vec2 full_size{200, 200};

  void on_enable() override { elapsed_ = 0; }
  void update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace game::scenes
