// The Animation component: named animation states, one per clip, played on the component's
// object and the objects below it. The form the game's older components use ("play the state",
// "sample the state at a normalized time with speed 0").
//
// Rules:
// - play(name) stops (and rewinds) the other states and plays `name` from where it stands: a
//   stopped state stands at its start (stop() and the end of a Once state rewind it), unless a
//   time was set on it since; a playing one keeps its time (rewind() starts it over). So a pose
//   is held by a state of speed 0 whose normalized time is set before each play().
// - Each frame (update) every playing state advances by the scaled frame time × its speed and is
//   sampled; setting a playing state's time samples it at once, so what a component sets is
//   visible in the same frame whatever the update order.
// - Wrap modes (clip.hpp): a Once state stops at its end with its last pose; the others play on.
// - A disabled component (or inactive object) freezes its states where they are.
// - play_automatically starts the default clip in start().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/playback.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Animation;

class AnimationState {
 public:
  AnimationState(Animation& owner, std::string name, AnimationClipPtr clip);

  const std::string& name() const { return name_; }
  const AnimationClipPtr& clip() const { return playback_.clip; }
  float length() const { return playback_.length(); }

  float time() const { return playback_.time; }  // seconds; past the length for loops
  void set_time(float seconds);
  float normalized_time() const;  // time / length
  void set_normalized_time(float t);
  float speed() const { return playback_.speed; }
  void set_speed(float s) { playback_.speed = s; }
  AnimationWrapMode wrap_mode() const { return wrap_; }
  void set_wrap_mode(AnimationWrapMode m);
  bool enabled() const { return playback_.playing; }  // playing
  void set_enabled(bool on);

 private:
  friend class Animation;
  Animation* owner_;
  std::string name_;
  AnimationWrapMode wrap_ = AnimationWrapMode::Default;
  Playback playback_;
};

class Animation : public Behaviour {
 public:
  bool play_automatically = true;
  AnimationWrapMode wrap_mode = AnimationWrapMode::Default;  // given to states added later

  // The default clip; it is added as a state of its own name.
  void set_clip(AnimationClipPtr clip);
  const AnimationClipPtr& clip() const { return clip_; }
  // Adds a state (named after the clip unless a name is given); replaces one of the same name.
  AnimationState* add_clip(AnimationClipPtr clip, std::string name = {});
  void remove_clip(std::string_view name);
  AnimationState* state(std::string_view name) const;  // null when there is none
  AnimationState* operator[](std::string_view name) const { return state(name); }
  int state_count() const { return static_cast<int>(states_.size()); }

  bool play();                       // the default clip
  bool play(std::string_view name);  // false (and a warning) for an unknown state
  void stop();
  void stop(std::string_view name);
  void rewind();
  void rewind(std::string_view name);
  bool is_playing() const;
  bool is_playing(std::string_view name) const;
  // Applies every playing state now, without advancing.
  void sample();

  void start() override;
  void update() override;

 private:
  friend class AnimationState;
  void state_changed(AnimationState& s);

  AnimationClipPtr clip_;
  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
