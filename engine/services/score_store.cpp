/*
 * Keeps achievement progress and best scores in two database tables. Reports are checked first and
 * then written as a single insert-or-update statement, so the rule about what may replace a stored
 * value lives in the SQL and needs no read beforehand. The reading methods derive the unlocked
 * flag from the percentage, as the table has no column for it.
 */
#include "engine/services/score_store.hpp"

#include <chrono>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/services/settings.hpp"

namespace engine::services {
namespace {

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool is_valid_game_id(std::string_view id) { return is_valid_identifier(id); }

// The tables must exist before the other methods prepare their statements; IF NOT EXISTS leaves
// those of an earlier run untouched.
ScoreStore::ScoreStore(Database& db) : db_(db) {
  db_.exec(
      "CREATE TABLE IF NOT EXISTS achievements ("
      "  id TEXT PRIMARY KEY NOT NULL,"
      "  percent REAL NOT NULL,"
      "  unlocked_at INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS best_scores ("
      "  board TEXT PRIMARY KEY NOT NULL,"
      "  best INTEGER NOT NULL,"
      "  updated_at INTEGER NOT NULL) WITHOUT ROWID;");
}

bool ScoreStore::report_achievement(std::string_view id, double percent) {
  if (!is_valid_game_id(id)) {
    log::error("game services: refused an achievement report with an invalid identifier");
    return false;
  }
  // NaN needs its own test because every ordered comparison with it is false, so it would pass the
  // check for negative values.
  if (std::isnan(percent) || percent < 0) {
    log::error("game services: refused achievement " + std::string(id) + " with an invalid percentage");
    return false;
  }
  if (percent > 100) percent = 100;
  // 0 marks an entry as still locked, and the update replaces the time only while it is 0. Reports
  // of 40, 100 and 60 store 40 with time 0, then 100 with the current time, then leave both as
  // they are.
  const std::int64_t unlocked_at = percent >= 100 ? now_seconds() : 0;
  // The first unlock time is kept; a lower percentage never lowers the stored one.
  Statement st = db_.prepare(
      "INSERT INTO achievements (id, percent, unlocked_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(id) DO UPDATE SET percent = max(percent, excluded.percent), "
      "unlocked_at = CASE WHEN unlocked_at = 0 THEN excluded.unlocked_at ELSE unlocked_at END");
  st.bind(1, id).bind(2, percent).bind(3, unlocked_at);
  return st.run();
}

bool ScoreStore::report_score(std::string_view board, std::int64_t score) {
  if (!is_valid_game_id(board)) {
    log::error("game services: refused a score report with an invalid board identifier");
    return false;
  }
  // A board's first score is inserted whatever its value, even a negative one. After that the
  // WHERE clause lets through strictly higher scores: with 500 stored, another 500 changes nothing
  // and keeps the old updated_at.
  Statement st = db_.prepare(
      "INSERT INTO best_scores (board, best, updated_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(board) DO UPDATE SET best = excluded.best, updated_at = excluded.updated_at "
      "WHERE excluded.best > best_scores.best");
  st.bind(1, board).bind(2, score).bind(3, now_seconds());
  // The statement also succeeds when the WHERE clause skips the update, so the count of changed
  // rows tells a new best from a score that was not better.
  return st.run() && db_.changes() > 0;
}

std::vector<AchievementEntry> ScoreStore::achievements() {
  std::vector<AchievementEntry> out;
  Statement st = db_.prepare("SELECT id, percent, unlocked_at FROM achievements ORDER BY id");
  while (st.next_row()) {
    const double p = st.real(1);
    out.push_back({st.text(0), p, p >= 100, st.int64(2)});
  }
  return out;
}

std::vector<ScoreEntry> ScoreStore::scores() {
  std::vector<ScoreEntry> out;
  Statement st = db_.prepare("SELECT board, best, updated_at FROM best_scores ORDER BY board");
  while (st.next_row()) out.push_back({st.text(0), st.int64(1), st.int64(2)});
  return out;
}

std::optional<AchievementEntry> ScoreStore::achievement(std::string_view id) {
  Statement st = db_.prepare("SELECT id, percent, unlocked_at FROM achievements WHERE id = ?1");
  st.bind(1, id);
  // Identifiers are not checked here: an invalid one was never stored through
  // report_achievement(), so it simply finds no row.
  if (!st.next_row()) return std::nullopt;
  const double p = st.real(1);
  return AchievementEntry{st.text(0), p, p >= 100, st.int64(2)};
}

std::optional<std::int64_t> ScoreStore::best(std::string_view board) {
  Statement st = db_.prepare("SELECT best FROM best_scores WHERE board = ?1");
  st.bind(1, board);
  if (!st.next_row()) return std::nullopt;
  return st.int64(0);
}

}  // namespace engine::services
