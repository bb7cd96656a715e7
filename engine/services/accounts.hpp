// The online-accounts backend: create an account from a user name, a password and an e-mail
// address, log in with a user name and a password, each answered with a success flag and an
// error text; and the logged-in user.
//
// The desktop form keeps accounts in the services' database. A password is kept only as a
// salted Argon2id hash from crypto_pwhash_str; it is never logged, never shown and never kept
// in the clear once the request is answered. Hashing runs on a worker thread (the interactive
// cost takes a noticeable fraction of a second), and every answer arrives from update() on the
// game's thread. User names are 3 to 24 letters, digits, '.', '_' or '-', unique whatever their
// case; e-mail addresses are checked for their form.
#pragma once

#include <deque>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/database.hpp"
#include "engine/services/service.hpp"
#include "engine/services/settings.hpp"

namespace engine::services {

struct UserRecord {
  std::string user_name;
  std::string password;
  std::string email;
};

// The logged-in user as the game may see it: no password.
struct User {
  std::string user_name;
  std::string email;
};

using AccountHandler = std::function<void(bool success, const std::string& error)>;

// The answer texts the game shows behind "Registration failed: " or "Login failed: ".
namespace account_error {
inline constexpr std::string_view kUserName = "The user name must be 3 to 24 letters, digits, '.', '_' or '-'";
inline constexpr std::string_view kEmail = "The e-mail address is not valid";
inline constexpr std::string_view kPassword = "The password must not be empty";
inline constexpr std::string_view kTaken = "This user name is already taken";
inline constexpr std::string_view kWrong = "Wrong user name or password";
inline constexpr std::string_view kInternal = "The account store is not available";
}  // namespace account_error

bool is_valid_user_name(std::string_view name);
bool is_valid_email(std::string_view email);

class Accounts : public Service {
 public:
  virtual void create_account(const UserRecord& user, AccountHandler on_done) = 0;
  virtual void log_in(std::string_view user_name, std::string_view password, AccountHandler on_done) = 0;
  virtual std::optional<User> local_user() const = 0;
};

class LocalAccounts : public Accounts {
 public:
  LocalAccounts(Database& db, PasswordCost cost);
  ~LocalAccounts() override;  // waits for hashing under way; its answers are dropped

  void create_account(const UserRecord& user, AccountHandler on_done) override;
  void log_in(std::string_view user_name, std::string_view password, AccountHandler on_done) override;
  std::optional<User> local_user() const override { return user_; }
  void update(double real_dt) override;

  // Blocks until every request has its answer, then delivers them (tests and quit).
  void wait_idle();
  std::size_t pending() const { return pending_.size(); }
  // The stored hash of a user, for tests that check what is kept.
  std::optional<std::string> stored_hash(std::string_view user_name);

 private:
  struct Work {
    bool ok = false;
    std::string hash;  // creation: the new hash
  };
  struct Request {
    bool create = false;
    std::string user_name;
    std::string email;
    AccountHandler on_done;
    std::optional<std::future<Work>> work;  // none: answered at once with `error`
    std::string error;
  };
  void answer_now(AccountHandler on_done, std::string_view error);
  void finish(Request& r);

  Database& db_;
  PasswordCost cost_;
  bool sodium_ready_ = false;
  std::deque<Request> pending_;
  std::optional<User> user_;
};

// For tests: accounts in memory (passwords compared as given: test data only); every answer
// is given at once. A set outcome answers the next request of its kind instead.
class FakeAccounts : public Accounts {
 public:
  void create_account(const UserRecord& user, AccountHandler on_done) override;
  void log_in(std::string_view user_name, std::string_view password, AccountHandler on_done) override;
  std::optional<User> local_user() const override { return user_; }

  struct Outcome {
    bool success;
    std::string error;
  };
  std::optional<Outcome> next_create;
  std::optional<Outcome> next_log_in;
  std::vector<std::string> created;  // user names of creation requests
  std::vector<std::string> log_ins;  // user names of log-in requests

 private:
  struct Entry {
    std::string password;
    std::string email;
  };
  std::map<std::string, Entry> accounts_;
  std::optional<User> user_;
};

}  // namespace engine::services
