/*
 * Turns the game's calls on a source into plain state that the mixer reads later; no sound is made
 * here. play(), stop() and a set_time() on a playing source each raise a serial, by which the
 * mixer can tell a new call from one it has taken up, while one-shots wait in a queue. The
 * listener's functions pass volume and pause on to the current engine's mixer. Without a mixer the
 * state still changes, but one-shots are dropped.
 */
#include "engine/audio/source.hpp"

#include <algorithm>

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"

namespace engine {

AudioSource::~AudioSource() = default;

AudioSystem* AudioSource::system() const { return engine().get_system<AudioSystem>(); }

void AudioSource::set_clip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // One-shots still waiting stay queued here, unlike in stop(): they hold clips of their own.
  if (playing_) {
    playing_ = paused_ = false;
    time_ = 0;
  }
  start_time_ = 0;
}

void AudioSource::set_volume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::set_pitch(float p) { pitch_ = std::clamp(p, -3.0f, 3.0f); }
void AudioSource::set_spatial_blend(float b) { spatial_blend_ = std::clamp(b, 0.0f, 1.0f); }
void AudioSource::set_min_distance(float d) {
  min_distance_ = std::max(0.0f, d);
  // Keeps the maximum at least 0.01 above the new minimum: a minimum of 600 moves a maximum of 500
  // up to 600.01.
  max_distance_ = std::max(max_distance_, min_distance_ + 0.01f);
}
void AudioSource::set_max_distance(float d) { max_distance_ = std::max(d, min_distance_ + 0.01f); }
void AudioSource::set_stereo_pan(float p) { stereo_pan_ = std::clamp(p, -1.0f, 1.0f); }

void AudioSource::play() {
  if (!clip_) return;
  playing_ = true;
  paused_ = false;
  time_ = std::min(start_time_, clip_->length());
  // A time set while stopped serves one play() only; the next one starts at 0 again.
  start_time_ = 0;
  ++play_serial_;
  if (AudioSystem* s = system()) {
    s->register_source(*this);
    s->note_play(*this, *clip_, false, 1.0f);
  }
}

void AudioSource::stop() {
  playing_ = paused_ = false;
  time_ = start_time_ = 0;
  one_shots_.clear();
  ++stop_serial_;
}

void AudioSource::pause() {
  if (playing_) paused_ = true;
}

void AudioSource::unpause() { paused_ = false; }

void AudioSource::play_one_shot(const AudioClipPtr& clip, float volume_scale) {
  if (!clip) return;
  // Without a mixer there is nobody to take it up: keeping it would only pile up.
  AudioSystem* s = system();
  if (!s) return;
  one_shots_.push_back({clip, std::clamp(volume_scale, 0.0f, 1.0f)});
  s->register_source(*this);
  s->note_play(*this, *clip, true, one_shots_.back().volume_scale);
}

void AudioSource::set_time(float seconds) {
  const float t = std::clamp(seconds, 0.0f, clip_ ? clip_->length() : 0.0f);
  time_ = t;
  if (playing_) {
    // A playing voice keeps its own position in the mixer, so the jump is handed over as a time
    // and a new serial.
    seek_time_ = t;
    ++seek_serial_;
  } else {
    start_time_ = t;
  }
}

float AudioSource::attenuation(AudioRolloff rolloff, float min_distance, float max_distance, float distance) {
  min_distance = std::max(0.0f, min_distance);
  max_distance = std::max(max_distance, min_distance);
  if (distance <= min_distance) return 1.0f;
  if (rolloff == AudioRolloff::Linear) {
    if (max_distance <= min_distance) return 0.0f;
    return std::clamp(1.0f - (distance - min_distance) / (max_distance - min_distance), 0.0f, 1.0f);
  }
  if (min_distance <= 0) return 0.0f;
  // With a minimum of 1 and a maximum of 500, distance 4 gives 0.25; distance 1000 counts as 500
  // and gives 0.002.
  return min_distance / std::min(distance, max_distance);
}

void AudioSource::on_enable() {
  if (play_on_awake && clip_) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() {
  stop();
  if (AudioSystem* s = system()) s->forget_source(*this);
}

float AudioListener::volume() {
  const AudioSystem* s = AudioSystem::current();
  return s ? s->volume() : 1.0f;
}

void AudioListener::set_volume(float v) {
  if (AudioSystem* s = AudioSystem::current()) s->set_volume(v);
}

bool AudioListener::pause() {
  const AudioSystem* s = AudioSystem::current();
  return s && s->paused();
}

void AudioListener::set_pause(bool paused) {
  if (AudioSystem* s = AudioSystem::current()) s->set_paused(paused);
}

}  // namespace engine
