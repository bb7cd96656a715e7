// The fades of the older screens' screen textures. Each drives the alpha of the `ScreenTexture`
// on its own object between 0 and 0.5 (a screen texture's colour is doubled when drawn, so 0.5 is
// opaque); red, green and blue stay as the scene set them.
//
// - `GUIControl`: idle (disabled) until "FadeIn", then fades in to 0.5 and holds there; the
//   timed routine `FadeOut` fades it back to 0 and disables it.
// - `GUIControlInOut`: pulses between 0 and 0.5 for the life of its object.
// - `GUIControlInOutDemand`: the same pulse, from the first "FadeIn" on.
//
// "FadeIn" is sent by name (`msg::FadeIn`) by the multiplayer camera's end routines to their
// game-over and total-damage textures; an object without one of these fades ignores it.
#pragma once

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace game {

namespace fade {

enum class End { None, FadedIn, FadedOut };

struct Step {
  float alpha;  // the texture's new alpha (unchanged when the fade ended)
  End end;
};

// One frame of a fade. The alpha follows the clock alone: in, 0.5 - 0.5 x timeLeft / duration;
// out, 0.5 x timeLeft / duration. A fade ends on the frame that finds the alpha at 0.5 or more
// (in) or at 0 or less (out): the clock is then full again and the alpha stays as it is, so the
// last step may pass 0.5 (or 0) by up to one frame's share.
Step step(float alpha, float& timeLeft, float fadeDuration, bool fadein, float dt);

}  // namespace fade

// What the three fades share: the clock, the direction and the step on the own screen texture.
class ScreenTextureFade : public engine::Behaviour {
 public:
  float fadeDuration = 0.5f;  // seconds, one fade
  float timeLeft = 0.5f;      // seconds
  bool fadein = true;

 protected:
  // One fade step on the own screen texture (none without one).
  fade::End fade_step();
};

class GUIControl : public ScreenTextureFade {
 public:
  GUIControl();
  void awake() override;
  void update() override;

  void FadeIn();              // message "FadeIn": fades in and holds at 0.5
  engine::Routine FadeOut();  // fades out; 1 s after the call the component is disabled
};

class GUIControlInOut : public ScreenTextureFade {
 public:
  void awake() override;
  void update() override;
};

class GUIControlInOutDemand : public ScreenTextureFade {
 public:
  bool startoperation = false;  // the pulse runs only once it is true

  GUIControlInOutDemand();
  void awake() override;
  void update() override;

  void FadeIn();  // message "FadeIn": starts the pulse; further calls change nothing
};

}  // namespace game
