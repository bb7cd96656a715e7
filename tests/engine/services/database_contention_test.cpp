// Two copies of the game started together on a services database that does not exist yet: both
// get the file, neither keeps its scores and accounts in memory for the run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/services/database.hpp"
#include "temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// 0 when the copy got the file and could write to it.
int run_copy(const std::filesystem::path& file, Clock::time_point start, const char* table) {
  engine::log::set_sink({});
  std::this_thread::sleep_until(start);
  engine::services::Database db(file);
  if (db.is_memory()) return 1;
  return db.exec(std::string("CREATE TABLE ") + table + " (a); INSERT INTO " + table + " VALUES (1)") ? 0 : 2;
}

TEST(ServicesDatabase, TwoCopiesStartedTogetherOnANewFileBothGetIt) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test_services::TempDir dir;
    const auto file = dir / "services.sqlite3";
    const auto start = Clock::now() + std::chrono::milliseconds(50);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(run_copy(file, start, "second"));
    EXPECT_EQ(run_copy(file, start, "first"), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  engine::log::reset_sink();
}

}  // namespace
