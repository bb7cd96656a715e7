#include "engine/services/video.hpp"

#include <algorithm>
#include <cmath>

namespace engine::services {

const char* to_string(ShowResult r) {
  switch (r) {
    case ShowResult::Finished:
      return "finished";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Failed:
      return "failed";
  }
  return "?";
}

// --- VideoOverlay ---

bool VideoOverlay::start(std::string placement, VideoAds::ResultHandler on_result, Timing timing) {
  if (playing_) return false;
  playing_ = true;
  placement_ = std::move(placement);
  on_result_ = std::move(on_result);
  timing_ = timing;
  elapsed_ = 0;
  return true;
}

void VideoOverlay::advance(double seconds) {
  if (!playing_) return;
  // A negative or NaN step adds nothing. With length 5 and steps of 2, the third step reaches 6
  // and finishes the video.
  if (seconds > 0) elapsed_ += seconds;
  // A video of no length ends at the next advance, not inside start().
  if (!(elapsed_ < timing_.length)) end(ShowResult::Finished);
}

void VideoOverlay::skip() {
  if (playing_ && elapsed_ >= timing_.skip_after) end(ShowResult::Skipped);
}

void VideoOverlay::fail() {
  if (playing_) end(ShowResult::Failed);
}

void VideoOverlay::end(ShowResult result) {
  // The overlay is free again before the handler runs, so the handler may start another video.
  playing_ = false;
  // Moved to a local because a start() from inside the handler overwrites on_result_. The log line
  // comes before the call for the same reason: placement_ may change.
  VideoAds::ResultHandler handler = std::move(on_result_);
  on_result_ = nullptr;
  log::debug("video overlay " + placement_ + ": " + to_string(result));
  call_guarded("video result", handler, result);
}

OverlayView VideoOverlay::view() const {
  OverlayView v;
  if (!playing_) return v;
  v.visible = true;
  v.placement = placement_;
  // With length 5 and 1.2 seconds elapsed, 3.8 are left, so the countdown shows 4 and progress is
  // 0.24.
  const double left = std::max(0.0, timing_.length - elapsed_);
  v.seconds_left = static_cast<int>(std::ceil(left));
  v.skip_shown = elapsed_ >= timing_.skip_after;
  v.progress = timing_.length > 0 ? std::min(1.0, elapsed_ / timing_.length) : 1.0;
  return v;
}

// --- LocalVideoAds ---

LocalVideoAds::LocalVideoAds(double video_seconds) { timing_.length = video_seconds; }

bool LocalVideoAds::is_ready(std::string_view placement) const {
  return ready_ && !overlay_.playing() && (placement == kRewardedPlacement || placement == kDefaultPlacement);
}

void LocalVideoAds::show(std::string_view placement, ResultHandler on_result) {
  // A request made during a video fails here and leaves the running one and its handler untouched.
  if (!is_ready(placement)) {
    log::debug("no video ready for placement " + std::string(placement));
    call_guarded("video result", on_result, ShowResult::Failed);
    return;
  }
  // start() cannot refuse here, as is_ready() has just found the overlay idle.
  overlay_.start(std::string(placement), std::move(on_result), timing_);
}

bool LocalVideoAds::is_plain_ready() const { return is_ready(kDefaultPlacement); }

void LocalVideoAds::show_plain() {
  if (!is_plain_ready()) {
    log::debug("no video ready for placement " + std::string(kDefaultPlacement));
    return;
  }
  overlay_.start(std::string(kDefaultPlacement), nullptr, timing_);
}

void LocalVideoAds::update(double real_dt) { overlay_.advance(real_dt); }

// --- FakeVideoAds ---

bool FakeVideoAds::is_ready(std::string_view placement) const {
  return std::find(ready_.begin(), ready_.end(), placement) != ready_.end();
}

void FakeVideoAds::set_ready(std::string_view placement, bool ready) {
  auto it = std::find(ready_.begin(), ready_.end(), placement);
  // A placement is added only when absent, so the list holds no duplicates and one erase is enough
  // to make it unready.
  if (ready && it == ready_.end()) ready_.emplace_back(placement);
  if (!ready && it != ready_.end()) ready_.erase(it);
}

void FakeVideoAds::set_all_ready(bool ready) {
  set_ready(kRewardedPlacement, ready);
  set_ready(kDefaultPlacement, ready);
}

void FakeVideoAds::show(std::string_view placement, ResultHandler on_result) {
  // Recorded before the readiness test, so failed requests are listed too.
  shown.emplace_back(placement);
  if (!is_ready(placement)) {
    call_guarded("video result", on_result, ShowResult::Failed);
    return;
  }
  if (hold_) {
    // The result is decided when it is delivered, so a test may change it in between.
    pending_.push_back(std::move(on_result));
    return;
  }
  call_guarded("video result", on_result, result_);
}

void FakeVideoAds::show_plain() { ++plain_shows; }

int FakeVideoAds::deliver() {
  std::vector<ResultHandler> now;
  // Swapping first lets a handler call show() during delivery: a newly held handler lands in the
  // emptied pending_ and waits for the next deliver(). result_ is read afresh for each handler.
  now.swap(pending_);
  for (auto& h : now) call_guarded("video result", h, result_);
  return static_cast<int>(now.size());
}

}  // namespace engine::services
