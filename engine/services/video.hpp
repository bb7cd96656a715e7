// Rewarded and plain video ads. The game asks whether a video is ready for a placement and
// shows it; a rewarded video reports finished, skipped or failed to its handler, a plain video
// of the default placement reports nothing.
//
// The desktop form plays a short full-screen overlay: a countdown of a few seconds with a skip
// button. VideoOverlay is that overlay as a state machine advanced by real time; the widget kit
// draws VideoOverlay::view() each GUI pass and calls skip() from the skip button.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/service.hpp"

namespace engine::services {

inline constexpr std::string_view kRewardedPlacement = "rewardedVideo";
inline constexpr std::string_view kDefaultPlacement = "video";

enum class ShowResult { Finished, Skipped, Failed };
const char* to_string(ShowResult r);

class VideoAds : public Service {
 public:
  using ResultHandler = std::function<void(ShowResult)>;

  virtual bool is_ready(std::string_view placement = kRewardedPlacement) const = 0;
  // The handler gets exactly one result, from update() or a later call, never from show()
  // itself unless nothing can be shown (then Failed at once).
  virtual void show(std::string_view placement, ResultHandler on_result) = 0;
  virtual bool is_plain_ready() const = 0;  // the default placement
  virtual void show_plain() = 0;
};

// What the overlay draws this frame.
struct OverlayView {
  bool visible = false;
  std::string placement;
  int seconds_left = 0;  // the countdown, rounded up: 5, 4, ... 1
  bool skip_shown = false;
  double progress = 0;  // 0..1 of the video played
};

class VideoOverlay {
 public:
  struct Timing {
    double length = 5.0;      // seconds until the video counts as finished
    double skip_after = 0.0;  // seconds before the skip button appears
  };

  // False when a video is already playing: one overlay at a time.
  bool start(std::string placement, VideoAds::ResultHandler on_result, Timing timing);
  void advance(double seconds);  // finishes the video when its length is reached
  void skip();                   // the skip button; ignored while it is not shown
  void fail();                   // the video could not go on (the window went away)

  bool playing() const { return playing_; }
  OverlayView view() const;

 private:
  void end(ShowResult result);

  bool playing_ = false;
  std::string placement_;
  VideoAds::ResultHandler on_result_;
  Timing timing_;
  double elapsed_ = 0;
};

// The desktop form: placements "rewardedVideo" and "video" are ready unless readiness is
// switched off; any other placement is never ready. Showing while nothing is ready, or while
// a video plays, reports Failed at once and logs "no video ready".
class LocalVideoAds : public VideoAds {
 public:
  explicit LocalVideoAds(double video_seconds = 5.0);

  bool is_ready(std::string_view placement = kRewardedPlacement) const override;
  void show(std::string_view placement, ResultHandler on_result) override;
  bool is_plain_ready() const override;
  void show_plain() override;
  void update(double real_dt) override;

  void set_ready(bool ready) { ready_ = ready; }
  VideoOverlay& overlay() { return overlay_; }
  const VideoOverlay& overlay() const { return overlay_; }

 private:
  bool ready_ = true;
  VideoOverlay overlay_;
  VideoOverlay::Timing timing_;
};

// For tests: readiness per placement (both placements ready at first), and the fake decides every result. Results are
// delivered at once unless held; held results wait for deliver().
class FakeVideoAds : public VideoAds {
 public:
  bool is_ready(std::string_view placement = kRewardedPlacement) const override;
  void show(std::string_view placement, ResultHandler on_result) override;
  bool is_plain_ready() const override { return is_ready(kDefaultPlacement); }
  void show_plain() override;

  void set_ready(std::string_view placement, bool ready);
  void set_plain_ready(bool ready) { set_ready(kDefaultPlacement, ready); }
  void set_all_ready(bool ready);
  void set_result(ShowResult r) { result_ = r; }
  void set_hold_results(bool hold) { hold_ = hold; }
  // Sends the held results, oldest first; answers how many were sent.
  int deliver();
  std::size_t held() const { return pending_.size(); }

  std::vector<std::string> shown;  // placements of rewarded shows, in order
  int plain_shows = 0;

 private:
  std::vector<std::string> ready_{std::string(kRewardedPlacement), std::string(kDefaultPlacement)};
  ShowResult result_ = ShowResult::Finished;
  bool hold_ = false;
  std::vector<ResultHandler> pending_;
};

}  // namespace engine::services
