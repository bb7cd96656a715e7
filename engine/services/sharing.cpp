/*
 * Turns post and link requests into outbox entries and launcher calls on the desktop, and into
 * plain vectors for tests. Posts to both networks meet in post(), which hands the text, headers
 * and picture to the outbox. Links go through services::open_url with the stored launcher, and
 * update() collects the processes this may start.
 */
#include "engine/services/sharing.hpp"

namespace engine::services {

const char* to_string(SocialNetwork n) { return n == SocialNetwork::Facebook ? "Facebook" : "Twitter"; }

LocalSharing::LocalSharing(std::filesystem::path outbox, Launcher launcher)
    : outbox_(std::move(outbox)), launcher_(std::move(launcher)) {}

void LocalSharing::post_facebook(std::string_view text, std::string_view link, const EncodedImage* image) {
  post(SocialNetwork::Facebook, text, link, image);
}

void LocalSharing::post_twitter(std::string_view text, std::string_view link, const EncodedImage* image) {
  post(SocialNetwork::Twitter, text, link, image);
}

void LocalSharing::post(SocialNetwork network, std::string_view text, std::string_view link,
                        const EncodedImage* image) {
  Headers headers{{"network", to_string(network)}};
  if (!link.empty()) headers.emplace_back("link", std::string(link));
  // The kind is lower case while the header keeps the display name: a Twitter post has kind
  // "twitter" and header network "Twitter".
  const char* kind = network == SocialNetwork::Facebook ? "facebook" : "twitter";
  if (auto entry = outbox_.write(kind, headers, text, image)) {
    log::debug(std::string(to_string(network)) + " post written to " + escape_control(entry->string()) +
               (image ? " with an image" : ""));
  }
}

// The qualifier is needed: a plain open_url would find this one-argument member and not compile.
bool LocalSharing::open_url(std::string_view url) { return services::open_url(url, launcher_); }

// Polls without blocking, so a handler that is still running does not hold up the frame.
void LocalSharing::update(double) { reap_launched(); }

// --- FakeSharing ---

void FakeSharing::post_facebook(std::string_view text, std::string_view link, const EncodedImage* image) {
  // Text, link and picture are copied, so the record outlives the caller's buffers.
  posts.push_back({SocialNetwork::Facebook, std::string(text), std::string(link),
                   image ? std::optional<EncodedImage>(*image) : std::nullopt});
}

void FakeSharing::post_twitter(std::string_view text, std::string_view link, const EncodedImage* image) {
  posts.push_back({SocialNetwork::Twitter, std::string(text), std::string(link),
                   image ? std::optional<EncodedImage>(*image) : std::nullopt});
}

bool FakeSharing::open_url(std::string_view url) {
  if (!url_refusal(url).empty()) {
    refused.emplace_back(url);
    return false;
  }
  opened.emplace_back(url);
  return true;
}

}  // namespace engine::services
