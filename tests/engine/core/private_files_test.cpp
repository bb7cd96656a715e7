// The data folder and the files the game keeps in it are the user's alone, whatever the umask:
// folders are made 0700, files 0600, and an existing file loses group and other access.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/paths.hpp"

namespace {

namespace fs = std::filesystem;

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class PrivateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dunebrawl-paths-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root = pattern;
    old_umask = ::umask(022);  // the usual one: without care, folders 0755 and files 0644
  }
  void TearDown() override {
    ::umask(old_umask);
    engine::set_data_folder({});
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  mode_t old_umask = 0;
};

TEST_F(PrivateFiles, TheDataFolderIsMadePrivateUnderOrdinaryParents) {
  const fs::path folder = root / "share" / "dunebrawl";
  engine::set_data_folder(folder);
  EXPECT_EQ(engine::data_folder(), folder);
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(root / "share"), 0755u);  // a parent is the system's, made as usual

  std::error_code ec;
  EXPECT_TRUE(engine::make_private_folder(root / "trailing" / "", ec)) << ec.message();
  EXPECT_EQ(mode_of(root / "trailing"), 0700u);
  fs::create_directory(root / "mine");
  fs::permissions(root / "mine", fs::perms(0755));
  EXPECT_TRUE(engine::make_private_folder(root / "mine", ec));
  EXPECT_EQ(mode_of(root / "mine"), 0755u);  // an existing folder is not the game's to change
}

TEST_F(PrivateFiles, FilesAreMadeOrTightenedToTheOwnerOnly) {
  struct Case {
    const char* name;
    int before;  // -1: missing
    bool create;
    unsigned after;  // 0: still missing
  };
  const Case cases[] = {
      {"new", -1, true, 0600},
      {"readable by all", 0644, true, 0600},
      {"writable by the group", 0660, true, 0600},
      {"already private", 0600, true, 0600},
      {"read-only for the owner", 0400, false, 0400},
      {"tightened, not made", 0664, false, 0600},
      {"missing, not made", -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root / c.name;
    if (c.before >= 0) {
      std::ofstream(file) << "content";
      fs::permissions(file, fs::perms(c.before));
    }
    std::error_code ec;
    if (c.create) {
      EXPECT_TRUE(engine::make_private_file(file, ec)) << ec.message();
    } else {
      engine::restrict_to_owner(file);
    }
    EXPECT_EQ(mode_of(file), c.after);
  }
  std::error_code ec;
  EXPECT_FALSE(engine::make_private_file(root / "no-such-folder" / "f", ec));
  EXPECT_TRUE(ec);
  // Something other than a plain file given as the file (`--prefs /dev/null`, a pipe) keeps its
  // mode; a pipe here stands for the device.
  const fs::path pipe = root / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  engine::make_private_file(pipe, ec);
  engine::restrict_to_owner(pipe);
  EXPECT_EQ(mode_of(pipe), 0644u);
}

}  // namespace
