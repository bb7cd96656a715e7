/*
 * Moves a screen texture's alpha frame by frame. `step` computes one frame from the clock and
 * direction, `fade_step` applies it to the component's own texture, and each component's `update`
 * decides what a finished fade leads to. Each `awake` fills the clock first, because the alpha is
 * derived from it.
 */
#include "game/menu/screen_fades.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/screen_texture.hpp"
#include "game/common/messages.hpp"

namespace game {

namespace fade {

Step step(float alpha, float& timeLeft, float fadeDuration, bool fadein, float dt) {
  if (fadein) {
    // Tested before the clock moves, so the frame after the last step reports the end. Refilling
    // the clock lets the opposite fade begin at this same alpha.
    if (alpha >= 0.5f) {
      timeLeft = fadeDuration;
      return {alpha, End::FadedIn};
    }
    timeLeft -= dt;
    // With a duration of 0.5 and frames of 0.1 s, the first step leaves 0.4 s and gives 0.5 - 0.5
    // x 0.8 = 0.1.
    return {0.5f - 0.5f * timeLeft / fadeDuration, End::None};
  }
  if (alpha <= 0) {
    timeLeft = fadeDuration;
    return {alpha, End::FadedOut};
  }
  timeLeft -= dt;
  return {0.5f * timeLeft / fadeDuration, End::None};
}

}  // namespace fade

fade::End ScreenTextureFade::fade_step() {
  auto* texture = game_object().get_component<engine::ui::ScreenTexture>();
  // Without a texture the clock does not run and no end is reported.
  if (!texture) return fade::End::None;
  const fade::Step s = fade::step(texture->color.a, timeLeft, fadeDuration, fadein, engine::Time::delta_time());
  texture->color.a = s.alpha;
  return s.end;
}

GUIControl::GUIControl() { on(msg::FadeIn, &GUIControl::FadeIn); }

void GUIControl::awake() {
  timeLeft = fadeDuration;
  set_enabled(false);  // no steps until "FadeIn"
}

void GUIControl::update() {
  // The end of a fade in does nothing more: the texture holds at 0.5, its clock reset each frame.
  if (fade_step() == fade::End::FadedOut) set_enabled(false);
}

void GUIControl::FadeIn() {
  fadein = true;
  set_enabled(true);
}

engine::Routine GUIControl::FadeOut() {
  fadein = false;
  co_await engine::wait_seconds(1);
  set_enabled(false);
}

void GUIControlInOut::awake() {
  // The clock has its own default of 0.5; with a `fadeDuration` of 2 that would start the pulse
  // near alpha 0.375 instead of 0.
  timeLeft = fadeDuration;
  fadein = true;
}

void GUIControlInOut::update() {
  // Kept in a local because a second call would take another step.
  const fade::End end = fade_step();
  if (end == fade::End::FadedIn) fadein = false;
  if (end == fade::End::FadedOut) fadein = true;
}

GUIControlInOutDemand::GUIControlInOutDemand() { on(msg::FadeIn, &GUIControlInOutDemand::FadeIn); }

void GUIControlInOutDemand::awake() {
  timeLeft = fadeDuration;
  fadein = true;
}

void GUIControlInOutDemand::update() {
  if (!startoperation) return;
  const fade::End end = fade_step();
  if (end == fade::End::FadedIn) fadein = false;
  if (end == fade::End::FadedOut) fadein = true;
}

void GUIControlInOutDemand::FadeIn() { startoperation = true; }

}  // namespace game
