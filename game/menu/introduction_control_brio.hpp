// `IntroductionControlBrio`: the start-up scene "Introduction". It counts the launches, puts the
// banner ad at the bottom from the third launch on, asks the game services to sign the player
// in, starts the install-attribution kit, then loads "Menu" in the background with activation
// held. At the held stage the menu is let in after a 0.5 s fade; on the very first launch the
// player first picks English or Arabic on the language panel.
//
// Engine moments: awake (counter, banner), on_enable (sign-in), start (attribution, the load).
#pragma once

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "game/common/held_scene_load.hpp"

namespace game {

class IntroductionControlBrio : public engine::Behaviour {
 public:
  using Label = engine::Ref<engine::ui::Label>;

  IntroductionControlBrio();

  // ---- scene values
  float WaitTime = 2;  // seconds before the menu load starts
  engine::Ref<engine::ui::ScreenFader> ScreenFader;
  int ShowCounter = 0;                 // this launch's number, 1 on the first
  Label LabelsToFix01, LabelsToFix02;  // fixed Arabic texts, drawn with their diacritics
  engine::Ref<engine::GameObject> LanguagePanel;
  Label LableError01;  // loading progress
  Label LableError02;  // "Language Selection"
  Label LableError03;  // "Loading menu now"
  HeldSceneLoad ao;    // the background load of "Menu"
  bool Done = false;   // the held stage has been handled

  // ---- engine moments
  void awake() override;
  void on_enable() override;
  void start() override;

  // ---- the language panel's buttons
  void SetEnglish();
  void SetArabic();

 private:
  engine::Routine loadmenuinfive();
  engine::Routine ShowScreenFader();
};

}  // namespace game
