/*
 * Turns calls on named states into changes of their playbacks, and steps the running ones in
 * update. A state reaches back to its component through state_changed, which samples the object at
 * once if that state is playing. The playing flag and raw time are shared ground: play and stop
 * write them directly, and a step resets both when a Once run ends.
 */
#include "engine/anim/animation.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

AnimationState::AnimationState(Animation& owner, std::string name, AnimationClipPtr clip)
    : owner_(&owner), name_(std::move(name)) {
  playback_.clip = std::move(clip);
  // wrap_ is still Default here, so this takes the clip's mode, or Once if it has none.
  playback_.wrap = resolve_wrap(wrap_, playback_.clip.get());
}

void AnimationState::set_time(float seconds) {
  // The time is stored unwrapped. Events between the old and new time do not fire, because the
  // next step measures from here.
  playback_.time = seconds;
  owner_->state_changed(*this);
}

float AnimationState::normalized_time() const {
  const float len = length();
  return len > 0 ? playback_.time / len : 0.0f;
}

void AnimationState::set_normalized_time(float t) { set_time(t * length()); }

void AnimationState::set_wrap_mode(AnimationWrapMode m) {
  wrap_ = m;
  playback_.wrap = resolve_wrap(wrap_, playback_.clip.get());
}

void AnimationState::set_enabled(bool on) {
  // Enabling twice must not set fresh again, or an event at the current time could fire a second
  // time. Disabling keeps the time, unlike stop().
  if (on == playback_.playing) return;
  playback_.playing = on;
  if (on) {
    playback_.fresh = true;
    owner_->state_changed(*this);
  }
}

void Animation::set_clip(AnimationClipPtr clip) {
  clip_ = clip;
  if (clip && !state(clip->name())) add_clip(clip);
}

AnimationState* Animation::add_clip(AnimationClipPtr clip, std::string name) {
  if (!clip) return nullptr;
  if (name.empty()) name = clip->name();
  // An earlier state of this name is destroyed here, so pointers to it must not be used
  // afterwards.
  remove_clip(name);
  states_.push_back(std::make_unique<AnimationState>(*this, std::move(name), std::move(clip)));
  // The vector holds owning pointers, so this address stays valid when the vector grows.
  AnimationState* s = states_.back().get();
  s->set_wrap_mode(wrap_mode);
  return s;
}

void Animation::remove_clip(std::string_view name) {
  std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name() == name; });
}

AnimationState* Animation::state(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

bool Animation::play() {
  if (!clip_) return false;
  return play(clip_->name());
}

bool Animation::play(std::string_view name) {
  AnimationState* s = state(name);
  if (!s) {
    log::warning("The animation state " + std::string(name) + " could not be played because it couldn't be found!");
    return false;
  }
  // Only playing states are reset; one paused through set_enabled(false) keeps its time.
  for (const auto& other : states_)
    if (other.get() != s && other->playback_.playing) {
      other->playback_.playing = false;
      other->playback_.time = 0;
    }
  Playback& p = s->playback_;
  if (!p.playing) {
    p.playing = true;
    p.fresh = true;
    // A stopped state stands at 0; backwards, its start is the end.
    if (p.speed < 0 && p.time <= 0) p.time = p.length();
  }
  // Shows the pose now. Events wait for the next step, where fresh lets one exactly at the start
  // time fire.
  state_changed(*s);
  return true;
}

void Animation::stop() {
  // Nothing is sampled, so the object keeps the pose it last had.
  for (const auto& s : states_) {
    s->playback_.playing = false;
    s->playback_.time = 0;
  }
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = state(name)) {
    s->playback_.playing = false;
    s->playback_.time = 0;
  }
}

void Animation::rewind() {
  for (const auto& s : states_) s->set_time(0);
}

void Animation::rewind(std::string_view name) {
  if (AnimationState* s = state(name)) s->set_time(0);
}

bool Animation::is_playing() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playback_.playing; });
}

bool Animation::is_playing(std::string_view name) const {
  const AnimationState* s = state(name);
  return s && s->playback_.playing;
}

void Animation::sample() {
  for (const auto& s : states_)
    if (s->playback_.playing) s->playback_.sample(game_object());
}

void Animation::state_changed(AnimationState& s) {
  if (s.playback_.playing) s.playback_.sample(game_object());
}

void Animation::start() {
  if (play_automatically && clip_) play();
}

void Animation::update() {
  const float dt = engine().time().delta_time;
  // By index: an event handler may add or remove states.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState* s = states_[i].get();
    if (s->playback_.playing) s->playback_.step(game_object(), dt);
  }
}

}  // namespace engine
