/*
 * Assembles the service settings in layers: built-in defaults, then the file, then the
 * environment, each overwriting the one before. A value from the file or the environment must pass
 * is_valid_identifier() to be taken; otherwise the earlier layer's value stands. Problems are
 * logged as warnings and loading goes on, so a caller gets a complete set of settings whatever the
 * file holds.
 */
#include "engine/services/settings.hpp"

#include <sodium.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine::services {
namespace {

// Returns a view into the caller's characters, not a copy. A trailing '\r' is removed too, so
// files with Windows line ends read the same.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void read_file(const std::filesystem::path& file, ServiceSettings& out) {
  std::ifstream in(file);
  if (!in) return;          // no file: the defaults stand
  restrict_to_owner(file);  // it may hold the attribution key
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view l = trim(line);
    if (l.empty() || l.front() == '#') continue;
    // The first '=' splits the line, so a value may contain more of them: "banner_ad_unit = a=b"
    // gives the value "a=b".
    const auto eq = l.find('=');
    const std::string where = escape_control(file.string()) + " line " + std::to_string(number);
    if (eq == std::string_view::npos) {
      log::warning("services: " + where + " has no '=' and is skipped");
      continue;
    }
    const std::string_view name = trim(l.substr(0, eq));
    const std::string_view value = trim(l.substr(eq + 1));
    // Values are not echoed: a line may hold the attribution key.
    if (!is_valid_identifier(value)) {
      log::warning("services: " + where + " has no valid value for '" + escape_control(name) + "' and is skipped");
      continue;
    }
    if (name == "attribution_key") {
      // The assignment copies the characters, which is needed because value points into line and
      // the next getline overwrites it.
      out.attribution_key = value;
    } else if (name == "attribution_app_id") {
      out.attribution_app_id = value;
    } else if (name == "banner_ad_unit") {
      out.banner_ad_unit = value;
    } else {
      log::warning("services: " + where + " names an unknown setting '" + escape_control(name) + "'");
    }
  }
}

}  // namespace

PasswordCost PasswordCost::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

bool is_valid_identifier(std::string_view s) {
  if (s.empty() || s.size() > 128) return false;
  for (char c : s) {
    // Bytes outside ASCII are refused whether char is signed or not: they are either negative, and
    // so below ' ', or above '~'.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

ServiceSettings load_settings(const std::filesystem::path& folder, const EnvLookup& env) {
  ServiceSettings s;
  read_file(folder / kSettingsFileName, s);
  if (env) {
    const std::string variable(kAttributionKeyVariable);
    // A variable that is set but empty counts as unset and leaves the key from the file or the
    // default in place.
    if (const char* key = env(variable.c_str()); key && *key) {
      if (is_valid_identifier(key)) {
        s.attribution_key = key;
      } else {
        log::warning("services: " + variable + " is not a valid key and is ignored");
      }
    }
  }
  return s;
}

ServiceSettings load_settings() {
  return load_settings(data_folder(), [](const char* name) { return std::getenv(name); });
}

}  // namespace engine::services
