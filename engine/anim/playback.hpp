// One clip being played: its raw time, speed and wrap mode, stepped and sampled onto an object.
// The shared core of the Animation and Animator components.
#pragma once

#include "engine/anim/clip.hpp"

namespace engine {

class GameObject;

struct Playback {
  AnimationClipPtr clip;
  float time = 0;  // raw seconds since the start (past the length for looping clips)
  float speed = 1;
  AnimationWrapMode wrap = AnimationWrapMode::Once;  // never Default here
  bool playing = false;
  bool fresh = true;  // the next step also fires events at its start time

  float length() const { return clip ? clip->length() : 0.0f; }
  // The clip time the raw time stands for.
  float clip_time() const { return anim::wrap_time(time, length(), wrap); }
  void sample(GameObject& root) const;
  // Advances by dt * speed, samples, and sends the passed events to `root`; a Once clip that
  // reaches its end samples its last pose and stops (time back to 0). False once it stopped.
  bool step(GameObject& root, float dt);
};

// The wrap mode that applies: the state's own unless Default, then the clip's, then Once.
AnimationWrapMode resolve_wrap(AnimationWrapMode state, const AnimationClip* clip);

}  // namespace engine
