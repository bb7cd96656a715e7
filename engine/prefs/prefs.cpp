// The stored-preferences store: the cached map, the SQLite file behind it and the current store.
#include "engine/prefs/prefs.hpp"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/prefs/prefs_file.hpp"

namespace engine {
namespace {

using prefs_file::column_string;
using prefs_file::describe;
using prefs_file::kFrameWaitMs;
using prefs_file::kOpenWaitMs;

// Stored in the `kind` column; never renumber.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// One statement covers new and existing keys: on a clash, excluded.kind and excluded.value are the
// values the insert carried. bind_row and bind_key bind by these parameter numbers.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM prefs WHERE key = ?1";

bool same_value(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
  // A change of kind counts as a change even when the numbers agree: int 1 and float 1.0 differ,
  // so the row's kind is rewritten.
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

// Returns the first failing code and skips the binds after it. The key and value must stay
// unchanged until the step is done, since SQLite holds only pointers to their bytes.
int bind_row(sqlite3_stmt* stmt, const std::string& key, const std::variant<int, float, std::string>& v) {
  int rc = bind_key(stmt, key);
  if (const int* i = std::get_if<int>(&v)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&v)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kFloat);
    if (rc == SQLITE_OK) rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(v);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kString);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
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
    // open() can fail after load() has filled the map, when a write statement cannot be prepared,
    // so the loaded rows are dropped here.
    values_.clear();
    file_.clear();
  }
}

Prefs::~Prefs() {
  // Must run before close(): without a connection commit() just forgets the pending changes. No
  // later commit can retry, hence a wait other than the per-frame one.
  commit(kOpenWaitMs);
  close();
}

int Prefs::load(sqlite3* db, std::string& why) {
  values_.clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  // rc carries the loop: OK means go on, and any other code ends it. A failed prepare therefore
  // skips the loop, and a step error falls through to the check below.
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    std::string key = column_string(stmt, 0);
    const auto kind = sqlite3_column_int64(stmt, 1);
    if (kind == kInt) {
      values_.emplace(std::move(key), Value(static_cast<int>(sqlite3_column_int64(stmt, 2))));
    } else if (kind == kFloat) {
      const bool nan = sqlite3_column_type(stmt, 2) == SQLITE_NULL;
      values_.emplace(std::move(key), Value(nan ? std::numeric_limits<float>::quiet_NaN()
                                                : static_cast<float>(sqlite3_column_double(stmt, 2))));
    } else if (kind == kString) {
      values_.emplace(std::move(key), Value(column_string(stmt, 2)));
    } else {
      log::warning("prefs: skipped key \"" + escape_control(key) + "\" of unknown kind " + std::to_string(kind));
    }
  }
  // DONE is the normal end of the rows, also for an empty table.
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) {
    why = describe(db, rc);
    values_.clear();
  }
  // Finalizing null does nothing, so a failed prepare may come here too. The caller may close the
  // connection next, and sqlite3_close refuses while a statement is left.
  sqlite3_finalize(stmt);
  return rc;
}

bool Prefs::open(const std::filesystem::path& file, std::string& why) {
  sqlite3* db = nullptr;
  // Connects and loads as one unit. On failure the connection is closed and db is null again, so
  // the file is not held open here when it is renamed, and a second attempt starts clean.
  auto attempt = [&] {
    int rc = prefs_file::connect(file, db, why);
    if (rc == SQLITE_OK) rc = load(db, why);
    if (rc != SQLITE_OK && db) {
      sqlite3_close(db);
      db = nullptr;
    }
    return rc;
  };
  int rc = attempt();
  // Only damage moves the file away; other failures leave it in place. There is one retry, and if
  // that fails too the store gives up.
  if (rc != SQLITE_OK && prefs_file::is_damage(rc)) {
    const auto aside = prefs_file::aside_name(file);
    std::string move_why;
    if (!prefs_file::set_aside(file, aside, move_why)) {
      why = "it is unreadable (" + why + ") and " + move_why;
      return false;
    }
    // The low byte of an extended SQLite code is its primary code: 267 & 0xff is 11,
    // SQLITE_CORRUPT, which is reported as damaged.
    log::warning("prefs: " + escape_control(file.string()) +
                 ((rc & 0xff) == SQLITE_FORMAT ? " is not a preferences store (" : " was damaged (") + why +
                 "); set aside as " + escape_control(aside.string()) + ", starting with fresh preferences");
    why.clear();
    rc = attempt();
  }
  if (rc != SQLITE_OK) return false;
  // From here the member owns the connection, and close() is what releases it.
  db_ = db;
  rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kRemove, -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr);
  if (rc != SQLITE_OK) {
    why = "cannot prepare writes: " + describe(db_, rc);
    close();
    return false;
  }
  // Set only once everything has worked, so a failed open leaves the path empty.
  file_ = file;
  log::debug("prefs: opened " + escape_control(file.string()) + " with " + std::to_string(values_.size()) + " keys");
  return true;
}

// Statements go before the connection, which would not close with them alive. Nulling the pointers
// makes a second call harmless, as when open() fails and the destructor follows.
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
void Prefs::set_string(std::string_view key, std::string_view v) { put(key, Value(std::string(v))); }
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
  // Only the key is kept; commit() reads the value then current, so ten writes to one key between
  // commits cost one row. Looking first avoids building a string for a key already marked.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Prefs::delete_key(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // A key marked dirty but absent from the map is what tells commit() to delete its row. If the
  // row was never written, the DELETE matches nothing and still succeeds.
  mark_dirty(key);
}

void Prefs::delete_all() {
  // An empty map alone is not enough to return: with dirty keys left, their rows may still be in
  // the file.
  if (values_.empty() && dirty_.empty()) return;
  values_.clear();
  dirty_.clear();  // one DELETE of every row covers them
  cleared_ = true;
}

std::size_t Prefs::pending_changes() const { return dirty_.size() + (cleared_ ? 1 : 0); }

// After a failed write the next tries do not wait, so a file locked for long does not stall every
// frame.
void Prefs::commit() { commit(commit_failing_ ? 0 : kFrameWaitMs); }

void Prefs::commit(int wait_ms) {
  if (dirty_.empty() && !cleared_) return;
  if (!db_) {
    // In memory the map is the only copy; the marks are dropped so they do not pile up.
    dirty_.clear();
    cleared_ = false;
    return;
  }
  sqlite3_busy_timeout(db_, wait_ms);

  // IMMEDIATE takes the write lock up front, so a busy file fails here and not half-way.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // Must come before the upserts, or it would wipe keys set after delete_all().
  if (rc == SQLITE_OK && cleared_) rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
  for (auto k = dirty_.begin(); rc == SQLITE_OK && k != dirty_.end(); ++k) {
    const auto it = values_.find(*k);
    sqlite3_stmt* stmt = it == values_.end() ? remove_ : upsert_;
    rc = it == values_.end() ? bind_key(stmt, *k) : bind_row(stmt, *k, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    // A statement must be reset before it can be bound again, and clearing the bindings drops its
    // pointers into strings that may change later.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);

  if (rc != SQLITE_OK) {
    const std::string why = describe(db_, rc);
    // Autocommit is off only inside a transaction. If BEGIN failed, or SQLite already rolled back
    // by itself, there is nothing to undo.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!commit_failing_)
      log::error("prefs: cannot write " + std::to_string(pending_changes()) + " changes to " +
                 escape_control(file_.string()) + ": " + why + "; they stay pending");
    commit_failing_ = true;
    return;
  }
  if (commit_failing_) log::warning("prefs: writing to " + escape_control(file_.string()) + " works again");
  commit_failing_ = false;
  // The marks go only after COMMIT has succeeded; each failure above returns with them intact, so
  // the next commit writes the same changes again.
  dirty_.clear();
  cleared_ = false;
}

namespace {

struct Current {
  // The log is touched first so that it is torn down after the store, whose destructor may log.
  Current() : store((log::debug("prefs: in-memory store until a file is opened"), std::make_unique<Prefs>())) {}
  std::unique_ptr<Prefs> store;
};

Current& current() {
  static Current c;
  return c;
}

}  // namespace

// The reference lasts only until the store is replaced by one of the functions below, so fetch it
// anew after those.
Prefs& prefs() { return *current().store; }

void prefs_use_memory() { current().store = std::make_unique<Prefs>(); }

bool prefs_open_file(const std::filesystem::path& file) {
  Current& c = current();
  // The old store commits and closes first: reopening the same file must see its last changes.
  c.store = std::make_unique<Prefs>();
  // Assigning this directly over the old store would build the new one first, and it would load
  // the file before the old one had committed.
  c.store = std::make_unique<Prefs>(file);
  return !c.store->is_memory();
}

bool prefs_open_default() { return prefs_open_file(data_folder() / "prefs.sqlite3"); }

// Replacing the store runs the old one's destructor, which commits and closes; prefs() stays
// usable afterwards.
void prefs_close() { prefs_use_memory(); }

}  // namespace engine
