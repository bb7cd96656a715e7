// Two copies of the game on one save: started together on a file that does not exist yet, both
// must get the file (neither falls back to memory), every commit of both must reach it, and the
// steady contention of two writers must not make the failing-commit guard flip to and fro.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "prefs_test_files.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCommits = 150;

enum Outcome { kOk = 0, kInMemory = 10, kLeftPending, kGuardFlipped, kSaidMemory };

// One copy: opens at `start`, then commits a changed key every "frame" as the game does.
int run_copy(const std::string& who, const std::filesystem::path& file, Clock::time_point start) {
  engine::log::set_sink({});
  engine::log::Capture log;
  std::this_thread::sleep_until(start);
  engine::Prefs p(file);
  if (p.is_memory()) return kInMemory;
  for (int i = 0; i < kCommits; ++i) {
    p.set_int(who + "Frame", i);
    p.set_int(who + std::to_string(i), i);
    p.commit();
  }
  for (int tries = 0; p.pending_changes() > 0 && tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    p.commit();
  }
  if (p.pending_changes() > 0) return kLeftPending;
  // At most one failing spell, logged once when it starts and once when it ends.
  const std::size_t failing = log.count("cannot write"), again = log.count("works again");
  if (failing > 1 || again != failing) return kGuardFlipped;
  if (log.count("kept in memory")) return kSaidMemory;
  return kOk;
}

TEST(PrefsContention, TwoCopiesStartedTogetherOnANewFileBothKeepEveryCommit) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    prefs_test::TempFolder tmp;
    const auto file = tmp.path() / "prefs.sqlite3";
    const auto start = Clock::now() + std::chrono::milliseconds(50);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(run_copy("Second", file, start));
    const int mine = run_copy("First", file, start);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(mine, kOk);
    EXPECT_EQ(WEXITSTATUS(status), kOk);

    engine::Prefs both(file);
    for (const char* who : {"First", "Second"}) {
      EXPECT_EQ(both.get_int(std::string(who) + "Frame"), kCommits - 1) << who;
      for (int i = 0; i < kCommits; i += 37)
        EXPECT_TRUE(both.has_key(std::string(who) + std::to_string(i))) << who << i;
    }
  }
  engine::log::reset_sink();
}

}  // namespace
