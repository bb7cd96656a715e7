// The mobile game services: sign-in, achievements with a percentage, scores on boards, their
// screens, and a friend invitation; and the second mobile platform's equivalents (its screens,
// a friend request and a sign-in notice).
//
// The desktop forms keep achievements and best scores in the services' database (ScoreStore),
// shared by both platforms' forms. A screen that is "shown" becomes the open screen: the widget
// kit draws screen() with the lists each GUI pass and calls close_screen() and the answer_...()
// operations from its buttons. An invitation or friend request that the player sends is written
// to the outbox.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/outbox.hpp"
#include "engine/services/score_store.hpp"
#include "engine/services/service.hpp"

namespace engine::services {

struct ConnectionResult {
  bool success = false;
  std::string error;
};

struct Invitation {
  std::string title;
  std::string message;
  std::string deep_link;  // an http or https link
  std::string call_to_action;
};

enum class GameScreen { None, Achievements, Leaderboards, Invitation, FriendRequest };

class GameServices : public Service {
 public:
  virtual bool is_signed_in() const = 0;
  virtual void sign_in() = 0;  // the outcome arrives through connection_result
  virtual void report_achievement(std::string_view id, double percent) = 0;
  virtual void report_score(std::string_view board, std::int64_t score) = 0;
  virtual void show_achievements() = 0;
  virtual void show_leaderboards() = 0;
  // The outcome (sent or not) arrives through invitation_result.
  virtual void open_invitation(const Invitation& invitation) = 0;

  Event<const ConnectionResult&> connection_result{"connection result"};
  Event<bool> invitation_result{"invitation result"};
};

class GameCenter : public Service {
 public:
  virtual bool is_authenticated() const = 0;
  virtual void authenticate() = 0;  // player_authenticated follows a successful sign-in
  virtual void report_achievement(std::string_view id, double percent) = 0;
  virtual void report_score(std::string_view board, std::int64_t score) = 0;
  virtual void show_achievements() = 0;
  virtual void show_leaderboards() = 0;
  virtual void send_friend_request() = 0;

  Event<> player_authenticated{"player authenticated"};
};

// The open screen of one platform's desktop form and what it lists.
class LocalGameScreens {
 public:
  LocalGameScreens(ScoreStore& store, Outbox& outbox) : store_(store), outbox_(outbox) {}

  GameScreen screen() const { return screen_; }
  void open(GameScreen s) { screen_ = s; }
  void close_screen();  // an open invitation or friend request counts as not sent
  std::vector<AchievementEntry> achievement_list() { return store_.achievements(); }
  std::vector<ScoreEntry> leaderboard_list() { return store_.scores(); }

  ScoreStore& store() { return store_; }
  Outbox& outbox() { return outbox_; }

 private:
  friend class LocalGameServices;
  friend class LocalGameCenter;
  ScoreStore& store_;
  Outbox& outbox_;
  GameScreen screen_ = GameScreen::None;
  std::function<void(bool)> on_close_;  // answers a dialog that is closed unanswered
};

// The desktop form: the local player signs in at once (the outcome is delivered on the next
// update); reports go to the local store whether signed in or not.
class LocalGameServices : public GameServices {
 public:
  LocalGameServices(ScoreStore& store, Outbox& outbox) : screens_(store, outbox) {}

  bool is_signed_in() const override { return signed_in_; }
  void sign_in() override;
  void report_achievement(std::string_view id, double percent) override;
  void report_score(std::string_view board, std::int64_t score) override;
  void show_achievements() override { screens_.open(GameScreen::Achievements); }
  void show_leaderboards() override { screens_.open(GameScreen::Leaderboards); }
  void open_invitation(const Invitation& invitation) override;
  void update(double real_dt) override;

  LocalGameScreens& screens() { return screens_; }
  const std::optional<Invitation>& pending_invitation() const { return invitation_; }
  // The dialog's send (true) or cancel (false) button; sending writes the invitation to the
  // outbox and reports success when that worked.
  void answer_invitation(bool send);

 private:
  LocalGameScreens screens_;
  bool signed_in_ = false;
  int sign_ins_pending_ = 0;
  std::optional<Invitation> invitation_;
  std::vector<bool> invitation_results_;  // delivered on the next update
};

class LocalGameCenter : public GameCenter {
 public:
  LocalGameCenter(ScoreStore& store, Outbox& outbox) : screens_(store, outbox) {}

  bool is_authenticated() const override { return authenticated_; }
  void authenticate() override { ++pending_; }
  void report_achievement(std::string_view id, double percent) override;
  void report_score(std::string_view board, std::int64_t score) override;
  void show_achievements() override { screens_.open(GameScreen::Achievements); }
  void show_leaderboards() override { screens_.open(GameScreen::Leaderboards); }
  void send_friend_request() override;
  void update(double real_dt) override;

  LocalGameScreens& screens() { return screens_; }
  void answer_friend_request(bool send);  // sending writes the request to the outbox

 private:
  LocalGameScreens screens_;
  bool authenticated_ = false;
  int pending_ = 0;
};

// For tests: records every call; outcomes are scripted and delivered at once (or emitted by
// the test through the public events).
class FakeGameServices : public GameServices {
 public:
  bool is_signed_in() const override { return signed_in; }
  void sign_in() override;
  void report_achievement(std::string_view id, double percent) override { achievements.emplace_back(id, percent); }
  void report_score(std::string_view board, std::int64_t score) override { scores.emplace_back(board, score); }
  void show_achievements() override { ++achievement_screens; }
  void show_leaderboards() override { ++leaderboard_screens; }
  void open_invitation(const Invitation& invitation) override;

  bool signed_in = false;
  std::optional<ConnectionResult> sign_in_outcome;  // none: sign-in requests stay unanswered
  std::optional<bool> invitation_outcome;           // none: invitations stay unanswered
  int sign_in_requests = 0;
  int achievement_screens = 0;
  int leaderboard_screens = 0;
  std::vector<std::pair<std::string, double>> achievements;
  std::vector<std::pair<std::string, std::int64_t>> scores;
  std::vector<Invitation> invitations;
};

class FakeGameCenter : public GameCenter {
 public:
  bool is_authenticated() const override { return authenticated; }
  void authenticate() override;
  void report_achievement(std::string_view id, double percent) override { achievements.emplace_back(id, percent); }
  void report_score(std::string_view board, std::int64_t score) override { scores.emplace_back(board, score); }
  void show_achievements() override { ++achievement_screens; }
  void show_leaderboards() override { ++leaderboard_screens; }
  void send_friend_request() override { ++friend_requests; }

  bool authenticated = false;
  bool authenticate_succeeds = true;
  int authenticate_requests = 0;
  int achievement_screens = 0;
  int leaderboard_screens = 0;
  int friend_requests = 0;
  std::vector<std::pair<std::string, double>> achievements;
  std::vector<std::pair<std::string, std::int64_t>> scores;
};

}  // namespace engine::services
