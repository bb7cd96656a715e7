// The registry and the services' database file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/services/services.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::TempDir;

namespace {

// Keeps the database in memory and the written files under the test's folder, makes password
// hashing as cheap as allowed, and gives videos a length of 1 s so that a single update(1.0) plays
// one through.
ServiceSettings settings_in(const TempDir& dir) {
  ServiceSettings s;
  s.database = ":memory:";
  s.outbox = dir / "outbox";
  s.captures = dir.path();
  s.password_cost = PasswordCost::minimum();
  s.video_seconds = 1.0;
  return s;
}

}  // namespace

TEST(Services, UseFakesInstallsFakesWithoutBuildingTheLocalSet) {
  TempDir dir;
  engine::set_data_folder(dir / "data");  // would be created by a local set
  // The returned set points at the very objects installed in current(), so a test can script a
  // fake here and see the effect through the registry. The pointers are of use until reset().
  const FakeSet fakes = use_fakes();
  Services& s = current();
  EXPECT_EQ(s.video.get(), fakes.video);
  EXPECT_EQ(s.accounts.get(), fakes.accounts);
  EXPECT_EQ(s.quality.get(), fakes.quality);
  EXPECT_FALSE(s.database);
  fakes.reachability->value = NetworkReachability::NotReachable;
  EXPECT_FALSE(current().reachability->reachable());
  fakes.clock->set({2025, 6, 1, 8, 30, 0});
  EXPECT_EQ(current().clock->now().minute, 30);
  // The data folder was named but never created, which shows that no local set was built on the
  // way.
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
  reset();
  // The data folder is a process-wide setting, so it is cleared for the tests that follow.
  engine::set_data_folder({});
}

TEST(Services, TheLocalSetWorksTogetherThroughOneUpdate) {
  TempDir dir;
  Services s = Services::local(settings_in(dir));
  std::optional<ShowResult> video;
  bool connected = false;
  std::vector<std::string> delivered;
  std::optional<bool> account;

  // Subscribed before sign_in() so that the result cannot be missed.
  s.game->connection_result.subscribe([&](const ConnectionResult& r) { connected = r.success; });
  s.game->sign_in();
  s.video->show(kRewardedPlacement, [&](ShowResult r) { video = r; });
  s.accounts->create_account({"rider", "pw", "r@example.com"}, [&](bool ok, const std::string&) { account = ok; });
  s.multiplayer->set_delivery([&](std::string_view o, std::string_view m, std::string_view) {
    delivered.push_back(std::string(o) + "." + std::string(m));
  });
  LocalMultiplayer other(s.hub);  // a second player on the same loopback
  other.connect();
  other.join_room("Dunes");
  s.multiplayer->connect();
  s.multiplayer->join_room("Dunes");
  // Both players must be in the room by now, as a message goes to the members present.
  other.send("CarEnemyMultiPlayer", "MyCars", "2");

  // Account creation finishes in the background. Waiting here makes sure its result is ready for
  // the single update below to hand over.
  static_cast<LocalAccounts&>(*s.accounts).wait_idle();
  // One step of 1.0 s matches video_seconds, so the video ends in the same update that brings the
  // sign-in, account and message results.
  s.update(1.0);
  EXPECT_TRUE(connected);
  EXPECT_EQ(video, ShowResult::Finished);
  EXPECT_EQ(account, true);
  EXPECT_EQ(delivered, std::vector<std::string>{"CarEnemyMultiPlayer.MyCars"});

  // Both platforms' reports land in one local list.
  s.game->report_achievement("DBLevel1", 100);
  s.game_center->report_achievement("QTVLevel1", 100);
  EXPECT_EQ(s.scores->achievements().size(), 2u);

  // The request just waits: the grabber is set afterwards, and the picture is taken in
  // end_of_frame().
  s.capture->request_capture("someScreenshot.png");
  static_cast<LocalScreenCapture&>(*s.capture).set_grabber([] {
    return std::optional<RgbImage>(RgbImage{1, 1, {255, 0, 0}});
  });
  s.end_of_frame();
  EXPECT_TRUE(std::filesystem::exists(dir / "someScreenshot.png"));
  EXPECT_TRUE(s.banner->create_bottom_banner(s.settings.banner_ad_unit));
}

// Captures have a folder of their own, so no capture can land on the save or the services' files.
TEST(Services, CapturesDefaultToTheirOwnFolderInTheDataFolder) {
  TempDir dir;
  engine::set_data_folder(dir.path());
  ServiceSettings settings = settings_in(dir);
  // An empty folder selects the default, so it has to be cleared before the local set is built.
  settings.captures.clear();
  Services s = Services::local(settings);
  EXPECT_EQ(static_cast<LocalScreenCapture&>(*s.capture).folder(), dir / "captures");
  EXPECT_FALSE(s.capture->request_capture("prefs.sqlite3"));
  engine::set_data_folder({});
}

TEST(Services, InstallAndResetReplaceTheCurrentSet) {
  TempDir dir;
  install(Services::local(settings_in(dir)));
  EXPECT_TRUE(current().database);
  EXPECT_TRUE(current().database->is_memory());
  use_fakes();
  // The fakes come without a database, so a null pointer here shows that the installed local set
  // was replaced.
  EXPECT_FALSE(current().database);
  reset();
}

TEST(Database, ADamagedFileIsSetAsideAndAFreshOneStarted) {
  TempDir dir;
  const auto file = dir / "services.sqlite3";
  {
    std::ofstream out(file, std::ios::binary);
    // Writes 512 times 31 bytes, 15872 in all, which do not begin with the header SQLite looks
    // for.
    for (int i = 0; i < 512; ++i) out << "this is not an SQLite database ";
  }
  // Starts before the database is opened, because the damage is logged during construction.
  engine::log::Capture cap;
  {
    Database db(file);
    EXPECT_FALSE(db.is_memory());
    EXPECT_TRUE(db.set_meta("k", "v"));
  }
  EXPECT_TRUE(cap.contains("was damaged"));
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    // The name goes on after the dash, so the match is on the prefix; rfind with position 0 tests
    // just the start of the name.
    if (e.path().filename().string().rfind("services.sqlite3.damaged-", 0) == 0) ++aside;
  }
  EXPECT_EQ(aside, 1);
  // The first connection is closed by now, so the value must come from the fresh file on disk.
  Database again(file);
  EXPECT_EQ(again.get_meta("k"), "v");
}

TEST(Database, AFileThatCannotBeOpenedFallsBackToMemory) {
  TempDir dir;
  // SQLite cannot open a folder as a database, and this fails whatever rights the test runs with.
  std::filesystem::create_directories(dir / "services.sqlite3");  // a folder in the way
  engine::log::Capture cap;
  Database db(dir / "services.sqlite3");
  EXPECT_TRUE(db.is_memory());
  EXPECT_TRUE(db.set_meta("k", "v"));
  EXPECT_EQ(db.get_meta("k"), "v");
  EXPECT_TRUE(cap.contains("kept in memory"));
}
