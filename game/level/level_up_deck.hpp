// `LevelUpDeck`: the controller of the scene "LevelUp", which congratulates the player on a new
// player level after the win that raised it. It shows the stored level in two digits and leads
// back to "Menu" from its one button.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"

namespace game {

class LevelUpDeck : public engine::Behaviour {
 public:
  int PlayerLevel = 0;
  engine::Ref<engine::ui::Label> PlayerLevelLabel;
  engine::Ref<engine::ui::ScreenFader> MyScreenFader;
  bool IsArabic = false;  // the scene's texts are its own data

  // Right after creation: the level (1 stored when absent or below 1), its label, the entry fade.
  void start() override;
  // The button: fade, wait, "Menu". A second press starts a second routine to the same scene.
  void menu();
  engine::Routine ShowMenu();
};

}  // namespace game
