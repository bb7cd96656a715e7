/*
 * Drives a rotation and two material values, two of the animators by frame time and the blink by a
 * message that flips what the next draw writes.
 */
#include "game/effects/small_animators.hpp"

#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// One random number scales the whole vector, so an axis with no speed gets no starting turn.
void Rotate::start() { transform().rotate(speed * engine::random::value()); }

void Rotate::update() { transform().rotate(speed * engine::Time::delta_time()); }

SelfIlluminationBlink::SelfIlluminationBlink() { on("Blink", &SelfIlluminationBlink::Blink); }

void SelfIlluminationBlink::on_will_render_object() {
  if (auto* r = game_object().get_component<engine::Renderer>())
    if (engine::MaterialPtr m = r->shared_material()) m->set_float("_SelfIllumStrength", blink);
}

void SetScrollSpeed::update() {
  // Flipping the direction runs the timer back from where it stands, without a jump.
  timer += engine::Time::delta_time() * speed * (flipDirection ? -1.0f : 1.0f);
  if (auto* r = game_object().get_component<engine::Renderer>(); r && r->shared_material())
    r->material()->set_float("_EnvTimer", timer);
}

}  // namespace game
