/*
 * Turns a stream of pointer events into finger-down and swipe callbacks. GestureKit::update()
 * passes the frame's events in order to feed(), which keeps one record per finger from Began to
 * Ended or Canceled and judges a swipe only at Ended. Listeners of both kinds draw their ids from
 * one counter, so a single unsubscribe() serves both.
 */
#include "engine/ui/gestures.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui {

std::string_view to_string(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::Right:
      return "Right";
    case SwipeDirection::Left:
      return "Left";
    case SwipeDirection::Up:
      return "Up";
    case SwipeDirection::Down:
      return "Down";
    case SwipeDirection::None:
      break;
  }
  return "None";
}

SwipeDirection direction_of(Vec2 delta) {
  if (delta.x == 0 && delta.y == 0) return SwipeDirection::None;
  // The angle runs from -180 to 180 degrees: (30, -10) is about -18, so Right, while (-30, 10) is
  // about 162, passes none of the tests and ends as Left.
  const float a = std::atan2(delta.y, delta.x) * math::kRad2Deg;
  if (a >= -45 && a < 45) return SwipeDirection::Right;
  if (a >= 45 && a < 135) return SwipeDirection::Up;
  if (a >= -135 && a < -45) return SwipeDirection::Down;
  return SwipeDirection::Left;
}

int GestureRecognizer::subscribe_swipe(SwipeHandler handler) {
  swipe_.push_back({next_id_, std::move(handler)});
  return next_id_++;
}

int GestureRecognizer::subscribe_finger_down(FingerDownHandler handler) {
  down_.push_back({next_id_, std::move(handler)});
  return next_id_++;
}

void GestureRecognizer::unsubscribe(int id) {
  std::erase_if(swipe_, [id](const auto& l) { return l.id == id; });
  std::erase_if(down_, [id](const auto& l) { return l.id == id; });
}

void GestureRecognizer::emit_swipe(const SwipeEvent& e) {
  // A copy: a handler may unsubscribe (itself or another) while the event is delivered.
  const auto listeners = swipe_;
  for (const auto& l : listeners) l.handler(e);
}

void GestureRecognizer::feed(const PointerEvent& e) {
  switch (e.phase) {
    case PointerPhase::Began: {
      Finger f;
      f.start = f.last = e.position;
      f.start_time = e.time;
      // Overlap spoils both sides: with finger 0 down, finger 1 starts spoiled and finger 0 is
      // marked too. The mark lasts as long as the record, so lifting one does not let the other
      // swipe.
      f.spoiled = !fingers_.empty();
      for (auto& [id, other] : fingers_) other.spoiled = true;
      fingers_[e.finger] = f;
      const auto listeners = down_;
      for (const auto& l : listeners) l.handler({e.finger, e.position});
      break;
    }
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
      if (auto it = fingers_.find(e.finger); it != fingers_.end()) it->second.last = e.position;
      break;
    case PointerPhase::Ended: {
      auto it = fingers_.find(e.finger);
      if (it == fingers_.end()) break;
      // Copied and erased before the checks, so the record goes even when no swipe results.
      const Finger f = it->second;
      fingers_.erase(it);
      const Vec2 move = e.position - f.start;
      const float distance = std::sqrt(move.x * move.x + move.y * move.y);
      const double duration = e.time - f.start_time;
      if (f.spoiled || distance < min_distance || duration > max_duration) break;
      SwipeEvent s;
      s.finger = e.finger;
      s.start_position = f.start;
      s.direction = direction_of(move);
      s.move = move;
      // The floor of one millisecond keeps equal time stamps from dividing by zero.
      s.speed = distance / static_cast<float>(std::max(duration, 1e-3));
      emit_swipe(s);
      break;
    }
    case PointerPhase::Canceled:
      fingers_.erase(e.finger);
      break;
  }
}

void GestureKit::update() {
  for (const PointerEvent& e : InputFeed::events()) recognizer_.feed(e);
}

GestureKit* GestureKit::find() { return find_object_of_type<GestureKit>(); }

}  // namespace engine::ui
