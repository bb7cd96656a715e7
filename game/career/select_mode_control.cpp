/*
 * Turns a press on the mode screen into mode flags and a scene change. The four mode buttons meet
 * in `choose`, which writes the flags and only then starts the routine that fades and loads; back
 * and the class button start their routine directly. The flags are class-wide, so the state map
 * can still read them once this screen is gone.
 */
#include "game/career/select_mode_control.hpp"

#include <string>

#include "game/common/scenes.hpp"

namespace game {

void SelectModeControl::start() {
  MyScreenFader = engine::ui::ScreenFader::find();
  if (engine::ui::ScreenFader* f = MyScreenFader.get()) f->fade_out(0.5f);
}

void SelectModeControl::choose(bool racing, bool jam, bool free_style) {
  IsRacing = racing;
  IsJam = jam;
  IsFreeStyle = free_style;
  loadselect();
}

void SelectModeControl::SelectRacing() { choose(true, false, false); }
void SelectModeControl::SelectJam() { choose(false, true, false); }
void SelectModeControl::SelectFreeStyle() { choose(false, false, true); }
// Stunts has no flag of its own: all three being false is what stands for it.
void SelectModeControl::SelectStunts() { choose(false, false, false); }

void SelectModeControl::loadselect() {
  if (engine::GameObject* c = Continue.get()) c->set_active(false);
  // A second press starts a second routine; the flags of the last press are what loads.
  start_routine("ShowSelect2", ShowSelect2());
}

void SelectModeControl::loadmenu() { start_routine("ShowMenu", ShowMenu()); }

void SelectModeControl::loadclass() { start_routine("ShowClass", ShowClass()); }

engine::Routine SelectModeControl::ShowSelect2() { return engine::ui::fade_and_load(std::string(scene::Sellect)); }
engine::Routine SelectModeControl::ShowMenu() { return engine::ui::fade_and_load(std::string(scene::Menu)); }
engine::Routine SelectModeControl::ShowClass() { return engine::ui::fade_and_load(std::string(scene::SellectClass)); }

}  // namespace game
