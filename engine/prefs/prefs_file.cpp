#include "engine/prefs/prefs_file.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine::prefs_file {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// The columns of the table as kSchema makes it: name, declared type, NOT NULL, part of the key.
struct Column {
  const char* name;
  const char* type;
  int notnull;
  int pk;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"kind", "INTEGER", 1, 0}, {"value", "", 0, 0}};

// The first column of the first row of a constant statement, e.g. a pragma's answer.
int query_text(sqlite3* db, const char* sql, std::string& out);

}  // namespace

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

namespace {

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

}  // namespace

std::string column_string(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  if (!text) return {};
  // The byte count keeps strings with embedded NULs whole.
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

namespace {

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

}  // namespace

std::filesystem::path aside_name(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + utc_stamp();
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec) || std::filesystem::exists(with_suffix(candidate, "-wal"), ec);
       ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// Moves the database and its WAL companions aside together: the set-aside copy keeps its last
// transactions, and the fresh database of the same name never meets a stale WAL. False when the
// database itself could not be moved.
bool set_aside(const std::filesystem::path& file, const std::filesystem::path& aside, std::string& why) {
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
      if (ec) log::error("prefs: cannot move " + escape_control(companion.string()) + " aside: " + ec.message());
    }
  }
  return true;
}

namespace {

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
             sqlite3_stricmp(column_string(stmt, 2).c_str(), c.type) == 0 && sqlite3_column_int(stmt, 3) == c.notnull &&
             sqlite3_column_int(stmt, 5) == c.pk;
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

}  // namespace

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
    log::warning("prefs: " + escape_control(file.string()) + " stays in journal mode " + escape_control(mode));
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    why = describe(db, rc);
    sqlite3_close(db);
    db = nullptr;
  }
  return rc;
}

}  // namespace engine::prefs_file
