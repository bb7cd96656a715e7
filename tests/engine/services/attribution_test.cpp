/*
 * Checks how the attribution key is chosen and that it stays out of the log. Settings come from a
 * file in a temporary folder and from a lookup function handed in by the test, so each source can
 * be present, empty or absent at will. The local kit is then driven against a Database that
 * outlives it, which lets one test play two runs in a row. A log Capture is set up before the
 * calls under test, and its lines are searched for the keys afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "engine/services/attribution.hpp"
#include "engine/services/settings.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::TempDir;

namespace {

constexpr const char* kBuiltInKey = "Qz7pLw2RnXv4TyHm8JdKc3";
constexpr const char* kFileKey = "FileKey0123456789abcdef";
constexpr const char* kEnvKey = "EnvKey9876543210zyxwvu";

// The lambda copies the pointer and not the text, so the value must outlive the lookup; the
// literals and constants passed here do. A null value plays an unset variable.
EnvLookup env_with(const char* value) {
  return [value](const char* name) -> const char* {
    return std::string_view(name) == kAttributionKeyVariable ? value : nullptr;
  };
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and
// load_settings can read it straight away. Opening it also drops the text of an earlier call.
void write_settings(const TempDir& dir, const std::string& text) {
  std::ofstream(dir / std::string(kSettingsFileName)) << text;
}

void expect_no_key(const engine::log::Capture& cap) {
  for (const auto& line : cap.texts()) {
    for (const char* key : {kBuiltInKey, kFileKey, kEnvKey}) {
      EXPECT_EQ(line.find(key), std::string::npos) << line;
    }
  }
}

}  // namespace

TEST(ServiceSettings, TheKeyComesFromTheEnvironmentThenTheFileThenTheBuiltInDefault) {
  TempDir dir;
  EXPECT_EQ(load_settings(dir.path(), env_with(nullptr)).attribution_key, kBuiltInKey);
  write_settings(dir, std::string("# services\nattribution_key = ") + kFileKey + "\nbanner_ad_unit=unit-7\n");
  // An empty variable counts as unset, so the key in the file still wins.
  const ServiceSettings from_file = load_settings(dir.path(), env_with(""));
  EXPECT_EQ(from_file.attribution_key, kFileKey);
  EXPECT_EQ(from_file.banner_ad_unit, "unit-7");
  EXPECT_EQ(load_settings(dir.path(), env_with(kEnvKey)).attribution_key, kEnvKey);
  // A null lookup is accepted too and falls through to the file, which is still in place from
  // above.
  EXPECT_EQ(load_settings(dir.path(), nullptr).attribution_key, kFileKey);
}

TEST(ServiceSettings, BadLinesAreSkippedWithoutEchoingTheirValues) {
  TempDir dir;
  // The first three lines fail in different ways: no '=', a value with blanks, a misspelt name.
  // The fourth is good and shows that reading goes on after a bad line.
  write_settings(dir, std::string("attribution_key ") + kFileKey +  // no '='
                          "\nattribution_key = " + kFileKey + " trailing words" + "\nattribution_kee = " + kFileKey +
                          "\nattribution_app_id = com.x.y\n");
  engine::log::Capture cap;
  // The variable is set but holds blanks, so it is refused as well. With no usable key in the file
  // either, the built-in one is left.
  const ServiceSettings s = load_settings(dir.path(), env_with("bad key with blanks"));
  EXPECT_EQ(s.attribution_key, kBuiltInKey);
  EXPECT_EQ(s.attribution_app_id, "com.x.y");
  EXPECT_TRUE(cap.contains("line 1"));
  EXPECT_TRUE(cap.contains("line 2"));
  EXPECT_TRUE(cap.contains("unknown setting 'attribution_kee'"));
  EXPECT_TRUE(cap.contains("DUNEBRAWL_ATTRIBUTION_KEY is not a valid key"));
  expect_no_key(cap);
}

// Setting names are echoed with their control characters escaped: no escape sequence of the
// file reaches the terminal.
TEST(ServiceSettings, NamesAreEchoedWithControlCharactersEscaped) {
  TempDir dir;
  // The name on the second line is no known setting either, yet the message expected for it is
  // about the value, a lone control character.
  write_settings(dir, "\x1b[2Jbanner\x07 = x\n\x1b]0;t = \x01\n");
  engine::log::Capture cap;
  load_settings(dir.path(), {});
  EXPECT_TRUE(cap.contains("unknown setting '\\x1b[2Jbanner\\x07'"));
  EXPECT_TRUE(cap.contains("no valid value for '\\x1b]0;t'"));
  for (const auto& line : cap.texts()) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

TEST(LocalAttribution, StartsOnceRecordsTheInstallAndNeverLogsTheKey) {
  Database db;
  engine::log::Capture cap;
  {
    LocalAttribution kit(db);
    kit.set_developer_key(kBuiltInKey);
    kit.set_app_id("com.kestrovane.dunebrawl");
    kit.start(kBuiltInKey, "AttributionCallbacks");
    kit.set_debug(true);
    EXPECT_TRUE(kit.started());
    EXPECT_TRUE(kit.debug());
    EXPECT_EQ(kit.callback_object(), "AttributionCallbacks");
    kit.start(kEnvKey, "Other");  // already started: ignored
    EXPECT_EQ(kit.callback_object(), "AttributionCallbacks");
    ASSERT_TRUE(kit.install_time());
  }
  const auto installed = db.get_meta("attribution.install_time");
  {
    // The first kit is gone by now, so what this one finds of the earlier run can only come from
    // the database.
    LocalAttribution again(db);  // a later run
    again.set_app_id("com.kestrovane.dunebrawl");
    again.set_developer_key(kFileKey);
    again.start(kEnvKey, "AttributionCallbacks");  // differs from the key set: warned, not shown
    EXPECT_TRUE(again.started());
  }
  EXPECT_EQ(db.get_meta("attribution.install_time"), installed);
  // start was called three times, but the call on the kit that was already started is not counted.
  EXPECT_EQ(db.get_meta("attribution.starts"), "2");
  EXPECT_TRUE(cap.contains("start key differs"));
  expect_no_key(cap);
}

TEST(LocalAttribution, IsNotStartedWithoutAKeyOrAnApplicationIdentifier) {
  Database db;
  engine::log::Capture cap;
  LocalAttribution kit(db);
  kit.start("", "Callbacks");
  EXPECT_FALSE(kit.started());
  kit.start(kBuiltInKey, "Callbacks");  // no application identifier yet
  EXPECT_FALSE(kit.started());
  kit.set_app_id("com.kestrovane.dunebrawl");
  kit.start(kBuiltInKey, "Callbacks");
  EXPECT_TRUE(kit.started());
  // One refusal is for the empty key and one for the missing application identifier. A refused
  // start does not spoil the kit: the third call succeeds and adds no such line.
  EXPECT_EQ(cap.count("not started"), 2u);
  expect_no_key(cap);
}

TEST(FakeAttribution, RecordsTheCalls) {
  FakeAttribution kit;
  kit.set_developer_key("k");
  kit.set_app_id("id");
  kit.start("k", "obj");
  kit.set_debug(true);
  // The key that was set and the key given to start are recorded apart, so a test can tell which
  // call delivered which.
  EXPECT_EQ(kit.key_seen, "k");
  EXPECT_EQ(kit.start_key, "k");
  EXPECT_EQ(kit.app_id, "id");
  EXPECT_EQ(kit.callback_object, "obj");
  EXPECT_TRUE(kit.debug);
  EXPECT_EQ(kit.starts, 1);
}
