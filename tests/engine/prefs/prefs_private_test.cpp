// The save is the player's alone: prefs.sqlite3 and the -wal and -shm SQLite makes beside it are
// 0600 in a 0700 data folder, and a save left readable by an earlier version is tightened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/core/paths.hpp"
#include "engine/prefs/prefs.hpp"
#include "prefs_test_files.hpp"

namespace {

namespace fs = std::filesystem;

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(PrefsPrivate, TheSaveAndItsCompanionsAreTheOwnersOnly) {
  const mode_t old = ::umask(022);
  prefs_test::TempFolder tmp;
  engine::set_data_folder(tmp.path() / "dunebrawl");
  ASSERT_TRUE(engine::prefs_open_default());
  engine::prefs().set_int("MyCash", 5);
  engine::prefs().commit();
  const fs::path file = engine::data_folder() / "prefs.sqlite3";
  EXPECT_EQ(mode_of(tmp.path() / "dunebrawl"), 0700u);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path f = file.string() + suffix;
    ASSERT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(mode_of(f), 0600u) << f;
  }
  engine::prefs_close();

  fs::permissions(file, fs::perms(0644));
  ASSERT_TRUE(engine::prefs_open_file(file));
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(engine::prefs().get_int("MyCash"), 5);
  engine::prefs_close();
  engine::set_data_folder({});
  ::umask(old);
}

}  // namespace
