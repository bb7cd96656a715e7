// The three small quality components that scenes carry:
// - `AutoQuality`: the automatic choice of a quality level at start-up. It arms the platform's
//   quality detector, which calls `detectQuality` once, the start delay plus 0.05 s later; the
//   armed call holds only a weak reference, so a detector whose scene is gone calls nothing.
// - `QualityManager`: just before its camera first renders, sets the engine level to 1 and
//   removes itself (it overrides the player's choice, so no scene of the game carries it).
// - `QualitySettingsDisableEnable`: at creation, below engine level 4, switches some objects off
//   and others on; then disables itself.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class AutoQuality : public engine::Behaviour {
 public:
  float startDelay = 0.5f;  // seconds before the detection runs
  bool runOnStart = true;

  void start() override;
  // Stored choice first, then the detector's cache of an earlier run, then a new rating (only
  // while this object is active and this component enabled); a level of 4 or more sets 60
  // frames a second.
  void detectQuality();
};

class QualityManager : public engine::Behaviour {
 public:
  bool autoChoseQualityOnStart = true;

  void on_pre_render() override;
};

class QualitySettingsDisableEnable : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> StuffToDisable;
  std::vector<engine::Ref<engine::GameObject>> StuffToEnable;
  bool autoChoseQualityOnStart = false;

  void awake() override;
};

}  // namespace game
