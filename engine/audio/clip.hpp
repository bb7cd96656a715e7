// An audio clip: PCM samples in memory (32-bit float, -1..1, interleaved by channel) with their
// frequency, made in code (the game synthesizes its sounds; there are no sound files).
//
// The samples are shared, not copied, with the voices that play the clip; set_data() replaces
// them with a new block, so a clip may be edited while it plays without the mixer ever reading
// a half-written buffer (voices already playing keep the old block to their end).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  // `frames` samples per channel of silence; channels is 1 or 2, frequency in Hz.
  static AudioClipPtr create(std::string name, int frames, int channels, int frequency);
  // From interleaved samples (their count is rounded down to whole frames).
  static AudioClipPtr from_samples(std::string name, std::vector<float> samples, int channels, int frequency);
  // A mono clip of `seconds` whose sample at time t (seconds) is fn(t).
  static AudioClipPtr generate(std::string name, float seconds, int frequency, const std::function<float(double)>& fn);

  const std::string& name() const { return name_; }
  int frames() const { return frames_; }  // samples per channel
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  float length() const;  // seconds
  // The interleaved samples.
  std::span<const float> data() const { return *data_; }
  std::shared_ptr<const std::vector<float>> shared_data() const { return data_; }
  // Writes interleaved samples from frame `offset_frames` on (clamped to -1..1; what does not
  // fit is dropped); false for a bad offset.
  bool set_data(std::span<const float> samples, int offset_frames = 0);

  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

 private:
  std::string name_;
  std::shared_ptr<const std::vector<float>> data_;
  int frames_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
};

}  // namespace engine
