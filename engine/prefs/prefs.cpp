// The stored-preferences store: the cached map, the SQLite file behind it and the current store.
#include "engine/prefs/prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine {
namespace {

// Stored in the `kind` column; never renumber.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM prefs WHERE key = ?1";

// How long SQLite waits for another connection (a second copy of the game) to let go of the file.
// Opening may wait a few seconds: two copies started together both create the file. A frame's
// commit waits a little (the other copy's commits take milliseconds), and not at all while the
// file is known to be failing, so a file held for long costs no frame more than once; the last
// commit, at close, waits as long as opening.
constexpr int kOpenWaitMs = 5000;
constexpr int kFrameWaitMs = 250;

// The columns of the table as kSchema makes it: name, declared type, NOT NULL, part of the key.
struct Column {
  const char* name;
  const char* type;
  int notnull;
  int pk;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"kind", "INTEGER", 1, 0}, {"value", "", 0, 0}};

// Not-a-database, corruption and a schema that is not the store's (answered as SQLITE_FORMAT,
// which SQLite itself no longer uses) mean the file's content is bad; everything else (no permission,
// disk full, locked, no such folder) is a problem of the place, and the file must be left alone.
bool is_damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// The first column of the first row of a constant statement, e.g. a pragma's answer.
int query_text(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string column_string(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  if (!text) return {};
  // The byte count keeps strings with embedded NULs whole.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

std::string utc_stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::filesystem::path with_suffix(const std::filesystem::path& p, std::string_view suffix) {
  return std::filesystem::path(p.string() + std::string(suffix));
}

// A free name next to `file`; an earlier set-aside copy is never overwritten.
std::filesystem::path aside_name(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + utc_stamp();
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec) ||
                  std::filesystem::exists(with_suffix(candidate, "-wal"), ec);
       ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// Moves the database and its WAL companions aside together: the set-aside copy keeps its last
// transactions, and the fresh database of the same name never meets a stale WAL. False when the
// database itself could not be moved.
bool set_aside(const std::filesystem::path& file, const std::filesystem::path& aside,
               std::string& why) {
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    why = "it cannot be set aside: " + ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const auto companion = with_suffix(file, suffix);
    if (!std::filesystem::exists(companion, ec)) continue;
    std::filesystem::rename(companion, with_suffix(aside, suffix), ec);
    if (ec) {
      std::filesystem::remove(companion, ec);
      if (ec)
        log::error("prefs: cannot move " + escape_control(companion.string()) + " aside: " +
                   ec.message());
    }
  }
  return true;
}

// A result code of the file's content rather than of the place: the schema read fine and is
// not the store's.
bool is_schema_error(int rc) { return (rc & 0xff) == SQLITE_ERROR; }

// The store's table, or none yet (a new file). A view, index or trigger named "prefs", a
// trigger on the table or other columns mean a file the store cannot write (it would fail every
// commit, or obey the trigger): that answers SQLITE_FORMAT, to be set aside like a damaged one.
int check_schema(sqlite3* db, std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT type, name FROM sqlite_schema WHERE lower(name) = 'prefs' OR "
                              "(lower(tbl_name) = 'prefs' AND type = 'trigger')",
                              -1, &stmt, nullptr);
  bool table = false;
  std::string other;  // the first object that is not the store's table
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const std::string type = column_string(stmt, 0);
    if (type == "table") {
      table = true;
    } else if (other.empty()) {
      other = (type.find_first_of("aeiou") == 0 ? "an " : "a ") + escape_control(type) + " \"" +
              escape_control(column_string(stmt, 1)) + "\"";
    }
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) return rc;
  if (!other.empty()) {
    why = "its schema is not the store's: " + other;
    return SQLITE_FORMAT;
  }
  if (!table) return SQLITE_OK;

  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
  std::size_t n = 0;
  bool same = true;
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    if (n < std::size(kColumns)) {
      const Column& c = kColumns[n];
      same = same && sqlite3_stricmp(column_string(stmt, 1).c_str(), c.name) == 0 &&
             sqlite3_stricmp(column_string(stmt, 2).c_str(), c.type) == 0 &&
             sqlite3_column_int(stmt, 3) == c.notnull && sqlite3_column_int(stmt, 5) == c.pk;
    }
    ++n;
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  // A table SQLite cannot describe (a virtual table of an unknown module) is no store either.
  if (is_schema_error(rc) || (rc == SQLITE_OK && (!same || n != std::size(kColumns)))) {
    why = "its schema is not the store's: the prefs table has other columns";
    return SQLITE_FORMAT;
  }
  return rc;
}

// Switches the file to WAL. The switch upgrades a read lock to a write lock, and SQLite answers
// that at once with SQLITE_BUSY instead of waiting while another connection reads (two copies
// opening a new file together): so it is tried again until the open wait is over.
int to_wal(sqlite3* db, std::string& mode) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenWaitMs);
  for (;;) {
    const int rc = query_text(db, "PRAGMA journal_mode=WAL", mode);
    if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) return rc;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Opens, checks and configures the file. On failure the handle is closed and `why` says why;
// a quick_check that finds damage answers SQLITE_CORRUPT, a schema not the store's SQLITE_FORMAT.
int connect(const std::filesystem::path& file, sqlite3*& db, std::string& why) {
  db = nullptr;
  std::error_code ec;
  make_private_file(file, ec);  // 0600 before SQLite makes it; its -wal and -shm follow its mode
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    // Before the first statement: a second copy of the game may be creating the same file.
    sqlite3_busy_timeout(db, kOpenWaitMs);
    // Checked before anything is written, so a damaged file is set aside as it was found.
    std::string check;
    rc = query_text(db, "PRAGMA quick_check", check);
    if (rc == SQLITE_OK && check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
      why = "quick_check: " + escape_control(check);
      sqlite3_close(db);
      db = nullptr;
      return SQLITE_CORRUPT;
    }
  }
  if (rc == SQLITE_OK) rc = check_schema(db, why);
  if (rc == SQLITE_FORMAT) {
    sqlite3_close(db);
    db = nullptr;
    return rc;
  }
  std::string mode;
  if (rc == SQLITE_OK) rc = to_wal(db, mode);
  if (rc == SQLITE_OK && mode != "wal")
    log::warning("prefs: " + escape_control(file.string()) + " stays in journal mode " +
                 escape_control(mode));
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    why = describe(db, rc);
    sqlite3_close(db);
    db = nullptr;
  }
  return rc;
}

bool same_value(const std::variant<int, float, std::string>& a,
                const std::variant<int, float, std::string>& b) {
  if (a.index() != b.index()) return false;
  // Bitwise for floats, so -0 replaces 0 and a NaN is not rewritten every frame.
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// The strings outlive the step, so SQLite need not copy them.
int bind_key(sqlite3_stmt* stmt, const std::string& key) {
  return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int bind_row(sqlite3_stmt* stmt, const std::string& key,
             const std::variant<int, float, std::string>& v) {
  int rc = bind_key(stmt, key);
  if (const int* i = std::get_if<int>(&v)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&v)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kFloat);
    if (rc == SQLITE_OK)
      rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(v);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kString);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return rc;
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(const std::filesystem::path& file) {
  std::string why;
  if (!open(file, why)) {
    // The one line that says so; the game goes on with the store in memory.
    log::error("prefs: cannot use " + escape_control(file.string()) + ": " + why +
               "; preferences are kept in memory only");
    values_.clear();
    file_.clear();
  }
}

Prefs::~Prefs() {
  commit(kOpenWaitMs);
  close();
}

int Prefs::load(sqlite3* db, std::string& why) {
  values_.clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    std::string key = column_string(stmt, 0);
    const auto kind = sqlite3_column_int64(stmt, 1);
    if (kind == kInt) {
      values_.emplace(std::move(key), Value(static_cast<int>(sqlite3_column_int64(stmt, 2))));
    } else if (kind == kFloat) {
      const bool nan = sqlite3_column_type(stmt, 2) == SQLITE_NULL;
      values_.emplace(std::move(key),
                      Value(nan ? std::numeric_limits<float>::quiet_NaN()
                                : static_cast<float>(sqlite3_column_double(stmt, 2))));
    } else if (kind == kString) {
      values_.emplace(std::move(key), Value(column_string(stmt, 2)));
    } else {
      log::warning("prefs: skipped key \"" + escape_control(key) + "\" of unknown kind " +
                   std::to_string(kind));
    }
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) {
    why = describe(db, rc);
    values_.clear();
  }
  sqlite3_finalize(stmt);
  return rc;
}

bool Prefs::open(const std::filesystem::path& file, std::string& why) {
  sqlite3* db = nullptr;
  auto attempt = [&] {
    int rc = connect(file, db, why);
    if (rc == SQLITE_OK) rc = load(db, why);
    if (rc != SQLITE_OK && db) {
      sqlite3_close(db);
      db = nullptr;
    }
    return rc;
  };
  int rc = attempt();
  if (rc != SQLITE_OK && is_damage(rc)) {
    const auto aside = aside_name(file);
    std::string move_why;
    if (!set_aside(file, aside, move_why)) {
      why = "it is unreadable (" + why + ") and " + move_why;
      return false;
    }
    log::warning("prefs: " + escape_control(file.string()) +
                 ((rc & 0xff) == SQLITE_FORMAT ? " is not a preferences store (" : " was damaged (") +
                 why + "); set aside as " + escape_control(aside.string()) +
                 ", starting with fresh preferences");
    why.clear();
    rc = attempt();
  }
  if (rc != SQLITE_OK) return false;
  db_ = db;
  rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db_, kRemove, -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr);
  if (rc != SQLITE_OK) {
    why = "cannot prepare writes: " + describe(db_, rc);
    close();
    return false;
  }
  file_ = file;
  log::debug("prefs: opened " + escape_control(file.string()) + " with " +
             std::to_string(values_.size()) + " keys");
  return true;
}

void Prefs::close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  // The last connection checkpoints the WAL into the database and removes it.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool Prefs::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

int Prefs::get_int(std::string_view key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::get_float(std::string_view key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Prefs::get_string(std::string_view key, std::string_view def) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(def);
}

bool Prefs::get_bool(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return false;
  const int* v = std::get_if<int>(&it->second);
  return v && *v == 1;
}

void Prefs::set_int(std::string_view key, int v) { put(key, Value(v)); }
void Prefs::set_float(std::string_view key, float v) { put(key, Value(v)); }
void Prefs::set_string(std::string_view key, std::string_view v) {
  put(key, Value(std::string(v)));
}
void Prefs::set_bool(std::string_view key, bool v) { put(key, Value(v ? 1 : 0)); }

void Prefs::put(std::string_view key, Value v) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(v));
  } else if (same_value(it->second, v)) {
    return;  // the game writes many values back unchanged every frame
  } else {
    it->second = std::move(v);
  }
  mark_dirty(key);
}

void Prefs::mark_dirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Prefs::delete_key(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  mark_dirty(key);
}

void Prefs::delete_all() {
  if (values_.empty() && dirty_.empty()) return;
  values_.clear();
  dirty_.clear();  // one DELETE of every row covers them
  cleared_ = true;
}

std::size_t Prefs::pending_changes() const { return dirty_.size() + (cleared_ ? 1 : 0); }

void Prefs::commit() { commit(commit_failing_ ? 0 : kFrameWaitMs); }

void Prefs::commit(int wait_ms) {
  if (dirty_.empty() && !cleared_) return;
  if (!db_) {
    dirty_.clear();
    cleared_ = false;
    return;
  }
  sqlite3_busy_timeout(db_, wait_ms);

  // IMMEDIATE takes the write lock up front, so a busy file fails here and not half-way.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && cleared_) rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
  for (auto k = dirty_.begin(); rc == SQLITE_OK && k != dirty_.end(); ++k) {
    const auto it = values_.find(*k);
    sqlite3_stmt* stmt = it == values_.end() ? remove_ : upsert_;
    rc = it == values_.end() ? bind_key(stmt, *k) : bind_row(stmt, *k, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);

  if (rc != SQLITE_OK) {
    const std::string why = describe(db_, rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!commit_failing_)
      log::error("prefs: cannot write " + std::to_string(pending_changes()) + " changes to " +
                 escape_control(file_.string()) + ": " + why + "; they stay pending");
    commit_failing_ = true;
    return;
  }
  if (commit_failing_)
    log::warning("prefs: writing to " + escape_control(file_.string()) + " works again");
  commit_failing_ = false;
  dirty_.clear();
  cleared_ = false;
}

namespace {

struct Current {
  // The log is touched first so that it is torn down after the store, whose destructor may log.
  Current() : store((log::debug("prefs: in-memory store until a file is opened"),
                     std::make_unique<Prefs>())) {}
  std::unique_ptr<Prefs> store;
};

Current& current() {
  static Current c;
  return c;
}

}  // namespace

Prefs& prefs() { return *current().store; }

void prefs_use_memory() { current().store = std::make_unique<Prefs>(); }

bool prefs_open_file(const std::filesystem::path& file) {
  Current& c = current();
  // The old store commits and closes first: reopening the same file must see its last changes.
  c.store = std::make_unique<Prefs>();
  c.store = std::make_unique<Prefs>(file);
  return !c.store->is_memory();
}

bool prefs_open_default() { return prefs_open_file(data_folder() / "prefs.sqlite3"); }

void prefs_close() { prefs_use_memory(); }

}  // namespace engine
