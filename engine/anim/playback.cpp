#include "engine/anim/playback.hpp"

#include <vector>

#include "engine/core/object.hpp"

namespace engine {

AnimationWrapMode resolve_wrap(AnimationWrapMode state, const AnimationClip* clip) {
  if (state != AnimationWrapMode::Default) return state;
  if (clip && clip->wrap_mode != AnimationWrapMode::Default) return clip->wrap_mode;
  return AnimationWrapMode::Once;
}

void Playback::sample(GameObject& root) const {
  if (clip) clip->sample(root, clip_time());
}

bool Playback::step(GameObject& root, float dt) {
  if (!playing || !clip) return false;
  const float len = length();
  const float from = time;
  time += dt * speed;
  bool ended = false;
  if (wrap == AnimationWrapMode::Once && ((speed > 0 && time >= len) || (speed < 0 && time <= 0))) {
    time = speed > 0 ? len : 0.0f;
    ended = true;
  }
  // Sampling first: an event handler then sees the pose of its own time.
  sample(root);
  // Copies, since a handler may edit the clip or restart this playback.
  std::vector<AnimationEvent> passed;
  for (const AnimationEvent* e : anim::passed_events(*clip, from, time, wrap, fresh)) passed.push_back(*e);
  fresh = false;
  if (ended) {
    playing = false;
    time = 0;
  }
  for (const AnimationEvent& e : passed) root.send(e.message, e.argument);
  return !ended;
}

}  // namespace engine
