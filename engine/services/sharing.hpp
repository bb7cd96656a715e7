// Social sharing and links: post a text with a link and an optional picture to Facebook or
// Twitter (fire and forget: the game waits for nothing), and open a link with the device's
// default handler.
//
// The desktop form writes each post into the outbox (post.txt and image.png) and logs where;
// links go to xdg-open through url.hpp's checks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/image.hpp"
#include "engine/services/outbox.hpp"
#include "engine/services/service.hpp"
#include "engine/services/url.hpp"

namespace engine::services {

enum class SocialNetwork { Facebook, Twitter };
const char* to_string(SocialNetwork n);

class Sharing : public Service {
 public:
  virtual void post_facebook(std::string_view text, std::string_view link, const EncodedImage* image = nullptr) = 0;
  // An empty link means none.
  virtual void post_twitter(std::string_view text, std::string_view link = {}, const EncodedImage* image = nullptr) = 0;
  // True when the link was handed to the handler; refused links are logged.
  virtual bool open_url(std::string_view url) = 0;
  // Whether posts to this network can be composed here (the phone's share sheet is set up).
  virtual bool can_post(SocialNetwork network) const = 0;
};

class LocalSharing : public Sharing {
 public:
  explicit LocalSharing(std::filesystem::path outbox, Launcher launcher = launch_process);

  void post_facebook(std::string_view text, std::string_view link, const EncodedImage* image = nullptr) override;
  void post_twitter(std::string_view text, std::string_view link = {}, const EncodedImage* image = nullptr) override;
  bool open_url(std::string_view url) override;
  bool can_post(SocialNetwork) const override { return true; }  // the outbox takes both
  void update(double real_dt) override;

  Outbox& outbox() { return outbox_; }

 private:
  void post(SocialNetwork network, std::string_view text, std::string_view link, const EncodedImage* image);
  Outbox outbox_;
  Launcher launcher_;
};

struct RecordedPost {
  SocialNetwork network;
  std::string text;
  std::string link;
  std::optional<EncodedImage> image;
};

// For tests: records posts and links; links are checked as the desktop checks them, and
// `opened` holds only those that would have been handed on.
class FakeSharing : public Sharing {
 public:
  void post_facebook(std::string_view text, std::string_view link, const EncodedImage* image = nullptr) override;
  void post_twitter(std::string_view text, std::string_view link = {}, const EncodedImage* image = nullptr) override;
  bool open_url(std::string_view url) override;
  bool can_post(SocialNetwork network) const override {
    return network == SocialNetwork::Facebook ? facebook_available : twitter_available;
  }

  bool facebook_available = true;
  bool twitter_available = true;
  std::vector<RecordedPost> posts;
  std::vector<std::string> opened;
  std::vector<std::string> refused;
};

}  // namespace engine::services
