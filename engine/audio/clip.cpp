/*
 * Makes mono or stereo clips from silence, given samples or a function; all paths end in the
 * constructor, which brings channels, frequency, length and sample values into range. A stored
 * block is not modified again: set_data() edits a copy and swaps the pointer.
 */
#include "engine/audio/clip.hpp"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)), frequency_(std::max(1, frequency)) {
  // Seven stereo samples make three frames, and the resize cuts the seventh.
  frames_ = static_cast<int>(samples.size() / static_cast<std::size_t>(channels_));
  samples.resize(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  data_ = std::make_shared<const std::vector<float>>(std::move(samples));
}

AudioClipPtr AudioClip::create(std::string name, int frames, int channels, int frequency) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, frames)) *
                        static_cast<std::size_t>(std::clamp(channels, 1, 2));
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>(n, 0.0f), channels, frequency);
}

AudioClipPtr AudioClip::from_samples(std::string name, std::vector<float> samples, int channels, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

AudioClipPtr AudioClip::generate(std::string name, float seconds, int frequency,
                                 const std::function<float(double)>& fn) {
  // Clamped before the constructor does it, because the times passed to fn are divided by it.
  frequency = std::max(1, frequency);
  // The half rounds to the nearest frame: 0.7 s at 1000 Hz computes as 699.99999 and gives 700
  // frames, not 699.
  const int frames = std::max(0, static_cast<int>(static_cast<double>(seconds) * frequency + 0.5));
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = fn(static_cast<double>(i) / frequency);
  return std::make_shared<AudioClip>(std::move(name), std::move(s), 1, frequency);
}

float AudioClip::length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

bool AudioClip::set_data(std::span<const float> samples, int offset_frames) {
  // An offset equal to the length is valid and writes nothing. The check also keeps the unsigned
  // subtraction below from wrapping.
  if (offset_frames < 0 || offset_frames > frames_) return false;
  auto copy = std::make_shared<std::vector<float>>(*data_);
  const std::size_t start = static_cast<std::size_t>(offset_frames) * static_cast<std::size_t>(channels_);
  const std::size_t n = std::min(samples.size(), copy->size() - start);
  for (std::size_t i = 0; i < n; ++i) (*copy)[start + i] = std::clamp(samples[i], -1.0f, 1.0f);
  data_ = std::move(copy);
  return true;
}

}  // namespace engine
