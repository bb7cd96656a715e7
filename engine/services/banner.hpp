// The banner ad: created once for an ad-unit identifier, full screen width with the adaptive
// height, anchored at the bottom of the screen, loaded with a plain request, and never hidden
// or destroyed for the rest of the run. Asking for it again does not stack a second banner.
//
// The widget kit draws the desktop banner from banner_view() each GUI pass.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/service.hpp"

namespace engine::services {

struct Banner {
  std::string ad_unit;
  bool loaded = false;  // false: the request failed and nothing is shown (never retried)
};

// Where the bottom banner sits on a screen of the given size, in pixels.
struct BannerView {
  bool visible = false;
  int x = 0, y = 0, width = 0, height = 0;  // y from the top of the screen
};

// The adaptive height for a screen height in pixels: 32 up to 400, 50 up to 720, 90 above.
int adaptive_banner_height(int screen_height);

class BannerAds : public Service {
 public:
  // Creates and loads the bottom banner; false (and nothing changes) when one exists already.
  virtual bool create_bottom_banner(std::string_view ad_unit) = 0;
  virtual std::optional<Banner> banner() const = 0;
  BannerView banner_view(int screen_width, int screen_height) const;
};

// The desktop form: the banner is a house banner, loaded at once.
class LocalBannerAds : public BannerAds {
 public:
  bool create_bottom_banner(std::string_view ad_unit) override;
  std::optional<Banner> banner() const override { return banner_; }

 private:
  std::optional<Banner> banner_;
};

// For tests: counts the requests, and the load can be made to fail.
class FakeBannerAds : public BannerAds {
 public:
  bool create_bottom_banner(std::string_view ad_unit) override;
  std::optional<Banner> banner() const override { return banner_; }

  void set_load_fails(bool fails) { load_fails_ = fails; }
  int requests = 0;  // every call, the refused ones included

 private:
  std::optional<Banner> banner_;
  bool load_fails_ = false;
};

}  // namespace engine::services
