// DeckControl: the quality look at creation, the settings panel's high and low switch and six
// level buttons, and the language buttons.
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/ui/text_table.hpp"
#include "game/common/device_class.hpp"
#include "game/common/keys.hpp"
#include "game/menu/deck_control.hpp"
#include "game/menu/quality_rules.hpp"

namespace game {

// The order carries meaning: the mark at index i belongs to button i + 1, which is what
// show_check_mark relies on.
std::array<DeckControl::Object, 6> DeckControl::quality_marks() const {
  return {Quality01, Quality02, Quality03, Quality04, Quality05, Quality06};
}

// Shows the mark of one button, numbered from 1, and hides the other five. Button 3 matches at i =
// 2. A 0 matches none, so it clears all six; callers pass it through value_or(0) when a level has
// no button.
void DeckControl::show_check_mark(int button) {
  const auto marks = quality_marks();
  for (int i = 0; i < 6; ++i) set_shown(marks[i], i + 1 == button);
}

// Brings the scene objects in line with the stored choice and the engine's current level. It
// writes no preference and leaves the engine level and frame rate alone, unlike ForceLowQuality
// and set_quality.
void DeckControl::apply_quality_look() {
  // Left clear, nothing changes and the menu keeps the low branches of its view switches.
  if (!autoChoseQualityOnStart) return;
  engine::Prefs& prefs = engine::prefs();
  if (high_quality_device(engine::QualitySettings::get_quality_level(), prefs.get_bool(keys::ForceHiQuality))) {
    IsHighQuality = true;
    set_shown(Ground, true);
    set_shown(Ground01, false);
    set_shown(HiCheckMark, true);
    set_shown(LowCheckMark, false);
    set_shown(QualityLevels, true);
    // Without a stored pick the six marks stay as the scene has them. With one, the stored value
    // is translated back to a button number first, and a value that has no button clears every
    // mark.
    if (prefs.has_key(keys::QualityLevel))
      show_check_mark(menu::check_mark_of_quality_level(prefs.get_int(keys::QualityLevel)).value_or(0));
    engine::log::debug("high quality");
  } else {
    IsHighQuality = false;
    set_shown(Ground, false);
    set_shown(Ground01, true);
    set_shown(Light01, false);
    set_shown(Light02, false);
    if (engine::Light* l = MyDirectionalLight.get()) l->game_object().set_active(true);
    if (engine::Light* l = MySpotLight.get()) l->game_object().set_active(false);
    set_shown(HiCheckMark, false);
    set_shown(LowCheckMark, true);
    engine::log::debug("low quality");
  }
}

void DeckControl::ShowSettings() { set_shown(SettingsPanel, true); }
void DeckControl::HideSettings() { set_shown(SettingsPanel, false); }

// Stores the choice as 1, which apply_quality_look reads back as a bool at the next creation. Only
// the look changes here: engine level, frame rate and the stored QualityLevel keep their values
// until a level button is pressed.
void DeckControl::ForceHiQuality() {
  engine::prefs().set_int(keys::ForceHiQuality, 1);
  set_shown(Light01, true);
  set_shown(Light02, true);
  if (engine::Light* l = MyDirectionalLight.get()) l->game_object().set_active(false);
  if (engine::Light* l = MySpotLight.get()) l->game_object().set_active(true);
  IsHighQuality = true;
  set_shown(Ground, true);
  set_shown(Ground01, false);
  set_shown(HiCheckMark, true);
  set_shown(LowCheckMark, false);
  set_shown(QualityLevels, true);
}

// Does more than mirror ForceHiQuality: after switching the look it also drops the player's own
// level and returns the engine to the level kept under DeviceQuality.
void DeckControl::ForceLowQuality() {
  engine::Prefs& prefs = engine::prefs();
  prefs.set_int(keys::ForceHiQuality, 0);
  set_shown(Light01, false);
  set_shown(Light02, false);
  if (engine::Light* l = MyDirectionalLight.get()) l->game_object().set_active(true);
  if (engine::Light* l = MySpotLight.get()) l->game_object().set_active(false);
  IsHighQuality = false;
  set_shown(Ground, false);
  set_shown(Ground01, true);
  set_shown(HiCheckMark, false);
  set_shown(LowCheckMark, true);
  set_shown(QualityLevels, false);

  const int level = prefs.get_int(keys::DeviceQuality);  // 0 when absent
  // With the key gone, the has_key test in apply_quality_look fails until set_quality stores a new
  // pick.
  prefs.delete_key(keys::QualityLevel);
  engine::QualitySettings::set_quality_level(level);
  // A damaged stored level (outside 0..5) shows no check mark; the engine clamps the level.
  show_check_mark(menu::check_mark_of_engine_level(level).value_or(0));
  engine::Time::set_target_frame_rate(menu::frame_rate_for_level(level));
}

// One table row drives all four effects, so engine level, mark, stored value and frame rate change
// together. A number without a row returns before anything is touched. The stored value is a
// separate column from the engine level; apply_quality_look maps it back with
// check_mark_of_quality_level, so that mapping and this table have to agree.
void DeckControl::set_quality(int button) {
  const auto row = menu::quality_button(button);
  if (!row) return;
  engine::QualitySettings::set_quality_level(row->engine_level);
  show_check_mark(button);
  engine::prefs().set_int(keys::QualityLevel, row->stored);
  engine::Time::set_target_frame_rate(row->frame_rate);
}

void DeckControl::SetQuality01() { set_quality(1); }
void DeckControl::SetQuality02() { set_quality(2); }
void DeckControl::SetQuality03() { set_quality(3); }
void DeckControl::SetQuality04() { set_quality(4); }
void DeckControl::SetQuality05() { set_quality(5); }
void DeckControl::SetQuality06() { set_quality(6); }

void DeckControl::ShowLanguageSelection() { set_shown(LanaguageSelectionPanel, true); }

void DeckControl::SetLanguageEnglish() {
  // Picking the language already in use skips the text table, the preference and the garage panel,
  // and just closes the selection panel.
  if (IsArabic) {
    engine::ui::TextTable::shared().set_language("English");
    IsArabic = false;
    engine::prefs().set_int(keys::ArabicLanguage, 0);
    if (GaragePanelLink* garage = MyCustomiseController.get()) garage->SetIsArabic(false);
  }
  set_shown(LanaguageSelectionPanel, false);
}

void DeckControl::SetLanguageArabic() {
  // The mirror of SetLanguageEnglish: IsArabic, the stored 1 and the garage panel's flag have to
  // move together, or the next press would be judged against a stale flag.
  if (!IsArabic) {
    engine::ui::TextTable::shared().set_language("Arabic");
    IsArabic = true;
    engine::prefs().set_int(keys::ArabicLanguage, 1);
    if (GaragePanelLink* garage = MyCustomiseController.get()) garage->SetIsArabic(true);
  }
  set_shown(LanaguageSelectionPanel, false);
}

}  // namespace game
