// The audio source as the follow cameras and the level controllers use it: a small interface
// found on an object by type, the adapter over the engine's AudioSource on the same object that
// scenes use, and a stand-in that plays nothing and writes every call down for the tests (the
// engine's source hands its one-shots straight to the mixer, where a test cannot read them).
//
// The level controllers (game/level) build on game_truck and use this part too.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/core/engine.hpp"
#include "game/common/part_ref.hpp"

namespace engine {
class AudioSource;
}

namespace game::parts {

// An audio source: one current clip (looping or not) and one-shots played over it.
class AudioPort {
 public:
  virtual ~AudioPort() = default;
  virtual void set_clip(const engine::AudioClipPtr& clip) = 0;
  virtual engine::AudioClipPtr clip() const = 0;
  virtual void set_loop(bool loop) = 0;
  virtual void play() = 0;  // the current clip from its start
  virtual void stop() = 0;
  virtual bool is_playing() const = 0;
  virtual void play_one_shot(const engine::AudioClipPtr& clip) = 0;
  virtual void set_volume(float volume) = 0;  // 0..1
};

// Seconds of a clip; 0 for none.
float clip_length(const engine::AudioClipPtr& clip);
// A clip's name; "" for none.
std::string clip_name(const engine::AudioClipPtr& clip);

// ---- the engine's audio source as a part

// Forwards to the AudioSource on the same object (null-safe while there is none).
class SourceAudio final : public engine::Behaviour, public AudioPort {
 public:
  void set_clip(const engine::AudioClipPtr& clip) override;
  engine::AudioClipPtr clip() const override;
  void set_loop(bool loop) override;
  void play() override;
  void stop() override;
  bool is_playing() const override;
  void play_one_shot(const engine::AudioClipPtr& clip) override;
  void set_volume(float volume) override;

 private:
  engine::AudioSource* source() const;
};

// ---- stand-ins

// Plays nothing; keeps the state and writes each call into `calls` ("play", "stop",
// "one_shot:NAME", "clip:NAME", "loop:1", "volume:0.5").
class StandInAudio final : public engine::Behaviour, public AudioPort {
 public:
  void set_clip(const engine::AudioClipPtr& c) override;
  engine::AudioClipPtr clip() const override { return clip_; }
  void set_loop(bool loop) override;
  void play() override;
  void stop() override;
  bool is_playing() const override { return playing_; }
  void play_one_shot(const engine::AudioClipPtr& c) override;
  void set_volume(float volume) override;

  bool loop() const { return loop_; }
  float volume() const { return volume_; }
  std::vector<std::string> calls;

 private:
  engine::AudioClipPtr clip_;
  bool loop_ = false;
  bool playing_ = false;
  float volume_ = 1;
};

}  // namespace game::parts
