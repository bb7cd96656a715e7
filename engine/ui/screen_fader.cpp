/*
 * Computes a linear alpha fade, paints it as one rectangle over the whole screen, and runs the
 * routines that cover the screen before a scene load. The component steps its curve in update()
 * and reads the alpha back when the GUI is drawn. The load routines only start a fade; their wait
 * runs separately, so a wait shorter than the fade loads before the screen is covered.
 */
#include "engine/ui/screen_fader.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui {

void FadeCurve::start(float target, float seconds) {
  from_ = alpha_;
  to_ = std::clamp(target, 0.0f, 1.0f);
  elapsed_ = 0;
  duration_ = std::max(seconds, 0.0f);
  // With no duration fading() is false and step() returns early, so the jump to the target has to
  // happen here.
  if (duration_ == 0) alpha_ = to_;
}

void FadeCurve::step(float dt) {
  if (!fading()) return;
  elapsed_ += std::max(dt, 0.0f);
  // Accumulated frame times fall short of the duration by rounding (25 x 0.02 < 0.5).
  if (elapsed_ >= duration_ - 1e-5f) {
    elapsed_ = duration_;
    alpha_ = to_;
    return;
  }
  // From 1 to 0 over 0.5 s, 0.125 s elapsed gives 1 - 0.25 = 0.75.
  alpha_ = from_ + (to_ - from_) * (elapsed_ / duration_);
}

void ScreenFader::awake() {
  // A fade or alpha set before awake() wins over start_covered.
  if (!initialised_) curve_ = FadeCurve(start_covered ? 1.0f : 0.0f);
  initialised_ = true;
}

void ScreenFader::update() { curve_.step(Time::delta_time()); }

void ScreenFader::fade_in(float seconds) {
  initialised_ = true;
  curve_.start(1, seconds);
}

void ScreenFader::fade_out(float seconds) {
  initialised_ = true;
  curve_.start(0, seconds);
}

void ScreenFader::set_alpha(float a) {
  initialised_ = true;
  curve_ = FadeCurve(std::clamp(a, 0.0f, 1.0f));
}

void ScreenFader::on_gui() { draw(Canvas::current(), InputFeed::screen_size()); }

void ScreenFader::draw(Canvas& canvas, Vec2 screen) const {
  if (curve_.alpha() <= 0) return;
  // Layer and matrix are put back at the end, or later drawing on this canvas would inherit the
  // fader's.
  const int layer = canvas.layer;
  const Mat3x2 m = canvas.matrix;
  canvas.layer = Canvas::kFaderLayer;
  canvas.matrix = Mat3x2(1.0f);
  Color c = color;
  c.a *= curve_.alpha();
  canvas.fill_rect({0, 0, screen.x, screen.y}, c);
  canvas.layer = layer;
  canvas.matrix = m;
}

ScreenFader* ScreenFader::find() { return find_object_of_type<ScreenFader>(); }

// The name is taken by value, so the routine owns a copy that outlives the wait.
Routine fade_and_load(std::string scene, float fade, float wait) {
  // Checked before the fade: a scene that cannot load must not leave the screen covered.
  if (!Engine::current().scene_registry().by_name(scene)) {
    log::error("Scene '" + scene + "' couldn't be loaded: no scene of that name is registered");
    co_return;
  }
  if (ScreenFader* fader = ScreenFader::find()) fader->fade_in(fade);
  co_await engine::wait_seconds(wait);
  Engine::current().load_scene(scene);
}

}  // namespace engine::ui

namespace engine::ui {

Routine fade_and_load(int build_index, float fade, float wait) {
  if (!Engine::current().scene_registry().by_index(build_index)) {
    log::error("Scene " + std::to_string(build_index) +
               " couldn't be loaded: no scene of that build index is registered");
    co_return;
  }
  // Without a fader the wait and the load still happen.
  if (ScreenFader* fader = ScreenFader::find()) fader->fade_in(fade);
  co_await engine::wait_seconds(wait);
  Engine::current().load_scene(build_index);
}

}  // namespace engine::ui
