/*
 * Start-up bookkeeping for attribution, built on the services database. start() checks the key
 * first and the application identifier second, so set_app_id() has to come before it. Only then
 * does it change its own state and update two entries of the meta table: an install time written
 * once, and a count of starts. install_time() reads the first entry back.
 */
#include "engine/services/attribution.hpp"

#include <charconv>
#include <chrono>

#include "engine/services/settings.hpp"

namespace engine::services {
namespace {

// The whole string has to be a number: "42" and "-5" parse, while "", " 42" and "42x" give
// nullopt.
std::optional<std::int64_t> parse_int(const std::string& s) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

void LocalAttribution::start(std::string_view developer_key, std::string_view callback_object) {
  if (started_) {
    log::debug("attribution: already started");
    return;
  }
  // Only whether a key is there and matches is ever logged, never the key itself.
  if (!is_valid_identifier(developer_key)) {
    log::error("attribution: not started: no valid developer key");
    return;
  }
  if (!key_.empty() && key_ != developer_key) {
    log::warning("attribution: the start key differs from the key set before; the start key is used");
  }
  if (app_id_.empty()) {
    log::error("attribution: not started: no application identifier");
    return;
  }
  // State changes only after every check has passed, so a refused start leaves started_ false and
  // can be tried again.
  key_ = developer_key;
  callback_object_ = callback_object;
  started_ = true;

  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const bool first = !db_.get_meta("attribution.install_time");
  // Written only while the entry is absent, so later runs keep the first time.
  if (first) db_.set_meta("attribution.install_time", std::to_string(now));
  const auto starts = db_.get_meta("attribution.starts");
  // A missing or damaged counter starts again at 1.
  const std::int64_t count = (starts ? parse_int(*starts).value_or(0) : 0) + 1;
  db_.set_meta("attribution.starts", std::to_string(count));
  log::debug("attribution: started for " + app_id_ + (first ? " (install recorded)" : "") + ", callbacks to " +
             callback_object_);
}

void LocalAttribution::set_debug(bool on) {
  debug_ = on;
  if (on) log::debug("attribution: debug mode on");
}

// Gives nullopt both when no start has been recorded and when the stored text is not a whole
// number.
std::optional<std::int64_t> LocalAttribution::install_time() {
  const auto v = db_.get_meta("attribution.install_time");
  if (!v) return std::nullopt;
  return parse_int(*v);
}

void FakeAttribution::start(std::string_view developer_key, std::string_view object) {
  ++starts;
  start_key = developer_key;
  callback_object = object;
}

}  // namespace engine::services
