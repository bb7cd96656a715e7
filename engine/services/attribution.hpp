// The install-attribution kit: given its developer key and the application identifier, then
// started once with the key and the name of the object that receives its callbacks, optionally
// in debug mode. The developer key comes from ServiceSettings and is never written to the log.
//
// The desktop form checks the calls, records the first start of this installation in the
// services' database (what the kit reports as the install) and counts the starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/database.hpp"
#include "engine/services/service.hpp"

namespace engine::services {

class Attribution : public Service {
 public:
  virtual void set_developer_key(std::string_view key) = 0;
  virtual void set_app_id(std::string_view app_id) = 0;
  // Later calls after a start are ignored: the kit starts once a run.
  virtual void start(std::string_view developer_key, std::string_view callback_object) = 0;
  virtual void set_debug(bool on) = 0;
  virtual bool started() const = 0;
};

class LocalAttribution : public Attribution {
 public:
  explicit LocalAttribution(Database& db) : db_(db) {}

  void set_developer_key(std::string_view key) override { key_ = key; }
  void set_app_id(std::string_view app_id) override { app_id_ = app_id; }
  void start(std::string_view developer_key, std::string_view callback_object) override;
  void set_debug(bool on) override;
  bool started() const override { return started_; }

  const std::string& app_id() const { return app_id_; }
  const std::string& callback_object() const { return callback_object_; }
  bool debug() const { return debug_; }
  // The install time recorded by the first start ever, seconds since 1970 (UTC).
  std::optional<std::int64_t> install_time();

 private:
  Database& db_;
  std::string key_;
  std::string app_id_;
  std::string callback_object_;
  bool started_ = false;
  bool debug_ = false;
};

// For tests: records the calls; `key_seen` is what the game passed, for tests that check the
// setting reached the kit.
class FakeAttribution : public Attribution {
 public:
  void set_developer_key(std::string_view key) override { key_seen = key; }
  void set_app_id(std::string_view id) override { app_id = id; }
  void start(std::string_view developer_key, std::string_view callback_object) override;
  void set_debug(bool on) override { debug = on; }
  bool started() const override { return starts > 0; }

  std::string key_seen;
  std::string start_key;
  std::string app_id;
  std::string callback_object;
  bool debug = false;
  int starts = 0;
};

}  // namespace engine::services
