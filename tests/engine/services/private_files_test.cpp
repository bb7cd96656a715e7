// The services' files in the data folder are the user's alone: services.sqlite3 (password hashes,
// e-mail addresses) and its companions 0600, outbox entries 0700 with 0600 files, and a
// services.conf readable by others (it may hold the attribution key) is tightened when read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/services/database.hpp"
#include "engine/services/outbox.hpp"
#include "engine/services/settings.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::TempDir;

namespace {

namespace fs = std::filesystem;

// Keeps the permission bits along with setuid, setgid and sticky. A file that cannot be read by
// stat gives 0, which matches none of the modes expected below.
unsigned mode_of(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// With umask 022 a plain create gives 0644 files and 0755 folders, so the strict modes must come
// from the services themselves. The mask belongs to the whole process, hence the restore in the
// destructor.
struct Umask {
  Umask() : old(::umask(022)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

TEST(ServicesPrivateFiles, TheDatabaseAndItsCompanionsAreTheOwnersOnly) {
  Umask umask;
  TempDir dir;
  const fs::path file = dir / "data" / "services.sqlite3";
  Database db(file);
  ASSERT_FALSE(db.is_memory());
  // The write brings the -wal and -shm files into being. They are checked while db is open, since
  // SQLite normally removes them when the last connection closes.
  ASSERT_TRUE(db.exec("CREATE TABLE t (a); INSERT INTO t VALUES (1)"));
  EXPECT_EQ(mode_of(dir / "data"), 0700u);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path f = file.string() + suffix;
    ASSERT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(mode_of(f), 0600u) << f;
  }
}

TEST(ServicesPrivateFiles, OutboxEntriesAreTheOwnersOnly) {
  Umask umask;
  TempDir dir;
  Outbox outbox(dir / "outbox");
  EncodedImage image;
  image.png = {0x89, 'P', 'N', 'G'};
  const auto entry = outbox.write("facebook", {{"network", "Facebook"}}, "hello", &image);
  ASSERT_TRUE(entry);
  EXPECT_EQ(mode_of(dir / "outbox"), 0700u);
  EXPECT_EQ(mode_of(*entry), 0700u);
  EXPECT_EQ(mode_of(*entry / "post.txt"), 0600u);
  EXPECT_EQ(mode_of(*entry / "image.png"), 0600u);
  EXPECT_EQ(test_services::read_file(*entry / "image.png"), "\x89PNG");
}

TEST(ServicesPrivateFiles, AReadableSettingsFileIsTightenedWhenRead) {
  Umask umask;
  TempDir dir;
  const fs::path conf = dir / std::string(kSettingsFileName);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is loaded.
  std::ofstream(conf) << "attribution_app_id = com.x.y\n";
  // Set outright, so the starting mode does not depend on the umask.
  fs::permissions(conf, fs::perms(0644));
  EXPECT_EQ(load_settings(dir.path(), {}).attribution_app_id, "com.x.y");
  EXPECT_EQ(mode_of(conf), 0600u);
}

}  // namespace
