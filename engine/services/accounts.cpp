/*
 * Checks and stores accounts in SQLite and hashes passwords with libsodium on worker threads. In
 * LocalAccounts a request passes the cheap checks first, then joins one queue, either with a
 * finished error or with a future for its hash. update() takes requests from the front of that
 * queue, and finish() does the database insert or sets the logged-in user before calling the
 * handler. The workers touch neither the database nor the object, so update() must keep being
 * called for answers to arrive. FakeAccounts skips the queue and calls the handler inside the
 * request itself.
 */
#include "engine/services/accounts.hpp"

#include <sodium.h>
#include <sqlite3.h>

#include <chrono>

namespace engine::services {
namespace {

// Compares ASCII ranges, so the locale has no effect and bytes of accented UTF-8 letters are
// refused.
bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The characters RFC 5322 allows unquoted in the local part, besides letters and digits.
bool is_local_char(char c) {
  return is_alnum(c) || std::string_view("!#$%&'*+/=?^_`{|}~-.").find(c) != std::string_view::npos;
}

bool valid_domain(std::string_view d) {
  if (d.empty() || d.size() > 253) return false;
  int labels = 0;
  std::size_t start = 0;
  // `<=` gives a trailing dot one more pass: for "a.b." start reaches 4, the size, and the empty
  // label there is refused. For "a.b" start ends at 4, past size 3, with two labels counted.
  while (start <= d.size()) {
    std::size_t dot = d.find('.', start);
    if (dot == std::string_view::npos) dot = d.size();
    const std::string_view label = d.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (char c : label) {
      if (!is_alnum(c) && c != '-') return false;
    }
    ++labels;
    start = dot + 1;
  }
  // A single label such as "localhost" is not enough.
  return labels >= 2;
}

// Wipes a copy of a password before its memory is given back.
void wipe(std::string& s) {
  // clear() alone would leave the bytes in the buffer; sodium_memzero is a write the optimiser
  // does not drop.
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool is_valid_user_name(std::string_view name) {
  if (name.size() < 3 || name.size() > 24) return false;
  for (char c : name) {
    if (!is_alnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

bool is_valid_email(std::string_view email) {
  if (email.size() > 254) return false;
  const auto at = email.find('@');
  if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view local = email.substr(0, at);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos) {
    return false;
  }
  for (char c : local) {
    if (!is_local_char(c)) return false;
  }
  return valid_domain(email.substr(at + 1));
}

// --- LocalAccounts ---

LocalAccounts::LocalAccounts(Database& db, PasswordCost cost) : db_(db), cost_(cost) {
  // sodium_init() gives 1 when the library was already started, so only a negative result is a
  // failure.
  sodium_ready_ = sodium_init() >= 0;
  if (!sodium_ready_) log::error("accounts: libsodium could not be started");
  // NOCASE: "Rider" and "rider" are one account.
  db_.exec(
      "CREATE TABLE IF NOT EXISTS accounts ("
      "  user_name TEXT PRIMARY KEY NOT NULL COLLATE NOCASE,"
      "  email TEXT NOT NULL,"
      "  password_hash TEXT NOT NULL,"
      "  created_at INTEGER NOT NULL) WITHOUT ROWID");
}

LocalAccounts::~LocalAccounts() = default;  // each std::async future waits for its worker

// Queues the refusal without work instead of calling the handler here, so it comes from update()
// and behind earlier requests still hashing.
void LocalAccounts::answer_now(AccountHandler on_done, std::string_view error) {
  Request r;
  r.on_done = std::move(on_done);
  r.error = error;
  pending_.push_back(std::move(r));
}

void LocalAccounts::create_account(const UserRecord& user, AccountHandler on_done) {
  if (!is_valid_user_name(user.user_name)) return answer_now(std::move(on_done), account_error::kUserName);
  if (!is_valid_email(user.email)) return answer_now(std::move(on_done), account_error::kEmail);
  if (user.password.empty()) return answer_now(std::move(on_done), account_error::kPassword);
  if (!sodium_ready_) return answer_now(std::move(on_done), account_error::kInternal);
  {
    // Saves the cost of a hash for a name already stored; the primary key makes the final decision
    // at the insert.
    Statement st = db_.prepare("SELECT 1 FROM accounts WHERE user_name = ?1");
    st.bind(1, user.user_name);
    if (st.next_row()) return answer_now(std::move(on_done), account_error::kTaken);
  }
  Request r;
  r.create = true;
  r.user_name = user.user_name;
  r.email = user.email;
  r.on_done = std::move(on_done);
  // The worker gets its own copies, as `user` may be gone before it runs; `mutable` lets it wipe
  // its password.
  r.work = std::async(std::launch::async, [password = user.password, cost = cost_]() mutable {
    Work w;
    char out[crypto_pwhash_STRBYTES];
    w.ok = crypto_pwhash_str(out, password.data(), password.size(), cost.opslimit, cost.memlimit) == 0;
    if (w.ok) w.hash = out;
    wipe(password);
    return w;
  });
  pending_.push_back(std::move(r));
}

void LocalAccounts::log_in(std::string_view user_name, std::string_view password, AccountHandler on_done) {
  if (!sodium_ready_) return answer_now(std::move(on_done), account_error::kInternal);
  // Stays empty for a malformed name as well as an unknown one, so both get the same answer.
  std::string hash;
  std::string name;
  std::string email;
  if (is_valid_user_name(user_name)) {
    Statement st = db_.prepare("SELECT user_name, email, password_hash FROM accounts WHERE user_name = ?1");
    st.bind(1, user_name);
    if (st.next_row()) {
      // Takes the stored spelling: logging in as "rider" to the account "Rider" reports "Rider".
      name = st.text(0);
      email = st.text(1);
      hash = st.text(2);
    }
  }
  if (hash.empty()) {
    log::debug("accounts: log-in refused: no such user");
    return answer_now(std::move(on_done), account_error::kWrong);
  }
  Request r;
  r.user_name = std::move(name);
  r.email = std::move(email);
  r.on_done = std::move(on_done);
  r.work = std::async(std::launch::async, [hash = std::move(hash), password = std::string(password)]() mutable {
    Work w;
    // The salt and cost are read from the hash string itself, so accounts made under another
    // PasswordCost still verify.
    w.ok = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    wipe(password);
    return w;
  });
  pending_.push_back(std::move(r));
}

void LocalAccounts::finish(Request& r) {
  if (!r.work) {
    call_guarded("account", r.on_done, r.error.empty(), r.error);
    return;
  }
  // get() may be called only once per future, and rethrows anything the worker threw.
  Work w = r.work->get();
  std::string error;
  if (r.create) {
    if (!w.ok) {
      log::error("accounts: the password could not be hashed");
      error = account_error::kInternal;
    } else {
      Statement st = db_.prepare(
          "INSERT INTO accounts (user_name, email, password_hash, created_at) "
          "VALUES (?1, ?2, ?3, ?4)");
      st.bind(1, r.user_name).bind(2, r.email).bind(3, w.hash).bind(4, now_seconds());
      // The low byte is the primary result code: SQLITE_CONSTRAINT_PRIMARYKEY is 1555, and 1555 &
      // 0xff is 19, SQLITE_CONSTRAINT.
      if (!st.run()) {
        // A second request for the same name can pass the early check while the first hashes.
        error = (st.result_code() & 0xff) == SQLITE_CONSTRAINT ? account_error::kTaken : account_error::kInternal;
      } else {
        log::debug("accounts: created the account " + r.user_name);
      }
    }
  } else if (w.ok) {
    // Only a successful log-in changes user_: creating an account does not log in, and a refused
    // log-in keeps the earlier user.
    user_ = User{r.user_name, r.email};
    log::debug("accounts: logged in as " + r.user_name);
  } else {
    log::debug("accounts: log-in refused for " + r.user_name);
    error = account_error::kWrong;
  }
  call_guarded("account", r.on_done, error.empty(), error);
}

void LocalAccounts::update(double) {
  // Answers keep the order of the requests.
  while (!pending_.empty()) {
    Request& front = pending_.front();
    // A zero wait only polls, so the game's thread does not block on a hash; an unfinished front
    // holds back finished requests behind it.
    if (front.work && front.work->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      break;
    }
    // Moved out and popped before the handler runs, so a handler that queues another request or
    // calls update() does not meet this one again.
    Request r = std::move(front);
    pending_.pop_front();
    finish(r);
  }
}

// Waits for one front request at a time, so requests that handlers add meanwhile are also answered
// before it returns.
void LocalAccounts::wait_idle() {
  while (!pending_.empty()) {
    if (pending_.front().work) pending_.front().work->wait();
    update(0);
  }
}

std::optional<std::string> LocalAccounts::stored_hash(std::string_view user_name) {
  Statement st = db_.prepare("SELECT password_hash FROM accounts WHERE user_name = ?1");
  st.bind(1, user_name);
  if (!st.next_row()) return std::nullopt;
  return st.text(0);
}

// --- FakeAccounts ---

void FakeAccounts::create_account(const UserRecord& user, AccountHandler on_done) {
  created.push_back(user.user_name);
  if (next_create) {
    Outcome o = *next_create;
    // Cleared before the handler runs, so a request made from inside it gets the normal path. A
    // set success adds nothing to accounts_.
    next_create.reset();
    call_guarded("account", on_done, o.success, o.error);
    return;
  }
  // The map compares names exactly, so "Rider" and "rider" are two accounts here.
  if (accounts_.count(user.user_name)) {
    call_guarded("account", on_done, false, std::string(account_error::kTaken));
    return;
  }
  accounts_[user.user_name] = Entry{user.password, user.email};
  call_guarded("account", on_done, true, std::string());
}

void FakeAccounts::log_in(std::string_view user_name, std::string_view password, AccountHandler on_done) {
  log_ins.emplace_back(user_name);
  if (next_log_in) {
    Outcome o = *next_log_in;
    next_log_in.reset();
    // A set success logs in any name with an empty e-mail, without looking in accounts_.
    if (o.success) user_ = User{std::string(user_name), {}};
    call_guarded("account", on_done, o.success, o.error);
    return;
  }
  auto it = accounts_.find(std::string(user_name));
  if (it == accounts_.end() || it->second.password != password) {
    call_guarded("account", on_done, false, std::string(account_error::kWrong));
    return;
  }
  user_ = User{it->first, it->second.email};
  call_guarded("account", on_done, true, std::string());
}

}  // namespace engine::services
