/*
 * Shows a floating label that rises and grows, then switches itself off after a fixed time.
 * Switching the object on is what starts a show: start covers the first, and after that on_disable
 * leaves `IsEnabled` set for the next update to act on.
 */
#include "game/crush/points_3d_control.hpp"

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/world_text.hpp"

namespace game {

// A world position, so the label returns to this place even if its parent has moved since.
void Points3DControl::awake() { MyStartPos = transform().position(); }

// The first switch-on starts its show here; later ones through IsEnabled, set when it went off.
void Points3DControl::start() { start_routine("Show", Show()); }

void Points3DControl::update() {
  // Show clears the flag as it begins, which keeps later frames from starting it again.
  if (IsEnabled) start_routine("Show", Show());
  transform().translate(engine::math::kUp * (static_cast<float>(timing) * engine::Time::delta_time()),
                        engine::Space::World);
  // The rise above is scaled by frame time, but this growth is a fixed step per frame.
  engine::Vec3 scale = transform().local_scale();
  scale.x += kGrowthPerFrame;
  scale.y += kGrowthPerFrame;
  transform().set_local_scale(scale);
}

void Points3DControl::on_disable() {
  transform().set_position(MyStartPos);
  IsEnabled = true;
}

engine::Routine Points3DControl::Show() {
  IsEnabled = false;
  if (auto* audio = game_object().get_component<engine::AudioSource>(); audio && pointssound)
    audio->play_one_shot(pointssound);
  co_await engine::wait_seconds(kShowSeconds);
  game_object().set_active(false);
}

// Returns the text component so the caller can set its words. The label is left inactive, and
// activating it plays the show.
engine::ui::WorldText* make_cash_label(engine::Engine& engine, engine::Transform* parent,
                                       const engine::Vec3& local_position) {
  engine::ui::WorldText* text = nullptr;
  engine.build([&] {
    engine::GameObject* label = engine.create_object("Points3D");
    if (parent) label->transform().set_parent(parent, false);
    label->transform().set_local_position(local_position);
    text = label->add_component<engine::ui::WorldText>();
    label->add_component<engine::AudioSource>()->play_on_awake = false;
    label->add_component<Points3DControl>();
    label->set_active(false);
  });
  return text;
}

}  // namespace game
