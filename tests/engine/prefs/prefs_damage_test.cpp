// Bad files: a damaged preferences file is moved aside untouched under a logged name and the game
// starts with fresh preferences; a place where no file can be made leaves the store in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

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
      {"text file",
       [](const fs::path& f) {
         std::string text;
         for (int i = 0; i < 40; ++i) text += "this is not a database, just a text file\n";
         prefs_test::write_bytes(f, text);
       }},
      {"short garbage", [](const fs::path& f) { prefs_test::write_bytes(f, "SQLite"); }},
      {"truncated database",
       [](const fs::path& f) {
         write_good_file(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"zeroed page inside",
       [](const fs::path& f) {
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
      warned |= line.level == engine::log::Level::Warning && line.text.find(aside[0].string()) != std::string::npos;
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
  std::vector<std::string> contents = {prefs_test::read_bytes(aside[0]), prefs_test::read_bytes(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], std::string(2000, 'x'));
  EXPECT_EQ(contents[1], std::string(2000, 'y'));
}

// A database whose "prefs" is not the store's table would fail every commit (or obey a trigger
// planted in it) and keep the store in memory on every launch: it is set aside as found, like a
// damaged file, and a fresh store starts. The store's own table, also as a rowid table, is kept.
TEST(PrefsDamage, AFileOfAnotherSchemaIsSetAsideAndTheStoreStartsFresh) {
  struct Case {
    const char* name;
    const char* sql;
    bool kept;
    int old = 0;  // the value the file held under "Old"
  };
  const Case cases[] = {
      {"a view", "CREATE TABLE t (key, kind, value); CREATE VIEW prefs AS SELECT * FROM t", false},
      {"other columns", "CREATE TABLE prefs (name TEXT, data BLOB)", false},
      {"no kind column", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)", false},
      {"an extra column", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, x)", false},
      {"no primary key", "CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value)", false},
      {"another case", "CREATE TABLE PREFS (Name TEXT)", false},
      {"an index named prefs", "CREATE TABLE t (a); CREATE INDEX prefs ON t (a)", false},
      {"a trigger on the table",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
       "WITHOUT ROWID; CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
       false},
      {"the store's table",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
       "value) WITHOUT ROWID; INSERT INTO prefs VALUES ('Old', 0, 7)",
       true, 7},
      {"the store's columns in a rowid table",
       "CREATE TABLE prefs (key text primary key not null, kind integer not null, value); "
       "INSERT INTO prefs VALUES ('Old', 0, 7)",
       true, 7},
      {"another program's tables beside it", "CREATE TABLE scores (a, b)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    const std::string bytes = prefs_test::read_bytes(file);

    engine::log::Capture log;
    {
      Prefs p(file);
      EXPECT_FALSE(p.is_memory());
      EXPECT_EQ(p.get_int("Old"), c.old);
      p.set_int("MyCash", 10);
    }
    const auto aside = set_aside_files(tmp.path());
    EXPECT_EQ(log.count("kept in memory"), 0u);
    if (c.kept) {
      EXPECT_TRUE(aside.empty());
      EXPECT_EQ(log.count("not the store's"), 0u);
    } else {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(prefs_test::read_bytes(aside[0]), bytes);  // moved as found
      EXPECT_EQ(log.count("is not a preferences store (its schema is not the store's"), 1u);
    }
    engine::log::Capture again;
    Prefs reopened(file);
    EXPECT_EQ(reopened.get_int("MyCash"), 10);
    EXPECT_EQ(again.count("not the store's"), 0u);
  }
}

// However the file fails, a store that runs from memory says so in one line and works on.
TEST(PrefsDamage, AStoreInMemorySaysSoOnceAndTheGameGoesOn) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> make;  // from a temporary folder to the file to open
  };
  const Case cases[] = {
      {"under a plain file",
       [](const fs::path& dir) {
         prefs_test::write_bytes(dir / "plain", "a plain file");
         return dir / "plain" / "prefs.sqlite3";
       }},
      {"a folder of that name",
       [](const fs::path& dir) {
         fs::create_directory(dir / "prefs.sqlite3");
         return dir / "prefs.sqlite3";
       }},
      {"a missing folder under a plain file",
       [](const fs::path& dir) {
         prefs_test::write_bytes(dir / "plain", "x");
         return dir / "plain" / "sub" / "prefs.sqlite3";
       }},
      {"a damaged file that cannot be set aside",
       [](const fs::path& dir) {
         // Its set-aside name is longer than a file name may be.
         const fs::path f = dir / std::string(240, 'p');
         prefs_test::write_bytes(f, std::string(2000, 'x'));
         return f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempFolder tmp;
    const fs::path file = c.make(tmp.path());
    engine::log::Capture log;
    EXPECT_FALSE(engine::prefs_open_file(file));
    EXPECT_TRUE(engine::prefs().is_memory());
    for (int frame = 0; frame < 5; ++frame) {
      engine::prefs().set_int("MyCash", frame);
      engine::prefs().commit();
    }
    EXPECT_EQ(engine::prefs().get_int("MyCash"), 4);
    engine::prefs_close();
    EXPECT_EQ(log.count("kept in memory only"), 1u);
    EXPECT_EQ(log.lines().size(), 1u + log.count("prefs: in-memory store"));
  }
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
    logged |= line.level == engine::log::Level::Error && line.text.find(file.string()) != std::string::npos;
  EXPECT_TRUE(logged);

  engine::prefs().set_int("MyCash", 5);
  engine::prefs().commit();
  EXPECT_EQ(engine::prefs().get_int("MyCash"), 5);
  EXPECT_EQ(engine::prefs().pending_changes(), 0u);
  EXPECT_EQ(prefs_test::read_bytes(blocker), "a plain file");
  engine::prefs_use_memory();
}

}  // namespace
