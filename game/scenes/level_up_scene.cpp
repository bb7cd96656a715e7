/*
 * Builds the level-up screen: a camera with a plain brown background, the texts in English and
 * Arabic, and a card that shows the player's level inside a badge. The deck component is made
 * before the widgets, because it receives the level label and the Continue button calls its
 * `menu`. The texts are added and the language is chosen before the first keyed label looks up its
 * key.
 */
#include "game/scenes/detail/level_up_scene.hpp"

#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text_table.hpp"
#include "game/common/text_choice.hpp"
#include "game/level/level_up_deck.hpp"
#include "game/scenes/detail/menu_widgets.hpp"

namespace game::scenes {

namespace ui = engine::ui;
using engine::ui::Anchor;

void build_level_up(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.30f, 0.16f, 0.06f, 1};

  add_text("LevelUpTitle", "Level Up!", "مستوى جديد!");
  add_text("LevelUpLine", "Player Level", "مستوى اللاعب");
  add_text("LevelUpLater", "New states and bigger prizes are waiting", "ولايات جديدة وجوائز اكبر في انتظارك");
  add_text("LevelUpContinue", "Continue", "متابعة");
  // The table is shared, so this scene sets the language from the stored choice instead of relying
  // on what was set before.
  ui::TextTable::shared().set_language(arabic(engine::prefs()) ? "Arabic" : "English");
  const auto atlas = menu_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();

  auto* deck = engine.create_object("LevelUpDeck")->add_component<LevelUpDeck>();

  add_keyed_label(top, "Title", {{0, -80}, {1000, 160}, Anchor::Top}, 72, "LevelUpTitle", kMenuYellow);
  ui::Panel* card = add_panel(top, "LevelCard", {{0, 40}, {420, 300}}, {0.05f, 0.06f, 0.1f, 0.85f});
  add_keyed_label(card->transform(), "PlayerLevelCaption", {{0, 100}, {400, 84}}, 36, "LevelUpLine");
  ui::Sprite* badge = ui::add_widget<ui::Sprite>(card->transform(), "Badge", {0, -30});
  badge->size = {190, 190};
  badge->atlas = atlas;
  badge->set_sprite_name("Badge");
  // A plain label, not a keyed one: its text is a number and has no entry in the text table.
  deck->PlayerLevelLabel = add_label(badge->transform(), "PlayerLevelLabel", {{0, 0}, {200, 170}}, 110, "01",
                                     kMenuYellow);
  ui::Label* later = add_keyed_label(top, "Later", {{0, -150}, {1000, 70}}, 30, "LevelUpLater");
  later->wrap = true;

  ui::Button* go = add_button(top, "Continue", {{0, 60}, {320, 100}, Anchor::Bottom}, "LevelUpContinue", atlas, "Green",
                              42);
  go->bind(deck, &LevelUpDeck::menu);

  ui::make_screen_fader(engine);
}

}  // namespace game::scenes
