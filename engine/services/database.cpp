/*
 * Opens the services' SQLite file, falls back when that fails, and wraps prepared statements. The
 * file constructor tries open_file(), sets a damaged file aside and tries once more, then turns to
 * memory; set_up() follows on each path so that the meta table can be relied on. A Statement
 * borrows the connection, so it must be gone before its Database is. It is bound first, then
 * stepped, and its columns are read while a row is ready.
 */
#include "engine/services/database.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine::services {
namespace {

bool is_damage(int rc) {
  // Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string utc_stamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Moves the file and its WAL companions out of the way; false when the main file stays put.
bool set_aside(const std::filesystem::path& file, std::filesystem::path& aside) {
  const std::string base = file.string() + ".damaged-" + utc_stamp();
  aside = base;
  std::error_code ec;
  // Two files set aside within one second would share a stamp, and a rename replaces an existing
  // target, so "-1", "-2" and so on are tried until a name is free.
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    log::error("services: cannot set the damaged " + escape_control(file.string()) + " aside: " + ec.message());
    return false;
  }
  // SQLite finds these by the main file's name. Left behind, they would sit beside the fresh
  // database; renamed alike, they stay with the damaged one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = file.string() + suffix;
    if (std::filesystem::exists(companion, ec)) {
      std::filesystem::rename(companion, aside.string() + suffix, ec);
    }
  }
  return true;
}

}  // namespace

// --- Statement ---

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // Without a connection stmt_ stays null; binds then do nothing, next_row() and run() answer
  // false, and columns read as empty or 0.
  if (!db_) return;
  // The length is passed because a string_view need not end in a zero byte.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    log::error(std::string("services: cannot prepare SQL: ") + sqlite3_errmsg(db_));
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), last_rc_(other.last_rc_), done_(other.done_) {
  // Leaves one owner, so the statement is not finalized twice; finalizing null does nothing.
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held so far is released before its pointer is overwritten.
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    last_rc_ = other.last_rc_;
    done_ = other.done_;
    other.stmt_ = nullptr;
  }
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  if (stmt_) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before the
    // first step.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, double value) {
  if (stmt_) sqlite3_bind_double(stmt_, index, value);
  return *this;
}

bool Statement::next_row() {
  // Stepping a finished statement again would make SQLite restart it, and an INSERT would run
  // twice; done_ prevents that.
  if (!stmt_ || done_) return false;
  last_rc_ = sqlite3_step(stmt_);
  if (last_rc_ == SQLITE_ROW) return true;
  done_ = true;
  if (last_rc_ != SQLITE_DONE) {
    log::error(std::string("services: SQL step failed: ") + sqlite3_errmsg(db_));
  }
  return false;
}

bool Statement::run() {
  // Rows are discarded; last_rc_ then holds the code that ended the loop.
  while (next_row()) {
  }
  return stmt_ != nullptr && last_rc_ == SQLITE_DONE;
}

std::string Statement::text(int column) const {
  if (!stmt_) return {};
  const unsigned char* p = sqlite3_column_text(stmt_, column);
  // Asked for after the text, since the conversion to text can change the byte count. Using the
  // count also keeps zero bytes inside the value.
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

std::int64_t Statement::int64(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

double Statement::real(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0; }

// Tells an SQL NULL from an empty text or a 0, which the readers above return for it as well.
bool Statement::is_null(int column) const { return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// --- Database ---

Database::Database() {
  open_memory();
  set_up();
}

Database::Database(const std::filesystem::path& file) {
  if (file.empty() || file == ":memory:") {
    open_memory();
    set_up();
    return;
  }
  std::string why;
  bool damaged = false;
  // Only damage moves the file. After other failures, such as a lock that outlasts the wait, it
  // stays where it is and this run uses memory.
  if (!open_file(file, why, damaged) && damaged) {
    std::filesystem::path aside;
    if (set_aside(file, aside)) {
      log::warning("services: " + escape_control(file.string()) + " was damaged (" + why + "); set aside as " +
                   escape_control(aside.string()));
      damaged = false;
      if (!open_file(file, why, damaged)) db_ = nullptr;
    }
  }
  // Reached with db_ null when the first open failed without damage, the file could not be set
  // aside, or the second open failed too.
  if (!db_) {
    log::error("services: cannot use " + escape_control(file.string()) + " (" + why +
               "); achievements, scores and accounts are kept in memory for this run");
    open_memory();
  }
  set_up();
}

// SQLite refuses to close a connection that still has unfinalized statements.
Database::~Database() { sqlite3_close(db_); }

// Works on a local handle and sets db_ and file_ only on success, so a failed try leaves the
// object ready for the next one.
bool Database::open_file(const std::filesystem::path& file, std::string& why, bool& damaged) {
  std::error_code ec;
  if (file.has_parent_path()) make_private_folder(file.parent_path(), ec);
  // Password hashes and e-mail addresses: 0600 before SQLite makes the file (its -wal and -shm
  // take the file's mode).
  make_private_file(file, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    // Before the first statement: a second copy of the game may be creating the same file.
    sqlite3_busy_timeout(db, 2000);
    // Checked before anything is written, so a damaged file is set aside as it was found.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(check);
      if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(check, 0);
        std::string answer = t ? reinterpret_cast<const char*>(t) : "";
        // A sound file answers with the single row "ok"; other text describes a problem and is
        // treated as corruption.
        rc = answer == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        if (rc != SQLITE_OK) why = "quick_check: " + escape_control(answer);
      }
    }
    // The check stopped at its first row and still holds a read lock, which has to go before the
    // journal mode changes.
    sqlite3_finalize(check);
  }
  // The switch to WAL upgrades a read lock, which SQLite refuses at once instead of waiting while
  // another connection reads (two copies opening a new file together): so it is tried again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (rc == SQLITE_OK) {
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) break;
    // Being busy is not final before the deadline: rc is reset so that the loop goes round again.
    // Success and other errors leave through the break above.
    rc = SQLITE_OK;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Taken before the close, because the message belongs to the connection.
    if (why.empty()) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Both are looked at because a bad quick_check answer sets rc here without SQLite itself
    // having reported an error.
    damaged = is_damage(rc) || is_damage(db ? sqlite3_extended_errcode(db) : rc);
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  file_ = file;
  return true;
}

void Database::open_memory() {
  // An empty file_ is what makes is_memory() true.
  file_.clear();
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    log::error("services: cannot open an in-memory database");
    // SQLite can hand back a handle even when opening fails, and it has to be closed as well.
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

void Database::set_up() {
  // Runs at each opening, so it must accept a file that already has the table.
  exec(
      "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
      "WITHOUT ROWID");
}

bool Database::exec(std::string_view sql) {
  if (!db_) return false;
  // sqlite3_exec needs a zero-terminated string, which the view does not promise.
  const std::string s(sql);
  char* err = nullptr;
  if (sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    log::error(std::string("services: SQL failed: ") + (err ? err : "unknown error"));
    sqlite3_free(err);
    return false;
  }
  return true;
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

std::string Database::last_error() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

std::optional<std::string> Database::get_meta(std::string_view key) {
  Statement st = prepare("SELECT value FROM meta WHERE key = ?1");
  st.bind(1, key);
  // The text is copied out here, before st is destroyed and its column memory with it.
  if (st.next_row()) return st.text(0);
  return std::nullopt;
}

bool Database::set_meta(std::string_view key, std::string_view value) {
  // One statement covers both new and existing keys, so nothing has to be looked up first and a
  // repeated key is no error.
  Statement st = prepare(
      "INSERT INTO meta (key, value) VALUES (?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  st.bind(1, key).bind(2, value);
  return st.run();
}

}  // namespace engine::services
