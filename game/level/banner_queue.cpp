/*
 * Decides what a level's banner says and when, without touching the banner object. `show_or_queue`
 * takes an event: with the banner down it returns the text at once, with it up it can only mark
 * the kind as pending. `frame` ends the banner's time and turns pending marks back into texts, one
 * a call. Both routes set `WheelyHeaderTimer` through `shown`, so the caller has to put up each
 * text it is given and pass the banner's true state as `banner_up` next time.
 */
#include "game/level/banner_queue.hpp"

#include <algorithm>

namespace game::level {

// Built on the first call and kept until the program ends, so the pointer a `BannerQueue` holds to
// it stays valid. `PerfectShift` and `GoodShift` have texts but no place in the order, so they
// show only when the banner is down.
const BannerConfig& car_deck_banners() {
  static const BannerConfig config{
      {
          {BannerKind::FrontWheelie, "Front Wheelie", "ترفيع امامي"},
          {BannerKind::BackWheelie, "Back Wheelie", "ترفيع خلفي"},
          {BannerKind::SideWheelie, "Side Wheelie", "ترفيع جانبي"},
          {BannerKind::WheelTearing, "Wheel Tearing", "تمزيق التايرات"},
          {BannerKind::Flip, "Flip", "دوره اماميه"},
          {BannerKind::BackFlip, "Back Flip", "دوره خلفيه"},
          {BannerKind::TotalDamage, "Total Crush!", "سحق تام"},
          {BannerKind::PerfectStart, "Perfect Start", "بدايه متقنه"},
          {BannerKind::BadStart, "Bad Start", "بدايه غير جيده"},
          {BannerKind::PerfectTakeOff, "Perfect TakeOff", "اقلاع متقن"},
          {BannerKind::PerfectLanding, "Perfect Landing", "هبوط متقن"},
          {BannerKind::BadTakeOff, "Bad TakeOff", "اقلاع غير موفق"},
          {BannerKind::BadLanding, "Bad Landing", "هيوط غير موفق"},
          {BannerKind::Donuts, "Donuts", "دوران"},
          {BannerKind::AirSpin, "Air Spin", "دوران هوائ"},
          {BannerKind::PerfectShift, "Perfect Shift", ""},
          {BannerKind::GoodShift, "Good Shift", ""},
      },
      {BannerKind::FrontWheelie, BannerKind::BackWheelie, BannerKind::SideWheelie, BannerKind::WheelTearing,
       BannerKind::Airborne, BannerKind::Flip, BannerKind::BackFlip, BannerKind::TotalDamage, BannerKind::PerfectStart,
       BannerKind::BadStart, BannerKind::PerfectTakeOff, BannerKind::PerfectLanding, BannerKind::BadTakeOff,
       BannerKind::BadLanding, BannerKind::Donuts, BannerKind::AirSpin},
      {"Air", "قفزه", "Big Air", "قفزه كبيره", 10, 13},
  };
  return config;
}

// Start, take-off and landing verdicts come ahead of the stunts here: with `BadStart` and `Flip`
// both pending, `BadStart` is served first, where `car_deck_banners` puts `Flip` first.
const BannerConfig& event_city_banners() {
  static const BannerConfig config{
      {
          {BannerKind::PerfectStart, "Perfect Start", ""},
          {BannerKind::BadStart, "Bad Start", ""},
          {BannerKind::PerfectTakeOff, "Perfect Take Off", ""},
          {BannerKind::BadTakeOff, "Bad Take Off", ""},
          {BannerKind::PerfectLanding, "Perfect Landing", ""},
          {BannerKind::BadLanding, "Bad Landing", ""},
          {BannerKind::FrontWheelie, "Front Wheelie", ""},
          {BannerKind::BackWheelie, "Back Wheelie", ""},
          {BannerKind::SideWheelie, "Side Wheelie", ""},
          {BannerKind::WheelTearing, "Wheel Tearing", ""},
          {BannerKind::Flip, "Flip", ""},
          {BannerKind::BackFlip, "Back Flip", ""},
          {BannerKind::TotalDamage, "Total Crush!", ""},
          {BannerKind::PerfectShift, "Perfect Shift", ""},
          {BannerKind::GoodShift, "Good Shift", ""},
      },
      {BannerKind::PerfectStart, BannerKind::BadStart, BannerKind::PerfectTakeOff, BannerKind::BadTakeOff,
       BannerKind::PerfectLanding, BannerKind::BadLanding, BannerKind::FrontWheelie, BannerKind::BackWheelie,
       BannerKind::SideWheelie, BannerKind::WheelTearing, BannerKind::Airborne, BannerKind::Flip, BannerKind::BackFlip,
       BannerKind::TotalDamage},
      {"Air", "", "Big Air", "", 10, 13},
  };
  return config;
}

// A kind without an entry gives an empty string. `Airborne` has none in either configuration, so
// its callers go to `air_text` instead.
std::string BannerQueue::text(BannerKind kind, bool arabic) const {
  for (const BannerText& t : config_->texts)
    if (t.kind == kind) return std::string(arabic && !t.arabic.empty() ? t.arabic : t.english);
  return {};
}

std::string BannerQueue::air_text(int value, bool queued, bool arabic) const {
  const AirTexts& air = config_->air;
  // A jump of 11 is big when shown at once (11 >= 10) but plain when it comes from the queue (11 <
  // 13).
  const bool big = value >= (queued ? air.queued_big_from : air.shown_big_from);
  std::string_view english = big ? air.big_english : air.english;
  std::string_view arabic_form = big ? air.big_arabic : air.arabic;
  return std::string(arabic && !arabic_form.empty() ? arabic_form : english);
}

bool BannerQueue::queueable(BannerKind kind) const {
  return std::find(config_->order.begin(), config_->order.end(), kind) != config_->order.end();
}

bool BannerQueue::any_pending() const {
  return std::any_of(pending_.begin(), pending_.end(), [](bool p) { return p; });
}

std::string BannerQueue::shown(float now, std::string text) {
  WheelyHeaderTimer = now + kShowSeconds;
  return text;
}

std::optional<std::string> BannerQueue::show_or_queue(BannerKind kind, bool banner_up, float now, bool arabic,
                                                      int air_value) {
  if (banner_up) {
    if (queueable(kind)) {
      pending_[index(kind)] = true;
      // Queued jumps share one flag and one height: after 8 and then 14, a single banner is
      // served, for 14.
      if (kind == BannerKind::Airborne) AirValue = air_value;
    }
    return std::nullopt;
  }
  return shown(now, kind == BannerKind::Airborne ? air_text(air_value, false, arabic) : text(kind, arabic));
}

BannerQueue::Frame BannerQueue::frame(float now, bool banner_up, bool arabic) {
  Frame f;
  if (banner_up && now > WheelyHeaderTimer) {
    f.hide = true;
    // Clearing the local copy lets this same call go on to serve a pending kind, so `hide` and
    // `show` can both be set; the caller must hide first and show second.
    banner_up = false;
  }
  if (banner_up) return f;
  for (BannerKind kind : config_->order) {
    if (!pending_[index(kind)]) continue;
    // Cleared as it is served, and the loop stops after one kind: the others keep their flags
    // until this text's time is over.
    pending_[index(kind)] = false;
    f.show = shown(now, kind == BannerKind::Airborne ? air_text(AirValue, true, arabic) : text(kind, arabic));
    break;
  }
  return f;
}

}  // namespace game::level
