// The stunt banner of a level: one text shown for 2.5 s of game time, and while it is up a queue
// of pending banners, one flag per kind (several events of one kind while the banner is up give one
// banner), served one per frame in a fixed order as soon as the banner is free. The order and the
// texts are configuration: `CarDeck` uses `car_deck_banners()`, the event-city controller its own.
//
// The class decides; the controller owns the banner object and does what it is told: it asks
// whether to show a text now, and each frame whether to hide the banner and what to show next.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::level {

// Every banner the level controllers show. The comment names the controller's queue flag.
enum class BannerKind {
  FrontWheelie,    // HaveFrontWheelie
  BackWheelie,     // HaveBackWheelie
  SideWheelie,     // HaveSideWheelie
  WheelTearing,    // HaveWheelTearing
  Airborne,        // HaveAirborne (with AirValue)
  Flip,            // HaveFlip
  BackFlip,        // HaveBackFlip
  TotalDamage,     // HaveTotalDamage
  PerfectStart,    // HavePerfectStart
  BadStart,        // HaveBadStart
  PerfectTakeOff,  // HavePerfectTakeOff
  PerfectLanding,  // HavePerfectLanding
  BadTakeOff,      // HaveBadTakeOff
  BadLanding,      // HaveBadLanding
  Donuts,          // HaveDonuts
  AirSpin,         // HaveAirSpin
  PerfectShift,    // no flag: never queued
  GoodShift,       // no flag: never queued
};
inline constexpr std::size_t kBannerKindCount = 18;

struct BannerText {
  BannerKind kind;
  std::string_view english;
  std::string_view arabic;  // empty: the banner is English only
};

// The jump banner says "Air" or "Big Air" by the height in whole metres, with a different boundary
// when shown at once and when served from the queue.
struct AirTexts {
  std::string_view english = "Air", arabic;
  std::string_view big_english = "Big Air", big_arabic;
  int shown_big_from = 10;
  int queued_big_from = 13;
};

struct BannerConfig {
  std::vector<BannerText> texts;  // every kind the controller shows, Airborne aside
  std::vector<BannerKind> order;  // the kinds that can be queued, in serving order
  AirTexts air;
};

// `CarDeck`'s texts and order.
const BannerConfig& car_deck_banners();
// The event-city controller's: fourteen kinds in their own order, English only.
const BannerConfig& event_city_banners();

class BannerQueue {
 public:
  static constexpr float kShowSeconds = 2.5f;

  explicit BannerQueue(const BannerConfig& config) : config_(&config) {}

  // A banner event: with the banner up the kind's flag is set (for Airborne also `AirValue`) and
  // nothing is shown, or dropped when the kind cannot be queued; otherwise the text to show now,
  // with `WheelyHeaderTimer` = now + 2.5 s. `air_value` is the jump height of Airborne.
  std::optional<std::string> show_or_queue(BannerKind kind, bool banner_up, float now, bool arabic, int air_value = 0);

  // Each frame while the level runs: hide the banner once the game time is past its timer; then, if
  // it is down, serve the first pending kind in order (one per frame).
  struct Frame {
    bool hide = false;
    std::optional<std::string> show;
  };
  Frame frame(float now, bool banner_up, bool arabic);

  bool pending(BannerKind kind) const { return pending_[index(kind)]; }
  bool any_pending() const;
  // The text of a kind: the English or Arabic form (English when the kind has no Arabic one).
  std::string text(BannerKind kind, bool arabic) const;
  // The jump banner's text for a height, shown at once or served from the queue.
  std::string air_text(int value, bool queued, bool arabic) const;

  float WheelyHeaderTimer = 0;  // game time at which the banner hides
  int AirValue = 0;             // the height of the last Airborne queued

 private:
  static std::size_t index(BannerKind k) { return static_cast<std::size_t>(k); }
  bool queueable(BannerKind kind) const;
  std::string shown(float now, std::string text);

  const BannerConfig* config_;
  std::array<bool, kBannerKindCount> pending_{};
};

}  // namespace game::level
