/*
 * Builds the opening screen: a camera with a plain backdrop, the title texts, a panel for choosing
 * the language, and three labels that start empty. The widgets come first and the controller last,
 * because IntroductionControlBrio is handed pointers to the labels, the panel and the fader. From
 * then on the two language buttons act on the controller through SetEnglish and SetArabic.
 */
#include "game/scenes/detail/introduction_scene.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "game/menu/introduction_control_brio.hpp"
#include "game/menu/quality_components.hpp"
#include "game/scenes/detail/banner_clearance.hpp"
#include "game/scenes/detail/menu_widgets.hpp"

namespace game::scenes {

namespace ui = engine::ui;
using engine::ui::Anchor;

void build_introduction(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.36f, 0.22f, 0.10f, 1};  // dusk over the dunes

  // The language names read the same in both languages, so a player can find their own button
  // whichever language is current.
  add_text("English", "English", "English");
  add_text("Arabic", "العربية", "العربية");
  add_text("ChooseLanguage", "Choose your language", "اختر لغتك");

  const auto atlas = menu_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();

  add_label(top, "Title", {{0, 215}, {1000, 150}}, 104, "DUNEBRAWL", kMenuYellow);
  add_label(top, "Subtitle", {{0, 130}, {1000, 50}}, 30, "Monster trucks. Sand. Crushed cars.");
  // Fixed Arabic texts drawn with their marks (the controller sets the form at creation).
  ui::Label* fix01 = add_label(top, "LabelsToFix01", {{0, 45}, {1100, 100}}, 46, "أَهْلًا بِكَ فِي دُونْبْرَاوْل");
  ui::Label* fix02 = add_label(top, "LabelsToFix02", {{0, -30}, {1100, 76}}, 34, "حَطِّمِ السَّيَّارَاتِ وَاقْفِزْ فَوْقَ الْكُثْبَانِ",
                               {1, 0.85f, 0.6f, 1});

  ui::Panel* bottom = add_panel(top, "BottomRow", {});
  // The progress and loading labels are children of this row and move with it; the title, the
  // question and the panel hang from the root and do not.
  engine.create_object("BannerClearance")->add_component<BannerClearance>()->lifted.push_back(bottom);
  ui::Label* progress = add_label(bottom->transform(), "LableError01", {{0, 30}, {900, 60}, Anchor::Bottom}, 28, "");
  ui::Label* question = add_label(top, "LableError02", {{0, -95}, {900, 50}}, 34, "", kMenuYellow);
  ui::Label* loading = add_label(bottom->transform(), "LableError03", {{0, 90}, {900, 60}, Anchor::Bottom}, 28, "");

  ui::Panel* panel = add_panel(top, "LanguagePanel", {{0, -200}, {700, 176}}, {0, 0, 0, 0.55f});
  add_keyed_label(panel->transform(), "Prompt", {{0, 50}, {660, 62}}, 28, "ChooseLanguage");
  // Button positions 320 apart, less a width of 280, leave a gap of 40 between the two.
  ui::Button* english = add_button(panel->transform(), "EnglishButton", {{-160, -22}, {280, 84}}, "English", atlas,
                                   "Blue", 36);
  ui::Button* arabic = add_button(panel->transform(), "ArabicButton", {{160, -22}, {280, 84}}, "Arabic", atlas, "Green",
                                  40);

  engine::GameObject* detector = engine.create_object("QualityDetector");
  detector->add_component<AutoQuality>()->startDelay = 0.5f;

  // The screen is in view from the start; the controller covers it before the menu comes.
  ui::ScreenFader* fader = ui::make_screen_fader(engine, false);

  auto* intro = engine.create_object("IntroductionControl")->add_component<IntroductionControlBrio>();
  intro->ScreenFader = fader;
  intro->LabelsToFix01 = fix01;
  intro->LabelsToFix02 = fix02;
  // The controller gets the panel's object, so one switch shows or hides the prompt and both
  // buttons together.
  intro->LanguagePanel = &panel->game_object();
  intro->LableError01 = progress;
  intro->LableError02 = question;
  intro->LableError03 = loading;
  english->bind(intro, &IntroductionControlBrio::SetEnglish);
  arabic->bind(intro, &IntroductionControlBrio::SetArabic);
  // Hidden only after the panel is filled and its buttons are bound; it stays out of sight until
  // its object is activated.
  panel->game_object().set_active(false);
}

}  // namespace game::scenes
