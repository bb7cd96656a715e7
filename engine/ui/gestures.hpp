// The touch-gesture recognizer: a finger coming down (finger, position) and the one-finger swipe
// (finger, start position, direction right, left, up or down, speed). Listeners subscribe and
// unsubscribe by the id they got; a component that listens only while enabled subscribes in
// on_enable() and unsubscribes in on_disable().
//
// A swipe is one finger that goes down and up again, alone on the screen the whole time, within
// max_duration seconds and at least min_distance pixels from where it started. Its direction is
// the axis nearest to the straight line from start to end: right for angles in [-45, 45) degrees,
// up for [45, 135), left for [135, 180] and [-180, -135), down for [-135, -45) (y up). Speed is
// that distance over the time the finger was down, in pixels per second.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::ui {

enum class SwipeDirection { None, Right, Left, Up, Down };
std::string_view to_string(SwipeDirection d);  // "Right", "Left", "Up", "Down", "None"
// The direction of a movement by its angle (see above); None for no movement.
SwipeDirection direction_of(Vec2 delta);

struct FingerDownEvent {
  int finger = 0;
  Vec2 position{0};
};

struct SwipeEvent {
  int finger = 0;
  Vec2 start_position{0};
  SwipeDirection direction = SwipeDirection::None;
  float speed = 0;  // pixels per second
  Vec2 move{0};     // end minus start, pixels
};

class GestureRecognizer {
 public:
  float min_distance = 50;     // pixels
  float max_duration = 0.75f;  // seconds

  using SwipeHandler = std::function<void(const SwipeEvent&)>;
  using FingerDownHandler = std::function<void(const FingerDownEvent&)>;

  // Each returns an id for unsubscribe(); ids are never reused.
  int subscribe_swipe(SwipeHandler handler);
  int subscribe_finger_down(FingerDownHandler handler);
  void unsubscribe(int id);
  std::size_t listener_count() const { return swipe_.size() + down_.size(); }

  void feed(const PointerEvent& e);
  int fingers_down() const { return static_cast<int>(fingers_.size()); }

 private:
  struct Finger {
    Vec2 start{0};
    Vec2 last{0};
    double start_time = 0;
    bool spoiled = false;  // another finger was down meanwhile: no one-finger swipe
  };
  template <class H>
  struct Listener {
    int id;
    H handler;
  };
  void emit_swipe(const SwipeEvent& e);

  std::unordered_map<int, Finger> fingers_;
  std::vector<Listener<SwipeHandler>> swipe_;
  std::vector<Listener<FingerDownHandler>> down_;
  int next_id_ = 1;
};

// The recognizer as a scene component, fed from the input service every frame.
class GestureKit final : public Behaviour {
 public:
  GestureRecognizer& recognizer() { return recognizer_; }
  void update() override;
  // The scene's kit, or null.
  static GestureKit* find();

 private:
  GestureRecognizer recognizer_;
};

}  // namespace engine::ui
