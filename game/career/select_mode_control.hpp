// `SelectModeControl`: the mode screen "SellectMode", the first step from the menu into a level.
// Four mode buttons write the three class-wide mode flags (all three every time, so nothing of an
// earlier choice survives) and go on to the state map "Sellect"; back goes to "Menu"; "Events"
// goes to the class screen "SellectClass" with the flags untouched. Every way out fades the
// screen in over 0.5 s and loads 0.5 s after the press.
#pragma once

#include "engine/core/object.hpp"
#include "engine/ui/screen_fader.hpp"
#include "game/common/handoff.hpp"

namespace game {

// The flags are its values part, `handoff::SelectModeControl`; here they read as `IsRacing` and so on.
class SelectModeControl : public engine::Behaviour, public handoff::SelectModeControl {
 public:
  engine::Ref<engine::GameObject> Continue;  // hidden once a mode is chosen
  engine::Ref<engine::ui::ScreenFader> MyScreenFader;

  void start() override;

  // Mode buttons.
  void SelectRacing();
  void SelectJam();
  void SelectFreeStyle();
  void SelectStunts();
  // Hides `Continue`, then "Sellect".
  void loadselect();
  // Back: "Menu", the flags kept.
  void loadmenu();
  // "Events": the class screen, the flags and `Continue` kept.
  void loadclass();

 private:
  void choose(bool racing, bool jam, bool free_style);
  engine::Routine ShowSelect2();
  engine::Routine ShowMenu();
  engine::Routine ShowClass();
};

}  // namespace game
