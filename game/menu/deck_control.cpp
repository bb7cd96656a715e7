/*
 * Carries the menu from creation to shutdown. awake fixes the language, player level and online
 * flag that start, the pop-up and the end of a video wait read later, and update closes whatever
 * has run out of time. Notices go through show_message, which shares timer and internetmessage
 * with update. Service subscriptions belong to one services set, known by its serial, and
 * on_disable ends them only while that set is still installed.
 */
#include "game/menu/deck_control.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/text_table.hpp"
#include "game/common/first_run.hpp"
#include "game/common/keys.hpp"
#include "game/common/links.hpp"
#include "game/common/text_choice.hpp"
#include "game/menu/quality_rules.hpp"

namespace game {

namespace {

constexpr float kMessageSeconds = 5;
constexpr engine::Vec3 kGravity{0, -9.81f, 0};

// A missing slider or an empty value leaves the bar as it stands, so an absent stat is not drawn
// as zero.
void set_bar(const engine::Ref<engine::ui::Slider>& bar, const std::optional<float>& value) {
  if (engine::ui::Slider* s = bar.get(); s && value) s->set_value(*value);
}

}  // namespace

void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* g = object.get()) g->set_active(shown);
}

DeckControl::DeckControl() {
  on("playerAuthenticated", &DeckControl::playerAuthenticated);
  on("MailProblem", &DeckControl::MailProblem);
  on("moviePlaybackCompletedEvent", &DeckControl::moviePlaybackCompletedEvent);
}

void DeckControl::awake() {
  engine::Physics::set_gravity(kGravity);
  apply_quality_look();
  engine::Prefs& prefs = engine::prefs();
  IsArabic = arabic(prefs);
  engine::ui::TextTable::shared().set_language(IsArabic ? "Arabic" : "English");
  IsOnline = false;
  PlayerLevel = prefs.get_int(keys::PlayerLevel);
  // A stored level of zero or less is corrected in the prefs too, so later readers of the key also
  // get 1.
  if (PlayerLevel <= 0) {
    PlayerLevel = 1;
    prefs.set_int(keys::PlayerLevel, 1);
  }
  if (engine::ui::Label* l = PlayerLevelLabel.get()) l->set_text(menu::player_level_text(PlayerLevel));
  set_shown(internetmessage, false);
  if (engine::services::current().reachability->reachable()) {
    IsOnline = true;
  } else {
    // The network is tested only at creation. These four stay hidden offline, and end_video_wait
    // checks IsOnline so that it does not bring them back.
    for (const Object& o : {leaderboard, achievement, friendrequest, WatchMovieButton}) set_shown(o, false);
  }
}

void DeckControl::start() {
  MyAudio = game_object().get_component<engine::AudioSource>();
  set_shown(CoinsEffect, false);
  ScreenFader = engine::ui::ScreenFader::find();
  if (engine::ui::ScreenFader* f = ScreenFader.get()) f->fade_out(0.5f);

  engine::Prefs& prefs = engine::prefs();
  Geez = prefs.get_int(keys::Geez);
  cash = prefs.has_key(keys::MyCash) ? prefs.get_int(keys::MyCash) : 0;
  // Without the key CarsCurMat keeps its present value. It must be settled before SetSavedColors
  // and the stat bars below, which both work on that truck.
  if (prefs.has_key(keys::CurCar)) {
    CarsCurMat = prefs.get_int(keys::CurCar);
    engine::log::debug("CurCar = " + std::to_string(CarsCurMat));
  }
  if (!IsOnline) show_message("Not Internet Connection!", "انت غير متصل بالانترنت, حاول مره اخرى");
  SetSavedColors();
  if (engine::ui::Label* l = MyCashLabel.get()) l->set_text(std::to_string(cash));

  // Must come before truck_stat_bars, which reads the prefs these first-run values go into.
  write_first_run_truck_values(prefs, 3);
  const StatBars bars = truck_stat_bars(prefs, CarsCurMat);
  set_bar(CarSpeed, bars.CarSpeed);
  set_bar(CarAccel, bars.CarAccel);
  set_bar(CarBrake, bars.CarBrake);
  set_bar(CarSuspension, bars.CarSuspension);
  set_bar(CarWheelSize, bars.CarWheelSize);
}

void DeckControl::update() {
  const float now = engine::Time::time();
  // The wait is ended before the pop-up test. If it began at 100 s with 30 s allowed, the first
  // frame after 130 clears processing and shows the time-out message, whose new timer of about 135
  // keeps the pop-up from being hidden in the same frame.
  if (processing && now > timeout) end_video_wait();
  engine::GameObject* popup = internetmessage.get();
  if (now > timer && !processing && popup && popup->active_self()) popup->set_active(false);
}

void DeckControl::show_message(std::string_view english, std::string_view arabic_text) {
  // Each message restarts the time: one shown 3 s after another stays until 8 s after the first.
  // While processing is set, update leaves the pop-up open even past this moment.
  timer = engine::Time::time() + kMessageSeconds;
  if (engine::ui::Label* l = messagelabel.get()) {
    l->set_text(choose_text(IsArabic, english, arabic_text));
    // The label draws Arabic in its display form (marks dropped, Arabic-Indic digits).
    if (IsArabic)
      l->arabic_form = engine::text::ArabicForm::Default;
    else
      l->arabic_form.reset();
  }
  set_shown(internetmessage, true);
}

void DeckControl::show_message(std::string_view english) {
  show_message(english, english);
  // The call above turns on the Arabic form when the menu is in Arabic. It is cleared again
  // because this text is English, whatever the menu's language.
  if (engine::ui::Label* l = messagelabel.get()) l->arabic_form.reset();
}

// ---- the video wait's end (its start comes with the offers)

void DeckControl::end_video_wait() {
  show_message("Transaction Timed Out! Please Try Again...");
  for (const Object& o : {play, customise}) set_shown(o, true);
  if (IsOnline)
    for (const Object& o : {leaderboard, achievement, friendrequest, WatchMovieButton}) set_shown(o, true);
  for (const Object& o : GarageButtons) set_shown(o, true);
  processing = false;
  engine::log::debug("Transaction TimedOut! Maybe Later...");
  start_routine("SetGarageLabelOff", SetGarageLabelOff());
}

engine::Routine DeckControl::SetGarageLabelOff() {
  // The label is looked up only after the wait, since it may be gone by then.
  co_await engine::wait_seconds(3);
  if (engine::ui::Label* l = GarageLable.get()) l->game_object().set_active(false);
}

// ---- game services

void DeckControl::on_enable() {
  // Enabling twice without a disable between must not subscribe twice, because just one id of each
  // kind is kept and the first would be lost.
  if (subscribed_) return;
  auto& services = engine::services::current();
  // The handlers hold a reference and not a bare this, so an event that arrives after the
  // controller is gone finds null and does nothing.
  engine::Ref<DeckControl> self(this);
  connection_sub_ = services.game->connection_result.subscribe([self](const engine::services::ConnectionResult& r) {
    if (DeckControl* d = self.get()) d->ActionConnectionResultReceived(r);
  });
  authenticated_sub_ = services.game_center->player_authenticated.subscribe([self] {
    if (DeckControl* d = self.get()) d->playerAuthenticated();
  });
  subscribed_ = true;
  subscribed_set_ = services.serial;
}

void DeckControl::on_disable() { unsubscribe_all(); }

void DeckControl::unsubscribe_all() {
  // At shutdown the services may be gone before the scene: then there is nothing to end.
  engine::services::Services* services = engine::services::installed();
  // Ids mean something only in the set that issued them. With another set installed they are
  // dropped without a call, as the same number there could belong to another subscriber.
  if (services && services->serial == subscribed_set_) {
    if (subscribed_) {
      services->game->connection_result.unsubscribe(connection_sub_);
      services->game_center->player_authenticated.unsubscribe(authenticated_sub_);
    }
    // Kept outside the subscribed_ test because FreindRequest adds these ids without looking at
    // that flag.
    for (auto id : invitation_subs_) services->game->invitation_result.unsubscribe(id);
  }
  invitation_subs_.clear();
  subscribed_ = false;
}

void DeckControl::ShowAchievements() { engine::services::current().game->show_achievements(); }
void DeckControl::ShowLeaderBoard() { engine::services::current().game->show_leaderboards(); }
void DeckControl::Achievement() { engine::services::current().game_center->show_achievements(); }
void DeckControl::LeaderBoard() { engine::services::current().game_center->show_leaderboards(); }
void DeckControl::FriendRequest() { engine::services::current().game_center->send_friend_request(); }

void DeckControl::FreindRequest() {
  engine::services::Invitation invitation;
  invitation.title = "Google Friend Invitaion";
  invitation.message = "Crush cars and fly over ramps with me in Dunebrawl!";
  invitation.deep_link = std::string(links::kStoreLink);
  invitation.call_to_action = "Get It";
  auto& services = engine::services::current();
  auto& game = *services.game;
  if (services.serial != subscribed_set_) invitation_subs_.clear();  // ids of a set that is gone
  subscribed_set_ = services.serial;
  engine::Ref<DeckControl> self(this);
  // Subscribed before the invitation opens, so that a result delivered at once is not missed.
  invitation_subs_.push_back(game.invitation_result.subscribe([self](bool sent) {
    if (DeckControl* d = self.get()) d->HandleActionAppInvitesSent(sent);
  }));
  game.open_invitation(invitation);
}

void DeckControl::ActionConnectionResultReceived(const engine::services::ConnectionResult& result) {
  // A failed connection shows nothing.
  if (result.success) show_message("Logged in to Google Play Services");
}

void DeckControl::playerAuthenticated() { show_message("Logged in to GameCenter"); }

void DeckControl::HandleActionAppInvitesSent(bool sent) {
  if (sent)
    show_message("Invitation Sent!");
  else
    show_message("Invitation Failed!");
  // One subscription of this handler ends with each result.
  if (!invitation_subs_.empty()) {
    // The oldest id goes first. It is erased below even when the services are gone or replaced, so
    // the list does not keep dead ids.
    if (engine::services::Services* s = engine::services::installed(); s && s->serial == subscribed_set_)
      s->game->invitation_result.unsubscribe(invitation_subs_.front());
    invitation_subs_.erase(invitation_subs_.begin());
  }
}

void DeckControl::MailProblem() { show_message("Mail did not go through!"); }

}  // namespace game
