/*
 * Keeps one Playback per layer and reloads it from a state whenever that state is entered.
 * Explicit play calls, enabling, and the first update of a layer that has states but no current
 * one all go through enter(), which samples immediately. After that, update steps each layer's
 * playback. States are referred to by index, with -1 for a layer that has entered none.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

// Asks with Default so that the clip's own mode decides; a null clip resolves to Once and counts
// as not looping.
bool Animator::loops(const AnimationClip* clip) {
  const AnimationWrapMode m = resolve_wrap(AnimationWrapMode::Default, clip);
  return m == AnimationWrapMode::Loop || m == AnimationWrapMode::PingPong;
}

void Animator::add_state(std::string name, AnimationClipPtr clip, int layer, float state_speed) {
  if (layer < 0) layer = 0;
  // Gaps are filled with empty layers: adding to layer 2 first also creates 0 and 1, which stay at
  // current -1 and are skipped.
  if (static_cast<std::size_t>(layer) >= layers_.size()) layers_.resize(static_cast<std::size_t>(layer) + 1);
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  for (State& s : l.states)
    if (s.name == name) {
      // Replacing in place keeps the indices in default_state and current valid. A running
      // playback holds its own clip and speed, so the change shows when the state is next entered.
      s.clip = std::move(clip);
      s.speed = state_speed;
      return;
    }
  l.states.push_back({std::move(name), std::move(clip), state_speed});
}

bool Animator::set_default_state(std::string_view name, int layer) {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  for (std::size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].name == name) {
      // Only the index changes; the current state runs on until the layer next enters its default.
      l.default_state = static_cast<int>(i);
      return true;
    }
  return false;
}

bool Animator::has_state(std::string_view name, int layer) const {
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    if (layer >= 0 && static_cast<int>(li) != layer) continue;
    for (const State& s : layers_[li].states)
      if (s.name == name) return true;
  }
  return false;
}

// The index must be valid for this layer. The playback gets the state's speed alone, since update
// multiplies in the animator's.
void Animator::enter(Layer& layer, int state, float normalized_time) {
  const State& s = layer.states[static_cast<std::size_t>(state)];
  layer.current = state;
  Playback& p = layer.playback;
  p.clip = s.clip;
  p.speed = s.speed;
  // Non-looping states hold their last pose and keep counting (ClampForever).
  p.wrap = loops(s.clip.get()) ? resolve_wrap(AnimationWrapMode::Default, s.clip.get())
                               : AnimationWrapMode::ClampForever;
  p.playing = true;
  p.fresh = true;
  // Needs the clip set above, because length() reads it. With a 2 second clip, 0.5 starts at 1
  // second; kKeepTime is infinite and so starts at 0.
  p.time = std::isfinite(normalized_time) ? normalized_time * p.length() : 0.0f;
  p.sample(game_object());
}

void Animator::play(std::string_view name, int layer, float normalized_time) {
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    if (layer >= 0 && static_cast<int>(li) != layer) continue;
    Layer& l = layers_[li];
    for (std::size_t i = 0; i < l.states.size(); ++i) {
      if (l.states[i].name != name) continue;
      // A finished non-looping state still counts as playing under ClampForever, so a repeated
      // play without a time leaves it on its last pose. Passing 0 restarts it.
      const bool keep = l.current == static_cast<int>(i) && !std::isfinite(normalized_time) && l.playback.playing;
      if (!keep) enter(l, static_cast<int>(i), normalized_time);
      return;
    }
  }
  log::warning("Animator: no state " + std::string(name) + (layer >= 0 ? " in layer " + std::to_string(layer) : ""));
}

AnimatorStateInfo Animator::current_state(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return info;
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  if (l.current < 0) return info;
  const State& s = l.states[static_cast<std::size_t>(l.current)];
  info.name = s.name;
  info.length = l.playback.length();
  // Uses the raw time, so 3 seconds into a 2 second clip reads 1.5, for loops as well.
  info.normalized_time = info.length > 0 ? l.playback.time / info.length : 0.0f;
  info.speed = s.speed;
  info.loop = loops(s.clip.get());
  return info;
}

bool Animator::is_in_state(std::string_view name, int layer) const { return current_state(layer).name == name; }

void Animator::sample() {
  for (Layer& l : layers_)
    if (l.current >= 0) l.playback.sample(game_object());
}

void Animator::on_enable() {
  // The default is entered even if another state was current, and the index is capped to the last
  // state.
  for (Layer& l : layers_)
    if (!l.states.empty()) enter(l, std::min(l.default_state, static_cast<int>(l.states.size()) - 1), 0);
}

void Animator::update() {
  const float dt = engine().time().delta_time * speed;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& l = layers_[i];
    // States added after the component woke: the layer enters its default now.
    if (l.current < 0 && !l.states.empty())
      enter(l, std::min(l.default_state, static_cast<int>(l.states.size()) - 1), 0);
    if (l.current >= 0) l.playback.step(game_object(), dt);
  }
}

}  // namespace engine
