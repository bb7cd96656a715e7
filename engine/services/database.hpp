// The services' own SQLite file (achievements, best scores, local accounts, small caches),
// kept apart from the game's preference store. Every value reaches SQL through bound
// parameters; SQL text is only ever a constant of the code.
//
// A path of ":memory:" (or the default constructor) gives a private in-memory database for
// tests. A file that is not a database or is damaged is renamed aside to
// "<file>.damaged-<UTC yyyymmddThhmmssZ>[-n]" (with its -wal/-shm), logged as a warning, and a
// fresh file is started; a file that cannot be opened at all is logged as an error and the
// services run on an in-memory database for this run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::services {

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  // Parameters are numbered from 1, as in SQLite.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);

  // One step: true while a row is ready. done() tells a finished statement from a failed one.
  bool next_row();
  bool done() const { return done_; }
  // Steps to the end; true when the statement finished without an error.
  bool run();
  int result_code() const { return last_rc_; }  // of the last step

  std::string text(int column) const;  // columns are numbered from 0
  std::int64_t int64(int column) const;
  double real(int column) const;
  bool is_null(int column) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  int last_rc_ = 0;
  bool done_ = false;
};

class Database {
 public:
  Database();  // in memory
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs constant SQL without parameters (schema statements); logs and answers false on error.
  bool exec(std::string_view sql);
  Statement prepare(std::string_view sql);
  // A failed statement's reason, for logs.
  std::string last_error() const;
  int changes() const;  // rows changed by the last INSERT, UPDATE or DELETE

  // A small table of named text values for caches that need no table of their own.
  std::optional<std::string> get_meta(std::string_view key);
  bool set_meta(std::string_view key, std::string_view value);

  bool is_memory() const { return file_.empty(); }
  const std::filesystem::path& file() const { return file_; }  // empty for memory
  sqlite3* handle() { return db_; }

 private:
  bool open_file(const std::filesystem::path& file, std::string& why, bool& damaged);
  void open_memory();
  void set_up();

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
};

}  // namespace engine::services
