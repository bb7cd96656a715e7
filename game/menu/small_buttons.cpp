/*
 * Connects button clicks to a link or a panel, and keeps a single music object across scene loads.
 * The button components register for "OnClick" in their constructors and act at once. The music
 * keeper settles its fate in `awake`, and `start` plays only if `awake` kept it.
 */
#include "game/menu/small_buttons.hpp"

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/services/services.hpp"
#include "game/menu/deck_control.hpp"

namespace game {

OpenEmailComposer::OpenEmailComposer() { on("OnClick", &OpenEmailComposer::OnClick); }

std::string OpenEmailComposer::mail_link(const std::string& address) {
  return "mailto:" + address + "?subject=Tell us what you think&body=I <b>really</b> like this App!";
}

void OpenEmailComposer::OnClick() { engine::services::current().sharing->open_url(mail_link(EmailAddress)); }

OpenURL::OpenURL() { on("OnClick", &OpenURL::OnClick); }
void OpenURL::OnClick() { engine::services::current().sharing->open_url(URLAddress); }

DeckOnClickCloseMe::DeckOnClickCloseMe() { on("OnClick", &DeckOnClickCloseMe::OnClick); }
void DeckOnClickCloseMe::OnClick() { set_shown(PopScorePanel, false); }

DeckOnClickOpenPopScorePanel::DeckOnClickOpenPopScorePanel() { on("OnClick", &DeckOnClickOpenPopScorePanel::OnClick); }
void DeckOnClickOpenPopScorePanel::OnClick() { set_shown(PopScorePanel, true); }

void MenuMusicControl::awake() {
  engine::Engine& engine = game_object().engine();
  bool other_kept = false;
  for (MenuMusicControl* m : engine.find_objects_of_type<MenuMusicControl>(true))
    if (m != this && m->kept_ && !m->game_object().destroy_marked()) other_kept = true;
  // Index 5 is still kept, 6 is not.
  if (other_kept || engine.scene_index() > kLastKeptIndex) {
    game_object().set_active(false);  // silent from now on
    engine.destroy(&game_object());
    return;
  }
  // Set before any later music object runs its own `awake`, since that object looks for this flag.
  kept_ = true;
  engine.dont_destroy_on_load(&game_object());
}

void MenuMusicControl::start() {
  if (!kept_) return;
  auto* source = game_object().get_component<engine::AudioSource>();
  // A source that is already playing is left alone, so the music does not start over.
  if (source && !source->is_playing()) source->play();
}

}  // namespace game
