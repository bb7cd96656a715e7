/*
 * The desktop forms store an operation's outcome when it is called and emit it from update(), so
 * listeners hear of it then and not inside the caller's own call. An open invitation is held in
 * three places that have to change together: the stored invitation, the open screen and the close
 * handler. answer_invitation() takes all three down, whether the player pressed a button or the
 * screen was closed. The fakes emit within the call itself, and stay silent when no outcome is
 * scripted.
 */
#include "engine/services/game_services.hpp"

#include "engine/services/url.hpp"

namespace engine::services {

// The screen and the handler are both cleared before the handler runs, because it leads back into
// answer_invitation(). That finds no open invitation screen and so does not call close_screen()
// again.
void LocalGameScreens::close_screen() {
  screen_ = GameScreen::None;
  auto unanswered = std::move(on_close_);
  on_close_ = nullptr;
  if (unanswered) unanswered(false);
}

// --- LocalGameServices ---

void LocalGameServices::sign_in() { ++sign_ins_pending_; }

void LocalGameServices::report_achievement(std::string_view id, double percent) {
  screens_.store().report_achievement(id, percent);
}

void LocalGameServices::report_score(std::string_view board, std::int64_t score) {
  screens_.store().report_score(board, score);
}

void LocalGameServices::open_invitation(const Invitation& invitation) {
  if (invitation_) answer_invitation(false);  // one dialog at a time: the older one is cancelled
  if (!url_refusal(invitation.deep_link).empty() || url_scheme(invitation.deep_link) == "mailto") {
    log::error("game services: the invitation's deep link is not an http or https link");
    // A refused link is still answered, through the same queue. If an older dialog was open, the
    // next update reports two results, both false.
    invitation_results_.push_back(false);
    return;
  }
  invitation_ = invitation;
  screens_.open(GameScreen::Invitation);
  screens_.on_close_ = [this](bool) { answer_invitation(false); };
}

void LocalGameServices::answer_invitation(bool send) {
  if (!invitation_) return;
  bool sent = false;
  if (send) {
    const Headers headers{{"kind", "friend invitation"},
                          {"title", invitation_->title},
                          {"deep link", invitation_->deep_link},
                          {"call to action", invitation_->call_to_action}};
    if (auto entry = screens_.outbox().write("invitation", headers, invitation_->message)) {
      log::debug("game services: invitation written to " + escape_control(entry->string()));
      sent = true;
    }
  }
  invitation_.reset();
  screens_.on_close_ = nullptr;
  // Another screen may have been opened over the dialog; it stays open. The handler is cleared
  // first, since close_screen() would otherwise call it.
  if (screens_.screen() == GameScreen::Invitation) screens_.close_screen();
  invitation_results_.push_back(sent);
}

void LocalGameServices::update(double) {
  // Requests are counted, so two sign_in() calls before an update give two results.
  for (; sign_ins_pending_ > 0; --sign_ins_pending_) {
    signed_in_ = true;
    connection_result.emit(ConnectionResult{true, {}});
  }
  std::vector<bool> results;
  // Swapping empties the queue first, so a listener that opens or answers an invitation adds to
  // the next update's results instead of changing the vector being walked.
  results.swap(invitation_results_);
  for (bool r : results) invitation_result.emit(r);
}

// --- LocalGameCenter ---

void LocalGameCenter::report_achievement(std::string_view id, double percent) {
  screens_.store().report_achievement(id, percent);
}

void LocalGameCenter::report_score(std::string_view board, std::int64_t score) {
  screens_.store().report_score(board, score);
}

void LocalGameCenter::send_friend_request() {
  screens_.open(GameScreen::FriendRequest);
  screens_.on_close_ = nullptr;  // closing the dialog simply sends nothing
}

void LocalGameCenter::answer_friend_request(bool send) {
  if (screens_.screen() != GameScreen::FriendRequest) return;
  if (send) {
    if (auto entry = screens_.outbox().write("friend-request", {{"kind", "friend request"}}, "")) {
      log::debug("game services: friend request written to " + escape_control(entry->string()));
    }
  }
  screens_.close_screen();
}

void LocalGameCenter::update(double) {
  for (; pending_ > 0; --pending_) {
    authenticated_ = true;
    player_authenticated.emit();
  }
}

// --- fakes ---

void FakeGameServices::sign_in() {
  ++sign_in_requests;
  if (!sign_in_outcome) return;
  // Set before the emit, so listeners already see the new state. A scripted failure leaves it as
  // it was.
  if (sign_in_outcome->success) signed_in = true;
  connection_result.emit(*sign_in_outcome);
}

void FakeGameServices::open_invitation(const Invitation& invitation) {
  invitations.push_back(invitation);
  if (invitation_outcome) invitation_result.emit(*invitation_outcome);
}

void FakeGameCenter::authenticate() {
  ++authenticate_requests;
  if (!authenticate_succeeds) return;
  authenticated = true;
  player_authenticated.emit();
}

}  // namespace engine::services
