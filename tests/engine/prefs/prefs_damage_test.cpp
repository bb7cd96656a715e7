// Bad files: a damaged preferences file is moved aside untouched under a logged name and the game
// starts with fresh preferences; a place where no file can be made leaves the store in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "prefs_test_files.hpp"

namespace {

using engine::Prefs;
namespace fs = std::filesystem;

std::vector<fs::path> set_aside_files(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      out.push_back(entry.path());
  }
  return out;
}

// A good file with enough rows to span several pages, closed so the WAL is folded in.
void write_good_file(const fs::path& file) {
  Prefs p(file);
  for (int i = 0; i < 300; ++i)
    p.set_string("Slot" + std::to_string(i) + "Prize1", std::string(100, char('a' + i % 26)));
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> make;
};

const std::vector<Damage>& damages() {
  static const std::vector<Damage> table = {
      {"text file", [](const fs::path& f) {
         std::string text;
         for (int i = 0; i < 40; ++i) text += "this is not a database, just a text file\n";
         prefs_test::write_bytes(f, text);
       }},
      {"short garbage", [](const fs::path& f) { prefs_test::write_bytes(f, "SQLite"); }},
      {"truncated database", [](const fs::path& f) {
         write_good_file(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"zeroed page inside", [](const fs::path& f) {
         write_good_file(f);
         std::string bytes = prefs_test::read_bytes(f);
         ASSERT_GT(bytes.size(), 4u * 4096u);
         std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\0');
         prefs_test::write_bytes(f, bytes);
       }},
  };
  return table;
}

TEST(PrefsDamage, DamagedFileIsSetAsideAndTheStoreStartsFresh) {
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    prefs_test::TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    d.make(file);
    const std::string damaged_bytes = prefs_test::read_bytes(file);

    engine::log::Capture log;
    {
      Prefs p(file);
      EXPECT_FALSE(p.is_memory());
      EXPECT_EQ(p.file(), file);
      EXPECT_FALSE(p.has_key("Slot1Prize1"));
      p.set_int("MyCash", 10);
    }

    const auto aside = set_aside_files(tmp.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(prefs_test::read_bytes(aside[0]), damaged_bytes);  // moved as found
    bool warned = false;
    for (const auto& line : log.lines())
      warned |= line.level == engine::log::Level::Warning &&
                line.text.find(aside[0].string()) != std::string::npos;
    EXPECT_TRUE(warned) << "no warning naming " << aside[0];

    engine::log::Capture again;
    Prefs reopened(file);
    EXPECT_EQ(reopened.get_int("MyCash"), 10);
    EXPECT_FALSE(again.contains("damaged"));
  }
}

TEST(PrefsDamage, AnEarlierSetAsideCopyIsNeverOverwritten) {
  prefs_test::TempFolder tmp;
  const fs::path file = tmp.path() / "prefs.sqlite3";
  prefs_test::write_bytes(file, std::string(2000, 'x'));
  { Prefs p(file); }
  prefs_test::write_bytes(file, std::string(2000, 'y'));
  { Prefs p(file); }  // within the same second: the stamped name is taken

  const auto aside = set_aside_files(tmp.path());
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {prefs_test::read_bytes(aside[0]),
                                       prefs_test::read_bytes(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], std::string(2000, 'x'));
  EXPECT_EQ(contents[1], std::string(2000, 'y'));
}

// The store works from memory for the run; nothing is created or moved.
TEST(PrefsDamage, UnusablePlaceLogsAnErrorAndKeepsTheStoreInMemory) {
  prefs_test::TempFolder tmp;
  const fs::path blocker = tmp.path() / "not-a-folder";
  prefs_test::write_bytes(blocker, "a plain file");
  const fs::path file = blocker / "prefs.sqlite3";

  engine::log::Capture log;
  EXPECT_FALSE(engine::prefs_open_file(file));
  EXPECT_TRUE(engine::prefs().is_memory());
  EXPECT_TRUE(engine::prefs().file().empty());
  bool logged = false;
  for (const auto& line : log.lines())
    logged |= line.level == engine::log::Level::Error &&
              line.text.find(file.string()) != std::string::npos;
  EXPECT_TRUE(logged);

  engine::prefs().set_int("MyCash", 5);
  engine::prefs().commit();
  EXPECT_EQ(engine::prefs().get_int("MyCash"), 5);
  EXPECT_EQ(engine::prefs().pending_changes(), 0u);
  EXPECT_EQ(prefs_test::read_bytes(blocker), "a plain file");
  engine::prefs_use_memory();
}

}  // namespace
