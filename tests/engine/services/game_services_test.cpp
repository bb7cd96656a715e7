/*
 * Checks where scores, achievements, sign-ins and invitations end up. ScoreStore keeps its records
 * in the Database, and both local platforms report into one shared store and one shared outbox.
 * Their sign-in and invitation results are queued and reach subscribers only in update, so a test
 * makes its requests, calls update and then looks at what arrived. Invitations and friend requests
 * that are accepted become numbered folders in the outbox. The fakes at the end need no update:
 * they answer inside the call, with the outcome that the test has set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/services/game_services.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::read_file;
using test_services::TempDir;

TEST(ScoreStore, AchievementsAndBestScoresSurviveAReopen) {
  TempDir dir;
  const auto file = dir / "services.sqlite3";
  {
    // The block closes the database before the file is opened again, so the checks below see what
    // was stored and not what an object still remembers.
    Database db(file);
    ScoreStore store(db);
    EXPECT_TRUE(store.report_achievement("DBLevel1", 100));
    EXPECT_TRUE(store.report_achievement("DBXFirstFlip", 40));
    EXPECT_TRUE(store.report_score("DBScore", 1200));
    // False here means that the best score stands, not that the report was invalid.
    EXPECT_FALSE(store.report_score("DBScore", 900));  // not a new best
    // A first score counts as the best even when it is below zero, so a board without a score must
    // not be treated as one with 0.
    EXPECT_TRUE(store.report_score("QTVScore", -50));
  }
  Database db(file);
  ScoreStore store(db);
  EXPECT_EQ(store.best("DBScore"), 1200);
  EXPECT_EQ(store.best("QTVScore"), -50);
  EXPECT_FALSE(store.best("ZLRScore"));
  const auto level = store.achievement("DBLevel1");
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->unlocked);
  EXPECT_GT(level->unlocked_at, 0);
  const auto flip = store.achievement("DBXFirstFlip");
  ASSERT_TRUE(flip);
  EXPECT_FALSE(flip->unlocked);
  EXPECT_DOUBLE_EQ(flip->percent, 40);
  // The unlock time stays 0 until the achievement is complete.
  EXPECT_EQ(flip->unlocked_at, 0);
  EXPECT_EQ(store.achievements().size(), 2u);
  ASSERT_EQ(store.scores().size(), 2u);
  EXPECT_EQ(store.scores()[0].board, "DBScore");
}

TEST(ScoreStore, KeepsOnlyTheBestScore) {
  Database db;
  ScoreStore store(db);
  // The best goes from 300 to 500 and stays there; lower scores and the equal one at the end
  // change nothing and add no second row.
  for (std::int64_t s : {300, 100, 500, 499, 500}) store.report_score("DBScore", s);
  EXPECT_EQ(store.best("DBScore"), 500);
  EXPECT_EQ(store.scores().size(), 1u);
}

TEST(ScoreStore, AnAchievementNeverLosesProgressOrItsFirstUnlock) {
  Database db;
  ScoreStore store(db);
  store.report_achievement("DBX5Flips", 60);
  store.report_achievement("DBX5Flips", 20);
  EXPECT_DOUBLE_EQ(store.achievement("DBX5Flips")->percent, 60);
  // A report above 100 is not refused: it is cut to 100 and unlocks the achievement. A negative
  // one is refused, as the next test shows.
  store.report_achievement("DBX5Flips", 250);  // clamped
  const auto a = store.achievement("DBX5Flips");
  EXPECT_DOUBLE_EQ(a->percent, 100);
  EXPECT_TRUE(a->unlocked);
  const auto first = a->unlocked_at;
  store.report_achievement("DBX5Flips", 100);
  EXPECT_EQ(store.achievement("DBX5Flips")->unlocked_at, first);
}

TEST(ScoreStore, RefusesInvalidReports) {
  Database db;
  ScoreStore store(db);
  engine::log::Capture cap;
  EXPECT_FALSE(store.report_achievement("", 100));
  EXPECT_FALSE(store.report_achievement("with space", 100));
  EXPECT_FALSE(store.report_achievement("DBLevel2", -1));
  // NaN is neither below 0 nor above 100 in any comparison, so a plain range check would let it
  // through.
  EXPECT_FALSE(store.report_achievement("DBLevel2", std::nan("")));
  EXPECT_FALSE(store.report_score("", 10));
  EXPECT_FALSE(store.report_score("bad\nboard", 10));
  EXPECT_TRUE(store.achievements().empty());
  EXPECT_TRUE(store.scores().empty());
  // Each refusal must leave at least one line in the log.
  EXPECT_GE(cap.lines().size(), 6u);
}

TEST(ScoreStore, IdentifiersReachSqlOnlyAsValues) {
  Database db;
  ScoreStore store(db);
  // Underscores replace the blanks because an identifier with a blank is refused outright, and
  // this one has to get as far as the SQL. Put into the statement as text, its quote would end the
  // literal there.
  const std::string id = "x');DROP_TABLE_achievements;--";
  EXPECT_TRUE(store.report_achievement(id, 100));
  EXPECT_TRUE(store.report_score("b'oard", 7));
  EXPECT_TRUE(store.achievement(id));
  EXPECT_EQ(store.best("b'oard"), 7);
}

class LocalGameServicesTest : public ::testing::Test {
 protected:
  // The order matters: members are built from top to bottom and destroyed in reverse, so the
  // folder, the database, the store and the outbox are there before the two services that use them
  // and go after them.
  TempDir dir;
  Database db;
  ScoreStore store{db};
  Outbox outbox{dir / "outbox"};
  LocalGameServices game{store, outbox};
  LocalGameCenter center{store, outbox};
};

TEST_F(LocalGameServicesTest, SignInResultArrivesOnUpdateToEverySubscriber) {
  std::vector<std::string> seen;
  // Only this identifier is kept, because only this subscription is removed later.
  const auto a = game.connection_result.subscribe(
      [&](const ConnectionResult& r) { seen.push_back(r.success ? "a ok" : "a fail"); });
  game.connection_result.subscribe([&](const ConnectionResult&) { seen.push_back("b"); });
  EXPECT_FALSE(game.is_signed_in());
  game.sign_in();
  EXPECT_TRUE(seen.empty());  // not from inside the request
  game.update(0);
  EXPECT_TRUE(game.is_signed_in());
  // Subscribers are told in the order in which they subscribed.
  EXPECT_EQ(seen, (std::vector<std::string>{"a ok", "b"}));
  EXPECT_TRUE(game.connection_result.unsubscribe(a));
  // An identifier is good for one removal; using it again answers false.
  EXPECT_FALSE(game.connection_result.unsubscribe(a));
  game.sign_in();
  game.update(0);
  EXPECT_EQ(seen.back(), "b");
  // Two calls from the first sign-in and one from the second, when only "b" was left.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LocalGameServicesTest, ReportsReachTheLocalListsOfBothPlatforms) {
  game.report_achievement("DBLevel3", 100);
  center.report_score("QTVScore", 77);
  game.report_score("DBScore", 10);
  game.show_achievements();
  EXPECT_EQ(game.screens().screen(), GameScreen::Achievements);
  ASSERT_EQ(game.screens().achievement_list().size(), 1u);
  EXPECT_EQ(game.screens().achievement_list()[0].id, "DBLevel3");
  center.show_leaderboards();
  EXPECT_EQ(center.screens().screen(), GameScreen::Leaderboards);
  // One score came in through each platform, and both are listed because the store is shared.
  EXPECT_EQ(center.screens().leaderboard_list().size(), 2u);
  game.screens().close_screen();
  EXPECT_EQ(game.screens().screen(), GameScreen::None);
}

TEST_F(LocalGameServicesTest, ASentInvitationIsWrittenToTheOutboxAndReportsSuccess) {
  std::vector<bool> results;
  game.invitation_result.subscribe([&](bool ok) { results.push_back(ok); });
  game.open_invitation({"Google Friend Invitaion", "Come and crush cars", "https://example.com/dunebrawl", "Get It"});
  EXPECT_EQ(game.screens().screen(), GameScreen::Invitation);
  ASSERT_TRUE(game.pending_invitation());
  // The answer closes the screen at once, but the result waits for update like that of a sign-in.
  game.answer_invitation(true);
  EXPECT_EQ(game.screens().screen(), GameScreen::None);
  EXPECT_TRUE(results.empty());
  game.update(0);
  EXPECT_EQ(results, std::vector<bool>{true});
  // The folder name is a six-digit running number followed by the kind of message.
  const std::string post = read_file(dir / "outbox" / "000001-invitation" / "post.txt");
  EXPECT_NE(post.find("title: Google Friend Invitaion\n"), std::string::npos);
  EXPECT_NE(post.find("deep link: https://example.com/dunebrawl\n"), std::string::npos);
  EXPECT_NE(post.find("call to action: Get It\n"), std::string::npos);
  // An empty line separates the header fields from the message.
  EXPECT_NE(post.find("\n\nCome and crush cars"), std::string::npos);
}

TEST_F(LocalGameServicesTest, ACancelledOrClosedInvitationReportsFailure) {
  std::vector<bool> results;
  game.invitation_result.subscribe([&](bool ok) { results.push_back(ok); });
  const Invitation inv{"t", "m", "https://example.com", "Get It"};
  game.open_invitation(inv);
  game.answer_invitation(false);
  game.open_invitation(inv);
  // Closing the screen without an answer counts as a no.
  game.screens().close_screen();
  game.open_invitation(inv);
  game.open_invitation(inv);  // replaces the open one, which counts as not sent
  game.update(0);
  // One result each for the invitation that was declined, the one that was closed and the one that
  // was replaced. The fourth is still open and has none yet.
  EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(game.pending_invitation());
  EXPECT_FALSE(std::filesystem::exists(dir / "outbox" / "000001-invitation"));
}

TEST_F(LocalGameServicesTest, AnInvitationWithoutAWebDeepLinkFails) {
  std::vector<bool> results;
  game.invitation_result.subscribe([&](bool ok) { results.push_back(ok); });
  // None of these is a web address, so no screen opens. Each still gives a failed result, so that
  // a caller waiting for an answer gets one.
  for (const char* link : {"", "javascript:alert(1)", "mailto:a@b.c", "file:///etc/passwd"}) {
    game.open_invitation({"t", "m", link, "Get It"});
    EXPECT_EQ(game.screens().screen(), GameScreen::None) << link;
  }
  game.update(0);
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
}

TEST_F(LocalGameServicesTest, TheHandlerMayRemoveItsOwnSubscriptionWhileNotified) {
  int calls = 0;
  // Declared ahead of the handler and captured by reference, because subscribe returns the
  // identifier only after the handler has been made. The handler reads it during update, when it
  // is set.
  Event<bool>::Id id = 0;
  id = game.invitation_result.subscribe([&](bool) {
    ++calls;
    game.invitation_result.unsubscribe(id);
  });
  game.open_invitation({"t", "m", "https://example.com", "Get It"});
  game.answer_invitation(false);
  game.open_invitation({"t", "m", "https://example.com", "Get It"});
  game.answer_invitation(false);
  // Two results are waiting. The handler removes itself on the first, so the second finds no
  // subscriber, and the event has to cope with its list changing while it is being walked.
  game.update(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(game.invitation_result.size(), 0u);
}

TEST_F(LocalGameServicesTest, SecondPlatformSignInNoticeAndFriendRequest) {
  int notices = 0;
  center.player_authenticated.subscribe([&] { ++notices; });
  center.authenticate();
  EXPECT_FALSE(center.is_authenticated());
  center.update(0);
  EXPECT_TRUE(center.is_authenticated());
  EXPECT_EQ(notices, 1);

  center.send_friend_request();
  EXPECT_EQ(center.screens().screen(), GameScreen::FriendRequest);
  center.answer_friend_request(true);
  EXPECT_EQ(center.screens().screen(), GameScreen::None);
  EXPECT_TRUE(std::filesystem::exists(dir / "outbox" / "000001-friend-request" / "post.txt"));
  center.send_friend_request();
  center.answer_friend_request(false);
  // The declined request writes nothing; 000002 is the number it would have taken.
  EXPECT_FALSE(std::filesystem::exists(dir / "outbox" / "000002-friend-request"));
}

TEST(FakeGameServices, RecordsCallsAndGivesTheScriptedOutcomes) {
  FakeGameServices game;
  std::vector<bool> connected, invited;
  game.connection_result.subscribe([&](const ConnectionResult& r) { connected.push_back(r.success); });
  game.invitation_result.subscribe([&](bool ok) { invited.push_back(ok); });
  game.sign_in();
  EXPECT_TRUE(connected.empty());  // no outcome scripted: unanswered
  game.sign_in_outcome = ConnectionResult{false, "no network"};
  game.sign_in();
  EXPECT_FALSE(game.is_signed_in());
  game.sign_in_outcome = ConnectionResult{true, ""};
  game.sign_in();
  EXPECT_TRUE(game.is_signed_in());
  // Three requests gave two results, as the first one had no outcome set.
  EXPECT_EQ(connected, (std::vector<bool>{false, true}));
  EXPECT_EQ(game.sign_in_requests, 3);

  game.invitation_outcome = false;
  game.open_invitation({"t", "m", "https://x.y", "Get It"});
  EXPECT_EQ(invited, std::vector<bool>{false});
  game.report_achievement("DBLevel1", 100);
  game.report_score("DBScore", 5);
  EXPECT_EQ(game.achievements[0].first, "DBLevel1");
  EXPECT_EQ(game.scores[0].second, 5);

  FakeGameCenter center;
  int notices = 0;
  center.player_authenticated.subscribe([&] { ++notices; });
  // Unlike sign_in, which reports a failure to its subscribers, a failed authentication here
  // raises no notice at all.
  center.authenticate_succeeds = false;
  center.authenticate();
  EXPECT_EQ(notices, 0);
  center.authenticate_succeeds = true;
  center.authenticate();
  EXPECT_EQ(notices, 1);
  center.send_friend_request();
  EXPECT_EQ(center.friend_requests, 1);
}
