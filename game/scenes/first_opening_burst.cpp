/*
 * Plays a burst over kSeconds: the sprite grows from 0.4 towards 1.4 times full_size while fading
 * out, then its object is hidden.
 */
#include "game/scenes/detail/first_opening_burst.hpp"

#include "engine/core/engine.hpp"

namespace game::scenes {

void FirstOpeningBurst::update() {
  elapsed_ += engine::Time::delta_time();
  const float t = elapsed_ / kSeconds;
  if (t >= 1) {
    game_object().set_active(false);
    return;
  }
  if (auto* s = game_object().get_component<engine::ui::Sprite>()) {
    s->size = full_size * (0.4f + t);
    s->set_alpha(1 - t * t);
  }
}

}  // namespace game::scenes
