#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/handoff.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/level/level_props.hpp"
#include "game/truck/car_new.hpp"

namespace game {

GlassBreakControl::GlassBreakControl() { on(msg::BreakGlass, &GlassBreakControl::BreakGlass); }

void GlassBreakControl::BreakGlass() {
  if (broken) return;
  broken = true;
  for (const auto& e : Emitter)
    if (engine::ParticleEmitter* p = e.get()) p->emit_now();
  if (auto* audio = game_object().get_component<engine::AudioSource>(); audio && glassbreak)
    audio->play_one_shot(glassbreak);

  // The level cash of the truck's rule script: the career truck's when it carries one, else the
  // older truck's. The level controller beside it pays its own earnings from "GotCash".
  engine::GameObject* player = engine().find_with_tag(tag::Player);
  if (player && player->get_component<CarNew>())
    handoff::CarNew::Cash += kCash;
  else
    handoff::Car::Cash += kCash;
  if (player) player->send(msg::GotCash, kCash);

  if (points3d) {
    const engine::Transform& t = transform();
    engine::GameObject* label = engine().instantiate(points3d, t.position(), engine::math::identity());
    if (label) {
      if (auto* text = label->get_component<engine::ui::WorldText>()) text->text = "$" + std::to_string(kCash);
      label->set_active(true);
    }
  }
  engine().destroy(&game_object(), kGoneAfter);
}

}  // namespace game
