// The screen fader: one full-screen colour drawn over everything in the GUI pass. In the game's
// wording, fading it IN covers the screen (before a scene load) and fading it OUT brings the
// screen into view (on entry). Screens find it by type.
//
// fade_in() and fade_out() return at once; the alpha then moves linearly in scaled game time
// (the clock the scenes' waits use) and reaches its end exactly after the given seconds. A new
// fade starts from the alpha the fader has, so a fade out called halfway through a fade in
// turns back from there (taking its full time).
//
// A new fader starts covered (alpha 1), since a scene load happens behind a covered screen and
// the new scene's entry fade out then reveals it; start_covered = false makes it start clear.
#pragma once

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine::ui {

class Canvas;

// The alpha over time, apart from any scene.
class FadeCurve {
 public:
  explicit FadeCurve(float alpha = 1) : alpha_(alpha), from_(alpha), to_(alpha) {}
  void start(float target, float seconds);
  void step(float dt);
  float alpha() const { return alpha_; }
  bool fading() const { return duration_ > 0 && elapsed_ < duration_; }
  float target() const { return to_; }

 private:
  float alpha_, from_, to_;
  float duration_ = 0, elapsed_ = 0;
};

class ScreenFader final : public Behaviour {
 public:
  bool start_covered = true;
  Color color = Color::black();

  void awake() override;
  void update() override;
  void on_gui() override;

  void fade_in(float seconds);   // covers the screen
  void fade_out(float seconds);  // brings the screen into view
  float alpha() const { return curve_.alpha(); }
  void set_alpha(float a);
  bool fading() const { return curve_.fading(); }
  bool covered() const { return curve_.alpha() >= 1; }

  void draw(Canvas& canvas, Vec2 screen) const;

  // The scene's fader, or null.
  static ScreenFader* find();

 private:
  FadeCurve curve_;
  bool initialised_ = false;
};

// The scene change of every screen: fade the scene's fader in over `fade` seconds (when the scene
// has one), wait `wait` seconds of game time from the start of the fade, then load `scene`. The
// game's screens use 0.5 s and 0.5 s, so the load comes as the screen is fully covered. Run it as
// a routine of the calling component: start_routine(fade_and_load(scene_name)). A scene that is not
// registered writes one error line naming it and changes nothing: no fade, no load.
Routine fade_and_load(std::string scene, float fade = 0.5f, float wait = 0.5f);
// The same by build index (a level loading itself again by Engine::scene_index()); an index with
// no registered scene is refused the same way.
Routine fade_and_load(int build_index, float fade = 0.5f, float wait = 0.5f);

}  // namespace engine::ui
