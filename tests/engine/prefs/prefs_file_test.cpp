// The file behind the store: when changes reach it, how many transactions a commit takes, what a
// killed process leaves behind, hostile key texts, a busy file, and the current-store functions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/prefs/prefs.hpp"
#include "prefs_test_files.hpp"

namespace {

using engine::Prefs;
using prefs_test::file_row;

class PrefsFile : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::prefs_use_memory();
    engine::set_data_folder({});
  }
  prefs_test::TempFolder tmp;
  std::filesystem::path file = tmp.path() / "prefs.sqlite3";
};

TEST_F(PrefsFile, ChangesReachTheFileOnlyAtCommit) {
  Prefs p(file);
  p.set_int("MyCash", 500);
  p.set_string("Name", "Tiger");
  EXPECT_EQ(p.get_int("MyCash"), 500);
  EXPECT_FALSE(file_row(file, "MyCash"));
  EXPECT_FALSE(file_row(file, "Name"));

  p.commit();
  const auto cash = file_row(file, "MyCash");
  ASSERT_TRUE(cash);
  EXPECT_EQ(cash->kind, 0);
  EXPECT_EQ(cash->type, SQLITE_INTEGER);
  EXPECT_EQ(cash->text, "500");
  ASSERT_TRUE(file_row(file, "Name"));
  EXPECT_EQ(file_row(file, "Name")->text, "Tiger");

  p.delete_key("MyCash");
  EXPECT_TRUE(file_row(file, "MyCash"));
  p.commit();
  EXPECT_FALSE(file_row(file, "MyCash"));
}

TEST_F(PrefsFile, OneCommitWritesManyKeysInOneTransaction) {
  Prefs p(file);
  const auto wal = std::filesystem::path(file.string() + "-wal");
  const int before = prefs_test::wal_commit_frames(wal);
  for (int i = 0; i < 200; ++i) p.set_int("CarAccel" + std::to_string(i), i);
  p.set_string("Name", "Bison");
  p.delete_key("Nothing");
  p.commit();
  EXPECT_EQ(prefs_test::wal_commit_frames(wal), before + 1);
  EXPECT_EQ(prefs_test::file_row_count(file), 201);

  p.commit();  // nothing changed: no transaction at all
  EXPECT_EQ(prefs_test::wal_commit_frames(wal), before + 1);
}

TEST_F(PrefsFile, ValuesSurviveCloseAndReopenOfTheCurrentStore) {
  ASSERT_TRUE(engine::prefs_open_file(file));
  EXPECT_FALSE(engine::prefs().is_memory());
  EXPECT_EQ(engine::prefs().file(), file);
  engine::prefs().set_int("PlayerLevel", 4);
  engine::prefs().set_float("Speed3", 31.5f);
  engine::prefs_close();  // commits
  EXPECT_TRUE(engine::prefs().is_memory());
  EXPECT_FALSE(engine::prefs().has_key("PlayerLevel"));

  ASSERT_TRUE(engine::prefs_open_file(file));
  EXPECT_EQ(engine::prefs().get_int("PlayerLevel"), 4);
  EXPECT_EQ(engine::prefs().get_float("Speed3"), 31.5f);

  // Reopening the file that is open: the new store must see the old one's uncommitted changes.
  engine::prefs().set_int("WonCount", 9);
  ASSERT_TRUE(engine::prefs_open_file(file));
  EXPECT_EQ(engine::prefs().get_int("WonCount"), 9);
}

TEST_F(PrefsFile, TheDestructorCommits) {
  { Prefs(file).set_int("Geez", 12); }
  EXPECT_EQ(Prefs(file).get_int("Geez"), 12);
}

TEST_F(PrefsFile, DefaultFileIsInTheDataFolder) {
  engine::set_data_folder(tmp.path());
  ASSERT_TRUE(engine::prefs_open_default());
  EXPECT_EQ(engine::prefs().file(), file);
}

// The child commits, then changes more without committing and dies at once: no destructor, no
// checkpoint, the committed data only in the WAL.
TEST_F(PrefsFile, KilledProcessKeepsEveryCommitAndNothingUncommitted) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs p(file);
    for (int i = 0; i < 50; ++i) p.set_int("Committed" + std::to_string(i), i);
    p.set_string("Name", "first");
    p.commit();
    p.set_int("Uncommitted", 1);
    p.set_string("Name", "second");
    p.delete_key("Committed0");
    raise(SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));

  engine::log::Capture log;
  Prefs p(file);
  EXPECT_FALSE(p.is_memory());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(p.get_int("Committed" + std::to_string(i), -1), i) << i;
  EXPECT_EQ(p.get_string("Name"), "first");
  EXPECT_FALSE(p.has_key("Uncommitted"));
  EXPECT_FALSE(log.contains("damaged"));
}

TEST_F(PrefsFile, KeysAndValuesWithSqlTextRoundTripUnchanged) {
  const std::vector<std::string> texts = {
      "it's",
      "say \"hi\"",
      "semi;colon;",
      "x'); DROP TABLE prefs; --",
      "'; DELETE FROM prefs WHERE '1'='1",
      "\" OR 1=1 --",
      "?1 ?2 :name @v $x",
      "%_*[]\\",
      "",
      "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",  // Arabic
      std::string("nul\0inside", 10),
  };
  {
    Prefs p(file);
    for (const auto& t : texts) {
      p.set_string(t, t);
      p.set_int("n:" + t, 7);
    }
  }
  EXPECT_EQ(prefs_test::file_row_count(file), static_cast<int>(2 * texts.size()));
  Prefs p(file);
  for (const auto& t : texts) {
    EXPECT_EQ(p.get_string(t, "missing"), t) << t;
    EXPECT_EQ(p.get_int("n:" + t), 7) << t;
  }
  p.delete_key(texts[3]);
  p.commit();
  EXPECT_EQ(prefs_test::file_row_count(file), static_cast<int>(2 * texts.size() - 1));
}

// Another writer (a second copy of the game) holds the file: the commit fails without losing the
// changes, is logged once and not every frame, and goes through once the file is free.
TEST_F(PrefsFile, FailedCommitKeepsChangesPendingAndRetries) {
  Prefs p(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  engine::log::Capture log;
  p.set_int("MyCash", 100);
  p.commit();
  p.commit();
  EXPECT_EQ(p.pending_changes(), 1u);
  EXPECT_EQ(log.count("cannot write"), 1u);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  p.commit();
  EXPECT_EQ(p.pending_changes(), 0u);
  EXPECT_TRUE(log.contains("works again"));
  ASSERT_TRUE(file_row(file, "MyCash"));
  EXPECT_EQ(file_row(file, "MyCash")->text, "100");
}

}  // namespace
