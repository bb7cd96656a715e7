/*
 * Checks account creation and login against a real SQLite file in a temporary directory, and then
 * the in-memory fake used in its place. With LocalAccounts a request just queues work: its handler
 * runs later, while wait_idle() is pumping, and fills an Answer that the test examines. The
 * fixture can close and reopen the same database file, which is how lasting storage is tested.
 * FakeAccounts answers inside the call instead, so its test never waits.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/services/accounts.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::read_file;
using test_services::TempDir;

namespace {

// done tells a refusal from a handler that never ran, since success is false in both cases.
struct Answer {
  bool done = false;
  bool success = false;
  std::string error;
};

// Distinctive enough that finding it in a log line or a database file can only mean that the
// password itself got there.
constexpr const char* kPassword = "Tr0ub4dor&3-unique-secret";

class LocalAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override { open(); }
  // Also serves to reopen mid-test. The accounts work on *db, so they go first; the old database
  // is then closed before the same file is opened again. The minimum cost keeps the password
  // hashing quick.
  void open() {
    accounts.reset();
    db.reset();
    db = std::make_unique<Database>(dir / "services.sqlite3");
    accounts = std::make_unique<LocalAccounts>(*db, PasswordCost::minimum());
  }
  // The handler writes to the local a, so wait_idle() has to deliver the answer before the
  // function returns; a later call would write to a dead variable.
  Answer create(const std::string& name, const std::string& password, const std::string& email) {
    Answer a;
    accounts->create_account({name, password, email}, [&a](bool ok, const std::string& e) { a = {true, ok, e}; });
    accounts->wait_idle();
    return a;
  }
  Answer log_in(const std::string& name, const std::string& password) {
    Answer a;
    accounts->log_in(name, password, [&a](bool ok, const std::string& e) { a = {true, ok, e}; });
    accounts->wait_idle();
    return a;
  }

  // Members are destroyed in reverse order: the accounts, then the database they use, then the
  // directory holding its file.
  TempDir dir;
  std::unique_ptr<Database> db;
  std::unique_ptr<LocalAccounts> accounts;
};

}  // namespace

TEST_F(LocalAccountsTest, AnAccountIsCreatedAndLoggedIn) {
  const Answer made = create("Rider_01", kPassword, "rider@example.com");
  ASSERT_TRUE(made.done);
  EXPECT_TRUE(made.success) << made.error;
  EXPECT_EQ(made.error, "");
  EXPECT_FALSE(accounts->local_user());  // creating does not log in

  const Answer in = log_in("Rider_01", kPassword);
  EXPECT_TRUE(in.success) << in.error;
  ASSERT_TRUE(accounts->local_user());
  EXPECT_EQ(accounts->local_user()->user_name, "Rider_01");
  EXPECT_EQ(accounts->local_user()->email, "rider@example.com");
}

// The first name has a space and needs no hashing to be refused, yet its answer must neither come
// from inside the call nor overtake or trail the others out of turn.
TEST_F(LocalAccountsTest, AnswersArriveFromUpdateInTheOrderAsked) {
  std::vector<std::string> order;
  accounts->create_account({"bad name", kPassword, "a@b.co"},
                           [&](bool, const std::string&) { order.push_back("invalid"); });
  accounts->create_account({"first", kPassword, "a@b.co"}, [&](bool, const std::string&) { order.push_back("first"); });
  accounts->create_account({"second", kPassword, "a@b.co"},
                           [&](bool, const std::string&) { order.push_back("second"); });
  EXPECT_TRUE(order.empty());  // nothing from inside the requests
  accounts->wait_idle();
  EXPECT_EQ(order, (std::vector<std::string>{"invalid", "first", "second"}));
}

// A wrong password, an empty one, an unknown name and a malformed name all give the same error, so
// the answer does not reveal which names exist.
TEST_F(LocalAccountsTest, AWrongPasswordOrUnknownUserIsRefusedAlike) {
  create("rider", kPassword, "rider@example.com");
  for (auto [name, password] : {std::pair{"rider", "wrong"}, std::pair{"rider", ""}, std::pair{"nobody", kPassword},
                                std::pair{"bad name!", "x"}}) {
    const Answer a = log_in(name, password);
    EXPECT_FALSE(a.success) << name;
    EXPECT_EQ(a.error, account_error::kWrong) << name;
  }
  EXPECT_FALSE(accounts->local_user());
}

// Names are compared without regard to case but kept as first typed: logging in as "rIDER" reports
// "Rider".
TEST_F(LocalAccountsTest, ADuplicateUserIsRefusedWhateverItsCase) {
  EXPECT_TRUE(create("Rider", kPassword, "a@example.com").success);
  for (const char* name : {"Rider", "rider", "RIDER"}) {
    const Answer a = create(name, "other-pass", "b@example.com");
    EXPECT_FALSE(a.success) << name;
    EXPECT_EQ(a.error, account_error::kTaken);
  }
  EXPECT_TRUE(log_in("rIDER", kPassword).success);
  EXPECT_EQ(accounts->local_user()->user_name, "Rider");
}

TEST_F(LocalAccountsTest, TwoRequestsForOneNameWhileHashingGiveOneAccount) {
  // Sized up front, because the handlers hold references to the elements and growing the vector
  // would invalidate them.
  std::vector<Answer> answers(2);
  for (auto& a : answers) {
    accounts->create_account({"twin", kPassword, "t@example.com"}, [&a](bool ok, const std::string& e) {
      a = {true, ok, e};
    });
  }
  engine::log::Capture cap;  // the refused insert logs SQLite's reason
  // Both requests were made before either was answered, so the name was still free when each was
  // asked for. The insert settles it, and the first one asked wins.
  accounts->wait_idle();
  EXPECT_TRUE(answers[0].success);
  EXPECT_FALSE(answers[1].success);
  EXPECT_EQ(answers[1].error, account_error::kTaken);
}

TEST_F(LocalAccountsTest, InvalidUserNamesAndAddressesAreRefused) {
  struct Case {
    const char* name;
    const char* password;
    const char* email;
    std::string_view error;
  } cases[] = {
      {"", kPassword, "a@example.com", account_error::kUserName},
      {"ab", kPassword, "a@example.com", account_error::kUserName},
      {"abcdefghijklmnopqrstuvwxy", kPassword, "a@example.com", account_error::kUserName},
      {"has space", kPassword, "a@example.com", account_error::kUserName},
      {"semi;colon", kPassword, "a@example.com", account_error::kUserName},
      {"quote'or'1", kPassword, "a@example.com", account_error::kUserName},
      {"\xd8\xb9\xd9\x84\xd9\x8a", kPassword, "a@example.com", account_error::kUserName},
      {"rider", kPassword, "", account_error::kEmail},
      {"rider", kPassword, "no-at-sign", account_error::kEmail},
      {"rider", kPassword, "two@@example.com", account_error::kEmail},
      {"rider", kPassword, "a@b@example.com", account_error::kEmail},
      {"rider", kPassword, "@example.com", account_error::kEmail},
      {"rider", kPassword, "a@localhost", account_error::kEmail},
      {"rider", kPassword, "a@-bad.com", account_error::kEmail},
      {"rider", kPassword, "a..b@example.com", account_error::kEmail},
      {"rider", kPassword, "a b@example.com", account_error::kEmail},
      {"rider", kPassword, "a@example.com\nBcc: x@y.z", account_error::kEmail},
      {"rider", "", "a@example.com", account_error::kPassword},
  };
  // The names of 2 and 25 letters lie just outside the allowed length, and the last row has a good
  // name and address so that the empty password is what gets refused.
  for (const auto& c : cases) {
    const Answer a = create(c.name, c.password, c.email);
    EXPECT_FALSE(a.success) << c.name << " / " << c.email;
    EXPECT_EQ(a.error, c.error) << c.name << " / " << c.email;
  }
  // The later rows use this name, so a refused request that still stored something would show
  // here.
  EXPECT_FALSE(accounts->stored_hash("rider"));
  // The edges that are fine.
  EXPECT_TRUE(create("abc", kPassword, "a.b+c@sub.example.co").success);
  // This name has 24 letters, the longest allowed; the "abc" above is the shortest.
  EXPECT_TRUE(create("abcdefghijklmnopqrstuvwx", kPassword, "x@y.zz").success);
  EXPECT_TRUE(create("a.b_c-d", kPassword, "o'brien@example.com").success);
}

TEST_F(LocalAccountsTest, OnlyASaltedHashIsStoredAndThePasswordIsNeverLogged) {
  // Set up before the first request, so that the log of successes, refusals and failed logins is
  // all searched.
  engine::log::Capture cap;
  create("rider", kPassword, "rider@example.com");
  create("racer", kPassword, "racer@example.com");
  create("rider", kPassword, "again@example.com");  // refused: duplicate
  create("x", kPassword, "bad");                    // refused: invalid
  log_in("rider", kPassword);
  // The wrong password contains the right one, so the search below would also find a failed
  // attempt written to the log.
  log_in("rider", std::string(kPassword) + "x");
  log_in("nobody", kPassword);

  const auto hash = accounts->stored_hash("rider");
  ASSERT_TRUE(hash);
  // rfind from position 0 can match at the start alone, which makes this a test for the prefix.
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u) << *hash;
  EXPECT_EQ(hash->find(kPassword), std::string::npos);
  EXPECT_NE(*hash, *accounts->stored_hash("racer"));  // salted: same password, other hash
  for (const auto& line : cap.texts()) {
    EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
  }
  // Without this the loop above would pass on an empty log.
  EXPECT_GT(cap.lines().size(), 0u);
  // Nor is it anywhere in the database files.
  accounts.reset();
  db.reset();
  // With the database closed, what it wrote is in its files. SQLite normally removes the -wal file
  // when the last connection closes, so it may be absent.
  for (const char* f : {"services.sqlite3", "services.sqlite3-wal"}) {
    if (std::filesystem::exists(dir / f)) {
      EXPECT_EQ(read_file(dir / f).find(kPassword), std::string::npos) << f;
    }
  }
}

TEST_F(LocalAccountsTest, AccountsSurviveAReopen) {
  create("rider", kPassword, "rider@example.com");
  // Builds new objects on the same file, so what they know of the rider can only come from disk.
  open();
  EXPECT_TRUE(log_in("rider", kPassword).success);
  EXPECT_FALSE(create("rider", kPassword, "rider@example.com").success);
}

TEST_F(LocalAccountsTest, AThrowingHandlerDoesNotStopLaterAnswers) {
  bool second = false;
  // Both requests are invalid, which does not matter: a refusal calls the handler too. The
  // exception must be caught and logged between the two answers.
  accounts->create_account({"a", kPassword, "x"}, [](bool, const std::string&) { throw std::runtime_error("boom"); });
  accounts->create_account({"b", kPassword, "x"}, [&](bool, const std::string&) { second = true; });
  engine::log::Capture cap;
  accounts->wait_idle();
  EXPECT_TRUE(second);
  EXPECT_TRUE(cap.contains("boom"));
}

TEST(FakeAccounts, CreatesLogsInAndGivesScriptedOutcomes) {
  FakeAccounts accounts;
  Answer a;
  auto handler = [&a](bool ok, const std::string& e) { a = {true, ok, e}; };
  accounts.create_account({"rider", "pw", "r@x.y"}, handler);
  EXPECT_TRUE(a.success);
  accounts.create_account({"rider", "pw", "r@x.y"}, handler);
  EXPECT_FALSE(a.success);
  EXPECT_EQ(a.error, account_error::kTaken);
  // No success is left over here: each handler call overwrites the whole Answer, so the checks
  // read the latest outcome.
  accounts.log_in("rider", "nope", handler);
  EXPECT_FALSE(a.success);
  accounts.log_in("rider", "pw", handler);
  EXPECT_TRUE(a.success);
  EXPECT_EQ(accounts.local_user()->email, "r@x.y");

  // A scripted outcome goes before the fake's own rules: "new" is free and the login further down
  // has the right password, yet both are refused with the given text.
  accounts.next_create = FakeAccounts::Outcome{false, "server down"};
  accounts.create_account({"new", "pw", "n@x.y"}, handler);
  EXPECT_EQ(a.error, "server down");
  accounts.next_log_in = FakeAccounts::Outcome{false, "banned"};
  accounts.log_in("rider", "pw", handler);
  EXPECT_EQ(a.error, "banned");
  // Requests are recorded whatever their outcome: the duplicate and the scripted refusal are
  // listed, and the three logins include the two that failed.
  EXPECT_EQ(accounts.created, (std::vector<std::string>{"rider", "rider", "new"}));
  EXPECT_EQ(accounts.log_ins.size(), 3u);
}
