// Achievements and best scores kept on this machine, in the services' database, so that they
// survive a restart. An achievement keeps the highest percentage ever reported (progress never
// goes back) and counts as unlocked at 100; a board keeps only the best (highest) score.
//
// Tables: achievements (id, percent, unlocked_at) and best_scores (board, best, updated_at);
// the times are seconds since 1970 (UTC).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/database.hpp"

namespace engine::services {

struct AchievementEntry {
  std::string id;
  double percent = 0;            // 0..100
  bool unlocked = false;         // percent reached 100
  std::int64_t unlocked_at = 0;  // 0 while locked
};

struct ScoreEntry {
  std::string board;
  std::int64_t best = 0;
  std::int64_t updated_at = 0;
};

// An achievement or board identifier: 1 to 128 printable ASCII characters, no blanks.
bool is_valid_game_id(std::string_view id);

class ScoreStore {
 public:
  explicit ScoreStore(Database& db);

  // Percentages above 100 count as 100; a negative or not-a-number percentage or an invalid
  // identifier is refused (false, logged).
  bool report_achievement(std::string_view id, double percent);
  // True when the score was stored as the board's new best.
  bool report_score(std::string_view board, std::int64_t score);

  std::vector<AchievementEntry> achievements();  // by identifier
  std::vector<ScoreEntry> scores();              // by board
  std::optional<AchievementEntry> achievement(std::string_view id);
  std::optional<std::int64_t> best(std::string_view board);

 private:
  Database& db_;
};

}  // namespace engine::services
