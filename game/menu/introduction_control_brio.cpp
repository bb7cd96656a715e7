/*
 * Runs the start-up scene as a chain of engine moments that ends in one polling coroutine. The
 * coroutine watches the background load held in `ao`, and `Done` makes its held-stage step run a
 * single time. When a language was already asked for, the coroutine itself fades and releases the
 * load. Otherwise it opens the panel and keeps polling, and the release comes from SetEnglish or
 * SetArabic through ShowScreenFader, which acts on the same `ao`.
 */
#include "game/menu/introduction_control_brio.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"

namespace game {

namespace {

// The name of the object that takes the attribution kit's callbacks (this component's object).
constexpr const char* kAttributionCallbackObject = "IntroductionControl";
// The first two launches show no banner.
constexpr int kFirstBannerLaunch = 3;
constexpr float kFade = 0.5f;

}  // namespace

// Binds the two button handlers to text names; a caller that goes by name has to use these exact
// strings.
IntroductionControlBrio::IntroductionControlBrio() {
  on("SetEnglish", &IntroductionControlBrio::SetEnglish);
  on("SetArabic", &IntroductionControlBrio::SetArabic);
}

void IntroductionControlBrio::awake() {
  // The two fixed labels keep their marks: the only texts of the game drawn that way.
  for (const Label& l : {LabelsToFix01, LabelsToFix02})
    if (engine::ui::Label* label = l.get()) label->arabic_form = engine::text::ArabicForm::KeepDiacritics;

  engine::Prefs& prefs = engine::prefs();
  // A missing key counts as the first launch. A stored 2 becomes 3, the first number that passes
  // the banner test below. The new count is saved before that test, so launches without a banner
  // are counted too.
  ShowCounter = prefs.has_key(keys::ShowCounter) ? prefs.get_int(keys::ShowCounter) + 1 : 1;
  prefs.set_int(keys::ShowCounter, ShowCounter);
  if (ShowCounter < kFirstBannerLaunch) return;
  // Requested online or not; a failed load shows nothing and is not retried.
  auto& services = engine::services::current();
  services.banner->create_bottom_banner(services.settings.banner_ad_unit);
}

void IntroductionControlBrio::on_enable() {
  auto& services = engine::services::current();
  // Offline, no sign-in is requested. This runs at each enable, so the signed-in check keeps a
  // later enable from asking again.
  if (!services.reachability->reachable()) return;
  if (services.game->is_signed_in()) {
    engine::log::debug("player already authenticated");
  } else {
    services.game->sign_in();
    engine::log::debug("Requested for the player to be authenticated");
  }
}

void IntroductionControlBrio::start() {
  auto& services = engine::services::current();
  const std::string& key = services.settings.attribution_key;  // never logged
  // The key and app id are handed over before start, which also names the object that receives the
  // callbacks.
  services.attribution->set_developer_key(key);
  services.attribution->set_app_id(services.settings.attribution_app_id);
  services.attribution->start(key, kAttributionCallbackObject);
  services.attribution->set_debug(true);
  start_routine("loadmenuinfive", loadmenuinfive());
}

engine::Routine IntroductionControlBrio::loadmenuinfive() {
  co_await engine::wait_seconds(WaitTime);
  co_await engine::next_frame();
  // If the load can't begin, the routine ends here and neither the fade nor the language panel
  // appears.
  if (!ao.begin(engine(), scene::Menu)) co_return;
  while (!ao.done()) {
    const std::string text = loading_progress_text(ao.progress());
    if (engine::ui::Label* l = LableError01.get()) l->set_text(text);
    engine::log::debug(text);
    // The loop goes on while activation is held, so this condition stays true for many frames.
    // Without `Done` the fade or the panel would be started over and over.
    if (ao.reached_last_stage() && !Done) {
      engine::log::debug("Press a key to start");
      Done = true;
      engine::Prefs& prefs = engine::prefs();
      // The key's presence decides, not its value.
      if (prefs.has_key(keys::SatLanguage)) {
        if (engine::ui::ScreenFader* f = ScreenFader.get()) f->fade_in(kFade);
        co_await engine::wait_seconds(kFade);
        // Released only after the fade's 0.5 s wait, so the scene doesn't change while the screen
        // is still fading.
        ao.allow_activation();
        if (engine::ui::Label* l = LableError03.get()) l->set_text("Loading menu now");
      } else {
        if (engine::GameObject* panel = LanguagePanel.get()) panel->set_active(true);
        prefs.set_int(keys::SatLanguage, 1);
        if (engine::ui::Label* l = LableError02.get()) l->set_text("Language Selection");
      }
    }
    // Hands control back to the engine between polls; without it the loop would block the frame
    // and the load could not be seen to advance.
    co_await engine::next_frame();
  }
}

// Started by the language buttons while loadmenuinfive is still polling, and it releases the load
// which that loop is waiting on.
engine::Routine IntroductionControlBrio::ShowScreenFader() {
  if (engine::ui::ScreenFader* f = ScreenFader.get()) f->fade_in(kFade);
  co_await engine::wait_seconds(kFade);
  ao.allow_activation();
}

// The preference is written before the fade starts, so the choice is already stored when "Menu" is
// let in.
void IntroductionControlBrio::SetEnglish() {
  engine::prefs().set_int(keys::ArabicLanguage, 0);
  if (engine::GameObject* panel = LanguagePanel.get()) panel->set_active(false);
  start_routine("ShowScreenFader", ShowScreenFader());
}

void IntroductionControlBrio::SetArabic() {
  engine::prefs().set_int(keys::ArabicLanguage, 1);
  if (engine::GameObject* panel = LanguagePanel.get()) panel->set_active(false);
  start_routine("ShowScreenFader", ShowScreenFader());
}

}  // namespace game
