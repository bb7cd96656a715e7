// The file behind the stored preferences: opening it with its checks (damage, a schema not the
// store's), waiting for another copy of the game, and setting a bad file aside. Used by prefs.cpp
// only.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs_file {

// How long SQLite waits for another connection (a second copy of the game) to let go of the file.
// Opening may wait a few seconds: two copies started together both create the file. A frame's
// commit waits a little (the other copy's commits take milliseconds), and not at all while the
// file is known to be failing, so a file held for long costs no frame more than once; the last
// commit, at close, waits as long as opening.
constexpr int kOpenWaitMs = 5000;
constexpr int kFrameWaitMs = 250;

// Opens, checks and configures the file (made 0600 first). On failure the handle is closed and
// `why` says why; a quick_check that finds damage answers SQLITE_CORRUPT, a schema that is not
// the store's SQLITE_FORMAT.
int connect(const std::filesystem::path& file, sqlite3*& db, std::string& why);
// True for a result code of bad content (set the file aside) rather than of a bad place.
bool is_damage(int rc);
// A free name next to `file` to set it aside under; an earlier set-aside copy is never taken.
std::filesystem::path aside_name(const std::filesystem::path& file);
// Moves the file and its -wal and -shm aside; false, with `why`, when the file stays put.
bool set_aside(const std::filesystem::path& file, const std::filesystem::path& aside, std::string& why);
// SQLite's message and the result code, for the log.
std::string describe(sqlite3* db, int rc);
// A text column as its bytes, embedded NULs kept.
std::string column_string(sqlite3_stmt* stmt, int col);

}  // namespace engine::prefs_file
