// The stored preferences: one flat key-value store of int, float and string values that holds
// the whole save state. Reads come from an in-memory map loaded at open; writes mark keys dirty and
// commit() puts every change since the last commit into the file in one transaction (the game
// commits at the end of each frame and at quit).
//
// File form: an SQLite database in WAL mode with synchronous=NORMAL (a committed transaction
// survives a crash of the process; a power cut may lose the last few). Schema:
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID
//
// kind 0 = int (value INTEGER), 1 = float (value REAL; NULL stands for NaN, which SQLite cannot
// store as a REAL), 2 = string (value TEXT). Rows of another kind are skipped at load.
//
// A file that is not a database, is damaged or whose schema is not the store's (a view named
// prefs, other columns, a trigger) is renamed aside to "<file>.damaged-<UTC yyyymmddThhmmssZ>[-n]"
// (with its -wal/-shm), the new name is logged as a warning and the store starts fresh in a new
// file. A file that cannot be opened, created or set aside is logged in one error line and the
// store runs in memory. The file is made 0600; another copy of the game on it is waited for
// (engine/prefs/prefs_file.hpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
 public:
  Prefs();  // an empty in-memory store
  // Opens (or creates) the file; on failure logs and becomes an empty in-memory store.
  explicit Prefs(const std::filesystem::path& file);
  ~Prefs();  // commits
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  bool has_key(std::string_view key) const;
  // A value stored under one kind and read as another reads as `def`.
  int get_int(std::string_view key, int def = 0) const;
  float get_float(std::string_view key, float def = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view def = {}) const;
  bool get_bool(std::string_view key) const;  // true only when the stored int is exactly 1
  void set_int(std::string_view key, int v);
  void set_float(std::string_view key, float v);
  void set_string(std::string_view key, std::string_view v);
  void set_bool(std::string_view key, bool v);  // stores 1 or 0 as an int
  void delete_key(std::string_view key);
  void delete_all();

  // Writes every change since the last commit in one transaction; nothing to do when nothing
  // changed or the store is in memory. A failed write is rolled back, logged and kept pending.
  void commit();
  // Keys changed since the last commit (delete_all counts as one more); 0 right after a commit.
  std::size_t pending_changes() const;

  bool is_memory() const { return db_ == nullptr; }
  const std::filesystem::path& file() const { return file_; }  // empty for memory

 private:
  using Value = std::variant<int, float, std::string>;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

  void put(std::string_view key, Value v);
  void mark_dirty(std::string_view key);
  bool open(const std::filesystem::path& file, std::string& why);
  void commit(int wait_ms);                 // waits up to `wait_ms` for another connection's write lock
  int load(sqlite3* db, std::string& why);  // all rows into values_; an SQLite result code
  void close();

  Map values_;
  std::unordered_set<std::string, Hash, std::equal_to<>> dirty_;
  bool cleared_ = false;         // delete_all since the last commit
  bool commit_failing_ = false;  // logs a failing file once, not every frame
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

Prefs& prefs();           // the current store; an in-memory store until a file is opened
void prefs_use_memory();  // a fresh empty in-memory store (tests)
// Commits and closes the current store, then opens the file (created when missing). False, with
// the reason logged, when it cannot be used; the store is then a fresh in-memory one. A damaged
// file set aside and replaced by a fresh one counts as success.
bool prefs_open_file(const std::filesystem::path& file);
bool prefs_open_default();  // data_folder()/"prefs.sqlite3"
void prefs_close();         // commits and closes the current store; a fresh in-memory one afterwards

}  // namespace engine
