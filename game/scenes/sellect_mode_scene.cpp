/*
 * Builds the mode-choice screen: a title, four tiles for the modes, and buttons for the events and
 * for going back. build_sellect_mode registers the texts and sets the language, then creates the
 * SelectModeControl component before any button, since the buttons are bound to its methods. The
 * tiles hang under one panel that the control also holds, so it can hide them together.
 */
#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text_table.hpp"
#include "game/career/select_mode_control.hpp"
#include "game/common/text_choice.hpp"
#include "game/scenes/detail/career_art.hpp"
#include "game/scenes/detail/career_scenes.hpp"
#include "game/scenes/detail/menu_widgets.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::ui::Anchor;

// Texts in the order key, English, Arabic. The first word of a tile's pair is both its caption key
// and the stem of its description key, so "Jam" needs "JamLine" beside it.
void mode_texts() {
  add_text("ChooseMode", "Choose a mode", "اختر نمط اللعب");
  add_text("Racing", "Racing", "سباق");
  add_text("RacingLine", "Race a rival truck", "سابق شاحنة منافسة");
  add_text("Jam", "Jam", "جام");
  add_text("JamLine", "Race in the arena", "سباق في الحلبة");
  add_text("FreeStyle", "FreeStyle", "حركات حرة");
  add_text("FreeStyleLine", "Stunt points on the clock", "نقاط الحركات قبل انتهاء الوقت");
  add_text("Stunts", "Stunts", "استعراض");
  add_text("StuntsLine", "The stunt career", "مسيرة الاستعراض");
  add_text("Events", "Events", "الفعاليات");
  add_text("Back", "Back", "رجوع");
}

}  // namespace

void build_sellect_mode(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.36f, 0.22f, 0.10f, 1};

  mode_texts();
  // Keyed captions and the texts code sets follow the same stored language, also when the
  // screen is opened straight (the menu has switched the table on the way here).
  ui::TextTable::shared().set_language(arabic(engine::prefs()) ? "Arabic" : "English");
  const auto atlas = menu_atlas();
  const auto art = career_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();

  auto* control = engine.create_object("SelectModeControl")->add_component<SelectModeControl>();

  add_keyed_label(top, "Title", {{0, -55}, {900, 110}, Anchor::Top}, 50, "ChooseMode", kMenuYellow);

  // The four tiles are the group `Continue`: hidden once a mode is chosen.
  ui::Panel* modes = add_panel(top, "Continue", {{0, -10}, {1120, 330}});
  // The Events and Back buttons hang under the root and not under this panel, so hiding it leaves
  // them on the screen.
  control->Continue = &modes->game_object();
  // The name is used three ways: as the object's name, as the caption key and, with "Line" added,
  // as the description key. The face is a sprite in the career atlas.
  struct Tile {
    const char* name;
    const char* face;
    void (SelectModeControl::*press)();
  };
  const Tile tiles[] = {{"Racing", "ModeRacing", &SelectModeControl::SelectRacing},
                        {"Jam", "ModeJam", &SelectModeControl::SelectJam},
                        {"FreeStyle", "ModeFreeStyle", &SelectModeControl::SelectFreeStyle},
                        {"Stunts", "ModeStunts", &SelectModeControl::SelectStunts}};
  // Tiles are 250 wide and 280 apart, so the centres fall at -420, -140, 140 and 420 with gaps of
  // 30. The outer edges reach 545, inside the panel's half width of 560; a fifth tile would need a
  // new start and step.
  float x = -420;
  for (const Tile& t : tiles) {
    ui::Button* b = add_button(modes->transform(), t.name, {{x, 0}, {250, 320}}, "", art, t.face);
    b->pressed_scale = 0.94f;
    b->bind(control, t.press);
    add_keyed_label(b->transform(), "Caption", {{0, 80}, {230, 90}}, 40, t.name);
    ui::Label* line = add_keyed_label(b->transform(), "Line", {{0, -60}, {220, 120}}, 24, std::string(t.name) + "Line");
    // The descriptions are whole phrases in a box 220 wide, so they have to break over several
    // lines to stay within the tile.
    line->wrap = true;
    x += 280;
  }

  ui::Button* events = add_button(top, "Events", {{-150, 45}, {300, 90}, Anchor::BottomRight}, "Events", atlas,
                                  "Orange", 40);
  events->bind(control, &SelectModeControl::loadclass);
  ui::Button* back = add_button(top, "Back", {{110, 45}, {220, 90}, Anchor::BottomLeft}, "Back", atlas, "Grey", 36);
  back->bind(control, &SelectModeControl::loadmenu);

  ui::make_screen_fader(engine);
}

}  // namespace game::scenes
