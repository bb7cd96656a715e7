// Animation clips: key-framed curves (engine::Curve) on an object's transform values and on any
// other property reached through a setter (a material colour, a label's alpha), plus events that
// send a message by name when playback passes their time. The Animation and Animator components
// (animation.hpp, animator.hpp) play them.
//
// A track names its object by a path below the animated object ("" is the object itself,
// "Body/Door" a grandchild, as Transform::find reads it) and drives up to four components; a
// component whose curve is empty is left as it is, so a clip can move only the y of a position.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"

namespace engine {

class GameObject;
class Transform;

// What happens past the end of a clip (and before its start when played backwards).
//   Once          stops at the end, leaving the last pose
//   Loop          starts over
//   PingPong      runs back and forth
//   ClampForever  holds the last pose and keeps playing
// Default defers to the clip's mode (and a clip's Default means Once).
// (Named apart from the texture wrap mode of engine/render.)
enum class AnimationWrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class TrackTarget {
  LocalPosition,  // x y z
  LocalEuler,     // degrees x y z
  LocalRotation,  // quaternion x y z w, normalised after sampling
  LocalScale,     // x y z
  Property,       // up to four floats handed to the track's setter
};

struct AnimationTrack {
  std::string path;
  TrackTarget target = TrackTarget::LocalPosition;
  std::array<Curve, 4> curves;
  std::string property;  // Property tracks: a name for look-ups and logs ("_TintColor")
  // Property tracks: receives the sampled values (components without a curve read 0).
  std::function<void(GameObject&, const Vec4&)> setter;
};

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string message;
  Value argument;
};

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<AnimationClip>;

class AnimationClip {
 public:
  explicit AnimationClip(std::string name) : name_(std::move(name)) {}
  static AnimationClipPtr create(std::string name) { return std::make_shared<AnimationClip>(std::move(name)); }

  const std::string& name() const { return name_; }
  AnimationWrapMode wrap_mode = AnimationWrapMode::Default;
  float frame_rate = 60;

  // Seconds: set, or else the time of the last key or event (0 for an empty clip).
  float length() const;
  void set_length(float seconds) { length_ = seconds; }

  // Each adds a track (or replaces the same component of the same path and target) and returns
  // the clip so calls chain. component: 0 x, 1 y, 2 z, 3 w.
  AnimationClip& set_curve(const std::string& path, TrackTarget target, int component, Curve curve);
  AnimationClip& set_position(const std::string& path, Curve x, Curve y, Curve z);
  AnimationClip& set_euler(const std::string& path, Curve x, Curve y, Curve z);
  AnimationClip& set_scale(const std::string& path, Curve x, Curve y, Curve z);
  // A property of up to four components (a float is one, a colour r g b a); the setter gets them
  // all at once after each sample.
  AnimationClip& set_property(const std::string& path, const std::string& name, std::vector<Curve> curves,
                              std::function<void(GameObject&, const Vec4&)> setter);
  AnimationClip& set_float(const std::string& path, const std::string& name, Curve curve,
                           std::function<void(GameObject&, float)> setter);
  AnimationClip& set_color(const std::string& path, const std::string& name, Curve r, Curve g, Curve b, Curve a,
                           std::function<void(GameObject&, const Color&)> setter);
  AnimationClip& add_event(float time, std::string message, Value argument = {});

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Applies every track at `time` seconds (no wrapping here: curves clamp at their ends) to
  // `root` and the objects below it; a track whose path finds nothing is skipped.
  void sample(GameObject& root, float time) const;

 private:
  AnimationTrack& track(const std::string& path, TrackTarget target, const std::string& property);

  std::string name_;
  float length_ = -1;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

// A piecewise-linear curve through (time, value) points.
Curve linear_curve(std::vector<std::pair<float, float>> points);

namespace anim {

// Where `raw_time` seconds of playback fall in a clip of `length` under `mode` (Default as
// Once); Once and ClampForever clamp to 0..length.
float wrap_time(float raw_time, float length, AnimationWrapMode mode);

// The events of `clip` that playback passes going from raw time `from` to `to` (either way)
// under `mode`, in the order they are passed; `include_from` also counts an event exactly at
// `from` (the first step after a start).
std::vector<const AnimationEvent*> passed_events(const AnimationClip& clip, float from, float to,
                                                 AnimationWrapMode mode, bool include_from);

}  // namespace anim
}  // namespace engine
