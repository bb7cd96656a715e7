/*
 * Two implementations of the same audio calls. `SourceAudio` passes them to the engine's audio
 * source on its object, while `StandInAudio` plays nothing and records each call as text in
 * `calls`, in order, with the state needed to answer queries.
 */
#include "game/truck/cameras/audio_part.hpp"

#include <sstream>

#include "engine/audio/source.hpp"

namespace game::parts {

float clip_length(const engine::AudioClipPtr& clip) { return clip ? clip->length() : 0.0f; }
std::string clip_name(const engine::AudioClipPtr& clip) { return clip ? clip->name() : std::string(); }

// Looked up on every call, so a source added or removed later is noticed. Without one, commands do
// nothing and queries report no clip and not playing.
engine::AudioSource* SourceAudio::source() const { return game_object().get_component<engine::AudioSource>(); }

void SourceAudio::set_clip(const engine::AudioClipPtr& clip) {
  if (auto* s = source()) s->set_clip(clip);
}
engine::AudioClipPtr SourceAudio::clip() const {
  auto* s = source();
  return s ? s->clip() : nullptr;
}
void SourceAudio::set_loop(bool loop) {
  if (auto* s = source()) s->set_loop(loop);
}
void SourceAudio::play() {
  if (auto* s = source()) s->play();
}
void SourceAudio::stop() {
  if (auto* s = source()) s->stop();
}
bool SourceAudio::is_playing() const {
  auto* s = source();
  return s && s->is_playing();
}
void SourceAudio::play_one_shot(const engine::AudioClipPtr& clip) {
  // A missing clip plays nothing (the scene set no sound for it).
  if (auto* s = source(); s && clip) s->play_one_shot(clip);
}
void SourceAudio::set_volume(float volume) {
  if (auto* s = source()) s->set_volume(volume);
}

void StandInAudio::set_clip(const engine::AudioClipPtr& c) {
  clip_ = c;
  calls.push_back("clip:" + clip_name(c));
}

void StandInAudio::set_loop(bool loop) {
  loop_ = loop;
  calls.push_back(loop ? "loop:1" : "loop:0");
}

void StandInAudio::play() {
  // Playing without a clip leaves the state at not playing, yet the call is still recorded.
  playing_ = clip_ != nullptr;
  calls.push_back("play");
}

void StandInAudio::stop() {
  playing_ = false;
  calls.push_back("stop");
}

// Leaves the playing state alone; a null clip is recorded as "one_shot:" with no name.
void StandInAudio::play_one_shot(const engine::AudioClipPtr& c) { calls.push_back("one_shot:" + clip_name(c)); }

void StandInAudio::set_volume(float volume) {
  volume_ = volume;
  // A stream writes 0.5 as "volume:0.5", where `std::to_string` would give "0.500000".
  std::ostringstream s;
  s << "volume:" << volume;
  calls.push_back(s.str());
}

}  // namespace game::parts
