/*
 * Decides whether a bottom banner exists and where it sits. create_bottom_banner() fills banner_
 * at most once, and banner_view() works out the rectangle afresh from that state and the screen
 * size passed in.
 */
#include "engine/services/banner.hpp"

namespace engine::services {

int adaptive_banner_height(int screen_height) {
  if (screen_height <= 400) return 32;
  if (screen_height <= 720) return 50;
  return 90;
}

BannerView BannerAds::banner_view(int screen_width, int screen_height) const {
  BannerView v;
  const auto b = banner();
  if (!b || !b->loaded || screen_width <= 0 || screen_height <= 0) return v;
  v.visible = true;
  v.width = screen_width;
  v.height = adaptive_banner_height(screen_height);
  // On a 1280 by 720 screen the height is 50, so the banner starts at y 670.
  v.y = screen_height - v.height;
  return v;
}

bool LocalBannerAds::create_bottom_banner(std::string_view ad_unit) {
  if (banner_) {
    log::debug("banner already shown for " + banner_->ad_unit + "; not stacking another");
    return false;
  }
  if (ad_unit.empty()) {
    log::error("banner not created: no ad-unit identifier");
    return false;
  }
  banner_ = Banner{std::string(ad_unit), true};
  log::debug("banner created at the bottom for " + std::string(ad_unit));
  return true;
}

bool FakeBannerAds::create_bottom_banner(std::string_view ad_unit) {
  ++requests;
  if (banner_) return false;
  // A failed load still fills banner_, so later requests are refused and banner_view() stays
  // invisible.
  banner_ = Banner{std::string(ad_unit), !load_fails_};
  return true;
}

}  // namespace engine::services
