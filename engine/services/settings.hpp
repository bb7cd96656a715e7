// The settings of the platform services: identifiers the platforms are given, where the
// services keep their files, and the cost of password hashing.
//
// Each value has a built-in default. A file "services.conf" in the data folder may override
// them, one "name = value" a line ('#' starts a comment line); the environment variable
// DUNEBRAWL_ATTRIBUTION_KEY overrides the attribution key above both. The attribution key is
// never written to the log, not even when a setting holding it is refused.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::services {

// Limits for crypto_pwhash_str: operations and memory in bytes.
struct PasswordCost {
  unsigned long long opslimit;
  std::size_t memlimit;
  static PasswordCost interactive();  // libsodium's interactive limits, for real accounts
  static PasswordCost minimum();      // the lowest the library accepts: fast tests only
};

inline constexpr std::string_view kSettingsFileName = "services.conf";
inline constexpr std::string_view kAttributionKeyVariable = "DUNEBRAWL_ATTRIBUTION_KEY";

struct ServiceSettings {
  std::string banner_ad_unit = "dunebrawl-menu-bottom-banner";
  std::string attribution_key = "Qz7pLw2RnXv4TyHm8JdKc3";
  std::string attribution_app_id = "com.kestrovane.dunebrawl";
  // The services' database; empty: data_folder()/"services.sqlite3". ":memory:" for tests.
  std::filesystem::path database;
  // Where shared posts and sent invitations are written; empty: data_folder()/"outbox".
  std::filesystem::path outbox;
  // Where screen captures are written and image posts read them; empty: data_folder()/"captures",
  // a folder of their own, so no capture name can land on a save file.
  std::filesystem::path captures;
  PasswordCost password_cost = PasswordCost::interactive();
  double video_seconds = 5.0;  // length of the desktop video overlay
};

using EnvLookup = std::function<const char*(const char*)>;

// Built-in defaults, then `folder`/services.conf, then the environment. Unknown names and
// malformed lines are logged by line number and skipped.
ServiceSettings load_settings(const std::filesystem::path& folder, const EnvLookup& env);
ServiceSettings load_settings();  // the data folder and the process environment

// A key or identifier that platforms accept: 1 to 128 printable ASCII characters, no blanks.
bool is_valid_identifier(std::string_view s);

}  // namespace engine::services
